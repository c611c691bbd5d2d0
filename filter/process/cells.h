// The items of a sheet's or a database's cells.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Sets the formatting of the cell that `item` opens, and in a grid begins that cell.
Status HtmlProcessHandleTextCell(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);

/// Writes the value in the format of its cell. A cell of text has none, and no cell has two.
Status HandleCellValue(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);

}  // namespace pagewright
