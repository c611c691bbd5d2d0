// The only way out: every byte of converted content passes here, to the file or to the insert's
// buffer, under the insert's limits.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "filter/common.h"
#include "filter/services/encoding.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// Writes bytes that are in the output's encoding. `characters` is what they add to the size of a
/// piece: 0 for markup.
Status HtmlExportIOWrite(std::string_view bytes, uint64_t characters, HTMLINSTANCE& instance);

using Pieces = std::initializer_list<std::string_view>;

/// Writes ASCII text in the output's encoding. Returns its length.
size_t HtmlMarkupWriteToUnicode(Pieces pieces, bool counted, HTMLINSTANCE& instance);

void AppendAscii(std::string_view text, Encoding encoding, ByteString& bytes);

/// How the writing stands: the export's failure, the limit that was reached, or neither.
Status WriterStatus(const HTMLINSTANCE& instance);

inline constexpr uint64_t kNoLimit = UINT64_MAX;
/// The bytes that may still be written before a limit asks for a cut.
uint64_t RoomBeforeLimit(const HTMLINSTANCE& instance);

/// Sends the writer's output to a side file, free of all that the last insert asked for. A side
/// file is in 8-bit text whatever the pages are in.
void BeginSideFile(IOFILE& file, HTMLINSTANCE& instance);

constexpr size_t BytesPerAsciiCharacter(Encoding encoding) {
  return IsSixteenBit(encoding) ? 2 : 1;
}

}  // namespace pagewright
