#include "filter/process/table_layout.h"

#include <algorithm>
#include <utility>

namespace pagewright {

TableLayout::TableLayout(const TABLEINFO& table, HCHUNKER chunker, Memory* memory)
    : table_(table), chunker_(chunker), cells_(memory), rowStarts_(1, 0, memory), edges_(memory) {
  for (uint32_t row = 0; row < rows(); ++row) {
    AddRow(row);
    MergeAcross(row);
  }
  for (uint32_t row = rows(); row > 1; --row) MergeDown(row - 2);
  CountHiddenRows(memory);
  std::ranges::sort(edges_);
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

uint32_t TableLayout::CellCount(uint32_t row) const {
  return row < rows() ? static_cast<uint32_t>(rowStarts_[row + 1] - rowStarts_[row]) : 0;
}

TABLEFORMAT TableLayout::Format() const {
  TABLEFORMAT format{.alignment = MostCommonAlignment(),
                     .width = edges_.empty() ? 0 : edges_.back(),
                     .columnCount = table_.columns,
                     .boundaries = edges_};
  if (CellCount(0) != 0) {
    const TABLECELLINFO& first = Source(0, 0);
    format.innerHorizontalBorder = first.top;
    format.innerVerticalBorder = first.left;
    format.outerBorder = first.bottom;
  }
  return format;
}

ROWFORMAT TableLayout::Row(uint32_t row) const {
  const TABLEROWINFO& info = CUGetRowInfo(chunker_, table_, row);
  return {info.height, info.heightMode, std::span(cells_).subspan(rowStarts_[row], CellCount(row))};
}

HTMLCELLINFO TableLayout::Cell(uint32_t row, uint32_t column) const {
  return {.shading = Source(row, column).shading};
}

const TABLECELLINFO& TableLayout::Source(uint32_t row, uint32_t column) const {
  return CUGetCellInfo(chunker_, table_, row, column);
}

std::span<CELLFORMAT> TableLayout::CellsOf(uint32_t row) {
  return std::span(cells_).subspan(rowStarts_[row], CellCount(row));
}

void TableLayout::AddRow(uint32_t row) {
  const uint32_t count = std::min(CUGetRowInfo(chunker_, table_, row).cellCount, table_.columns);
  uint64_t edge = 0;
  for (uint32_t column = 0; column < count; ++column) {
    const uint32_t width = std::max(Source(row, column).width, 1u);
    edge += width;
    cells_.push_back({width});
    // Most rows repeat the edges of the first.
    if (column >= edges_.size() || edges_[column] != edge) edges_.push_back(edge);
  }
  rowStarts_.push_back(cells_.size());
}

void TableLayout::MergeAcross(uint32_t row) {
  const std::span<CELLFORMAT> cells = CellsOf(row);
  for (uint32_t column = 1, head = 0; column < cells.size(); ++column) {
    if (Source(row, column).merge.Has(CellMerge::kWithLeft) &&
        Source(row, column - 1).merge.Has(CellMerge::kWithRight)) {
      ++cells[head].mergedRight;
    } else {
      head = column;
    }
  }
}

/// Each cell takes over the rows of the one below that continues it, which begins at the same
/// edge. The rows below are done.
void TableLayout::MergeDown(uint32_t row) {
  const std::span<CELLFORMAT> cells = CellsOf(row), below = CellsOf(row + 1);
  uint64_t left = 0, leftBelow = 0;
  for (uint32_t column = 0, under = 0; column < cells.size(); left += cells[column++].width) {
    while (under < below.size() && leftBelow < left) leftBelow += below[under++].width;
    if (under == below.size()) return;
    if (leftBelow == left && Source(row + 1, under).merge.Has(CellMerge::kWithAbove) &&
        (row != 0 || Source(row, column).merge.Has(CellMerge::kWithBelow))) {
      cells[column].mergedDown = 1 + std::exchange(below[under].mergedDown, 0);
    }
  }
}

void TableLayout::CountHiddenRows(Memory* memory) {
  std::pmr::vector<uint32_t> hiddenBefore(1, 0, memory);
  for (uint32_t row = 0; row < rows(); ++row) {
    const TABLEROWINFO& info = CUGetRowInfo(chunker_, table_, row);
    hiddenBefore.push_back(hiddenBefore.back() +
                           (IsHiddenRow(info.heightMode, info.height) ? 1 : 0));
  }
  if (hiddenBefore.back() == 0) return;
  for (uint32_t row = 0; row < rows(); ++row) {
    for (CELLFORMAT& cell : CellsOf(row)) {
      const size_t last = std::min<size_t>(size_t{row} + 1 + cell.mergedDown, rows());
      cell.hiddenDown = hiddenBefore[last] - hiddenBefore[row + 1];
    }
  }
}

/// A tie goes to the left, and else to the centre.
Alignment TableLayout::MostCommonAlignment() const {
  uint32_t right = 0, centre = 0;
  for (uint32_t row = 0; row < rows(); ++row) {
    const Alignment alignment = CUGetRowInfo(chunker_, table_, row).alignment;
    right += alignment == Alignment::kRight;
    centre += alignment == Alignment::kCentre;
  }
  if (rows() - right - centre >= std::max(right, centre)) return Alignment::kLeft;
  return right > centre ? Alignment::kRight : Alignment::kCentre;
}

}  // namespace pagewright
