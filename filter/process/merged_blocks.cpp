#include "filter/process/merged_blocks.h"

#include <algorithm>
#include <iterator>

#include "filter/table/table.h"
#include "framework/description.h"

namespace pagewright {
namespace {

/// Runs of hidden rows or columns, ascending, each from its first to just behind its last.
using HiddenRuns = std::pmr::vector<std::pair<uint32_t, uint32_t>>;

template <typename IsHidden>
HiddenRuns RunsOf(size_t count, IsHidden isHidden, Memory* memory) {
  HiddenRuns runs(memory);
  for (uint32_t at = 0; at < count; ++at) {
    if (!isHidden(at)) continue;
    if (runs.empty() || runs.back().second != at) runs.emplace_back(at, at);
    runs.back().second = at + 1;
  }
  return runs;
}

/// The first from `first` to `last` that is shown, or `kNoId`.
uint32_t FirstShown(const HiddenRuns& runs, uint32_t first, uint32_t last) {
  const auto after = std::ranges::upper_bound(runs, first, {}, &HiddenRuns::value_type::first);
  // Runs do not touch, so the end of one is shown.
  const bool inRun = after != runs.begin() && std::prev(after)->second > first;
  const uint32_t shown = inRun ? std::prev(after)->second : first;
  return shown <= last ? shown : kNoId;
}

auto ShownPlaceOf(const SheetBlock* block) {
  return std::pair(block->shownRow, block->shownColumn);
}

}  // namespace

SheetBlocks::SheetBlocks(const SECTIONRECORD& sheet, HCHUNKER chunker, Memory* memory)
    : blocks_(memory), moved_(memory) {
  const std::span<const MERGEDBLOCK> blocks = CUGetSSCellMergeInfo(chunker, sheet.source);
  if (blocks.empty()) return;
  const HiddenRuns rows = RunsOf(
      sheet.rowRecords.size(),
      [&](uint32_t row) {
        const ROWRECORD& record = sheet.rowRecords[row];
        return IsHiddenRow(record.heightMode, record.height);
      },
      memory);
  const HiddenRuns columns = RunsOf(
      sheet.columns,
      [&](uint32_t column) { return CUGetSSDBCellWidth(chunker, sheet.source, column) == 0; },
      memory);

  blocks_.reserve(blocks.size());
  for (const MERGEDBLOCK& block : blocks) {
    blocks_.push_back({block, FirstShown(rows, block.firstRow, block.lastRow),
                       FirstShown(columns, block.firstColumn, block.lastColumn)});
  }
  std::ranges::sort(blocks_, {}, FirstCellOf);
  for (const SheetBlock& block : blocks_) {
    const bool shown = block.shownRow != kNoId && block.shownColumn != kNoId;
    if (shown && ShownPlaceOf(&block) != FirstCellOf(block)) moved_.push_back(&block);
  }
  std::ranges::sort(moved_, {}, ShownPlaceOf);
}

std::span<const SheetBlock> SheetBlocks::BeginningIn(uint32_t row, uint32_t first,
                                                     uint32_t end) const {
  const auto from = std::ranges::lower_bound(blocks_, std::pair(row, first), {}, FirstCellOf);
  const auto to =
      std::ranges::lower_bound(from, blocks_.end(), std::pair(row, end), {}, FirstCellOf);
  return {from, to};
}

std::span<const SheetBlock* const> SheetBlocks::ShownIn(uint32_t row, uint32_t first,
                                                        uint32_t end) const {
  const auto from = std::ranges::lower_bound(moved_, std::pair(row, first), {}, ShownPlaceOf);
  const auto to =
      std::ranges::lower_bound(from, moved_.end(), std::pair(row, end), {}, ShownPlaceOf);
  return {from, to};
}

}  // namespace pagewright
