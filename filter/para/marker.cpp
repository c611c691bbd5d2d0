/*
 * Works out the marker a browser would draw for a list item and compares it with the document's
 * number. ItemMarker builds the text in a fixed buffer, and MarkerShowsNumber walks it and the
 * number side by side, passing over whatever the range table lists. The comparison respects case,
 * so "A." does not show "a.".
 */
#include "filter/para/marker.h"

#include <algorithm>

namespace pagewright {
namespace {

struct Numeral {
  uint32_t value;
  std::u16string_view letters;
};
// Values fall from row to row and include the subtractive pairs, so taking the largest that fits
// gives the right numeral: 1994 becomes m, cm, xc, iv.
constexpr Numeral kNumerals[] = {{1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"},
                                 {90, u"xc"},  {50, u"l"},   {40, u"xl"}, {10, u"x"},   {9, u"ix"},
                                 {5, u"v"},    {4, u"iv"},   {1, u"i"}};
constexpr uint32_t kLargestRoman = 3999;
constexpr uint32_t kLetters = 26;

struct Range {
  char16_t first, last;
};
/// What is neither a letter nor a digit: spaces, controls, punctuation and symbols, of the scripts
/// whose lists have them around their numbers. What is not listed counts as a letter, so that a
/// number with words around it is never taken for a bare one.
constexpr Range kNeitherLetterNorDigit[] = {
    {0x0000, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00A9}, {0x00AB, 0x00B1},
    {0x00B4, 0x00B4}, {0x00B6, 0x00B8}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05F3, 0x05F4},
    {0x060C, 0x060C}, {0x061B, 0x061B}, {0x061F, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4},
    {0x0964, 0x0965}, {0x0E4F, 0x0E4F}, {0x0E5A, 0x0E5B}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
    {0x2190, 0x23FF}, {0x2500, 0x2775}, {0x2794, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x3004},
    {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303F}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F},
    {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
};
// The binary search below relies on this order.
static_assert(std::ranges::is_sorted(kNeitherLetterNorDigit, {}, &Range::last));

bool IsLetterOrDigit(char16_t character) {
  // Finds the first range that ends at or after the character, which lies in it only if the range
  // has also begun. The digit 5 lands on the range from 0x003A and is below its start, so it
  // counts as a digit.
  const auto range = std::ranges::lower_bound(kNeitherLetterNorDigit, character, {}, &Range::last);
  return range == std::end(kNeitherLetterNorDigit) || character < range->first;
}

}  // namespace

ItemMarker::ItemMarker(NUMBERFORMAT style, uint32_t value) {
  const auto append = [this](std::u16string_view letters) {
    size_ += letters.copy(text_ + size_, std::size(text_) - size_);
  };
  if (style.kind == NumberKind::kLetters && value > 0) {
    // a to z, then aa, ab and so on.
    for (uint32_t rest = value; rest > 0; rest = (rest - 1) / kLetters)
      text_[size_++] = static_cast<char16_t>(u'a' + (rest - 1) % kLetters);
    std::reverse(text_, text_ + size_);
  } else if (style.kind == NumberKind::kRoman && value > 0 && value <= kLargestRoman) {
    for (const Numeral& numeral : kNumerals) {
      for (; value >= numeral.value; value -= numeral.value) append(numeral.letters);
    }
  } else {
    // The test of size_ lets 0 produce one digit.
    for (uint32_t rest = value; size_ == 0 || rest > 0; rest /= 10)
      text_[size_++] = static_cast<char16_t>(u'0' + rest % 10);
    std::reverse(text_, text_ + size_);
    // The upper-case step shifts every character by the distance between a and A, which would
    // spoil digits.
    style.variant = 0;
  }
  if ((style.variant & NUMBERFORMAT::kUpperCase) != 0) {
    std::transform(text_, text_ + size_, text_,
                   [](char16_t letter) { return static_cast<char16_t>(letter - u'a' + u'A'); });
  }
  append(u".");
}

bool MarkerShowsNumber(std::u16string_view marker, std::u16string_view number) {
  const auto skip = [](std::u16string_view& text) {
    while (!text.empty() && !IsLetterOrDigit(text.front())) text.remove_prefix(1);
  };
  for (skip(marker), skip(number); !marker.empty() && !number.empty(); skip(marker), skip(number)) {
    if (marker.front() != number.front()) return false;
    marker.remove_prefix(1);
    number.remove_prefix(1);
  }
  // Both must run out together: "1." does not show "1.2", because the 2 is left over.
  return marker.empty() && number.empty();
}

}  // namespace pagewright
