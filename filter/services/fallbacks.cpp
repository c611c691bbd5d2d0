// Plain quotes and dashes for the typographic ones that a single-byte charset lacks.
#include <string_view>

#include "filter/services/charsets.h"

namespace pagewright {
namespace {

/// What stands for the characters from `first` on; 0 for nothing.
struct Fallbacks {
  char16_t first;
  std::u16string_view characters;

  constexpr char16_t For(char16_t character) const {
    const size_t index = character - size_t{first};
    return index < characters.size() ? characters[index] : u'\0';
  }
};

using namespace std::string_view_literals;

constexpr Fallbacks kQuotes{0x90, u"\0''\"\"\0--"sv};
constexpr Fallbacks kCodePageQuotes{0x90, u"\0\x91\x92\x93\x94\0\x96\x97"sv};
constexpr Fallbacks kMacQuotes{0xD0, u"--\"\"''"sv};
constexpr Fallbacks kLowQuotes{28, u"''\0\"\"--"sv};
constexpr Fallbacks kUnicodeQuotes{0x2010, u"------\0\0''''\"\"\"\""sv};
constexpr Fallbacks kUnicodePrimes{0x2030, u"\0\0'\"\0'\"\0^<>"sv};

// What the bits of a charset's id tell about it.
constexpr uint32_t kCodePageFamily = 0x10000000;
constexpr uint32_t kIsoFamily = 0x00080000;
constexpr uint32_t kMacFamily = 0x80000000;
constexpr uint32_t kLegacyFamilies = 0x00070000;
constexpr uint32_t kLowQuotesVariant = 0x4;

constexpr bool HasBits(Charset charset, uint32_t any) {
  return (static_cast<uint32_t>(charset) & any) != 0;
}

constexpr bool IsWindowsCodePage(Charset charset) {
  return charset >= Charset::kWindows1250 && charset <= Charset::kWindows1257;
}

char16_t FindFallback(char16_t character, Charset from, Charset to) {
  if (character >= kUnicodeQuotes.first) {
    if (from != Charset::kUnicode) return u'\0';
    return (character < kUnicodePrimes.first ? kUnicodeQuotes : kUnicodePrimes).For(character);
  }
  if (character >= kMacQuotes.first) {
    return HasBits(from, kMacFamily) ? kMacQuotes.For(character) : u'\0';
  }
  if (character >= kQuotes.first) {
    if (IsWindowsCodePage(from) || from == Charset::kUnicode) return kQuotes.For(character);
    if (!HasBits(from, kIsoFamily)) return u'\0';
    return (IsWindowsCodePage(to) ? kCodePageQuotes : kQuotes).For(character);
  }
  const bool hasLowQuotes = HasBits(from, kLegacyFamilies) && HasBits(from, kLowQuotesVariant);
  return hasLowQuotes ? kLowQuotes.For(character) : u'\0';
}

}  // namespace

char16_t FallbackCharacter(char16_t character, Charset from, Charset to, char16_t replacement) {
  if (!IsSingleByte(to) || !HasBits(to, kCodePageFamily | kIsoFamily)) return replacement;
  const char16_t fallback = FindFallback(character, from, to);
  return fallback != 0 ? fallback : replacement;
}

}  // namespace pagewright
