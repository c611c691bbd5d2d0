// What an export has done on disk, so that it can be settled at the end: kept whole, or undone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <string_view>

#include "host/util/faults.h"
#include "host/util/files.h"
#include "host/util/stop.h"

namespace pagewright::host {
namespace {

/// Renames `from` to `to` with `flags`, which a file system may refuse, with EINVAL among others.
bool Rename(const Place& from, const Place& to, unsigned flags) {
  if (MustFail(Fault::kRenameFlags)) {
    errno = EINVAL;
    return false;
  }
  return renameat2(from.at(), from.name.c_str(), to.at(), to.name.c_str(), flags) == 0;
}

bool PlainRename(const Place& from, const Place& to) {
  return renameat(from.at(), from.name.c_str(), to.at(), to.name.c_str()) == 0;
}

void Unlink(const Place& place) { unlinkat(place.at(), place.name.c_str(), 0); }

bool IsRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

/// What the `errno` of a failed move tells.
Status StatusOfMove() {
  const bool taken = errno == EEXIST || errno == ENOTEMPTY || errno == EISDIR;
  return taken ? Status::kNameTaken : StatusOfErrno(Status::kCreateFailed);
}

/// Puts `temporary` at `path`, where there was no file, unless one has come there meanwhile,
/// however late.
Status MoveToFreeName(const Place& temporary, const Place& path) {
  if (Rename(temporary, path, RENAME_NOREPLACE)) return Status::kOk;
  if (!IsRefused(errno)) return StatusOfMove();
  // A file system that cannot rename without replacing may still link, which never replaces.
  if (linkat(temporary.at(), temporary.name.c_str(), path.at(), path.name.c_str(), 0) == 0) {
    Unlink(temporary);
    return Status::kOk;
  }
  if (errno == EEXIST) return Status::kNameTaken;
  // The last resort leaves a moment in which a file that comes is replaced.
  struct stat there = {};
  if (fstatat(path.at(), path.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    return Status::kNameTaken;
  }
  if (errno != ENOENT) return StatusOfMove();
  return PlainRename(temporary, path) ? Status::kOk : StatusOfMove();
}

/// Puts `temporary` at `path` in place of the file `held`, unless the name has come to name
/// another file or none. Exchanged, the file that left the name can be looked at after it left,
/// and put back if it is not `held`. Whatever stops the move, a name that no longer holds `held`
/// is the reason, as a folder with the sticky bit refuses to let another's file go.
Status MoveOverHeld(const Place& temporary, const Place& path, const FileIdentity& held) {
  if (Rename(temporary, path, RENAME_EXCHANGE)) {
    if (StillNames(temporary, held)) {
      Unlink(temporary);
      return Status::kOk;
    }
    renameat2(temporary.at(), temporary.name.c_str(), path.at(), path.name.c_str(),
              RENAME_EXCHANGE);
    return Status::kNameTaken;
  }
  const int error = errno;
  if (!StillNames(path, held)) return Status::kNameTaken;
  errno = error;
  if (!IsRefused(error)) return StatusOfMove();
  if (PlainRename(temporary, path)) return Status::kOk;
  const Status status = StatusOfMove();
  return StillNames(path, held) ? status : Status::kNameTaken;
}

/// Moves a root into place, unless its name has come to hold what it did not hold when the export
/// began, or its temporary file is not the one that the export wrote.
Status MoveIntoPlace(const Replacement& replacement) {
  const Place& temporary = replacement.temporary;
  if (!StillNames(temporary, replacement.written)) return Status::kMadeFileReplaced;
  if (replacement.mode &&
      fchmodat(temporary.at(), temporary.name.c_str(), *replacement.mode, 0) != 0) {
    return StatusOfMove();
  }
  return replacement.held ? MoveOverHeld(temporary, replacement.destination, *replacement.held)
                          : MoveToFreeName(temporary, replacement.destination);
}

/// Where `path` splits into its folder, as written up to its last slash, and its name.
size_t NameStart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

bool FailureLog::TakeRoom(uint64_t bytes) {
  if (served_) return served_->TakeRoom(bytes);
  if (bytes > room_) return false;
  room_ -= bytes;
  return true;
}

Status FailureLog::Keep(Status status, std::string_view about) {
  if (!Failed(first_) && Failed(status)) {
    first_ = status;
    // A file may fail as it is closed by its destructor, which must not throw.
    try {
      about_ = about;
    } catch (const std::bad_alloc&) {
    }
  }
  if (served_) served_->Keep(status, about);
  return status;
}

Status FailureLog::MayMakeAnother() const {
  return Top().intoADevice_ ? Status::kRootIsDevice : Status::kOk;
}

void FailureLog::Pin(const std::string& path) {
  if (pinned_ || path.empty()) return;
  std::string folder = path.substr(0, NameStart(path));
  pinned_ = Folder::Open({.name = folder.empty() ? "." : folder});
  if (!pinned_) return;
  pinnedAs_ = std::move(folder);
  if (FileIdentity identity; IdentifyOpenFile(pinned_->descriptor(), identity)) {
    pinnedIdentity_ = std::move(identity);
  }
}

bool FailureLog::FolderIsGone() const {
  if (!pinnedIdentity_) return false;
  const int error = errno;
  FileIdentity now;
  const bool gone = IdentifyEntry(pinned_->key().c_str(), now)
                        ? now != *pinnedIdentity_
                        : errno == ENOENT || errno == ENOTDIR;
  errno = error;
  return gone;
}

Status FailureLog::UnlessFolderGone(Status status) {
  FailureLog& top = Top();
  if (!top.FolderIsGone()) return status;
  // As the caller wrote it, without the slash that ends it.
  std::string_view folder = top.pinnedAs_;
  if (folder.size() > 1) folder.remove_suffix(1);
  return Keep(Status::kFolderReplaced, folder.empty() ? "." : folder);
}

Place FailureLog::Locate(const std::string& path) const {
  const FailureLog& top = Top();
  const size_t start = NameStart(path);
  const std::string_view name = std::string_view(path).substr(start);
  const bool isPinned = top.pinned_ && path.compare(0, start, top.pinnedAs_) == 0 &&
                        !name.empty() && name != "." && name != "..";
  if (!isPinned) return {.name = path};
  return {.folder = top.pinned_, .name = std::string(name)};
}

std::string FailureLog::KeyOf(const std::string& path) const {
  const Place place = Locate(path);
  if (!place.folder) return FileKey(path);
  return (std::filesystem::path(place.folder->key()) / place.name).string();
}

void FailureLog::Made(const std::string& key, const std::string& path, Place place,
                      FileIdentity identity) {
  made_[key] = {std::move(identity), path, std::move(place)};
}

bool FailureLog::TakeOver(const std::string& key, const FileIdentity& identity) {
  for (FailureLog* log = this; log != nullptr; log = log->served_.get()) {
    const auto made = log->made_.find(key);
    if (made == log->made_.end() || made->second.identity != identity) continue;
    MadeFile taken = std::move(made->second);
    log->made_.erase(made);
    made_[key] = std::move(taken);
    return true;
  }
  return false;
}

void FailureLog::Identities::Add(const FileIdentity& identity) {
  std::vector<FileIdentity>& files = byNumber_[{identity.device, identity.inode}];
  if (std::ranges::find(files, identity) == files.end()) files.push_back(identity);
}

bool FailureLog::Identities::Contains(const FileIdentity& identity) const {
  const auto files = byNumber_.find({identity.device, identity.inode});
  return files != byNumber_.end() &&
         std::ranges::find(files->second, identity) != files->second.end();
}

void FailureLog::Identities::Merge(const Identities& other) {
  for (const auto& [number, files] : other.byNumber_) {
    for (const FileIdentity& identity : files) Add(identity);
  }
}

Status FailureLog::Replacing(Replacement replacement) {
  const bool clashes = replacement.replaced && Top().read_.Contains(*replacement.replaced);
  replacing_.insert(replacement.path);
  if (replacement.replaced) replaced_.Add(*replacement.replaced);
  replacements_.push_back(std::move(replacement));
  return clashes ? Keep(Status::kOutputIsSource) : Status::kOk;
}

bool FailureLog::IsReplacing(const std::string& key) const {
  for (const FailureLog* log = this; log != nullptr; log = log->served_.get()) {
    if (log->replacing_.contains(key)) return true;
  }
  return false;
}

Status FailureLog::Reads(FileIdentity identity) {
  Top().read_.Add(identity);
  // Any export of the tree may be about to replace it.
  for (const FailureLog* log = this; log != nullptr; log = log->served_.get()) {
    if (log->replaced_.Contains(identity)) return Keep(Status::kOutputIsSource);
  }
  return Status::kOk;
}

void FailureLog::Join() {
  if (!served_) return;
  served_->made_.merge(made_);
  std::ranges::move(replacements_, std::back_inserter(served_->replacements_));
  served_->replacing_.merge(replacing_);
  served_->replaced_.Merge(replaced_);
  made_.clear();
  replacements_.clear();
  replacing_.clear();
  replaced_.Clear();
}

/// Fails when a file that the export made has been removed or replaced. That of a root is looked
/// at when the root is moved into place.
Status FailureLog::CheckMade() {
  for (const auto& [key, made] : made_) {
    if (!replacing_.contains(key) && !StillNames(made.place, made.identity)) {
      return Keep(Status::kMadeFileReplaced, made.path);
    }
  }
  return Status::kOk;
}

Status FailureLog::Commit() {
  if (!Failed(first_) && StopRequested()) Keep(Status::kAborted);
  if (Failed(first_)) return first_;
  RETURN_IF_FAILED(UnlessFolderGone(Status::kOk));
  RETURN_IF_FAILED(CheckMade());
  // Told before the first root moves, so that nothing is left to fail once they are in place.
  std::vector<std::string> kept = ToKeep();
  // The roots of exports that served this one go first and its own root last, so that a root in
  // place never leads to pages that are not.
  while (!replacements_.empty()) {
    const Replacement& replacement = replacements_.back();
    const Status moved = MoveIntoPlace(replacement);
    RETURN_IF_FAILED(Keep(
        moved, moved == Status::kMadeFileReplaced ? replacement.temporaryPath : replacement.name));
    if (const auto made = made_.find(replacement.path); made != made_.end()) {
      made->second.identity = replacement.written;
    }
    replacing_.erase(replacement.path);
    replacements_.pop_back();
  }
  // What was replaced is gone, and so is any hold on it.
  replaced_.Clear();
  kept_ = std::move(kept);
  inPlace_ = true;
  return first_;
}

std::vector<std::string> FailureLog::ToKeep() const {
  std::vector<std::string> kept;
  for (const auto& [key, made] : made_) kept.push_back(made.path);
  for (const Replacement& replacement : replacements_) {
    if (!made_.contains(replacement.path)) kept.push_back(replacement.name);
  }
  std::ranges::sort(kept);
  return kept;
}

void FailureLog::Remove(const Place& place, const std::string& path, const FileIdentity& identity) {
  if (StillNames(place, identity) && unlinkat(place.at(), place.name.c_str(), 0) != 0 &&
      errno != ENOENT) {
    Top().left_.push_back(path);
  }
}

void FailureLog::Discard() {
  for (const Replacement& replacement : std::exchange(replacements_, {})) {
    Remove(replacement.temporary, replacement.temporaryPath, replacement.written);
  }
  replacing_.clear();
  replaced_.Clear();
  for (const auto& [key, made] : std::exchange(made_, {})) {
    Remove(made.place, made.path, made.identity);
  }
  std::ranges::sort(Top().left_);
}

}  // namespace pagewright::host
