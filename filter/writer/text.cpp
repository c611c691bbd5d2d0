#include "filter/writer/text.h"

#include <utility>

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/table/cell.h"
#include "filter/writer/content.h"
#include "filter/writer/cuts.h"
#include "filter/writer/output.h"
#include "filter/writer/pending.h"
#include "filter/writer/text_composer.h"

namespace pagewright {
namespace {

/// Hidden text has nowhere to go when there can be no comment.
bool TextIsDropped(const HTMLINSTANCE& instance) {
  return instance.writer.context.commentMode && instance.writer.context.markupOff;
}

Status ComposeUnicode(std::u16string_view text, TextRole role, HTMLINSTANCE& instance) {
  const Charset before = instance.charset.input;
  RETURN_IF_FAILED(HtmlExportSetCharset(Charset::kUnicode, instance));
  const Status status = ComposeText(text, role, instance);
  RETURN_IF_FAILED(HtmlExportSetCharset(before, instance));
  return status;
}

constexpr bool IsUtf8Follower(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Under a truncate limit a URL may be cut between two characters, never inside the code of one.
/// The first one is kept even when it is too long, so that the cut has a place.
Status WriteTruncatedUrl(std::string_view bytes, HTMLINSTANCE& instance) {
  const bool byBytes = IsSingleByte(instance.charset.output);
  const uint64_t perCode = BytesPerAsciiCharacter(instance.charset.encoding);
  const uint64_t room = RoomBeforeLimit(instance);
  ByteString encoded(&instance.memory);
  uint64_t cut = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = start + 1;
    while (!byBytes && end < bytes.size() && IsUtf8Follower(bytes[end])) ++end;
    encoded += EUEncodeURL(bytes.substr(start, end - start), &instance.memory);
    start = end;
    const uint64_t size = encoded.size() * perCode;
    if (size > room) {
      if (cut == 0 && !CanBeTruncated(instance.writer.insert)) cut = size;
      break;
    }
    cut = size;
  }
  if (cut > 0) RecordBreak(BreakKind::kCharacter, instance, {.bytes = cut});
  HtmlMarkupWriteToUnicode({encoded}, false, instance);
  return WriterStatus(instance);
}

/// A browser reads the codes as UTF-8, or in a single-byte page as the page's charset.
Status HtmlExportURLText(std::u16string_view text, HTMLINSTANCE& instance) {
  ByteString bytes(&instance.memory);
  if (IsSingleByte(instance.charset.output)) {
    WideString codes(&instance.memory);
    while (!text.empty()) {
      const char32_t character = TakeCharacter(text);
      codes += character > u'\xFFFF' ? instance.charset.replacementCharacter
                                     : static_cast<char16_t>(character);
    }
    RETURN_IF_FAILED(
        HtmlExportMapDBText(codes, Charset::kUnicode, instance.charset.output, instance));
    for (char16_t code : codes) bytes += static_cast<char>(code);
  } else {
    bytes = UTWideToUTF8(text);
  }
  if (instance.writer.insert.limitedFrom) return WriteTruncatedUrl(bytes, instance);
  HtmlMarkupWriteToUnicode({EUEncodeURL(bytes, &instance.memory)}, false, instance);
  RecordBreak(BreakKind::kCharacter, instance);
  return WriterStatus(instance);
}

}  // namespace

Status HtmlExportText(std::u16string_view text, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(HtmlExportWritePendingTags(instance));
  if (TextIsDropped(instance)) return Status::kOk;
  if (std::exchange(instance.writer.context.gapOwed, false)) WriteWhiteSpace(u' ', instance);
  if (text.find_first_not_of(u' ') != std::u16string_view::npos) NoteCellContent(instance);
  return ComposeText(text, TextRole::kDocument, instance);
}

Status HtmlExportUnicodeText(std::u16string_view text, bool counted, HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  if (writer.contextDepth == 0) writer.context = {};
  if (writer.insert.limits.urlEncode && writer.contextDepth == 0)
    return HtmlExportURLText(text, instance);
  return ComposeUnicode(text, counted ? TextRole::kValue : TextRole::kLiteral, instance);
}

void HtmlExportTagText(std::u16string_view text, HTMLINSTANCE& instance) {
  ComposeUnicode(text, TextRole::kAttribute, instance);
}

void WriteGeneratedText(std::string_view text, HTMLINSTANCE& instance) {
  if (TextIsDropped(instance)) return;
  NoteCellContent(instance);
  ComposeUnicode(EUStrToWCS(text, &instance.memory), TextRole::kDocument, instance);
}

void WriteWhiteSpace(char16_t space, HTMLINSTANCE& instance) {
  if (!TextIsDropped(instance)) ComposeUnicode({&space, 1}, TextRole::kDocument, instance);
}

}  // namespace pagewright
