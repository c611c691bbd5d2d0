// Starting the item of a list paragraph.
#pragma once

#include "filter/common.h"

namespace pagewright {

/// If a number is pending, ends the paragraph before and starts the item.
void HtmlExportOutputNumber(HTMLINSTANCE& instance);

/// A list paragraph ends. If it had no content it still shows its number, unless it is hidden.
void WriteEmptyItem(HTMLINSTANCE& instance);

}  // namespace pagewright
