// A table's lines: as CSS, or imitated by nested tables and by empty rows and cells.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/table/table.h"
#include "framework/formats.h"

namespace pagewright {

enum class LineWeight { kNone = 0, kSingle = 1, kDouble = 2 };

struct BorderLine {
  LineWeight weight = LineWeight::kNone;
  uint32_t width = 0;  ///< For a border attribute.
};

BorderLine HtmlExportDegradeSOBorder(Flags<LineStyle> style);
/// One width to stand for those of two lines.
uint32_t CommonWidth(BorderLine a, BorderLine b);

/// Adds the lines that the border attribute does not draw to `css`.
void HtmlExportCSSTableBorder(const TABLEFORMAT& format, HTMLPARAFMT& css);

/// Finishes the table's start tag, with `css` as its style, and begins the imitation.
void HtmlExportTableBorder(const TABLEFORMAT& format, HTMLPARAFMT css, HTMLINSTANCE& instance);
void HtmlExportEndTableBorder(HTMLINSTANCE& instance);

/// An empty cell, which shows as a vertical line.
void HtmlExportEmptyColTrick(HTMLINSTANCE& instance);

}  // namespace pagewright
