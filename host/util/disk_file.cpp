// Files on disk. Writes are buffered; reads come in blocks and need not be.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "host/util/faults.h"
#include "host/util/files.h"
#include "host/util/stop.h"

namespace pagewright {
namespace host {
namespace {

constexpr size_t kBufferBytes = 64 << 10;
constexpr mode_t kNewFileMode = 0666;
constexpr int kNoDescriptor = -1;

/// As `open`, and fails as it does when the process has no descriptor left, where that is planned.
int OpenFile(const char* path, int flags) {
  if (MustFail(Fault::kNoDescriptor)) {
    errno = EMFILE;
    return kNoDescriptor;
  }
  return open(path, flags | O_CLOEXEC, kNewFileMode);
}

/// A path with a zero in it names no file, rather than the one that its beginning names.
int OpenPath(const FileSpec& spec, int flags) {
  std::string path = NarrowPath(spec);
  if (path.find('\0') != std::string::npos) path.clear();
  return OpenFile(path.c_str(), flags);
}

/// As `OpenPath`, for a file in its place.
int OpenAt(const Place& place, int flags) {
  if (MustFail(Fault::kNoDescriptor)) {
    errno = EMFILE;
    return kNoDescriptor;
  }
  const bool usable = place.name.find('\0') == std::string::npos;
  return openat(place.at(), usable ? place.name.c_str() : "", flags | O_CLOEXEC, kNewFileMode);
}

class DiskFile final : public NamedFile {
 public:
  /// Only an output file has a `log`. It is written at `place`, which may be other than its
  /// name's, and called `path` where that is not its name.
  explicit DiskFile(FileSpec spec, SharedFailureLog log = nullptr, Place place = {},
                    std::string path = {})
      : NamedFile(std::move(spec)),
        log_(std::move(log)),
        path_(path.empty() ? NarrowPath(Path()) : std::move(path)),
        place_(place.name.empty() ? Place{.name = NarrowPath(Path())} : std::move(place)) {}
  ~DiskFile() override { Close(); }

  /// Takes `descriptor` over, unless it is that of a failed call.
  bool Adopt(int descriptor) {
    descriptor_ = descriptor;
    return descriptor >= 0 && fstat(descriptor, &attributes_) == 0;
  }
  /// As `Adopt`, for a file that is to be written, and so told apart from any that comes to its
  /// name while it rests.
  bool AdoptToWrite(int descriptor) {
    return Adopt(descriptor) && IdentifyOpenFile(descriptor, identity_, Holding::kWhereBare);
  }
  /// Takes over `descriptor` of the file that it has just made at `place`, or that has no name
  /// when that is empty. A file whose status cannot be read goes again at once: nothing could tell
  /// it later from one that came in its place, so nothing would remove it.
  bool AdoptMade(int descriptor, const Place& place) {
    descriptor_ = descriptor;
    if (descriptor < 0) return false;
    if (MustFail(Fault::kFileStatus)) {
      errno = EIO;
    } else if (AdoptToWrite(descriptor)) {
      return true;
    }
    const int error = errno;
    if (!place.name.empty()) unlinkat(place.at(), place.name.c_str(), 0);
    errno = error;
    return false;
  }
  bool IsOrdinary() const { return S_ISREG(attributes_.st_mode); }
  const FileIdentity& identity() const { return identity_; }
  /// False, with `errno`, when the descriptor cannot be switched.
  bool WriteWithoutBlocking() {
    const int flags = fcntl(descriptor_, F_GETFL);
    return flags >= 0 && fcntl(descriptor_, F_SETFL, flags | O_NONBLOCK) == 0;
  }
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
    const int64_t target = SeekTarget(from, offset, attributes_.st_size);
    if (target < 0) return Status::kBadValue;
    if (target == position_) return Status::kOk;
    if (const Status woken = Wake(); Failed(woken)) return Fail(woken);
    if (lseek(descriptor_, target, SEEK_SET) < 0) return Fail();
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
    if (const Status woken = Wake(); Failed(woken)) return Fail(woken);
    if (log_ && !log_->TakeRoom(bytes.size())) return Fail(Status::kTooLarge);
    while (!bytes.empty()) {
      // A write that waited for a reader is not taken up again once a stop has been asked.
      if (StopRequested()) return Fail(Status::kAborted);
      const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
      if (written < 0 && (errno == EINTR || (errno == EAGAIN && AwaitRoom()))) continue;
      if (written <= 0)
        return Fail(written < 0 && errno == EPIPE ? Status::kNobodyReads : Status::kWriteFailed);
      bytes.remove_prefix(written);
      position_ += written;
    }
    attributes_.st_size = std::max(attributes_.st_size, position_);
    return Status::kOk;
  }

