// The style table.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "filter/style/state.h"
#include "framework/file.h"
#include "framework/formats.h"

namespace pagewright {

/// Registers a style, unless its id is known. The style that it is based on comes first. One
/// without a usable name gets "UnnamedStyle" and a number.
void HtmlExportNewStyle(const STYLEBLOCK& block, const HTMLSTYLEINFO& info,
                        std::u16string_view name, HTMLINSTANCE& instance);
bool IsStyleRegistered(StyleId id, const HTMLINSTANCE& instance);
/// Null for the default style, which stands in for every id that has no look of its own.
HTMLSTYLE* HtmlExportRetrieveStyleAttributes(StyleId id, const HTMLINSTANCE& instance);

/// Writes the style sheet: the fixed rules, and one for each style that was used.
void HtmlExportWriteStyles(IOFILE& file, HTMLINSTANCE& instance);

}  // namespace pagewright
