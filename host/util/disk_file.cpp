// Files on disk. Writes are buffered; reads come in blocks and need not be.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "host/util/faults.h"
#include "host/util/files.h"

namespace pagewright {
namespace host {
namespace {

constexpr size_t kBufferBytes = 64 << 10;
constexpr mode_t kNewFileMode = 0666;
constexpr int kNoDescriptor = -1;

Status StatusOfErrno(Status otherwise) {
  switch (errno) {
    case EACCES:
    case EPERM:
    case EROFS: return Status::kAccessDenied;
    case EEXIST: return Status::kFileExists;
    case ENAMETOOLONG: return Status::kPathTooLong;
    case ENOMEM: return Status::kOutOfMemory;
    case ENOSPC:
    case EDQUOT: return Status::kWriteFailed;
    default: return otherwise;
  }
}

/// A path with a zero in it names no file, rather than the one that its beginning names.
int OpenPath(const FileSpec& spec, int flags) {
  std::string path = NarrowPath(spec);
  if (path.find('\0') != std::string::npos) path.clear();
  return open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
}

class DiskFile final : public NamedFile {
 public:
  /// Only an output file has a `log`. It may be written at a path other than its name's.
  explicit DiskFile(FileSpec spec, SharedFailureLog log = nullptr, std::string at = {})
      : NamedFile(std::move(spec)),
        log_(std::move(log)),
        path_(at.empty() ? NarrowPath(Path()) : std::move(at)) {}
  ~DiskFile() override { Close(); }

  /// Takes `descriptor` over, unless it is that of a failed call.
  bool Adopt(int descriptor) {
    descriptor_ = descriptor;
    return descriptor >= 0 && fstat(descriptor, &identity_) == 0;
  }
  bool IsOrdinary() const { return S_ISREG(identity_.st_mode); }
  /// Gives the descriptor back until there is something to write.
  void Rest() { close(std::exchange(descriptor_, kNoDescriptor)); }

  Status Read(std::span<char> buffer, size_t& count) override {
    count = 0;
    RETURN_IF_FAILED(Flush());
    while (count < buffer.size()) {
      const ssize_t got = read(descriptor_, &buffer[count], buffer.size() - count);
      if (got == 0) break;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Status::kReadFailed;
      count += got;
      position_ += got;
    }
    return Status::kOk;
  }

  Status Write(std::string_view bytes) override {
    if (log_ && MustFail(Fault::kWrite)) return Fail();
    if (bytes.size() >= static_cast<size_t>(end_ - next_)) return WriteBeyondBuffer(bytes);
    next_ = std::copy(bytes.begin(), bytes.end(), next_);
    return Status::kOk;
  }

  Status Seek(SeekFrom from, int64_t offset) override {
    RETURN_IF_FAILED(Flush());
    const int64_t target = SeekTarget(from, offset, identity_.st_size);
    if (target < 0) return Status::kBadValue;
    if (target == position_) return Status::kOk;
    if (!Wake() || lseek(descriptor_, target, SEEK_SET) < 0) return Fail();
    position_ = target;
    return Status::kOk;
  }

  uint64_t Tell() const override { return position_ + (next_ - buffer_.get()); }

  Status Close() override {
    if (closed_) return status_;
    if (log_ && MustFail(Fault::kWrite)) Fail();
    Flush();
    if (descriptor_ >= 0 && close(std::exchange(descriptor_, kNoDescriptor)) != 0) Fail();
    closed_ = true;
    DropBuffer();
    return status_;
  }

 private:
  Status WriteBeyondBuffer(std::string_view bytes) {
    if (closed_) return Fail();
    RETURN_IF_FAILED(Flush());
    if (bytes.size() >= kBufferBytes) return WriteThrough(bytes);
    if (!buffer_) {
      buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
      end_ = buffer_.get() + kBufferBytes;
    }
    next_ = std::copy(bytes.begin(), bytes.end(), buffer_.get());
    return Status::kOk;
  }

  Status Flush() {
    const char* end = std::exchange(next_, buffer_.get());
    return end != next_ ? WriteThrough({next_, end}) : status_;
  }

  Status WriteThrough(std::string_view bytes) {
    if (!Wake()) return Fail();
    if (log_ && !log_->TakeRoom(bytes.size())) return Fail(Status::kTooLarge);
    while (!bytes.empty()) {
      const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return Fail();
      bytes.remove_prefix(written);
      position_ += written;
    }
    identity_.st_size = std::max(identity_.st_size, position_);
    return Status::kOk;
  }

