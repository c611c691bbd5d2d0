/*
 * Sends converted bytes to the output file or the insert's buffer and holds them to the limits.
 * HtmlExportIOWrite is the gate: it asks WriterStatus whether writing may go on, counts content
 * characters, compares the bytes with RoomBeforeLimit, and passes them to Deliver or, when they do
 * not fit, to Truncate. ASCII markup joins through HtmlMarkupWriteToUnicode, which gathers small
 * pieces into blocks and converts them for 16-bit encodings. Once Truncate has set the truncated
 * flag, WriterStatus reports the limit and the gate refuses later writes.
 */
#include "filter/writer/output.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/writer/cuts.h"

namespace pagewright {
namespace {

constexpr size_t kMarkupBlock = 128;

// Progress counts the bytes for both destinations, but only the buffered path feeds the tag log,
// so start tags are captured for buffered inserts alone.
Status Deliver(std::string_view bytes, HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  writer.insert.progress.bytes += bytes.size();
  if (!writer.insert.limits.buffered) return WriteBytes(*writer.output, bytes, instance);
  writer.insert.results.bytes.append(bytes);
  writer.log.Capture(bytes);
  return Status::kOk;
}

/// Ends a limited stretch with the beginning of `bytes`, up to their last break location.
Status Truncate(std::string_view bytes, HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  const uint64_t cut = LastTextBreak(insert);
  if (cut == 0 && !insert.limits.grid) return instance.Keep(Status::kNoBreakLocation);

  insert.truncated = true;
  // The cut is counted from the insert's start: with 100 bytes delivered, a cut at 104 keeps 4
  // more, and a cut at 90 keeps none instead of wrapping below zero.
  const uint64_t kept = cut - std::min(cut, insert.progress.bytes);
  if (kept > 0) RETURN_IF_FAILED(Deliver(bytes.substr(0, kept), instance));
  if (kept > 0 || insert.limits.buffered) {
    RETURN_IF_FAILED(Deliver(instance.writer.continuation, instance));
  }
  return WriterStatus(instance);
}

void WriteAscii(std::string_view text, bool counted, HTMLINSTANCE& instance) {
  const uint64_t characters = counted ? text.size() : 0;
  if (!IsSixteenBit(instance.charset.encoding)) {
    HtmlExportIOWrite(text, characters, instance);
    return;
  }
  // Holds two bytes for each character, so `text` must not be longer than kMarkupBlock.
  char wide[2 * kMarkupBlock];
  const size_t size =
      HtmlProcessDoCharacterConversion(wide, instance.charset.encoding, {Encoding::kBytes, text});
  HtmlExportIOWrite({wide, size}, characters, instance);
}

}  // namespace

Status WriterStatus(const HTMLINSTANCE& instance) {
  const INSERTSTATE& insert = instance.writer.insert;
  if (Failed(instance.failure) || !insert.truncated) return instance.failure;
  return insert.limits.grid ? Status::kCellLimit : Status::kInsertLimit;
}

uint64_t RoomBeforeLimit(const HTMLINSTANCE& instance) {
  const INSERTSTATE& insert = instance.writer.insert;
  uint64_t limit = 0;
  uint64_t used = 0;
  if (insert.limitedFrom) {
    // A limit too small for the continuation still admits one character.
    const uint64_t least = BytesPerAsciiCharacter(instance.charset.encoding);
    const uint64_t continuation = instance.writer.continuation.size();
    // Space for the continuation is set aside: a limit of 100 with a 3-byte continuation leaves
    // 97. In an 8-bit encoding a limit of 2 gives max(2, 3 + 1) - 3 = 1.
    limit = std::max(insert.hardLimit, continuation + least) - continuation;
    used = insert.progress.bytes - *insert.limitedFrom;
  } else if (MayBeCut(insert) && insert.ByteLimit() != 0) {
    limit = insert.ByteLimit();
    used = BytesOfPartIfClosed(instance);
  } else {
    return kNoLimit;
  }
  return limit - std::min(limit, used);
}

Status HtmlExportIOWrite(std::string_view bytes, uint64_t characters, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(WriterStatus(instance));
  INSERTSTATE& insert = instance.writer.insert;
  const bool isContent = characters > 0 && !instance.writer.context.commentMode;
  if (isContent) {
    insert.progress.characters += characters;
    insert.progress.contents += characters;
  }
  // Only a stretch under the hard limit is truncated, and bytes that fill the room exactly still
  // pass.
  if (insert.limitedFrom && bytes.size() > RoomBeforeLimit(instance))
    return Truncate(bytes, instance);
  RETURN_IF_FAILED(Deliver(bytes, instance));
  // Comes after Deliver, so that the progress already includes these bytes when a cut is
  // considered.
  if (isContent) CutIfDue(instance);
  return Status::kOk;
}

size_t HtmlMarkupWriteToUnicode(Pieces pieces, bool counted, HTMLINSTANCE& instance) {
  char block[kMarkupBlock];
  size_t used = 0;
  size_t length = 0;
  for (std::string_view piece : pieces) {
    length += piece.size();
    // Pieces are a few bytes long, too short to be worth a call to copy them.
    for (char byte : piece) {
      // A full block goes out and filling starts again at index 0, so 300 bytes are written as
      // 128, 128 and 44.
      if (used == kMarkupBlock) WriteAscii({block, std::exchange(used, 0)}, counted, instance);
      block[used++] = byte;
    }
  }
  if (used > 0) WriteAscii({block, used}, counted, instance);
  return length;
}

void AppendAscii(std::string_view text, Encoding encoding, ByteString& bytes) {
  const size_t start = bytes.size();
  // The conversion fills a span and cannot grow the string, so the exact size is made first: 3
  // characters add 6 bytes in a 16-bit encoding.
  bytes.resize(start + text.size() * BytesPerAsciiCharacter(encoding));
  HtmlProcessDoCharacterConversion(std::span(bytes).subspan(start), encoding,
                                   {Encoding::kBytes, text});
}

void BeginSideFile(IOFILE& file, HTMLINSTANCE& instance) {
  HtmlExportPrepareForInsert({}, instance);
  instance.writer.output = &file;
  instance.writer.insertFlags = {};
  if (instance.charset.output == Charset::kUnicode) {
    // Without the mark a browser would read the file in the encoding of its page.
    instance.charset.encoding = Encoding::kUtf8;
    // Goes straight to the file, so the mark is not counted in the insert's progress.
    WriteBytes(file, "\xEF\xBB\xBF", instance);
  }
}

}  // namespace pagewright
