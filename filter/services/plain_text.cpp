// Wide text written straight to a file: a template's own text, names, the error report.
#include <array>
#include <charconv>
#include <limits>

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/services/encoding.h"
#include "filter/services/files.h"

namespace pagewright {
namespace {

/// Gathers the bytes of codes of a single-byte or double-byte charset.
class CodeBytes {
 public:
  CodeBytes(Charset charset, Memory* memory) : charset_(charset), bytes_(memory) {}

  void Add(char16_t code) {
    if (charset_ == Charset::kIso2022Jp) {
      bytes_ += HtmlExportJISEscapeSequence(code, jisSet_);
      code = JisBytesOf(code);
    }
    const auto lead = static_cast<char>(code >> 8);
    if (lead != 0 && !IsSingleByte(charset_)) bytes_ += lead;
    bytes_ += static_cast<char>(code);
  }

  void AddReference(char32_t character) {
    std::array<char, std::numeric_limits<uint32_t>::digits10 + 1> digits;
    const char* end =
        std::to_chars(digits.data(), digits.data() + digits.size(), uint32_t{character}).ptr;
    AddAscii("&#");
    bytes_.append(std::string_view(digits.data(), end)).append(";");
  }

  void AddPercentEncoded(char32_t character) {
    for (const uint8_t byte : Utf8Bytes(character)) {
      const std::array escape = PercentEscape(byte);
      AddAscii({escape.data(), escape.size()});
    }
  }

  void AddAscii(std::string_view ascii) {
    if (charset_ == Charset::kIso2022Jp) bytes_ += HtmlExportJISEscapeSequence(u' ', jisSet_);
    bytes_ += ascii;
  }

  /// Whatever follows in the file counts on beginning in ASCII.
  std::string_view Finish() { return bytes_ += HtmlExportJISEscapeSequence(u' ', jisSet_); }

 private:
  Charset charset_;
  ByteString bytes_;
  JisSet jisSet_ = JisSet::kAscii;
};

/// Neither half of a surrogate pair has a code, and the two are one character that is lacking. What
/// stands for one follows from where it goes and what the flavour allows, never from the
/// replacement's code: in a link's address its UTF-8 bytes, percent-encoded as a browser sends them
/// from a UTF-8 page, as they stand there for each character that `IsPercentEncodedInUrl` names.
Status AddMapped(std::u16string_view text, bool url, CodeBytes& bytes, HTMLINSTANCE& instance) {
  const CharsetState& charset = instance.charset;
  WideString codes(text, &instance.memory);
  RETURN_IF_FAILED(MapExactly(codes, Charset::kUnicode, charset.output, instance));
  while (!text.empty()) {
    const char16_t unit = text.front();
    const char16_t code = codes[codes.size() - text.size()];
    const char32_t character = TakeCharacter(text);
    if (url && (code == kLacking || IsPercentEncodedInUrl(character, charset.output))) {
      bytes.AddPercentEncoded(character);
    } else if (code != kLacking) {
      bytes.Add(code);
    } else if (character == kLacking) {
      bytes.Add(charset.replacement);
    } else if (const char16_t fallback =
                   FallbackCharacter(unit, Charset::kUnicode, charset.output, kLacking);
               fallback != kLacking) {
      bytes.Add(fallback);
    } else if (instance.Has(Feature::kNumericReferences)) {
      bytes.AddReference(character);
    } else {
      bytes.Add(charset.replacement);
    }
  }
  return Status::kOk;
}

Status WriteAsUnicode(IOFILE& file, std::u16string_view text, HTMLINSTANCE& instance) {
  constexpr size_t kMostBytesPerUnit = 3;
  constexpr size_t kUnitsPerWrite = 1024;
  std::array<char, kUnitsPerWrite * kMostBytesPerUnit> bytes;
  while (!text.empty()) {
    std::u16string_view part = text.substr(0, kUnitsPerWrite);
    if (part.size() < text.size() && IsHighSurrogate(part.back())) part.remove_suffix(1);
    const size_t size =
        HtmlProcessDoCharacterConversion(bytes, instance.charset.encoding, DescribeWide(part));
    RETURN_IF_FAILED(WriteBytes(file, {bytes.data(), size}, instance));
    text.remove_prefix(part.size());
  }
  return instance.failure;
}

/// Every unit but those of the controls stays as it is, a surrogate without its partner too.
WideString WithControlsEncoded(std::u16string_view url, Memory* memory) {
  WideString encoded(memory);
  encoded.reserve(url.size());
  for (std::u16string_view rest = url; !rest.empty();) {
    const std::u16string_view before = rest;
    const char32_t character = TakeCharacter(rest);
    if (!IsControl(character)) {
      encoded += before.substr(0, before.size() - rest.size());
      continue;
    }
    for (const uint8_t byte : Utf8Bytes(character)) {
      for (const char digit : PercentEscape(byte)) encoded += static_cast<char16_t>(digit);
    }
  }
  return encoded;
}

}  // namespace

Status EUWriteUnicodeText(IOFILE& file, std::u16string_view text, bool map,
                          HTMLINSTANCE& instance) {
  if (IsUnicode(instance.charset.output)) return WriteAsUnicode(file, text, instance);
  CodeBytes bytes(instance.charset.output, &instance.memory);
  if (map) {
    RETURN_IF_FAILED(AddMapped(text, /*url=*/false, bytes, instance));
  } else {
    for (const char16_t code : text) bytes.Add(code);
  }
  return WriteBytes(file, bytes.Finish(), instance);
}

Status EUWriteUrl(IOFILE& file, std::u16string_view url, HTMLINSTANCE& instance) {
  if (IsUnicode(instance.charset.output)) {
    return WriteAsUnicode(file, WithControlsEncoded(url, &instance.memory), instance);
  }
  CodeBytes bytes(instance.charset.output, &instance.memory);
  RETURN_IF_FAILED(AddMapped(url, /*url=*/true, bytes, instance));
  return WriteBytes(file, bytes.Finish(), instance);
}

}  // namespace pagewright
