// What a browser draws before an item of an ordered list, so that an item is written as one only
// where it shows the document's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/formats.h"

namespace pagewright {

/// Browsers take no larger value or start of a list.
inline constexpr uint32_t kLargestItemValue = INT32_MAX;

/// The marker of item `value` in the counter style of `style`, without the space behind it: "3.",
/// "c.", "III.". What the style cannot count is in digits, as browsers fall back to them.
class ItemMarker {
 public:
  ItemMarker(NUMBERFORMAT style, uint32_t value);
  operator std::u16string_view() const { return {text_, size_}; }

 private:
  char16_t text_[20] = {};
  size_t size_ = 0;
};

/// Whether a marker shows the document's number: the same letters and digits in the same order,
/// whatever punctuation, symbols and spaces stand around them. "a)" and "(a)" show as "a.", but
/// "2.1" and "Step 1:" do not show as "1.".
bool MarkerShowsNumber(std::u16string_view marker, std::u16string_view number);

}  // namespace pagewright
