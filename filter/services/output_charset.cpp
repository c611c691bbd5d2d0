// Choosing the output's charset, and naming it.
#include <algorithm>
#include <optional>

#include "filter/data/charset_names.h"
#include "filter/element/prescan.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"

namespace pagewright {
namespace {

/// A Korean set that no browser reads, and that only Unicode and euc-kr can hold.
constexpr auto kDocumentOnlyKorean = static_cast<Charset>(0x14EC0000);

/// Sets of documents that only Unicode can hold.
constexpr uint32_t kNeedUnicode[] = {0x17D10000, 0x17D20000, 0x17D30000, 0x17D40000,
                                     0x17D50000, 0x17D60000, 0x17D70000};

Charset DefaultCharset(FileType outputId) {
  switch (outputId) {
    case FileType::kWml: return Charset::kIso8859_1;
    case FileType::kCompactHtml: return Charset::kShiftJis;
    default: return Charset::kWindows1252;
  }
}

bool IsNamed(Charset charset) {
  return std::ranges::find(kCharsetNames, charset, &CHARSETNAME::charset) !=
         std::end(kCharsetNames);
}

/// What the replacement shows. It goes into the text as it is, a code of the output's charset, so
/// it has to be one whole character there that a page can show: not a part of one, nor a control.
std::optional<char16_t> ShownReplacement(char16_t code, Charset output) {
  char16_t character = code;
  if (!IsUnicode(output)) {
    CharMapHandle map;
    if (Failed(UTCreateMap(
            {.input = UTGetUnknownCharSet(output), .output = Charset::kUnicode, .unknown = 0},
            map))) {
      return std::nullopt;
    }
    character = UTMapCharRtn(*map, static_cast<uint8_t>(code >> 8))[static_cast<uint8_t>(code)];
  }
  const bool control = character < u' ' || (character >= 0x7F && character < 0xA0);
  const bool surrogate = character >= 0xD800 && character < 0xE000;
  const bool nonCharacter = character == 0xFFFE || character == 0xFFFF;
  if (control || surrogate || nonCharacter) return std::nullopt;
  return character;
}

bool IsMultiByte(Charset charset) {
  return charset != Charset::kUnset && charset != Charset::kUnicode && !IsSingleByte(charset);
}

}  // namespace

Status HtmlExportGetOutputCharset(HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(HtmlPreviewHandleDocumentCharset(instance));
  Charset& document = instance.charset.document;
  Charset& output = instance.charset.output;
  const ExportState& session = instance.session;
  const auto asked = DAGetOption(session.handle, Option::kOutputCharset);
  // A page could declare no name for a charset outside the table, nor write it.
  if (asked && !IsNamed(static_cast<Charset>(*asked))) return Status::kBadValue;
  output = asked ? static_cast<Charset>(*asked) : DefaultCharset(session.outputId);

  if (document == kDocumentOnlyKorean && !IsUnicode(output) && output != kDocumentOnlyKorean) {
    output = Charset::kEucKr;
  } else if (IsSingleByte(output) && IsMultiByte(document)) {
    if (std::ranges::count(kNeedUnicode, static_cast<uint32_t>(document)) != 0) {
      document = Charset::kUnicode;
    }
    // One that the table cannot name leaves the output as it was chosen.
    if (IsNamed(document)) output = document;
  }
  CharsetState& charset = instance.charset;
  const std::optional<char16_t> shown = ShownReplacement(charset.replacement, output);
  charset.replacement = shown ? charset.replacement : kDefaultReplacement;
  charset.replacementCharacter = shown.value_or(kDefaultReplacement);
  return Status::kOk;
}

std::u16string_view HtmlExportGetCharsetString(Charset charset) {
  const CHARSETNAME* row = std::ranges::find(kCharsetNames, charset, &CHARSETNAME::charset);
  return (row == std::end(kCharsetNames) ? kCharsetNames[0] : *row).name;
}

}  // namespace pagewright
