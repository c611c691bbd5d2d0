// The host's file objects: on disk, in memory, and borrowed from the application.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/export.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright::host {

/// Which file a path names, whatever other names it has.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// A root, written under a temporary name beside the file that it is to become.
struct Replacement {
  /// Where it goes, in the form of `std::filesystem::weakly_canonical`: the file that a symlink
  /// names, not the link.
  std::string path;
  std::string temporary;
  FileIdentity written;
  /// What its name held when the export began: nothing, or a file of the export's own or not. It
  /// goes into place only while its name still holds that.
  std::optional<FileIdentity> held;
  /// The file that was there before and is not the export's own, with its mode.
  std::optional<FileIdentity> replaced;
  std::optional<uint32_t> mode;
};

/// The first failure among the files of an export, the room that is left for them, the files that
/// it has made on disk and the files that it reads. They share it, as they may outlive the export.
/// An export that serves another has a log of its own, tied to the other's: its failures are the
/// other's too, and so is its room, but its files are its own until it has succeeded.
class FailureLog {
 public:
  /// `room` is how many bytes the files on disk may have together.
  explicit FailureLog(uint64_t room = UINT64_MAX) : room_(room) {}
  explicit FailureLog(std::shared_ptr<FailureLog> served) : served_(std::move(served)) {}

  /// False when there is no room for so many more bytes.
  bool TakeRoom(uint64_t bytes);

  Status first() const { return first_; }
  /// Gives `status` back.
  Status Keep(Status status);

  /// A file that the export has made where there was none, at a path in the form of
  /// `std::filesystem::weakly_canonical`, as every path of the log is.
  void Made(const std::string& path, FileIdentity identity) { made_[path] = identity; }
  /// Whether `path` still names a file that this export, or one that it serves, has made. If so,
  /// it is this export's from now on.
  bool TakeOver(const std::string& path, FileIdentity identity);
  /// Fails with `Status::kOutputIsSource` when it would replace a file that the export reads.
  Status Replacing(Replacement replacement);
  /// Whether `path`, in the form of `std::filesystem::weakly_canonical`, is where a root of this
  /// export or of one that it serves is to go.
  bool IsReplacing(const std::string& path) const;
  /// A file that the export reads, which it must never write. Fails as `Replacing` does.
  Status Reads(FileIdentity identity);

  /// Hands what this export made to the one that it serves, whose output it now is.
  void Join();
  /// Moves each replacement into place, unless the export has failed or been asked to stop. Keeps
  /// the first failure to do so, and gives it back.
  Status Commit();
  /// Removes every file that the export made, and every replacement, if it is still the one that
  /// the export wrote, as if it had never run.
  void Discard();

 private:
  FailureLog& Top() { return served_ ? served_->Top() : *this; }
  bool IsRead(FileIdentity identity);

  std::shared_ptr<FailureLog> served_;
  uint64_t room_ = UINT64_MAX;
  Status first_ = Status::kOk;
  std::unordered_map<std::string, FileIdentity> made_;
  std::vector<Replacement> replacements_;
  std::vector<FileIdentity> read_;
};
using SharedFailureLog = std::shared_ptr<FailureLog>;

/// A file that answers for its name from the specification it was opened by.
class NamedFile : public IOFILE {
 public:
  explicit NamedFile(FileSpec spec) : spec_(std::move(spec)) {}

  std::u16string Name() const final;
  FileSpec Path() const final { return spec_; }
  FileSpec Relative(std::u16string_view name) const final;

 protected:
  /// Where a seek leads; negative when that is before the start.
  int64_t SeekTarget(SeekFrom from, int64_t offset, int64_t size) const;

 private:
  FileSpec spec_;
};

/// What the `errno` of a failed call on a file tells, or `otherwise` when it tells nothing more.
/// Only a want of room speaks of the disk.
Status StatusOfErrno(Status otherwise);

/// The path as the file system takes it. Empty when `spec` has none.
std::string NarrowPath(const FileSpec& spec);

/// Opens only ordinary files, which end and never block.
Status OpenDiskFile(const FileSpec& spec, FileHandle& file);
/// Which file `spec` names now, through any symlink.
Status IdentifyDiskFile(const FileSpec& spec, FileIdentity& identity);
/// Only a root replaces a file: it is written under a temporary name beside it, which the log moves
/// into place when the export has succeeded.
Status CreateDiskFile(const FileSpec& spec, CreateMode mode, SharedFailureLog log,
                      FileHandle& file);

/// Reads `spec.memory`. With a path for a specification it is empty, and good for its name.
FileHandle MemoryFile(FileSpec spec);

/// Passes everything on to `file`, but leaves it open.
FileHandle BorrowedFile(IOFILE& file, SharedFailureLog log);

/// The whole of `file` from its start, or `Status::kTooLarge`.
Status ReadWholeFile(IOFILE& file, size_t limit, std::string& content);

}  // namespace pagewright::host
