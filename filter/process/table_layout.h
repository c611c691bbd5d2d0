// A text table's column edges and merges, worked out from the framework's rows and cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "filter/common.h"
#include "filter/table/table.h"
#include "framework/chunker.h"

namespace pagewright {

class TableLayout {
 public:
  TableLayout(const TABLEINFO& table, HCHUNKER chunker, Memory* memory);

  uint32_t rows() const { return table_.rows; }
  uint32_t CellCount(uint32_t row) const;

  // The formats view the layout.
  TABLEFORMAT Format() const;
  ROWFORMAT Row(uint32_t row) const;
  HTMLCELLINFO Cell(uint32_t row, uint32_t column) const;

 private:
  const TABLECELLINFO& Source(uint32_t row, uint32_t column) const;
  std::span<CELLFORMAT> CellsOf(uint32_t row);
  void AddRow(uint32_t row);
  void MergeAcross(uint32_t row);
  void MergeDown(uint32_t row);
  /// A row span counts only the rows that are shown.
  void CountHiddenRows(Memory* memory);
  Alignment MostCommonAlignment() const;

  TABLEINFO table_;
  HCHUNKER chunker_;
  std::pmr::vector<CELLFORMAT> cells_;  ///< In reading order.
  std::pmr::vector<size_t> rowStarts_;  ///< Into `cells_`, with the end of the last row.
  std::pmr::vector<uint64_t> edges_;
};

}  // namespace pagewright
