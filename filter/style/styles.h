// The style table.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "framework/file.h"
#include "framework/formats.h"

namespace pagewright {

/// Registers the default style. It comes before any other.
void BeginStyles(HTMLINSTANCE& instance);

/// Registers a style, unless its id is known. One without a usable name gets "UnnamedStyle" and a
/// number.
void HtmlExportNewStyle(const STYLEBLOCK& block, const HTMLSTYLEINFO& info,
                        std::u16string_view name, HTMLINSTANCE& instance);
bool IsStyleRegistered(StyleId id, const HTMLINSTANCE& instance);

/// Writes the style sheet: the fixed rules, and one for each style that was used.
void HtmlExportWriteStyles(IOFILE& file, HTMLINSTANCE& instance);

}  // namespace pagewright
