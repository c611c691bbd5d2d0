/*
 * Turns a specification into an open file: bytes in memory, a file object that the application
 * owns, or a file on disk. `IOOpen` chooses by the kind of the specification. A memory file
 * refuses writes, while a borrowed one forwards them and keeps their outcome in a shared log.
 * `NamedFile` works out names and neighbouring paths from the specification alone.
 */
#include "host/util/files.h"

#include <algorithm>

#include "framework/charset.h"
#include "framework/utility.h"

namespace pagewright {
namespace host {
namespace {

// Holds only a view, so the bytes that the specification points at must outlive this object.
class MemoryBlock final : public NamedFile {
 public:
  explicit MemoryBlock(FileSpec spec) : NamedFile(std::move(spec)), bytes_(Path().memory) {}

  Status Read(std::span<char> buffer, size_t& count) override {
    // `copy` throws when its start lies past the end, and `Seek` allows such a position. With 10
    // bytes and position 25 the start becomes 10, and the read succeeds with a count of 0.
    count = bytes_.copy(buffer.data(), buffer.size(), std::min(position_, bytes_.size()));
    position_ += count;
    return Status::kOk;
  }
  Status Write(std::string_view) override { return Status::kWriteFailed; }
  Status Seek(SeekFrom from, int64_t offset) override {
    const int64_t target = SeekTarget(from, offset, std::ssize(bytes_));
    // A refused seek leaves the position as it was: of 10 bytes, -4 from the end leads to 6, but
    // -11 gives -1 and fails.
    if (target < 0) return Status::kBadValue;
    position_ = target;
    return Status::kOk;
  }
  uint64_t Tell() const override { return position_; }
  Status Close() override { return Status::kOk; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

class Borrowed final : public IOFILE {
 public:
  Borrowed(IOFILE& file, SharedFailureLog log) : file_(file), log_(std::move(log)) {}
  // The status is lost here, but `Close` has already given a failed flush to the log.
  ~Borrowed() override { Close(); }

  Status Read(std::span<char> buffer, size_t& count) override { return file_.Read(buffer, count); }
  Status Write(std::string_view bytes) override {
    // Set before the write, so that `Close` flushes even after one that failed part of the way.
    written_ = true;
    return log_->Keep(file_.Write(bytes));
  }
  Status Seek(SeekFrom from, int64_t offset) override { return file_.Seek(from, offset); }
  uint64_t Tell() const override { return file_.Tell(); }
  /// A file object flushes when it is positioned.
  Status Close() override {
    // Clearing the flag as it is read lets the destructor follow an explicit `Close` without
    // flushing twice.
    if (!std::exchange(written_, false)) return Status::kOk;
    return log_->Keep(file_.Seek(SeekFrom::kCurrent, 0));
  }

  std::u16string Name() const override { return file_.Name(); }
  FileSpec Path() const override { return file_.Path(); }
  FileSpec Relative(std::u16string_view name) const override { return file_.Relative(name); }

 private:
  IOFILE& file_;
  SharedFailureLog log_;
  bool written_ = false;
};

}  // namespace

std::u16string NamedFile::Name() const {
  return UTUTF8ToWide(UTGetFileNameFromPath(NarrowPath(spec_)));
}

FileSpec NamedFile::Relative(std::u16string_view name) const {
  std::string path = UTWideToUTF8(name);
  std::ranges::replace(path, '\\', '/');
  if (!path.starts_with('/')) {
    const std::string own = NarrowPath(spec_);
    // Puts the folder of this file in front: for "out/a.html", whose name takes 6 of 10
    // characters, the first 4 are inserted, and "b.png" becomes "out/b.png". A memory file has no
    // path, so nothing is inserted.
    path.insert(0, own, 0, own.size() - UTGetFileNameFromPath(own).size());
  }
  if (spec_.kind != SpecKind::kWidePath) return {.path = std::move(path)};
  return {.kind = SpecKind::kWidePath, .widePath = UTUTF8ToWide(path)};
}

int64_t NamedFile::SeekTarget(SeekFrom from, int64_t offset, int64_t size) const {
  if (from == SeekFrom::kStart) return offset;
  return offset + (from == SeekFrom::kEnd ? size : static_cast<int64_t>(Tell()));
}

std::string NarrowPath(const FileSpec& spec) {
  switch (spec.kind) {
    case SpecKind::kWidePath: return UTWideToUTF8(spec.widePath);
    case SpecKind::kFileObject:
    case SpecKind::kMemory: return {};
    default: return spec.path;
  }
}

FileHandle MemoryFile(FileSpec spec) { return std::make_unique<MemoryBlock>(std::move(spec)); }

FileHandle BorrowedFile(IOFILE& file, SharedFailureLog log) {
  return std::make_unique<Borrowed>(file, std::move(log));
}

// Learns the size by seeking to the end, so `file` must be seekable. A size equal to `limit` is
// still accepted; a larger one fails before `content` is touched.
Status ReadWholeFile(IOFILE& file, size_t limit, std::string& content) {
  RETURN_IF_FAILED(file.Seek(SeekFrom::kEnd, 0));
  if (file.Tell() > limit) return Status::kTooLarge;
  content.resize(file.Tell());
  RETURN_IF_FAILED(file.Seek(SeekFrom::kStart, 0));
  size_t count = 0;
  RETURN_IF_FAILED(file.Read(content, count));
  // Cuts off the zero bytes that `resize` added, should the read give fewer than the size
  // promised.
  content.resize(count);
  return Status::kOk;
}

}  // namespace host

Status IOOpen(const FileSpec& spec, FileHandle& file) {
  if (spec.kind == SpecKind::kMemory) {
    file = host::MemoryFile(spec);
  } else if (spec.kind == SpecKind::kFileObject) {
    if (spec.file == nullptr) return Status::kNoFileSpec;
    // The object may have been used before, so reading starts from its beginning; if it cannot be
    // positioned, `file` stays unset. The object must outlive the handle, which only refers to it.
    RETURN_IF_FAILED(spec.file->Seek(SeekFrom::kStart, 0));
    file = host::BorrowedFile(*spec.file, std::make_shared<host::FailureLog>());
  } else {
    return host::OpenDiskFile(spec, file);
  }
  return Status::kOk;
}

}  // namespace pagewright
