// Choosing the output's charset, and naming it.
#include <algorithm>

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

Charset AskedCharset(const ExportState& session) {
  if (const auto option = DAGetOption(session.handle, Option::kOutputCharset)) {
    return static_cast<Charset>(*option);
  }
  switch (session.outputId) {
    case FileType::kWml: return Charset::kIso8859_1;
    case FileType::kCompactHtml: return Charset::kShiftJis;
    default: return Charset::kWindows1252;
  }
}

bool IsMultiByte(Charset charset) {
  return charset != Charset::kUnset && charset != Charset::kUnicode && !IsSingleByte(charset);
}

}  // namespace

Status HtmlExportGetOutputCharset(HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(HtmlPreviewHandleDocumentCharset(instance));
  Charset& document = instance.charset.document;
  Charset& output = instance.charset.output;
  output = AskedCharset(instance.session);

  if (document == kDocumentOnlyKorean && !IsUnicode(output) && output != kDocumentOnlyKorean) {
    output = Charset::kEucKr;
  } else if (IsSingleByte(output) && IsMultiByte(document)) {
    if (std::ranges::count(kNeedUnicode, static_cast<uint32_t>(document)) != 0) {
      document = Charset::kUnicode;
    }
    output = document;
  }
  return Status::kOk;
}

std::u16string_view HtmlExportGetCharsetString(Charset charset) {
  const CHARSETNAME* row = std::ranges::find(kCharsetNames, charset, &CHARSETNAME::charset);
  return (row == std::end(kCharsetNames) ? kCharsetNames[0] : *row).name;
}

}  // namespace pagewright
