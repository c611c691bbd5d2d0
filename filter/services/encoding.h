// The forms that text takes in memory and in files, and conversion between them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "filter/common.h"
#include "framework/charset.h"

namespace pagewright {

enum class Encoding : uint16_t {
  kBytes = 0,
  kBigEndian = 0x4001,
  kUtf8 = 0x6001,
  kLittleEndian = 0x8001,
};

/// The export's own wide text.
inline constexpr Encoding kNativeWide =
    std::endian::native == std::endian::big ? Encoding::kBigEndian : Encoding::kLittleEndian;

constexpr bool IsSixteenBit(Encoding encoding) {
  return encoding == Encoding::kBigEndian || encoding == Encoding::kLittleEndian;
}

struct TEXTDESC {
  Encoding encoding;
  std::string_view bytes;
};

inline TEXTDESC DescribeWide(std::u16string_view text) {
  return {kNativeWide,
          {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)}};
}

/// The bytes of a character in UTF-8.
class Utf8Bytes {
 public:
  constexpr explicit Utf8Bytes(char32_t code) {
    if (code < 0x80) {
      bytes_[size_++] = static_cast<uint8_t>(code);
      return;
    }
    int followers = code < 0x800 ? 1 : code <= 0xFFFF ? 2 : 3;
    bytes_[size_++] = static_cast<uint8_t>(0xFF80U >> followers | code >> 6 * followers);
    while (followers-- > 0)
      bytes_[size_++] = static_cast<uint8_t>(0x80 | (code >> 6 * followers & 0x3F));
  }

  constexpr const uint8_t* begin() const { return bytes_.data(); }
  constexpr const uint8_t* end() const { return bytes_.data() + size_; }

 private:
  std::array<uint8_t, 4> bytes_{};
  size_t size_ = 0;
};

/// A byte of a URL as a percent sign and two upper-case hexadecimal digits.
constexpr std::array<char, 3> PercentEscape(uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

/// The C0 controls, DEL and the C1 controls.
constexpr bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

/// Whether a link's address in a page of `output` holds `character` only as its UTF-8 bytes,
/// percent-encoded, as a browser sends it from a UTF-8 page. A control never stands in it as it is.
/// Nor does any other character beyond ASCII in a page of a charset other than Unicode: a browser
/// sends the query of such a page in the page's charset, the rest in UTF-8. A UTF-8 or 16-bit page
/// holds every character but the controls as it is.
constexpr bool IsPercentEncodedInUrl(char32_t character, Charset output) {
  constexpr char32_t kLastAscii = 0x7F;
  return IsControl(character) || (character > kLastAscii && !IsUnicode(output));
}

/// Changes the form of a text and maps no character. Returns the bytes written: as many whole
/// characters as fit.
size_t HtmlProcessDoCharacterConversion(std::span<char> to, Encoding encoding, TEXTDESC from);

/// One character for each byte.
WideString EUStrToWCS(std::string_view text, Memory* memory);

/// Percent-encodes a path for use in a link. Wide text is encoded as UTF-8, as browsers read it.
ByteString EUEncodeURL(std::string_view name, Memory* memory);
WideString EUEncodeURLW(std::u16string_view name, Memory* memory);
/// Like `EUEncodeURL` for a name without a folder, where a colon or a backslash parts nothing.
ByteString EncodeFileName(std::string_view name, Memory* memory);

/// The process's locale must not decide what a keyword or a name is.
constexpr int LowerAscii(int code) { return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code; }

/// 0 when the two are the same but for letter case.
int EUw2scmpi(std::u16string_view wide, std::string_view narrow);

}  // namespace pagewright
