// The table writer. A row has a cell for each of its slots, also for those that a span covers, and
// each is begun here and ended by `HtmlExportBreak`. What the formats view is copied.
#pragma once

#include <cstdint>
#include <span>

#include "filter/common.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

struct TABLEFORMAT {
  int16_t holderLeftIndent = 0, holderRightIndent = 0;
  BORDERSIDE innerHorizontalBorder, innerVerticalBorder, outerBorder;
  Alignment alignment = Alignment::kLeft;
  uint64_t width = 0;  ///< 0 for none.
  bool textWraps = true;
  VerticalAlignment verticalAlignment = VerticalAlignment::kTop;
  uint32_t columnCount = 0;              ///< The most slots that a row has.
  std::span<const uint64_t> boundaries;  ///< The right edges of all cells, ascending.
};

struct CELLFORMAT {
  uint32_t width = 0;
  uint32_t mergedRight = 0;  ///< Further slots that the cell covers.
  uint32_t mergedDown = 0;   ///< Further rows. It ends within the table.
  uint32_t hiddenDown = 0;   ///< Of those further rows, the ones that are hidden.
};

struct ROWFORMAT {
  uint32_t height = 0;
  RowHeight heightMode = RowHeight::kAutomatic;
  std::span<const CELLFORMAT> cells;
};

/// A row of no height shows nothing, and a browser does not count it in a cell's row span.
constexpr bool IsHiddenRow(RowHeight mode, uint32_t height) {
  return mode == RowHeight::kExact && height == 0;
}

Status HtmlExportBeginTable(const TABLEFORMAT& format, HTMLINSTANCE& instance);
Status HtmlExportEndTable(HTMLINSTANCE& instance);
Status HtmlExportBeginRow(const ROWFORMAT& format, HTMLINSTANCE& instance);
/// A cell that is begun past the row's last slot is ignored, and so is its end.
Status HtmlExportBeginCell(const HTMLCELLINFO& cell, HTMLINSTANCE& instance);
/// A grid's cell for a column's name or a row's number.
Status HtmlExportBeginTitleCell(HTMLINSTANCE& instance);

struct GridSize {
  uint32_t rows = 0, columns = 0;
};

/// The size of one grid of a section of the size `whole`, by the export's options.
GridSize HtmlExportSetGridSize(GridSize whole, const HTMLINSTANCE& instance);

}  // namespace pagewright
