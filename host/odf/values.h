// The values of attributes and the text of elements. A value that is absent or malformed gives
// nothing, and one that is out of range is clamped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/formats.h"

namespace pagewright::host::odf {

inline constexpr double kMaxLength = 1000.0 * kTwipsPerInch;

/// In twips.
std::optional<int32_t> ParseLength(std::string_view value);
/// A length that cannot be negative; 0 for none.
uint32_t ParseSize(std::string_view value);
/// 1.5 for "150%".
std::optional<double> ParsePercentage(std::string_view value);
std::optional<uint32_t> ParseNumber(std::string_view value);
/// A number of repeats or of spanned cells: 1 at least.
uint32_t ParseCount(std::string_view value);
std::optional<Colour> ParseColour(std::string_view value);
/// Width, style and colour in any order.
std::optional<BORDERSIDE> ParseBorder(std::string_view value);

/// Removes the first word from a list that blanks, commas or brackets part, and returns it.
std::string_view TakeWord(std::string_view& list);

template <typename Value>
using Keyword = std::pair<std::string_view, Value>;

template <typename Value, size_t kCount>
std::optional<Value> ParseKeyword(std::string_view value, const Keyword<Value> (&known)[kCount]) {
  for (const auto& [word, meaning] : known) {
    if (word == value) return meaning;
  }
  return std::nullopt;
}

/// Removes whole characters of about `bytes` bytes from the start of `utf8`, and returns them.
std::string_view TakeCharacters(std::string_view& utf8, size_t bytes);

bool IsBlank(std::string_view text);
std::string DecodeBase64(std::string_view text);

// These two are for names, targets and properties, of which they take the first mebibyte.

/// Resolves the percent escapes of a URL.
std::string DecodeUrl(std::string_view url);
std::u16string Widen(std::string_view utf8);

/// Turns the UTF-8 of elements into the text that is shown, in which white space has collapsed.
class TextDecoder {
 public:
  /// `afterSpace` carries the collapsing from one text to the next. The result is good until the
  /// next call.
  std::u16string_view Decode(std::string_view utf8, bool& afterSpace);

 private:
  std::u16string buffer_;
};

}  // namespace pagewright::host::odf
