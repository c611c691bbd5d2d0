// What a character becomes in markup.
#pragma once

#include <array>
#include <string_view>

#include "filter/common.h"

namespace pagewright {

inline constexpr char16_t kNoBreakCode = 160;
inline constexpr char16_t kAsciiEnd = 128;

/// Empty for a character that stands for itself.
constexpr std::string_view EntityOf(char32_t code) {
  switch (code) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return {};
  }
}

constexpr bool IsUnprintable(char32_t code) {
  return code < ' ' && code != '\t' && code != '\n' && code != '\r';
}

/// For each ASCII character, whether text can hold it as it is. The last entry stands for all other
/// characters.
inline constexpr auto kPlainInText = [] {
  std::array<bool, kAsciiEnd + 1> plain{};
  for (char16_t code = ' '; code <= '~'; ++code) plain[code] = EntityOf(code).empty();
  return plain;
}();

std::string_view NoBreakSpaceEntity(const HTMLINSTANCE& instance);

}  // namespace pagewright
