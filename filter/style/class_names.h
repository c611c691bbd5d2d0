// The names of styles in the markup.
#pragma once

#include <string_view>

#include "filter/common.h"

namespace pagewright {

inline constexpr std::string_view kUnnamedStyle = "UnnamedStyle";
/// Behind a class name, it names the rule that holds only the style's character formatting.
inline constexpr std::string_view kCharRuleSuffix = "--Char";

/// Letters, digits and hyphens that no other style of the export has.
ByteString NewClassName(std::u16string_view styleName, HTMLINSTANCE& instance);

}  // namespace pagewright
