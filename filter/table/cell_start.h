// The start tag of a cell, or of the paragraph that stands for it where there are no tables.
#pragma once

#include "filter/common.h"

namespace pagewright {

enum class CellContent { kFollows, kNone };

void HtmlExportStartTableCell(CellContent content, HTMLINSTANCE& instance);

}  // namespace pagewright
