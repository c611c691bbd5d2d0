#include "filter/para/marker.h"

#include <algorithm>

namespace pagewright {
namespace {

struct Numeral {
  uint32_t value;
  std::u16string_view letters;
};
constexpr Numeral kNumerals[] = {{1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"},
                                 {90, u"xc"},  {50, u"l"},   {40, u"xl"}, {10, u"x"},   {9, u"ix"},
                                 {5, u"v"},    {4, u"iv"},   {1, u"i"}};
constexpr uint32_t kLargestRoman = 3999;
constexpr uint32_t kLetters = 26;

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
    for (uint32_t rest = value; size_ == 0 || rest > 0; rest /= 10)
      text_[size_++] = static_cast<char16_t>(u'0' + rest % 10);
    std::reverse(text_, text_ + size_);
    style.variant = 0;
  }
  if ((style.variant & NUMBERFORMAT::kUpperCase) != 0) {
    std::transform(text_, text_ + size_, text_,
                   [](char16_t letter) { return static_cast<char16_t>(letter - u'a' + u'A'); });
  }
  append(u".");
}

}  // namespace pagewright
