// Counts the rows and columns of a sheet or a database as its items go by.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/chunker.h"
#include "framework/description.h"
#include "framework/status.h"

namespace pagewright {

/// More rows or columns than this are refused with `Status::kTooLarge`.
inline constexpr uint32_t kMaxSheetExtent = 1 << 24;

class SheetExtent {
 public:
  void AddColumn() { ++columns_; }

  /// A spilling cell takes the places that its text may run over.
  void AddCells(const CHUNKITEM& cell) {
    constexpr int kSpillShift = 16;
    cells_ += cell.kind == ItemKind::kSpillCell ? std::max(cell.a >> kSpillShift, 1U) : 1;
  }
  void AddEmptyCells(const CHUNKITEM& empty) {
    const uint64_t count = uint64_t{empty.b} << 32 | empty.a;
    cells_ = count > UINT64_MAX - cells_ ? UINT64_MAX : cells_ + count;
  }

  /// The item describes the last row that is complete.
  Status AddRowHeight(const CHUNKITEM& item, EXDTDOCUMENT& description) const {
    const uint64_t rows = columns_ == 0 ? 0 : cells_ / columns_;
    if (rows > kMaxSheetExtent) return Status::kTooLarge;
    if (rows != 0) EXDTAddRowHeight(description, rows - 1, static_cast<RowHeight>(item.a), item.b);
    return Status::kOk;
  }

  /// The sheet reaches at least to the frame's cell.
  Status AddFrame(const CELLFRAME& frame, EXDTDOCUMENT& description) {
    if (std::max(frame.row, frame.column) >= kMaxSheetExtent) return Status::kTooLarge;
    EXDTAddCellFrame(description, frame);
    frameRows_ = std::max(frameRows_, frame.row + 1);
    frameColumns_ = std::max(frameColumns_, frame.column + 1);
    return Status::kOk;
  }

  /// A last row that is not complete counts, too.
  Status Record(EXDTDOCUMENT& description) const {
    const uint64_t rows = Rows();
    const uint32_t columns = Columns();
    if (rows > kMaxSheetExtent || columns > kMaxSheetExtent) return Status::kTooLarge;
    if (rows != 0) EXDTAddSpreadSheetDimension(description, rows, columns);
    return Status::kOk;
  }

  /// The places that the pages show, each of them written whether it holds anything or not.
  /// Within the extents that `Record` admits.
  uint64_t Places() const { return Rows() * Columns(); }

 private:
  uint64_t Rows() const {
    const uint64_t cellRows = columns_ == 0 ? 0 : (cells_ + columns_ - 1) / columns_;
    return std::max<uint64_t>(cellRows, frameRows_);
  }
  uint32_t Columns() const { return std::max(columns_, frameColumns_); }

  uint32_t columns_ = 0;
  uint64_t cells_ = 0;
  uint32_t frameRows_ = 0, frameColumns_ = 0;
};

}  // namespace pagewright
