// The host's file objects: on disk, in memory, and borrowed from the application.
#pragma once

#include <fcntl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/export.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright::host {

class FileHold;

/// Which file a path names, whatever other names it has. A file system may give the number of a
/// file that is gone to the next file made, so a file is told also by its kind, its birth time and
/// the handle by which the file system would find it again, where the file system gives them. Of
/// an overlay it is told by its handle alone, as a copy-up gives it a new birth time. Where there
/// is nothing but its number, an identity that is to tell the file apart later holds the file
/// open, so that its number cannot pass to another.
struct FileIdentity {
  static constexpr size_t kHandleBytes = 132;  ///< Its type and the longest handle.

  uint64_t device = 0;
  uint64_t inode = 0;
  uint32_t kind = 0;  ///< The type bits of its mode.
  std::optional<std::pair<int64_t, uint32_t>> birth;
  uint32_t handleSize = 0;  ///< 0 where the file system gives no handle.
  std::array<unsigned char, kHandleBytes> handle = {};
  std::shared_ptr<const FileHold> hold;

  /// Whether what both tell of their files is the same.
  bool operator==(const FileIdentity& other) const;
  /// Whether only its number tells the file.
  bool IsBare() const { return !birth && handleSize == 0; }
};

/// When an identity holds its file open: never, as one that is only compared; where its file
/// would be told by its number alone; or always.
enum class Holding { kNever, kWhereBare, kAlways };

/// The identity of the file open at `descriptor`. False, with `errno`, when it cannot be learned.
/// Only a hold allocates.
bool IdentifyOpenFile(int descriptor, FileIdentity& identity, Holding holding = Holding::kNever);
/// Whether the files that identities hold have taken all the descriptors that they may: a hold
/// refused for that fails with `EMFILE`.
bool HeldFilesFillTheirShare();
/// Whether a symlink at the end of a path is looked at itself or followed to its file.
enum class Symlink { kItself, kFollowed };

class Folder;

/// Where a file is: a name in a folder that is held, or where none is, a path as written.
struct Place {
  std::shared_ptr<const Folder> folder;
  std::string name;

  /// What the calls that look a name up from a folder take for it.
  int at() const;
};

/// A folder held open from the moment that it was found, so that a name in it leads there
/// whatever a symbolic link on the way to it comes to point at, and wherever it is moved.
class Folder {
 public:
  /// Null, with `errno`, when `place` names no folder that can be opened.
  static std::shared_ptr<const Folder> Open(const Place& place);
  explicit Folder(int descriptor, std::string key)
      : descriptor_(descriptor), key_(std::move(key)) {}
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int descriptor() const { return descriptor_; }
  /// Its path, made canonical when it was opened.
  const std::string& key() const { return key_; }

 private:
  int descriptor_;
  std::string key_;
};

inline int Place::at() const { return folder ? folder->descriptor() : AT_FDCWD; }

/// The identity of what `place` names now: the file, or with `Symlink::kItself` a symlink itself.
/// False, with `errno`, when it names nothing or cannot be looked at.
bool IdentifyEntry(const Place& place, FileIdentity& identity, Symlink link = Symlink::kItself);
/// As for a path as written.
bool IdentifyEntry(const char* path, FileIdentity& identity, Symlink link = Symlink::kItself);
/// Whether `place` names `identity` now, and no other file that came in its place.
bool StillNames(const Place& place, const FileIdentity& identity);
bool StillNames(const std::string& path, const FileIdentity& identity);
/// One form of a path for all the ways of writing it, whether the file is there yet or not: the
/// folder made canonical, and the name in it. The name itself is not followed if it is a symlink.
std::string FileKey(const std::string& path);

/// A root, written under a temporary name beside the file that it is to become.
struct Replacement {
  /// Where it goes, as a key of `FailureLog::KeyOf`: the file that a symlink names, not the link.
  std::string path;
  std::string name;           ///< As the caller wrote it, for what is said of it.
  Place destination;          ///< The same, in its folder as it was when the root was begun.
  Place temporary;            ///< In the same folder.
  std::string temporaryPath;  ///< For what is said of it.
  FileIdentity written;
  /// What its name held when the export began: nothing, or a file of the export's own or not,
  /// held. It goes into place only while its name still holds that.
  std::optional<FileIdentity> held;
  /// The file that was there before and is not the export's own, with its mode.
  std::optional<FileIdentity> replaced;
  std::optional<uint32_t> mode;
};

/// The first failure among the files of an export, the room that is left for them, the files that
/// it has made on disk and the files that it reads. They share it, as they may outlive the export.
/// An export that serves another has a log of its own, tied to the other's: its failures are the
/// other's too, and so is its room, but its files are its own until it has succeeded. Every path
/// that it is given is one that the caller wrote; it keys them by `KeyOf`.
class FailureLog {
 public:
  /// `room` is how many bytes the files on disk may have together.
  explicit FailureLog(uint64_t room = UINT64_MAX) : room_(room) {}
  explicit FailureLog(std::shared_ptr<FailureLog> served) : served_(std::move(served)) {}

  /// False when there is no room for so many more bytes.
  bool TakeRoom(uint64_t bytes);

