#include "filter/services/encoding.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/charset.h"

namespace pagewright {
namespace {

size_t FromBytes(std::span<char> to, Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::kBigEndian: return FUConvertASCIIToBigUnicode(to, bytes);
    case Encoding::kLittleEndian: return FUConvertASCIIToLittleUnicode(to, bytes);
    default: return FUConvertASCIIToASCII(to, bytes);
  }
}

size_t ToUtf8(std::span<char> to, TEXTDESC from) {
  const size_t units = from.bytes.size() / sizeof(char16_t);
  const bool aligned = reinterpret_cast<uintptr_t>(from.bytes.data()) % alignof(char16_t) == 0;
  if (from.encoding == kNativeWide && aligned) {
    return FUConvertUnicodeToUTF8(to,
                                  {reinterpret_cast<const char16_t*>(from.bytes.data()), units});
  }
  std::u16string native(units, u'\0');
  const std::span bytes(reinterpret_cast<char*>(native.data()), units * sizeof(char16_t));
  HtmlProcessDoCharacterConversion(bytes, kNativeWide, from);
  return FUConvertUnicodeToUTF8(to, native);
}

constexpr std::string_view kReservedInPaths = "\"#%&+;<>?";
constexpr std::string_view kSeparators = ":\\";

ByteString PercentEncode(std::string_view text, std::string_view alsoReserved, Memory* memory) {
  ByteString encoded(memory);
  encoded.reserve(text.size());
  for (const char character : text) {
    const auto code = static_cast<unsigned char>(character);
    if (code > ' ' && code <= '~' && kReservedInPaths.find(character) == std::string_view::npos &&
        alsoReserved.find(character) == std::string_view::npos) {
      encoded += character;
    } else {
      const std::array escape = PercentEscape(code);
      encoded.append(escape.data(), escape.size());
    }
  }
  return encoded;
}

}  // namespace

size_t HtmlProcessDoCharacterConversion(std::span<char> to, Encoding encoding, TEXTDESC from) {
  if (!IsSixteenBit(from.encoding)) return FromBytes(to, encoding, from.bytes);
  if (encoding == from.encoding) return FUConvertUnicodeToSameUnicode(to, from.bytes);
  if (encoding == Encoding::kUtf8) return ToUtf8(to, from);
  if (IsSixteenBit(encoding)) return FUConvertUnicodeToOppositeUnicode(to, from.bytes);
  return from.encoding == Encoding::kLittleEndian ? FUConvertLittleUnicodeToASCII(to, from.bytes)
                                                  : FUConvertBigUnicodeToASCII(to, from.bytes);
}

WideString EUStrToWCS(std::string_view text, Memory* memory) {
  WideString wide(text.size(), u'\0', memory);
  std::ranges::transform(text, wide.begin(), [](unsigned char byte) { return byte; });
  return wide;
}

ByteString EUEncodeURL(std::string_view name, Memory* memory) {
  return PercentEncode(name, {}, memory);
}

WideString EUEncodeURLW(std::u16string_view name, Memory* memory) {
  return EUStrToWCS(EUEncodeURL(UTWideToUTF8(name), memory), memory);
}

ByteString EncodeFileName(std::string_view name, Memory* memory) {
  return PercentEncode(name, kSeparators, memory);
}

int EUw2scmpi(std::u16string_view wide, std::string_view narrow) {
  for (size_t i = 0; i < std::max(wide.size(), narrow.size()); ++i) {
    if (i == wide.size()) return -1;
    if (i == narrow.size()) return 1;
    const int difference = LowerAscii(wide[i]) - LowerAscii(static_cast<unsigned char>(narrow[i]));
    if (difference != 0) return difference;
  }
  return 0;
}

}  // namespace pagewright
