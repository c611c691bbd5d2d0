// File objects, the specifications that name them, and character streams over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/status.h"

namespace pagewright {

/// The framework's file identification numbers.
enum class FileType : uint32_t {
  kNotIdentified = 0,
  kHtml = 1101,
  kStyleSheet = 1142,
  kXml = 1150,
  kWml = 1151,
  kScript = 1169,
  kTextMarkup = 1170,
  kHdml = 1171,
  kCompactHtml = 1172,
  kBmp = 1500,
  kGif = 1503,
  kCgm = 1528,
  kJpeg = 1535,
  kPng = 1574,
  kWbmp = 1603,
  kNone = 1998,
  kUnknown = 1999,
};

enum class SpecKind : uint32_t {
  kWidePath = 4,
  kFileObject = 13,
  kPath = 15,
  kMemory = 22,
};

class IOFILE;

/// Names a file. `kind` says which of the other fields counts.
struct FileSpec {
  SpecKind kind = SpecKind::kPath;
  std::string path;  ///< UTF-8, or whatever bytes the file system holds.
  std::u16string widePath;
  IOFILE* file = nullptr;   ///< Borrowed: closing what is opened on it flushes it, no more.
  std::string_view memory;  ///< Borrowed.
};

enum class SeekFrom { kStart = 0, kCurrent = 1, kEnd = 2 };

/// An open file. It buffers, so a failed write may show only in a later `Write` or in `Close`.
/// Destroying it closes it, but only `Close` tells how that went.
class IOFILE {
 public:
  virtual ~IOFILE() = default;

  /// Fills `buffer`, or as much of it as the file still has.
  virtual Status Read(std::span<char> buffer, size_t& count) = 0;
  virtual Status Write(std::string_view bytes) = 0;
  virtual Status Seek(SeekFrom from, int64_t offset) = 0;
  virtual uint64_t Tell() const = 0;
  virtual Status Close() = 0;

  /// The file's name without its folder (information query 3). Empty when it has none.
  virtual std::u16string Name() const = 0;
  /// The file's path, 8-bit or wide as it was given (queries 6 and 14). Also good after `Close`.
  virtual FileSpec Path() const = 0;
  /// The file that `name` means as seen from this file's folder (query 15). Either slash parts
  /// folders.
  virtual FileSpec Relative(std::u16string_view name) const = 0;
};

using FileHandle = std::unique_ptr<IOFILE>;

/// Opens a file for reading. `Status::kNoSuchFile` means that the name is free.
Status IOOpen(const FileSpec& spec, FileHandle& file);

/// Makes a file for writing and reading back, which is gone when it is closed.
Status IOCreate(FileHandle& file);

/// A buffered reader of single bytes. It borrows its file and keeps its own position, so the file
/// can be read and positioned meanwhile.
struct CHARSTREAM {
  IOFILE* file = nullptr;
  std::string buffer;
  size_t next = 0;              ///< The reader advances this itself until it reaches the end.
  uint64_t bufferOffset = 0;    ///< Where in the file the buffer begins.
  Status status = Status::kOk;  ///< A failed read, which ends the stream.
};

inline constexpr int kEndOfStream = -1;

CHARSTREAM EXBlockToChar(IOFILE& file);
/// Refills the used-up buffer and takes its first byte, or gives `kEndOfStream`.
int EXFillBuf(CHARSTREAM& stream);
uint64_t EXCharTell(const CHARSTREAM& stream);
void EXCharSeek(CHARSTREAM& stream, uint64_t position);

}  // namespace pagewright