  /// Whether it is the log of an export that serves another.
  bool IsServing() const { return served_ != nullptr; }
  /// From now on the export, which serves none, writes its root into a device, and neither it nor
  /// those that serve it may make another file: one would go beside the device's name, where the
  /// pages that the device takes could not find it.
  void WritesIntoADevice() { intoADevice_ = true; }
  /// `Status::kRootIsDevice` once the export writes into a device, else `kOk`.
  Status MayMakeAnother() const;
  Status first() const { return first_; }
  /// The file that the first failure is about, where one is known; else empty.
  const std::string& about() const { return about_; }
  /// Gives `status` back.
  Status Keep(Status status, std::string_view about = {});
  /// The files that the export made and could not remove, in the order of their names.
  const std::vector<std::string>& left() const { return left_; }
  /// Whether `Commit` has put the roots in place, so that what the export made stays.
  bool IsInPlace() const { return inPlace_; }
  /// Once the roots are in place, the files that the export made and keeps, by the names that
  /// they were made under, roots among them, in the order of those names.
  const std::vector<std::string>& kept() const { return kept_; }

  /// Holds the folder that the root `path` is named in, as the export begins: from then on every
  /// file that the export and those that serve it make there is made, found and removed in that
  /// folder, whatever its name comes to lead to. Where it cannot be held, names are looked up as
  /// they come.
  void Pin(const std::string& path);
  /// Where `path` is: by its name in the folder pinned, when it names a file there.
  Place Locate(const std::string& path) const;
  /// One form of `path` for all the ways of writing it, as `FileKey` gives it, but with the folder
  /// pinned as it was when it was pinned.
  std::string KeyOf(const std::string& path) const;
  /// `status`, unless the folder pinned is gone from where it was when it was pinned: removed, or
  /// put elsewhere, or another in its place. Then what fails to be made, found or moved there
  /// fails for that, and `Status::kFolderReplaced` is kept about the folder as the caller wrote it.
  Status UnlessFolderGone(Status status);

  /// A file that the export has made at `place`, where there was none. `key` is that of `KeyOf`
  /// and `path` is as the caller wrote it.
  void Made(const std::string& key, const std::string& path, Place place, FileIdentity identity);
  /// Whether the file of `key` is one that this export, or one that it serves, has made, and
  /// `identity` is still that file. If so, it is this export's from now on.
  bool TakeOver(const std::string& key, const FileIdentity& identity);
  /// Fails with `Status::kOutputIsSource` when it would replace a file that the export reads.
  Status Replacing(Replacement replacement);
  /// Whether the file of `key` is where a root of this export or of one that it serves is to go.
  bool IsReplacing(const std::string& key) const;
  /// A file that the export reads, which it must never write. Fails as `Replacing` does.
  Status Reads(FileIdentity identity);

  /// Hands what this export made to the one that it serves, whose output it now is.
  void Join();
  /// Moves each replacement into place, unless the export has failed or been asked to stop, or a
  /// file that it made has been removed or replaced meanwhile. Keeps the first failure to do so,
  /// and gives it back.
  Status Commit();
  /// Removes every file that the export made, and every replacement, if it is still the one that
  /// the export wrote, as if it had never run. What cannot be removed is `left`.
  void Discard();

 private:
  /// A file that the export made, by its key.
  struct MadeFile {
    FileIdentity identity;
    std::string path;
    Place place;
  };

  /// Files looked up by their numbers, and told apart among those of one number by all that
  /// tells them, so that an archive of many members costs no more for each.
  class Identities {
   public:
    /// Adds `identity`, unless it tells a file that is there already.
    void Add(const FileIdentity& identity);
    bool Contains(const FileIdentity& identity) const;
    void Merge(const Identities& other);
    void Clear() { byNumber_.clear(); }

   private:
    std::map<std::pair<uint64_t, uint64_t>, std::vector<FileIdentity>> byNumber_;
  };

  FailureLog& Top() { return served_ ? served_->Top() : *this; }
  const FailureLog& Top() const { return served_ ? served_->Top() : *this; }
  Status CheckMade();
  void Remove(const Place& place, const std::string& path, const FileIdentity& identity);
  /// What `kept` is to be once the roots are in place.
  std::vector<std::string> ToKeep() const;

  std::shared_ptr<FailureLog> served_;
  uint64_t room_ = UINT64_MAX;
  Status first_ = Status::kOk;
  std::string about_;
  std::unordered_map<std::string, MadeFile> made_;
  std::vector<Replacement> replacements_;
  std::unordered_set<std::string> replacing_;  ///< The keys of `replacements_`.
  Identities replaced_;                        ///< What they replace.
  Identities read_;
  std::vector<std::string> left_;
  bool inPlace_ = false;
  bool intoADevice_ = false;
  std::vector<std::string> kept_;
  /// Whether the folder pinned is known to be gone: where that cannot be looked at, it is not.
  bool FolderIsGone() const;

  std::shared_ptr<const Folder> pinned_;
  std::string pinnedAs_;  ///< The pinned folder as the caller wrote it, up to the last slash.
  /// The pinned folder's, which its descriptor keeps from passing to another.
  std::optional<FileIdentity> pinnedIdentity_;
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
/// Only a want of room speaks of the disk, and only a want of descriptors of open files.
Status StatusOfErrno(Status otherwise);

/// The path as the file system takes it. Empty when `spec` has none.
std::string NarrowPath(const FileSpec& spec);

/// Opens only ordinary files, which end and never block.
Status OpenDiskFile(const FileSpec& spec, FileHandle& file);
/// Which file `spec` names now, through any symlink.
Status IdentifyDiskFile(const FileSpec& spec, FileIdentity& identity);
/// Fails when `path` leads, through any symbolic links, to a descriptor that a process holds open,
/// as /dev/stdout and /dev/fd/1 do: such a name is no file in a folder, so what goes beside the
/// root would go beside the name, where the root's links would not find it. A pipe or a socket is
/// told apart from a file or a device.
Status RefuseDescriptorName(const std::string& path);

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
