// A counter as digits, letters or roman numerals. What has no letters or numerals is in digits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/numbers.h"
#include "host/format/numerals.h"

namespace pagewright {
namespace {

struct Numeral {
  uint32_t value;
  std::string_view letters;
};
// The order from large to small matters, as Roman takes the first value that fits. The pairs such
// as "cm" stand before the single letters they would otherwise be built from: 1994 gives m, cm,
// xc, iv.
constexpr Numeral kNumerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                 {5, "v"},    {4, "iv"},   {1, "i"}};
constexpr uint32_t kLargestRoman = 3999;
constexpr uint32_t kLetters = 26;

/// a to z, then aa, ab and so on.
std::string Letters(uint32_t value) {
  std::string text;
  // There is no letter for zero, hence the 1 taken off before both the division and the remainder.
  // For 28, the remainder of 27 gives 'b' and the quotient 1 gives 'a', which makes "ab".
  for (; value > 0; value = (value - 1) / kLetters) {
    text.insert(text.begin(), static_cast<char>('a' + (value - 1) % kLetters));
  }
  return text;
}

std::string Roman(uint32_t value) {
  std::string text;
  for (const Numeral& numeral : kNumerals) {
    for (; value >= numeral.value; value -= numeral.value) text += numeral.letters;
  }
  return text;
}

/// a to z, then aa, bb and so on, as far as `room` goes.
std::string LettersInStep(uint32_t value, size_t room) {
  // For 28 this is 27 / 26 + 1 = 2, and the letter is 'b', so the text is "bb". The cap by `room`
  // keeps a huge value from asking for millions of letters.
  const uint32_t times = (value - 1) / kLetters + 1;
  return std::string(std::min<size_t>(times, room),
                     static_cast<char>('a' + (value - 1) % kLetters));
}

std::string LowerCaseText(NUMBERFORMAT format, uint32_t value, size_t room) {
  const NumberKind kind = format.kind;
  if (kind == NumberKind::kNone || kind == NumberKind::kBullet) return {};
  // Zero must not get here, since value - 1 would wrap. It falls through and is written as "0".
  if (kind == NumberKind::kLetters && value > 0) {
    return (format.variant & NUMBERFORMAT::kLettersInStep) != 0 ? LettersInStep(value, room)
                                                                : Letters(value);
  }
  if (kind == NumberKind::kRoman && value > 0 && value <= kLargestRoman) return Roman(value);
  return std::to_string(value);
}

}  // namespace

std::u16string_view FMTGenerateCounterNumber(NUMBERFORMAT format, uint32_t value,
                                             std::span<char16_t> buffer) {
  std::string text = LowerCaseText(format, value, buffer.size());
  if ((format.variant & NUMBERFORMAT::kUpperCase) != 0) {
    for (char& character : text) {
      // The text holds only digits and the letters a to z, and digits sort below 'a', so they stay
      // as they are.
      if (character >= 'a') character = static_cast<char>(character - 'a' + 'A');
    }
  }
  return host::Widen(text, buffer);
}

}  // namespace pagewright
