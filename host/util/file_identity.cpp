// Telling files apart by more than their numbers, and naming each by one key.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <span>

#include "host/util/faults.h"
#include "host/util/files.h"

namespace pagewright::host {

namespace {

/// How many files the process holds open for their identities. They may take a quarter of the
/// descriptors that it may have, so that a file system that tells files by their numbers alone
/// fails the export that makes too many, not the process.
std::atomic<uint64_t> gHeldFiles = 0;
constexpr rlim_t kHeldShare = 4;
/// Whether a file was refused its hold for the share, and none has been let go since.
std::atomic<bool> gShareFilled = false;

/// Asks for a handle that tells the file, without the promise that the file can be opened by it.
/// Older systems refuse the flag, and give none.
#ifdef AT_HANDLE_FID
constexpr int kHandleToTell = AT_HANDLE_FID;
#else
constexpr int kHandleToTell = 0x200;
#endif

/// An overlay copies a file of a lower layer up to its upper layer when the file is first changed,
/// or moved, as when a root is put in its place: the copy has a birth time of its own, but the
/// handle that tells it is that of the file copied, while a file that comes in its place has
/// another. Containers keep their files on overlays.
bool IsOverlay(int descriptor) {
  struct statfs system = {};
  return fstatfs(descriptor, &system) == 0 && system.f_type == OVERLAYFS_SUPER_MAGIC;
}

}  // namespace

/// Keeps a file open, so that a file system cannot give its number to another.
class FileHold {
 public:
  explicit FileHold(int descriptor) : descriptor_(descriptor) {}
  ~FileHold() {
    close(descriptor_);
    --gHeldFiles;
    gShareFilled = false;
  }
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

 private:
  int descriptor_;
};

namespace {

/// Fills in the handle of the file open at `descriptor`, of the kind that `flags` asks for, with
/// its type, where there is one. False where the file system gives none.
bool LearnHandle(int descriptor, FileIdentity& identity, int flags = 0) {
  struct Buffer {
    file_handle header;
    std::array<unsigned char, MAX_HANDLE_SZ> bytes;
  };
  static_assert(FileIdentity::kHandleBytes == sizeof(int) + MAX_HANDLE_SZ);
  Buffer buffer = {};
  buffer.header.handle_bytes = MAX_HANDLE_SZ;
  int mount = 0;
  if (name_to_handle_at(descriptor, "", &buffer.header, &mount, AT_EMPTY_PATH | flags) != 0) {
    return false;
  }
  const auto* type = reinterpret_cast<const unsigned char*>(&buffer.header.handle_type);
  const auto end = std::copy_n(type, sizeof buffer.header.handle_type, identity.handle.begin());
  std::copy_n(buffer.header.f_handle, buffer.header.handle_bytes, end);
  identity.handleSize = sizeof buffer.header.handle_type + buffer.header.handle_bytes;
  return true;
}

/// What tells the file beyond its number. Of an overlay, only a handle that a copy-up keeps; where
/// there is none, the file is told by its number, and held where it is to be told later.
void LearnWhatTellsIt(int descriptor, const struct statx& status, FileIdentity& identity) {
  if (IsOverlay(descriptor)) {
    if (!LearnHandle(descriptor, identity, kHandleToTell)) LearnHandle(descriptor, identity);
    return;
  }
  if ((status.stx_mask & STATX_BTIME) != 0) {
    identity.birth = {status.stx_btime.tv_sec, status.stx_btime.tv_nsec};
  }
  LearnHandle(descriptor, identity);
}

/// Holds the file open at `descriptor` for as long as `identity`, or a copy of it, lives.
bool Hold(int descriptor, FileIdentity& identity) {
  struct rlimit limit = {};
  const bool bounded = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  if (bounded && ++gHeldFiles > limit.rlim_cur / kHeldShare) {
    --gHeldFiles;
    gShareFilled = true;
    errno = EMFILE;
    return false;
  }
  if (!bounded) ++gHeldFiles;
  const int held = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (held < 0) {
    --gHeldFiles;
    return false;
  }
  identity.hold = std::make_shared<const FileHold>(held);
  return true;
}

}  // namespace

bool HeldFilesFillTheirShare() { return gShareFilled; }

bool FileIdentity::operator==(const FileIdentity& other) const {
  const auto handles = [](const FileIdentity& identity) {
    return std::span(identity.handle.data(), identity.handleSize);
  };
  return device == other.device && inode == other.inode && kind == other.kind &&
         (!birth || !other.birth || birth == other.birth) &&
         (handleSize == 0 || other.handleSize == 0 ||
          std::ranges::equal(handles(*this), handles(other)));
}

bool IdentifyOpenFile(int descriptor, FileIdentity& identity, Holding holding) {
  struct statx status = {};
  if (statx(descriptor, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &status) != 0) {
    return false;
  }
  identity = {.device = makedev(status.stx_dev_major, status.stx_dev_minor),
              .inode = status.stx_ino,
              .kind = static_cast<uint32_t>(status.stx_mode & S_IFMT)};
  if (!MustFail(Fault::kBareIdentity)) LearnWhatTellsIt(descriptor, status, identity);
  const bool holds =
      holding == Holding::kAlways || (holding == Holding::kWhereBare && identity.IsBare());
  return !holds || Hold(descriptor, identity);
}

namespace {

/// The identity of what `name` names, looked up from `folder`.
bool IdentifyEntryAt(int folder, const char* name, FileIdentity& identity, Symlink link) {
  const int descriptor =
      openat(folder, name, O_PATH | O_CLOEXEC | (link == Symlink::kItself ? O_NOFOLLOW : 0));
  if (descriptor < 0) return false;
  const bool identified = IdentifyOpenFile(descriptor, identity);
  const int error = errno;
  close(descriptor);
  errno = error;
  return identified;
}

}  // namespace

bool IdentifyEntry(const Place& place, FileIdentity& identity, Symlink link) {
  return IdentifyEntryAt(place.at(), place.name.c_str(), identity, link);
}

bool IdentifyEntry(const char* path, FileIdentity& identity, Symlink link) {
  return IdentifyEntryAt(AT_FDCWD, path, identity, link);
}

bool StillNames(const Place& place, const FileIdentity& identity) {
  FileIdentity now;
  return IdentifyEntry(place, now) && now == identity;
}

bool StillNames(const std::string& path, const FileIdentity& identity) {
  FileIdentity now;
  return IdentifyEntry(path.c_str(), now) && now == identity;
}

std::string FileKey(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path whole = fs::absolute(path, error);
  if (error) return path;
  const fs::path name = whole.filename();
  if (name.empty() || name == "." || name == "..") {
    const fs::path canonical = fs::weakly_canonical(whole, error);
    return error ? whole.lexically_normal().string() : canonical.string();
  }
  const fs::path folder = fs::weakly_canonical(whole.parent_path(), error);
  return error ? whole.lexically_normal().string() : (folder / name).string();
}

}  // namespace pagewright::host
