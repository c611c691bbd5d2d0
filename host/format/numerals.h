// What the formatters of counters and of values share. Their texts are short and in ASCII.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace pagewright::host {

/// Writes as much of `text` as fits.
inline std::u16string_view Widen(std::string_view text, std::span<char16_t> buffer) {
  text = text.substr(0, buffer.size());
  std::ranges::copy(text, buffer.begin());
  return {buffer.data(), text.size()};
}

}  // namespace pagewright::host
