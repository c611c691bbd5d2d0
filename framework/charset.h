// Character sets, maps between them, and the converters between forms of text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/status.h"

namespace pagewright {

enum class Charset : uint32_t {
  kUnset = 0,
  // The generic sets, whose meaning the font decides.
  kGenericPc = 0x00010100,
  kGenericMac = 0x00020100,
  kGenericAnsi = 0x00030100,

  kIso8859_1 = 0x00080101,
  kIso8859_2 = 0x00080102,
  kIso8859_3 = 0x00080103,
  kIso8859_4 = 0x00080104,
  kIso8859_5 = 0x00080105,
  kIso8859_6 = 0x00080106,
  kIso8859_7 = 0x00080107,
  kIso8859_8 = 0x00080108,
  kIso8859_9 = 0x00080109,
  kKoi8R = 0x000A0101,
  kUtf8 = 0x000B000B,
  kIso2022Jp = 0x0F0C0000,
  kEucJp = 0x0F0D0000,
  kWindows874 = 0x136A0100,
  kShiftJis = 0x13A40000,
  kGb2312 = 0x13A80000,
  kEucKr = 0x13B50000,
  kBig5 = 0x13B60000,
  kUnicode = 0x14B00000,
  kWindows1250 = 0x14E20100,
  kWindows1251 = 0x14E30100,
  kWindows1252 = 0x14E40100,
  kWindows1253 = 0x14E50100,
  kWindows1254 = 0x14E60100,
  kWindows1255 = 0x14E70100,
  kWindows1256 = 0x14E80100,
  kWindows1257 = 0x14E90100,
  kMacRoman = 0x80000100,
  kMacTurkish = 0x80030100,
  kMacCyrillic = 0x80050100,
  kMacGreek = 0x80060100,
  kMacCentralEuropean = 0x80070100,
};

constexpr bool IsSingleByte(Charset charset) {
  return (static_cast<uint32_t>(charset) & 0x100) != 0;
}
constexpr bool IsUnicode(Charset charset) {
  return charset == Charset::kUnicode || charset == Charset::kUtf8;
}
constexpr bool IsGeneric(Charset charset) {
  return charset == Charset::kUnset || charset == Charset::kGenericPc ||
         charset == Charset::kGenericMac || charset == Charset::kGenericAnsi;
}

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

/// Takes the first character off `text`. A surrogate without its partner gives U+FFFD.
constexpr char32_t TakeCharacter(std::u16string_view& text) {
  const char32_t unit = text.front();
  text.remove_prefix(1);
  if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) return unit;
  if (IsLowSurrogate(unit) || text.empty() || !IsLowSurrogate(text.front())) return U'\uFFFD';
  const char32_t low = text.front();
  text.remove_prefix(1);
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

/// The charset that the framework assumes for a generic or unknown one; others stay as they are.
Charset UTGetUnknownCharSet(Charset charset);
/// The charset of text in the font `face` that claims to be in `charset`.
Charset UTCharSetFromName(std::u16string_view face, Charset charset);
bool UTIsLeadByte(Charset charset, unsigned char byte);
bool UTIsAsian(char16_t character, Charset charset);
bool UTIsMidEast(char16_t character, Charset charset);

/// In iso-2022-jp, the mark of a code of JIS X 0201 Roman, which has the yen sign and the overline
/// where ASCII has the backslash and the tilde: its byte is the code without the mark.
inline constexpr char16_t kJisRomanBit = 0x80;

/// In every charset a character is one 16-bit code: a double-byte character has its lead byte
/// high, and iso-2022-jp has its JIS X 0208 codes from 0x2121 up and its Roman ones marked.
struct CHARMAPREQ {
  Charset input = Charset::kUnicode;
  Charset output = Charset::kUnicode;
  char16_t unknown = u'*';  ///< What a character without an exact counterpart maps to.
};

struct CHARMAP;
void UTReleaseMap(CHARMAP* map);
struct CharMapReleaser {
  void operator()(CHARMAP* map) const { UTReleaseMap(map); }
};
using CharMapHandle = std::unique_ptr<CHARMAP, CharMapReleaser>;

using CodePage = std::array<char16_t, 256>;

Status UTCreateMap(const CHARMAPREQ& request, CharMapHandle& map);
/// What the 256 characters with the high byte `page` map to. It lives as long as the map.
const CodePage& UTMapCharRtn(CHARMAP& map, uint8_t page);

// The converters write as many whole characters as fit and return the bytes written. Their 8-bit
// text has one byte to a character.
size_t FUConvertASCIIToASCII(std::span<char> to, std::string_view from);
size_t FUConvertASCIIToLittleUnicode(std::span<char> to, std::string_view from);
size_t FUConvertASCIIToBigUnicode(std::span<char> to, std::string_view from);
size_t FUConvertUnicodeToSameUnicode(std::span<char> to, std::string_view from);
size_t FUConvertUnicodeToOppositeUnicode(std::span<char> to, std::string_view from);
size_t FUConvertLittleUnicodeToASCII(std::span<char> to, std::string_view from);
size_t FUConvertBigUnicodeToASCII(std::span<char> to, std::string_view from);
size_t FUConvertUnicodeToUTF8(std::span<char> to, std::u16string_view from);
size_t UTUnicodeToUTF8StringSize(std::u16string_view text);

/// Between wide text and the UTF-8 of paths and messages. What is ill formed becomes U+FFFD.
std::string UTWideToUTF8(std::u16string_view text);
std::u16string UTUTF8ToWide(std::string_view text);

}  // namespace pagewright
