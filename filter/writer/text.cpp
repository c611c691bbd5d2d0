#include "filter/writer/text.h"

#include <utility>
#include <vector>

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

/// The bytes of a value in a URL, and where each of its characters ends among them, where it is to
/// be cut.
struct UrlBytes {
  ByteString bytes;
  std::pmr::vector<size_t> ends;
};

/// The value's UTF-8 bytes in every charset, as a browser sends it from a UTF-8 page, so that the
/// link leads to one address whatever the page's charset.
void BytesOfUrl(std::u16string_view text, bool cut, UrlBytes& url) {
  for (std::u16string_view rest = text; !rest.empty();) {
    for (const uint8_t byte : Utf8Bytes(TakeCharacter(rest))) url.bytes += static_cast<char>(byte);
    if (cut) url.ends.push_back(url.bytes.size());
  }
}

/// Under a truncate limit a URL may be cut between two characters, never inside the code of one.
/// The first one is kept even when it is too long, so that the cut has a place.
Status WriteTruncatedUrl(const UrlBytes& url, HTMLINSTANCE& instance) {
  const uint64_t perCode = BytesPerAsciiCharacter(instance.charset.encoding);
  const uint64_t room = RoomBeforeLimit(instance);
  const std::string_view bytes = url.bytes;
  ByteString encoded(&instance.memory);
  uint64_t cut = 0;
  size_t start = 0;
  for (const size_t end : url.ends) {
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

Status HtmlExportURLText(std::u16string_view text, HTMLINSTANCE& instance) {
  UrlBytes url{ByteString(&instance.memory), std::pmr::vector<size_t>(&instance.memory)};
  const bool cut = instance.writer.insert.limitedFrom.has_value();
  BytesOfUrl(text, cut, url);
  if (cut) return WriteTruncatedUrl(url, instance);
  HtmlMarkupWriteToUnicode({EUEncodeURL(url.bytes, &instance.memory)}, false, instance);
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

void HtmlExportTagUrl(std::u16string_view url, HTMLINSTANCE& instance) {
  ComposeUnicode(url, TextRole::kUrl, instance);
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
