// Conversions between 8-bit text, 16-bit text of either byte order, and UTF-8.
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "framework/charset.h"

namespace pagewright {
namespace {

constexpr size_t kUnitBytes = sizeof(char16_t);
constexpr char16_t kFirstNonAscii = 0x80;
constexpr char kTooWide = '?';

/// Where in a unit its low byte lies.
enum LowByte : size_t { kLittleEndian = 0, kBigEndian = 1 };

// Each byte becomes the unit of the same value, with a zero high byte: 'A' is 41 00 in
// little-endian order and 00 41 in big-endian. The odd last byte of a target stays untouched. The
// result counts bytes, not units.
size_t Widen(std::span<char> to, std::string_view from, LowByte low) {
  const size_t units = std::min(to.size() / kUnitBytes, from.size());
  for (size_t i = 0; i < units; ++i) {
    to[i * kUnitBytes + low] = from[i];
    to[i * kUnitBytes + 1 - low] = 0;
  }
  return units * kUnitBytes;
}

size_t Narrow(std::span<char> to, std::string_view from, LowByte low) {
  const size_t units = std::min(to.size(), from.size() / kUnitBytes);
  for (size_t i = 0; i < units; ++i) {
    // Only the high byte decides, so units up to 0xFF pass unchanged. U+20AC becomes one '?', and
    // a surrogate pair becomes two.
    to[i] = from[i * kUnitBytes + 1 - low] == 0 ? from[i * kUnitBytes + low] : kTooWide;
  }
  return units;
}

}  // namespace

size_t FUConvertASCIIToASCII(std::span<char> to, std::string_view from) {
  return from.copy(to.data(), to.size());
}

size_t FUConvertASCIIToLittleUnicode(std::span<char> to, std::string_view from) {
  return Widen(to, from, kLittleEndian);
}

size_t FUConvertASCIIToBigUnicode(std::span<char> to, std::string_view from) {
  return Widen(to, from, kBigEndian);
}

size_t FUConvertUnicodeToSameUnicode(std::span<char> to, std::string_view from) {
  // Rounds down to whole units: room for 7 bytes takes 6. The swap in
  // FUConvertUnicodeToOppositeUnicode relies on this even size.
  return from.copy(to.data(), std::min(to.size(), from.size()) / kUnitBytes * kUnitBytes);
}

size_t FUConvertUnicodeToOppositeUnicode(std::span<char> to, std::string_view from) {
  const size_t size = FUConvertUnicodeToSameUnicode(to, from);
  for (size_t i = 0; i < size; i += kUnitBytes) std::swap(to[i], to[i + 1]);
  return size;
}

size_t FUConvertLittleUnicodeToASCII(std::span<char> to, std::string_view from) {
  return Narrow(to, from, kLittleEndian);
}

size_t FUConvertBigUnicodeToASCII(std::span<char> to, std::string_view from) {
  return Narrow(to, from, kBigEndian);
}

size_t FUConvertUnicodeToUTF8(std::span<char> to, std::u16string_view from) {
  size_t size = 0;
  while (!from.empty() && size < to.size()) {
    if (from.front() < kFirstNonAscii) {
      to[size++] = static_cast<char>(from.front());
      from.remove_prefix(1);
      continue;
    }
    const char32_t character = TakeCharacter(from);
    // A character is written whole or not at all: with two bytes left, U+20AC, which needs three,
    // ends the text. The macro below does not check for room itself.
    if (size + U8_LENGTH(character) > to.size()) break;
    U8_APPEND_UNSAFE(to, size, character);
  }
  return size;
}

size_t UTUnicodeToUTF8StringSize(std::u16string_view text) {
  size_t size = 0;
  while (!text.empty()) {
    // Takes characters apart as FUConvertUnicodeToUTF8 does, so UTWideToUTF8 gets a buffer of
    // exactly the size that it fills.
    const char32_t character = TakeCharacter(text);
    size += U8_LENGTH(character);
  }
  return size;
}

std::string UTWideToUTF8(std::u16string_view text) {
  std::string bytes(UTUnicodeToUTF8StringSize(text), '\0');
  FUConvertUnicodeToUTF8(bytes, text);
  return bytes;
}

std::u16string UTUTF8ToWide(std::string_view text) {
  // One unit for each byte is enough: sequences of one to three bytes give one unit, and those of
  // four give two. The unchecked append below depends on it.
  std::u16string wide(text.size(), u'\0');
  size_t length = 0;
  for (size_t next = 0; next < text.size();) {
    UChar32 character = 0;
    // Malformed bytes become U+FFFD, and `next` moves on past them, so the loop always ends.
    U8_NEXT_OR_FFFD(text, next, text.size(), character);
    U16_APPEND_UNSAFE(wide, length, character);
  }
  wide.resize(length);
  return wide;
}

}  // namespace pagewright