  /// Waits until a file that is written without blocking, as one that is no ordinary file is,
  /// takes more, or a signal comes. Signals come in only while it waits, so that a stop asked
  /// just before is seen before the wait begins, and one asked meanwhile ends it. False when it
  /// cannot wait.
  bool AwaitRoom() const {
    sigset_t all, open;
    sigfillset(&all);
    if (pthread_sigmask(SIG_BLOCK, &all, &open) != 0) return false;
    pollfd room{.fd = descriptor_, .events = POLLOUT};
    const bool waited = StopRequested() || ppoll(&room, 1, nullptr, &open) >= 0 || errno == EINTR;
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
    errno = error;
    return waited;
  }

  /// Fails when the path has come to name another file, which must not be written over, or none.
  Status Wake() {
    if (descriptor_ >= 0) return Status::kOk;
    if (closed_) return Status::kWriteFailed;
    const int descriptor = OpenAt(place_, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    FileIdentity now;
    if (descriptor >= 0 && IdentifyOpenFile(descriptor, now) && now == identity_) {
      descriptor_ = descriptor;
      return Status::kOk;
    }
    if (descriptor >= 0) close(descriptor);
    // Without a descriptor the file cannot be looked at either.
    if (descriptor < 0 && (errno == EMFILE || errno == ENFILE)) {
      return StatusOfErrno(Status::kWriteFailed);
    }
    // Through any symlink, as the file is opened.
    const bool stillThere = IdentifyEntry(place_, now, Symlink::kFollowed) && now == identity_;
    if (stillThere) return Status::kWriteFailed;
    return log_ ? log_->UnlessFolderGone(Status::kMadeFileReplaced) : Status::kMadeFileReplaced;
  }

  /// A file with a hole in it is of no use, so every later write fails too.
  Status Fail(Status reason = Status::kWriteFailed) {
    status_ = reason;
    DropBuffer();
    return log_ ? log_->Keep(status_, path_) : status_;
  }

  void DropBuffer() {
    buffer_.reset();
    next_ = end_ = nullptr;
  }

  std::unique_ptr<char[]> buffer_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  SharedFailureLog log_;
  // At hand, as the destructor must not allocate.
  std::string path_;
  Place place_;
  int descriptor_ = kNoDescriptor;
  struct stat attributes_ = {};
  FileIdentity identity_;
  int64_t position_ = 0;  ///< Of the descriptor.
  Status status_ = Status::kOk;
  bool closed_ = false;
};

/// At most `bytes` of `name`, not cut inside a character.
std::string_view Cut(std::string_view name, size_t bytes) {
  constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
  if (name.size() <= bytes) return name;
  while (bytes > 0 &&
         (static_cast<unsigned char>(name[bytes]) & kContinuationMask) == kContinuation) {
    --bytes;
  }
  return name.substr(0, bytes);
}

/// The folder of `place`, as a path from the current folder where it is not held.
std::filesystem::path FolderPath(const Place& place) {
  const std::filesystem::path folder = std::filesystem::path(place.name).parent_path();
  return folder.empty() ? "." : folder;
}

/// The longest name that the folder of `place` takes.
size_t LongestName(const Place& place) {
  const long limit = place.folder ? fpathconf(place.folder->descriptor(), _PC_NAME_MAX)
                                  : pathconf(FolderPath(place).c_str(), _PC_NAME_MAX);
  return static_cast<size_t>(limit > 0 ? limit : NAME_MAX);
}

/// A name beside `place` that is hidden, tells whose it is, and fits wherever its own does.
Place TemporaryName(const Place& place, uint32_t random) {
  namespace fs = std::filesystem;
  constexpr size_t kMarks = sizeof ".." - 1, kRandomDigits = 8;
  const size_t room = LongestName(place) - kMarks - kRandomDigits;
  std::array<char, kRandomDigits + 1> digits;
  std::snprintf(digits.data(), digits.size(), "%08x", random);
  const fs::path path = place.name;
  const std::string name =
      "." + std::string(Cut(path.filename().string(), room)) + "." + digits.data();
  return {.folder = place.folder,
          .name = place.folder ? name : (path.parent_path() / name).string()};
}

/// A new file beside the destination of `replacement`, to be written in its place until the
/// export is done. It is told of as beside `beside`, the destination's name as the caller wrote it
/// or as a link led to it.
int OpenTemporary(Replacement& replacement, const std::string& beside) {
  constexpr int kTries = 100;
  std::random_device random;
  for (int i = 0; i < kTries; ++i) {
    replacement.temporary = TemporaryName(replacement.destination, random());
    const int descriptor = OpenAt(replacement.temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (descriptor >= 0 || errno != EEXIST) {
      replacement.temporaryPath = std::filesystem::path(beside).parent_path() /
                                  std::filesystem::path(replacement.temporary.name).filename();
      return descriptor;
    }
  }
  return kNoDescriptor;
}

Status Created(std::unique_ptr<DiskFile> created, FileHandle& file) {
  // A pipe or a device would take the closing for the end.
  if (created->IsOrdinary()) created->Rest();
  file = std::move(created);
  return Status::kOk;
}

/// Where a root at `named` is to go, with its key: the file that a symlink names, in its folder,
/// or `named` itself; and the file there, if any, told apart from now on, so that no other can
/// pass for it later.
Status Destination(const Place& named, Holding holding, Replacement& replacement,
                   std::optional<FileIdentity>& held, struct stat& existing) {
  replacement.destination = named;
  struct stat entry = {};
  if (fstatat(named.at(), named.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Status::kOk : StatusOfErrno(Status::kCreateFailed);
  }
  if (S_ISLNK(entry.st_mode)) {
    // A link that names no file gets none: where it leads is not the export's to choose. The key
    // leads through the folder of the link as it was when the export began.
    const std::unique_ptr<char, decltype(&std::free)> target(
        realpath(replacement.path.c_str(), nullptr), &std::free);
    if (target == nullptr) return Status::kCreateFailed;
    const std::filesystem::path whole = target.get();
    replacement.path = whole.string();
    replacement.destination = {.folder = Folder::Open({.name = whole.parent_path()}),
                               .name = whole.filename()};
    if (!replacement.destination.folder) return StatusOfErrno(Status::kCreateFailed);
  }
  const Place& destination = replacement.destination;
  const int descriptor = OpenAt(destination, O_PATH | O_NOFOLLOW);
  held.emplace();
  const bool known = descriptor >= 0 && fstat(descriptor, &existing) == 0 &&
                     IdentifyOpenFile(descriptor, *held, holding);
  const int error = errno;
  if (descriptor >= 0) close(descriptor);
  errno = error;
  return known ? Status::kOk : StatusOfErrno(Status::kCreateFailed);
}

/// What is not an ordinary file, such as a device, is written where it is. A FIFO is opened as a
/// shell's redirection opens it, which waits for a reader, unless a stop has been asked; it and
/// any device are then written without blocking, so that a stop ends a write that waits.
Status OpenInPlace(const FileSpec& spec, const Place& place, SharedFailureLog log,
                   FileHandle& file) {
  if (StopRequested()) return Status::kAborted;
  auto created = std::make_unique<DiskFile>(spec, std::move(log), place);
  if (!created->AdoptToWrite(OpenAt(place, O_WRONLY | O_TRUNC | O_NOCTTY))) {
    return StatusOfErrno(Status::kCreateFailed);
  }
  if (!created->IsOrdinary() && !created->WriteWithoutBlocking()) {
    return StatusOfErrno(Status::kCreateFailed);
  }
  return Created(std::move(created), file);
}

/// Whether a folder with the sticky bit keeps `existing` at `destination` for others: only its
/// owner, the folder's owner and the superuser may put another file in its place. Known before the
/// work, so that a long export is not run for nothing.
bool IsKeptFromUs(const Place& destination, const struct stat& existing) {
  const uid_t us = geteuid();
  if (us == 0 || existing.st_uid == us) return false;
  struct stat status = {};
  const bool known = destination.folder ? fstat(destination.at(), &status) == 0
                                        : stat(FolderPath(destination).c_str(), &status) == 0;
  return known && (status.st_mode & S_ISVTX) != 0 && status.st_uid != us;
}

/// Writes the root under a temporary name, so that the file there stays as it is until the export
/// has succeeded, and whatever else comes to be there meanwhile stays too.
Status CreateRoot(const FileSpec& spec, SharedFailureLog log, FileHandle& file) {
  const std::string path = NarrowPath(spec);
  if (path.empty() || path.find('\0') != std::string::npos) return Status::kCreateFailed;
  // The export begins with its root, which must be a file in a folder, as the others go beside it.
  if (!log->IsServing()) {
    RETURN_IF_FAILED(RefuseDescriptorName(path));
    log->Pin(path);
  }
  RETURN_IF_FAILED(log->MayMakeAnother());
  const Place named = log->Locate(path);
  Replacement replacement{.path = log->KeyOf(path), .name = path};
  std::optional<FileIdentity> held;
  struct stat existing = {};
  // The file that the application named is held open whatever else tells it, as it is one; those
  // of the exports that serve it are many, and held only where nothing else tells them.
  const Holding holding = log->IsServing() ? Holding::kWhereBare : Holding::kAlways;
  RETURN_IF_FAILED(Destination(named, holding, replacement, held, existing));
  if (held && !S_ISREG(existing.st_mode)) {
    const bool isDevice = S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode);
    if (isDevice && !log->IsServing()) log->WritesIntoADevice();
    return OpenInPlace(spec, named, std::move(log), file);
  }
  const Place& destination = replacement.destination;
  if (held && faccessat(destination.at(), destination.name.c_str(), W_OK, AT_EACCESS) != 0) {
    return StatusOfErrno(Status::kAccessDenied);
  }
  if (held && IsKeptFromUs(destination, existing)) return Status::kAccessDenied;

  const bool followed = destination.folder != named.folder || destination.name != named.name;
  const int descriptor = OpenTemporary(replacement, followed ? replacement.path : path);
  auto created =
      std::make_unique<DiskFile>(spec, log, replacement.temporary, replacement.temporaryPath);
  if (!created->AdoptMade(descriptor, replacement.temporary)) {
    return log->UnlessFolderGone(StatusOfErrno(Status::kCreateFailed));
  }
  replacement.written = created->identity();
  if (held) {
    // Not the bits that would run the page as its owner.
    replacement.mode = existing.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    if (!log->TakeOver(replacement.path, *held)) {
      replacement.replaced = held;
      if (geteuid() == 0) fchown(descriptor, existing.st_uid, existing.st_gid);
    }
    replacement.held = std::move(held);
  }
  const Status status = log->Replacing(std::move(replacement));
  RETURN_IF_FAILED(Created(std::move(created), file));
  return status;
}

}  // namespace

Status StatusOfErrno(Status otherwise) {
  switch (errno) {
    case EACCES:
    case EPERM:
    case EROFS: return Status::kAccessDenied;
    case EEXIST: return Status::kFileExists;
    case ENAMETOOLONG: return Status::kPathTooLong;
    case ENOMEM: return Status::kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Status::kWriteFailed;
    case EMFILE:
      return HeldFilesFillTheirShare() ? Status::kTooManyHeldFiles : Status::kTooManyOpenFiles;
    case ENFILE: return Status::kTooManyOpenFiles;
    default: return otherwise;
  }
}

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

Status IdentifyDiskFile(const FileSpec& spec, FileIdentity& identity) {
  // A path with a zero in it names no file, as for `OpenPath`.
  const std::string path = NarrowPath(spec);
  const bool identified = path.find('\0') == std::string::npos &&
                          IdentifyEntry(path.c_str(), identity, Symlink::kFollowed);
  return identified ? Status::kOk : Status::kNoSuchFile;
}

/// With a log, every file made is entered in it, and a root is written under a temporary name
/// until the log commits it.
Status CreateDiskFile(const FileSpec& spec, CreateMode mode, SharedFailureLog log,
                      FileHandle& file) {
  if (mode == CreateMode::kReplace && log) return CreateRoot(spec, std::move(log), file);
  if (log) RETURN_IF_FAILED(log->MayMakeAnother());
  const std::string path = NarrowPath(spec);
  Place place = log ? log->Locate(path) : Place{.name = path};
  const std::string key = log ? log->KeyOf(path) : "";
  // A root that is still written under its temporary name has its own name taken all the same.
  if (log && log->IsReplacing(key)) return Status::kFileExists;
  auto created = std::make_unique<DiskFile>(spec, log, place);
  const int descriptor = OpenAt(place, O_WRONLY | O_CREAT | O_EXCL);
  if (created->AdoptMade(descriptor, place)) {
    if (log) log->Made(key, path, std::move(place), created->identity());
    return Created(std::move(created), file);
  }
  if (descriptor >= 0 || errno != EEXIST || mode == CreateMode::kNew) {
    const Status status = StatusOfErrno(Status::kCreateFailed);
    return log ? log->UnlessFolderGone(status) : status;
  }
  return OpenInPlace(spec, place, std::move(log), file);
}

}  // namespace host

Status IOCreate(FileHandle& file) {
  std::error_code error;
  std::string path = std::filesystem::temp_directory_path(error) / "pagewright-XXXXXX";
  auto created = std::make_unique<host::DiskFile>(FileSpec{});
  const int descriptor = error ? -1 : mkostemp(path.data(), O_CLOEXEC);
  // Its descriptor is all that it needs of it.
  if (descriptor >= 0) unlink(path.c_str());
  if (!created->AdoptMade(descriptor, {})) return Status::kCreateFailed;
  file = std::move(created);
  return Status::kOk;
}

}  // namespace pagewright
