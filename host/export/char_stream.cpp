// Character streams over file objects.
#include "framework/file.h"

namespace pagewright {
namespace {

constexpr size_t kBlockBytes = 4096;

}  // namespace

CHARSTREAM EXBlockToChar(IOFILE& file) { return {.file = &file, .bufferOffset = file.Tell()}; }

int EXFillBuf(CHARSTREAM& stream) {
  // Must come before `next` is reset: offset 4096 with 4096 bytes read gives 8192 for the next
  // block.
  stream.bufferOffset = EXCharTell(stream);
  stream.next = 0;
  stream.buffer.resize(kBlockBytes);
  size_t count = 0;
  if (!Failed(stream.status)) {
    // Seeks each time, so the file may have been moved since the last block.
    stream.status = stream.file->Seek(SeekFrom::kStart, static_cast<int64_t>(stream.bufferOffset));
  }
  if (!Failed(stream.status)) stream.status = stream.file->Read(stream.buffer, count);
  stream.buffer.resize(count);
  return count != 0 ? static_cast<unsigned char>(stream.buffer[stream.next++]) : kEndOfStream;
}

uint64_t EXCharTell(const CHARSTREAM& stream) { return stream.bufferOffset + stream.next; }

void EXCharSeek(CHARSTREAM& stream, uint64_t position) {
  // Within the block, its end included, only `next` moves and the file is left alone.
  if (position < stream.bufferOffset || position - stream.bufferOffset > stream.buffer.size()) {
    stream.buffer.clear();
    stream.bufferOffset = position;
  }
  stream.next = position - stream.bufferOffset;
}

}  // namespace pagewright
