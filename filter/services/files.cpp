/*
 * Writes, copies and closes output files, passing the result of each write and close through
 * `instance.Keep`. Writing stops once `instance.failure` holds a failure, but `CloseFile` goes
 * ahead regardless.
 */
#include "filter/services/files.h"

#include <array>
#include <utility>

#include "filter/instance.h"

namespace pagewright {

Status EUWriteByteOrderMark(IOFILE& file, HTMLINSTANCE& instance) {
  switch (instance.charset.encoding) {
    case Encoding::kBigEndian: return WriteBytes(file, "\xFE\xFF", instance);
    case Encoding::kLittleEndian: return WriteBytes(file, "\xFF\xFE", instance);
    default: return Status::kOk;
  }
}

Status WriteBytes(IOFILE& file, std::string_view bytes, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(instance.failure);
  return instance.Keep(file.Write(bytes));
}

Status CopyContent(IOFILE& source, IOFILE& destination, HTMLINSTANCE& instance) {
  constexpr size_t kBlockSize = 16384;
  std::array<char, kBlockSize> block;
  // A read of zero bytes is the end of the source.
  for (;;) {
    size_t count = 0;
    RETURN_IF_FAILED(source.Read(block, count));
    if (count == 0) return Status::kOk;
    RETURN_IF_FAILED(WriteBytes(destination, {block.data(), count}, instance));
  }
}

Status CloseFile(FileHandle& file, HTMLINSTANCE& instance) {
  // Moving the handle into a local releases the file on return, even when the close fails.
  const FileHandle closing = std::move(file);
  return closing == nullptr ? Status::kOk : instance.Keep(closing->Close());
}

}  // namespace pagewright
