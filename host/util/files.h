// The host's file objects: on disk, in memory, and borrowed from the application.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/export.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright::host {

/// The first failure among the files of an export, the room that is left for them, and the files
/// that it has made on disk. They share it, as they may outlive the export.
class FailureLog {
 public:
  /// `room` is how many bytes the files on disk may have together.
  explicit FailureLog(uint64_t room = UINT64_MAX) : room_(room) {}

  /// False when there is no room for so many more bytes.
  bool TakeRoom(uint64_t bytes) {
    if (bytes > room_) return false;
    room_ -= bytes;
    return true;
  }

  Status first() const { return first_; }
  /// Gives `status` back.
  Status Keep(Status status) {
    if (!Failed(first_)) first_ = status;
    return status;
  }

  /// A file that the export has made, where there was none.
  void Made(const std::string& path) { made_.insert(path); }
  bool HasMade(const std::string& path) const { return made_.contains(path); }
  /// Made or replaced.
  size_t files() const { return made_.size() + replacements_.size(); }
  /// A file that was there before, written under a temporary name until the export succeeds.
  void Replacing(const std::string& path, const std::string& temporary) {
    replacements_.emplace_back(path, temporary);
  }

  /// Moves each replacement into place. Keeps the first failure to do so, and gives it back.
  Status Commit();
  /// Removes every file that the export made, and every replacement, as if it had never run.
  void Discard();

 private:
  uint64_t room_;
  Status first_ = Status::kOk;
  std::unordered_set<std::string> made_;
  std::vector<std::pair<std::string, std::string>> replacements_;  ///< Path, then temporary.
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

/// The path as the file system takes it. Empty when `spec` has none.
std::string NarrowPath(const FileSpec& spec);

/// Opens only ordinary files, which end and never block.
Status OpenDiskFile(const FileSpec& spec, FileHandle& file);
Status CreateDiskFile(const FileSpec& spec, CreateMode mode, SharedFailureLog log,
                      FileHandle& file);

/// Reads `spec.memory`. With a path for a specification it is empty, and good for its name.
FileHandle MemoryFile(FileSpec spec);

/// Passes everything on to `file`, but leaves it open.
FileHandle BorrowedFile(IOFILE& file, SharedFailureLog log);

/// The whole of `file` from its start, or `Status::kTooLarge`.
Status ReadWholeFile(IOFILE& file, size_t limit, std::string& content);

}  // namespace pagewright::host
