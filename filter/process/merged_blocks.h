// Where the merged blocks of a sheet show. A block shows in its first shown row and its first
// shown column, in whichever grid that place falls. The index is made once for a sheet, so that a
// grid finds the blocks that show in it without looking at the rows and columns before it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "filter/common.h"
#include "framework/chunker.h"
#include "framework/formats.h"

namespace pagewright {

struct SECTIONRECORD;

inline auto FirstCellOf(const MERGEDBLOCK& block) {
  return std::pair(block.firstRow, block.firstColumn);
}

struct SheetBlock : MERGEDBLOCK {
  /// Its first row and its first column that are shown, each `kNoId` when all of them are hidden.
  uint32_t shownRow = kNoId, shownColumn = kNoId;
};

class SheetBlocks {
 public:
  SheetBlocks(const SECTIONRECORD& sheet, HCHUNKER chunker, Memory* memory);
  SheetBlocks(const SheetBlocks&) = delete;
  SheetBlocks& operator=(const SheetBlocks&) = delete;

  bool empty() const { return blocks_.empty(); }

  /// Those that begin in `row`, from the column `first` to just before `end`, by their columns.
  std::span<const SheetBlock> BeginningIn(uint32_t row, uint32_t first, uint32_t end) const;

  /// Those whose first cell is hidden and whose first shown row and column are `row` and one from
  /// `first` to just before `end`, by that column.
  std::span<const SheetBlock* const> ShownIn(uint32_t row, uint32_t first, uint32_t end) const;

 private:
  std::pmr::vector<SheetBlock> blocks_;  ///< In the reading order of their first cells.
  /// The blocks that show elsewhere than in their first cell, by the place where they show.
  std::pmr::vector<const SheetBlock*> moved_;
};

}  // namespace pagewright
