// Rows and cells while they are being built: of a table in text, and of a sheet, a database or an
// archive. What a cell holds is a flow's business.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/chunker.h"
#include "host/chunker/draft.h"

namespace pagewright::host {

/// Where a `kSpillCell` keeps the places that it may take.
inline constexpr int kSpillShift = 16;

/// A table and a row exist from their first cell on, so that none is ever empty.
class TableRows {
 public:
  explicit TableRows(Draft& draft) : draft_(draft) {}

  bool begun() const { return table_ != kNoId; }
  void Row(const TABLEROWINFO& row);
  void BeginCell(const TABLECELLINFO& cell);
  void End();

 private:
  void EndRow();

  Draft& draft_;
  uint32_t table_ = kNoId;
  bool inRow_ = false;
  TABLEROWINFO nextRow_;
};

/// Notes where each cell's items are, and counts in the stream the places of empty cells where an
/// item needs its place known.
class GridRows {
 public:
  /// `section` has its columns, and stays where it is until `End`.
  GridRows(Draft& draft, StoredSection& section);

  SectionType type() const { return type_; }
  /// Where the last cell stands.
  uint32_t row() const { return rows_ - 1; }
  uint32_t column() const { return filled_ - 1; }

  void Row(RowHeight mode, uint32_t height);
  /// A `kSpillCell` is cut to its row.
  void BeginCell(const CHUNKITEM& cell);
  void EndCell();
  void EmptyCells(uint64_t count);
  /// Begins a row that holds what the open one holds. False, and nothing done, unless its cells
  /// hold only text, values and their formatting.
  bool RepeatRow(RowHeight mode, uint32_t height);
  void NoSpill() { grid_.noSpill = true; }
  void Merge(const MERGEDBLOCK& block);
  void End();

 private:
  /// Begins a row unless the open one has room, and gives that room.
  uint32_t MakeRoom();
  /// Puts the empty places so far into the stream.
  void CountEmpty();
  void EndRow();

  Draft& draft_;
  StoredGrid& grid_;
  SectionType type_;
  uint32_t columns_;
  uint32_t rows_ = 0;
  uint32_t filled_ = 0;  ///< Places taken in the last row.
  uint64_t empty_ = 0;   ///< Places of empty cells that the stream does not count yet.
  std::optional<CHUNKITEM> height_;
};

}  // namespace pagewright::host