  /// Fails when the path has come to name another file, which must not be written over.
  bool Wake() {
    if (descriptor_ >= 0) return true;
    if (closed_) return false;
    const auto created = std::pair(identity_.st_dev, identity_.st_ino);
    return Adopt(open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) &&
           created == std::pair(identity_.st_dev, identity_.st_ino);
  }

  /// A file with a hole in it is of no use, so every later write fails too.
  Status Fail(Status reason = Status::kWriteFailed) {
    status_ = reason;
    DropBuffer();
    return log_ ? log_->Keep(status_) : status_;
  }

  void DropBuffer() {
    buffer_.reset();
    next_ = end_ = nullptr;
  }

  std::unique_ptr<char[]> buffer_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  SharedFailureLog log_;
  std::string path_;  ///< At hand, as the destructor must not allocate.
  int descriptor_ = kNoDescriptor;
  struct stat identity_ = {};
  int64_t position_ = 0;  ///< Of the descriptor.
  Status status_ = Status::kOk;
  bool closed_ = false;
};

/// A file beside `path`, to stand in for it until the export is done. Mode and owner are its own.
int OpenReplacement(const std::string& path, const struct stat& replaced, std::string& temporary) {
  const std::filesystem::path name(path);
  temporary = name.parent_path() / ("." + name.filename().string() + ".XXXXXX");
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return descriptor;
  if (fchmod(descriptor, replaced.st_mode & ALLPERMS) != 0 ||
      (fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0 && geteuid() == 0)) {
    close(descriptor);
    unlink(temporary.c_str());
    return kNoDescriptor;
  }
  return descriptor;
}

Status Created(std::unique_ptr<DiskFile> created, FileHandle& file) {
  // A pipe or a device would take the closing for the end.
  if (created->IsOrdinary()) created->Rest();
  file = std::move(created);
  return Status::kOk;
}

}  // namespace

Status OpenDiskFile(const FileSpec& spec, FileHandle& file) {
  auto opened = std::make_unique<DiskFile>(spec);
  if (!opened->Adopt(OpenPath(spec, O_RDONLY | O_NONBLOCK))) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return missing ? Status::kNoSuchFile : StatusOfErrno(Status::kReadFailed);
  }
  if (!opened->IsOrdinary()) return Status::kReadFailed;
  file = std::move(opened);
  return Status::kOk;
}

/// With a log, every file made is entered in it, and an ordinary file that is to be replaced is
/// left as it is until the log commits its replacement.
Status CreateDiskFile(const FileSpec& spec, CreateMode mode, SharedFailureLog log,
                      FileHandle& file) {
  const std::string path = NarrowPath(spec);
  auto created = std::make_unique<DiskFile>(spec, log);
  if (created->Adopt(OpenPath(spec, O_WRONLY | O_CREAT | O_EXCL))) {
    if (log) log->Made(path);
    return Created(std::move(created), file);
  }
  if (errno != EEXIST || mode == CreateMode::kNew) return StatusOfErrno(Status::kCreateFailed);

  struct stat replaced = {};
  const bool standsIn = log && !log->HasMade(path) && lstat(path.c_str(), &replaced) == 0 &&
                        S_ISREG(replaced.st_mode);
  if (!standsIn) {
    if (!created->Adopt(OpenPath(spec, O_WRONLY | O_TRUNC))) {
      return StatusOfErrno(Status::kCreateFailed);
    }
    return Created(std::move(created), file);
  }
  std::string temporary;
  const int descriptor = OpenReplacement(path, replaced, temporary);
  if (descriptor < 0) return StatusOfErrno(Status::kCreateFailed);
  created = std::make_unique<DiskFile>(spec, log, temporary);
  created->Adopt(descriptor);
  log->Replacing(path, temporary);
  return Created(std::move(created), file);
}

Status FailureLog::Commit() {
  for (const auto& [path, temporary] : std::exchange(replacements_, {})) {
    if (!Failed(first_) && rename(temporary.c_str(), path.c_str()) != 0) Keep(Status::kWriteFailed);
    if (Failed(first_)) unlink(temporary.c_str());
  }
  return first_;
}

void FailureLog::Discard() {
  for (const std::string& path : std::exchange(made_, {})) unlink(path.c_str());
  for (const auto& [path, temporary] : std::exchange(replacements_, {})) unlink(temporary.c_str());
}

}  // namespace host

Status IOCreate(FileHandle& file) {
  std::error_code error;
  std::string path = std::filesystem::temp_directory_path(error) / "pagewright-XXXXXX";
  auto created = std::make_unique<host::DiskFile>(FileSpec{});
  if (error || !created->Adopt(mkostemp(path.data(), O_CLOEXEC))) return Status::kCreateFailed;
  unlink(path.c_str());
  file = std::move(created);
  return Status::kOk;
}

}  // namespace pagewright
