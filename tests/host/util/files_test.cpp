/*
 * Checks how files are created, written, put in place and removed, above all when something else
 * comes to their names in the meantime. CreateDiskFile makes a file and ties it to a failure log;
 * after Write and Close, Commit on that log puts a root file in its final place, and Discard
 * removes what was made. A child export has a log of its own, which Join hands to its parent
 * before the parent commits. Planned faults stand in for system calls that fail or tell less.
 * Tests that change a descriptor limit, the working folder or TMPDIR set it back.
 */
#include "host/util/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "host/pictures/bitmap.h"
#include "host/util/faults.h"
#include "host/util/library.h"
#include "tests/support/conversion.h"
#include "tests/support/mounts.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

class Files : public testing::Test {
 protected:
  // Joining an absolute path to the folder yields that path alone, which lets a test name
  // /dev/full. The default mode refuses a name that is taken.
  Status Create(const fs::path& path, FileHandle& file, CreateMode mode = CreateMode::kNew) {
    return host::CreateDiskFile({.path = folder_.path() / path}, mode, log_, file);
  }

  TemporaryFolder folder_;
  // Shared by the files that Create makes. It keeps the first failure and the path it concerns;
  // tests that run several cases put a new log here for a fresh start.
  host::SharedFailureLog log_ = std::make_shared<host::FailureLog>();
};

TEST_F(Files, KeepWritesOfEverySizeInOrder) {
  FileHandle file;
  ASSERT_EQ(IOCreate(file), Status::kOk);
  std::string expected;
  // The third write ends at exactly 65536 bytes, the fourth starts there, and a later one is far
  // longer than that. The empty write must change nothing.
  for (const size_t size : {0, 1, 65535, 1, 65536, 7, 200000, 3}) {
    const std::string bytes(size, static_cast<char>('a' + expected.size() % 26));
    ASSERT_EQ(file->Write(bytes), Status::kOk);
    expected += bytes;
    // Tell has to count bytes that may still wait in memory.
    ASSERT_EQ(file->Tell(), expected.size());
  }
  // Bytes 1 to 4 are overwritten, so the length must stay the same.
  ASSERT_EQ(file->Seek(SeekFrom::kStart, 1), Status::kOk);
  ASSERT_EQ(file->Write("over"), Status::kOk);
  expected.replace(1, 4, "over");

  std::string content;
  // The position is 5 here, so the read has to go back to the start itself. A limit equal to the
  // size is enough; one byte less is refused.
  ASSERT_EQ(host::ReadWholeFile(*file, expected.size(), content), Status::kOk);
  // EXPECT_TRUE keeps a failure from printing two strings of 331083 bytes.
  EXPECT_TRUE(content == expected);
  EXPECT_EQ(host::ReadWholeFile(*file, expected.size() - 1, content), Status::kTooLarge);
}

TEST_F(Files, HoldNoDescriptorUntilTheyAreWritten) {
  const auto descriptors = [] {
    // Listing the folder takes a descriptor of its own, but it does so in each count alike.
    return std::distance(fs::directory_iterator("/proc/self/fd"), {});
  };
  const auto before = descriptors();
  FileHandle file;
  ASSERT_EQ(Create("a.htm", file), Status::kOk);
  EXPECT_EQ(descriptors(), before);
  EXPECT_EQ(file->Write("text"), Status::kOk);
  EXPECT_EQ(file->Close(), Status::kOk);
  EXPECT_EQ(descriptors(), before);
  EXPECT_EQ(ReadFile(file->Path().path), "text");
}

TEST_F(Files, NeverWriteOverAnother) {
  const fs::path other = folder_.Write("other", "precious");
  // A link that leads nowhere still holds its name, though a test for existence that follows links
  // would find nothing there.
  fs::create_symlink("missing", folder_.path() / "dangling");
  FileHandle file;
  EXPECT_EQ(Create("other", file), Status::kFileExists);
  EXPECT_EQ(Create("dangling", file), Status::kFileExists);
  // C functions would end this name at the zero byte and find other, which kReplace would then
  // allow to be replaced.
  EXPECT_EQ(Create(std::string("other\0.htm", 10), file, CreateMode::kReplace),
            Status::kCreateFailed);

  // The file is swapped for a link before its first write. Following the link would put the text
  // into other; Close has to report the swap instead.
  ASSERT_EQ(Create("swapped", file), Status::kOk);
  fs::remove(folder_.path() / "swapped");
  fs::create_symlink(other, folder_.path() / "swapped");
  file->Write("text");
  EXPECT_EQ(file->Close(), Status::kMadeFileReplaced);
  EXPECT_EQ(ReadFile(other), "precious");
}

/// Every name in `folder`, hidden ones included, with the bytes of its file, the target of its
/// link, or what else it is.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string& content = files[entry.path().filename()];
    // Links are asked about first because is_directory follows them, so a link to a folder would
    // pass for a folder.
    if (entry.is_symlink()) {
      content = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      content = "folder of " + std::to_string(std::distance(fs::directory_iterator(entry), {}));
    } else {
      // A pipe must not be read: opening one for reading blocks until a writer comes.
      content = entry.is_fifo() ? "pipe" : ReadFile(entry.path());
    }
  }
  return files;
}

/// What may come to a name once the file there has gone: ext4 gives the new file the number of
/// the one that went, and a folder or a link may get it too.
struct Newcomer {
  const char* name;
  // Needs a free name, since create_symlink throws if something is there.
  std::function<void(const fs::path&)> make;
  const char* seen;  ///< By `Contents`.
};
const Newcomer kNewcomers[] = {
    {"a file", [](const fs::path& path) { std::ofstream(path) << "other"; }, "other"},
    {"a folder",
     [](const fs::path& path) {
       // The file inside shows whether a clean-up has reached into the folder, which would then be
       // seen as a folder of 0.
       fs::create_directory(path);
       std::ofstream(path / "inside") << "other";
     },
     "folder of 1"},
    {"a link", [](const fs::path& path) { fs::create_symlink("b", path); }, "-> b"},
    {"a pipe", [](const fs::path& path) { mkfifo(path.c_str(), S_IRWXU); }, "pipe"},
};

// Commit moves a finished root to its name, but only if that name still holds what it held at
// creation: the same file, or nothing. What counts is which file it is, not its bytes, so an old
// file rewritten in the meantime is replaced, while another one put in its place is kept. A case
// runs before, the creation, Write and Close, meanwhile, Join and Commit, in that order.
TEST_F(Files, PutARootInPlaceOnlyOverWhatItsNameHeldWhenItWasMade) {
  const auto write = [&](const char* name, const char* bytes) -> std::function<void()> {
    // Captured by copy, since the parameters are gone when the returned function runs.
    return [=, this] { folder_.Write(name, bytes); };
  };
  // The rename puts a different file under the name without leaving the name free for a moment.
  const auto renameOver = [&](const char* name) -> std::function<void()> {
    return [=, this] {
      folder_.Write("new", "other");
      fs::rename(folder_.path() / "new", folder_.path() / name);
    };
  };
  const std::function<void()> nothing = [] {}, old = write("a", "old"), comes = write("a", "other"),
                              rewritten = write("a", "older"), replaced = renameOver("a");
  const auto linkComes = [&] { fs::create_symlink("b", folder_.path() / "a"); };
  // The root is to go over a link. Its case then replaces b, the file that the link leads to, and
  // that has to count as a change although the link itself is untouched.
  const auto linked = [&] {
    folder_.Write("b", "old");
    linkComes();
  };
  const auto goes = [&] { fs::remove(folder_.path() / "a"); };
  // Nothing comes between the two steps, so that the freed inode number can go to the newcomer.
  const auto comesInstead = [&](const Newcomer& newcomer) -> std::function<void()> {
    return [=, this] {
      goes();
      newcomer.make(folder_.path() / "a");
    };
  };
  struct Case {
    const char* name;
    std::function<void()> before;
    bool ofChild;  ///< Its name is first taken by the export that it serves, as a child's is.
    std::function<void()> meanwhile;
    // What Commit has to return; Discard follows if it is a failure.
    Status status;
    // The whole folder afterwards, so that a temporary file left behind fails the case.
    std::map<std::string, std::string> left;
  };
  const Case kCases[] = {
      {"nothing was there", nothing, false, nothing, Status::kOk, {{"a", "root"}}},
      {"a file comes", nothing, false, comes, Status::kNameTaken, {{"a", "other"}}},
      {"a link comes", nothing, false, linkComes, Status::kNameTaken, {{"a", "-> b"}}},
      {"the file there is written", old, false, rewritten, Status::kOk, {{"a", "root"}}},
      {"another comes in its place", old, false, replaced, Status::kNameTaken, {{"a", "other"}}},
      {"the file there goes", old, false, goes, Status::kNameTaken, {}},
      {"another comes where a link leads",
       linked,
       false,
       renameOver("b"),
       Status::kNameTaken,
       {{"a", "-> b"}, {"b", "other"}}},
      {"a child's, nothing comes", nothing, true, nothing, Status::kOk, {{"a", "root"}}},
      {"a child's, another comes", nothing, true, replaced, Status::kNameTaken, {{"a", "other"}}},
  };
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  // A child's name must be free at first, since Create takes it in kNew mode, so those cases start
  // from nothing and the others from an old file.
  for (const Newcomer& newcomer : kNewcomers) {
    for (const bool ofChild : {false, true}) {
      cases.push_back({newcomer.name,
                       ofChild ? nothing : old,
                       ofChild,
                       comesInstead(newcomer),
                       Status::kNameTaken,
                       {{"a", newcomer.seen}}});
    }
  }
  // The cases run three times: as usual, with the rename flags refused, and with files told by
  // their numbers.
  for (const auto& [flagsRefused, bare] : {std::pair{false, false}, {true, false}, {false, true}}) {
    for (const auto& [name, before, ofChild, meanwhile, status, left] : cases) {
      SCOPED_TRACE(testing::Message() << name << (ofChild ? ", of a child" : "")
                                      << (flagsRefused ? ", by a plain rename" : "")
                                      << (bare ? ", told by its number" : ""));
      // Optional, so that the fault can be lifted before Commit.
      std::optional<host::PlannedFault> bareness;
      if (bare) bareness.emplace(host::Fault::kBareIdentity, 0, true);
      fs::remove_all(folder_.path());
      fs::create_directory(folder_.path());
      log_ = std::make_shared<host::FailureLog>();
      before();
      FileHandle file;
      if (ofChild) {
        // The outer export takes the name first with an empty file; the child's root must then
        // know that file as one it may replace.
        ASSERT_EQ(Create("a", file), Status::kOk);
        file.reset();
      }
      // Without a child both names mean the same log, and Join is called on it all the same.
      const host::SharedFailureLog own = ofChild ? std::make_shared<host::FailureLog>(log_) : log_;
      ASSERT_EQ(
          host::CreateDiskFile({.path = folder_.path() / "a"}, CreateMode::kReplace, own, file),
          Status::kOk);
      file->Write("root");
      ASSERT_EQ(file->Close(), Status::kOk);
      // The root is whole by now but has not yet come to its own name, so this is the last moment
      // for a change before the log settles it.
      meanwhile();
      own->Join();
      bareness.reset();
      std::optional<host::PlannedFault> fault;
      // Planned this late so that it meets the rename within Commit.
      if (flagsRefused) fault.emplace(host::Fault::kRenameFlags, 0);
      EXPECT_EQ(log_->Commit(), status);
      if (Failed(status)) log_->Discard();
      EXPECT_EQ(Contents(folder_.path()), left);
      // If the planned fault had not been met, the run would have repeated the usual way and
      // proved nothing about the plain rename.
      EXPECT_EQ(fault && fault->happened(), flagsRefused);
    }
  }
}

// An overlay copies a file from its lower to its upper layer when the file is first changed, and
// the copy can show another identity. To its user it is still the same file, so Commit must
// replace it, while a newcomer at the name must be kept.
TEST_F(Files, TellAFileThatAnOverlayCopiesUpFromOneThatComesInItsPlace) {
  const auto write = [](const fs::path& path) { std::ofstream(path, std::ios::app) << "er"; };
  // A change of mode alone is enough for the copy. The root can still replace a read-only file,
  // because a rename needs write permission on the folder, not on the file.
  const auto chmod = [](const fs::path& path) { fs::permissions(path, fs::perms::owner_read); };
  const auto comesInstead = [](const Newcomer& newcomer) {
    return [=](const fs::path& path) {
      fs::remove(path);
      newcomer.make(path);
    };
  };
  struct Case {
    std::string name;
    bool ofChild;  ///< Its name is first taken by the export that it serves, in the upper layer.
    std::function<void(const fs::path&)> meanwhile;
    Status status;
    std::string left;
  };
  std::vector<Case> cases = {
      {"nothing comes", false, [](const fs::path&) {}, Status::kOk, "root"},
      {"the file there is written", false, write, Status::kOk, "root"},
      {"the file there is made read-only", false, chmod, Status::kOk, "root"},
  };
  for (const Newcomer& newcomer : kNewcomers) {
    for (const bool ofChild : {false, true}) {
      cases.push_back(
          {newcomer.name, ofChild, comesInstead(newcomer), Status::kNameTaken, newcomer.seen});
    }
  }
  for (const bool bare : {false, true}) {
    for (const auto& [name, ofChild, meanwhile, status, left] : cases) {
      SCOPED_TRACE(testing::Message() << name << (ofChild ? ", of a child" : "")
                                      << (bare ? ", told by its number" : ""));
      // Declared in this order, the mount is destroyed before the folder that holds its layers.
      const TemporaryFolder folder;
      const OverlayLayers layers(folder.path());
      // Written before mounting, since changing a lower layer beneath a mounted overlay has
      // undefined results.
      if (!ofChild) std::ofstream(layers.lower / "a") << "old";
      const TestMount overlay("overlay", layers.merged, layers.Options());
      // Mounting takes rights that a test run may lack.
      if (!overlay.mounted()) GTEST_SKIP() << "cannot mount an overlay";
      const fs::path path = layers.merged / "a";
      log_ = std::make_shared<host::FailureLog>();
      std::optional<host::PlannedFault> bareness;
      if (bare) bareness.emplace(host::Fault::kBareIdentity, 0, true);
      FileHandle file;
      if (ofChild) {
        ASSERT_EQ(host::CreateDiskFile({.path = path}, CreateMode::kNew, log_, file), Status::kOk);
        file.reset();
      }
      const host::SharedFailureLog own = ofChild ? std::make_shared<host::FailureLog>(log_) : log_;
      ASSERT_EQ(host::CreateDiskFile({.path = path}, CreateMode::kReplace, own, file), Status::kOk);
      file->Write("root");
      ASSERT_EQ(file->Close(), Status::kOk);
      meanwhile(path);
      own->Join();
      bareness.reset();
      EXPECT_EQ(log_->Commit(), status);
      if (Failed(status)) log_->Discard();
      EXPECT_EQ(Contents(layers.merged), (std::map<std::string, std::string>{{"a", left}}));
      // An overlay writes to its upper layer, so the lower file keeps its bytes even when the root
      // has replaced it in the merged view.
      if (!ofChild) {
        EXPECT_EQ(ReadFile(layers.lower / "a"), "old");
      }
    }
  }
}

// Here the thing replaced is a file that the export made itself, before or after its bytes are
// complete. The swap must be reported, and the clean-up must not delete the newcomer.
TEST_F(Files, TellTheFilesThatTheyMadeFromThoseThatCameToTheirNames) {
  const struct {
    const char* name;
    CreateMode mode;
    bool closed;  ///< The file is whole before the other comes.
  } kFiles[] = {
      {"a piece not yet written", CreateMode::kNew, false},
      {"a piece written", CreateMode::kNew, true},
      {"a root's temporary file", CreateMode::kReplace, false},
      {"a root's temporary file, written", CreateMode::kReplace, true},
  };
  for (const bool bare : {false, true}) {
    for (const auto& [name, mode, closed] : kFiles) {
      for (const Newcomer& newcomer : kNewcomers) {
        SCOPED_TRACE(testing::Message() << newcomer.name << " comes to " << name
                                        << (bare ? ", told by its number" : ""));
        fs::remove_all(folder_.path());
        fs::create_directory(folder_.path());
        log_ = std::make_shared<host::FailureLog>();
        std::optional<host::PlannedFault> bareness;
        if (bare) bareness.emplace(host::Fault::kBareIdentity, 0, true);
        FileHandle file;
        ASSERT_EQ(Create("a", file, mode), Status::kOk);
        if (closed) {
          ASSERT_EQ(file->Write("mine"), Status::kOk);
          ASSERT_EQ(file->Close(), Status::kOk);
        }
        // The place where the file stands at present, which for a root is its temporary name.
        const fs::path path = BeingWritten(folder_.path() / "a");
        fs::remove(path);
        newcomer.make(path);
        if (!closed) {
          // A write of this length has to reach the disk, so the swap shows in Write and again in
          // Close.
          EXPECT_EQ(file->Write(std::string(100000, 'x')), Status::kMadeFileReplaced);
          EXPECT_EQ(file->Close(), Status::kMadeFileReplaced);
        }
        file.reset();
        // For a closed file nothing is written after the swap, so it has to be looked for once
        // more by the time of Commit.
        EXPECT_EQ(log_->Commit(), Status::kMadeFileReplaced);
        EXPECT_EQ(log_->about(), path.string());
        log_->Discard();
        EXPECT_EQ(Contents(folder_.path()),
                  (std::map<std::string, std::string>{{path.filename(), newcomer.seen}}));
      }
    }
  }
}

// An inode number cannot pass to another file while a descriptor holds the first one open, so
// files told by number alone are kept open. Their share is a quarter of the limit, 16 of 64; the
// seventeenth is refused and must leave nothing on disk.
TEST_F(Files, HoldOpenOnlyAShareOfTheDescriptorsForFilesToldByTheirNumbers) {
  constexpr rlim_t kDescriptors = 64, kHeld = kDescriptors / 4;
  struct rlimit was = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
  // The soft limit alone is changed, so it can be raised again without privileges.
  struct rlimit limit = was;
  limit.rlim_cur = kDescriptors;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::vector<FileHandle> files(kHeld + 1);
  {
    const host::PlannedFault bareness(host::Fault::kBareIdentity, 0, true);
    for (size_t i = 0; i < kHeld; ++i) {
      // EXPECT rather than ASSERT, which would leave the test before the limit is restored.
      EXPECT_EQ(Create("p" + std::to_string(i), files[i]), Status::kOk) << i;
    }
    EXPECT_EQ(Create("over", files[kHeld]), Status::kTooManyHeldFiles);
    EXPECT_FALSE(fs::exists(folder_.path() / "over"));
    // With the files dropped and the log discarded, a new file must find room in the share again.
    files.clear();
    log_->Discard();
    log_ = std::make_shared<host::FailureLog>();
    FileHandle file;
    EXPECT_EQ(Create("again", file), Status::kOk);
  }
  setrlimit(RLIMIT_NOFILE, &was);
}

TEST(Libraries, SaySoWhenTheProcessHasNoDescriptorLeftToLoadThem) {
  struct rlimit was = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
  struct rlimit limit = was;
  // A descriptor is the lowest number free, and must be below the limit.
  const int lowestFree = dup(STDIN_FILENO);
  close(lowestFree);
  limit.rlim_cur = lowestFree;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  // The result is kept and judged after the limit is back, because reporting a failure may itself
  // need a descriptor.
  const host::LoadedSymbol refused = host::LoadSymbol(host::kPictureLibrary, host::kPictureEntry);
  setrlimit(RLIMIT_NOFILE, &was);
  EXPECT_EQ(refused.address, nullptr);
  EXPECT_EQ(refused.failure, Status::kTooManyOpenFiles);

  // A library that does not exist must not be confused with one that could not be opened for want
  // of descriptors.
  EXPECT_EQ(host::LoadSymbol("libpagewright_none.so", host::kPictureEntry).failure,
            Status::kNoFilter);
  // The refusal above must not be remembered: the same library loads once descriptors are free.
  const host::LoadedSymbol loaded = host::LoadSymbol(host::kPictureLibrary, host::kPictureEntry);
  EXPECT_NE(loaded.address, nullptr);
  EXPECT_EQ(loaded.failure, Status::kOk);
}

TEST_F(Files, SaySoWhenTheProcessHasNoDescriptorLeft) {
  folder_.Write("input", "text");
  folder_.Write("old", "old");
  // Made before the faults begin but not written, so it still has to be opened when its case
  // comes.
  FileHandle rested;
  ASSERT_EQ(Create("rested", rested), Status::kOk);
  const struct {
    const char* name;
    std::function<Status()> open;
  } kCases[] = {
      {"a file to read",
       [&] {
         FileHandle file;
         return IOOpen({.path = folder_.path() / "input"}, file);
       }},
      {"a new file",
       [&] {
         FileHandle file;
         return Create("new", file);
       }},
      {"a root where there is none",
       [&] {
         FileHandle file;
         return Create("root", file, CreateMode::kReplace);
       }},
      {"a root over a file",
       [&] {
         FileHandle file;
         return Create("old", file, CreateMode::kReplace);
       }},
      // Not taken for one that is gone: without a descriptor nothing can be looked at.
      {"a file that rests until it is written",
       [&] { return rested->Write(std::string(100000, 'x')); }},
  };
  for (const auto& [name, open] : kCases) {
    SCOPED_TRACE(name);
    // A new fault for each case, so that happened speaks of that case alone.
    const host::PlannedFault fault(host::Fault::kNoDescriptor, 0, true);
    EXPECT_EQ(open(), Status::kTooManyOpenFiles);
    EXPECT_TRUE(fault.happened());
  }
  // The failed creations used the same log, yet the first failure in it is that of rested: a
  // refused creation is told to its caller, a failed write to the log as well.
  EXPECT_EQ(log_->first(), Status::kTooManyOpenFiles);
  EXPECT_EQ(log_->about(), (folder_.path() / "rested").string());
  rested.reset();
  log_->Discard();
  // The refused files leave no trace, and the root that was to replace old has left its bytes
  // alone.
  EXPECT_EQ(Contents(folder_.path()),
            (std::map<std::string, std::string>{{"input", "text"}, {"old", "old"}}));
}

// Different spellings of one path must give one key, or a single file could be taken for two. The
// key also has to stay the same when the file appears, so links in its folders are resolved even
// while the last name does not exist.
TEST_F(Files, KeyAFileByOneFormOfItsPathWhetherItIsThereOrNot) {
  fs::create_directory(folder_.path() / "sub");
  fs::create_directory_symlink("sub", folder_.path() / "link");
  const fs::path was = fs::current_path();
  fs::current_path(folder_.path());
  const auto keys = [] {
    std::set<std::string> found;
    for (const char* path :
         {"sub/a", "./sub/a", "sub//a", "link/a", "sub/../sub/a", "link/../sub/a"}) {
      found.insert(host::FileKey(path));
    }
    found.insert(host::FileKey(fs::absolute("sub/a")));
    // From inside sub the same file is plain a. The folder is changed back afterwards so that keys
    // can run a second time from the same place.
    fs::current_path("sub");
    found.insert(host::FileKey("a"));
    found.insert(host::FileKey("./a"));
    fs::current_path("..");
    return found;
  };
  const std::set<std::string> absent = keys();
  std::ofstream("sub/a") << "there";
  const std::set<std::string> present = keys();
  fs::current_path(was);
  EXPECT_EQ(absent.size(), 1U);
  EXPECT_EQ(present, absent);
  // The temporary folder may itself lie behind a link, hence the canonical form.
  EXPECT_EQ(*absent.begin(), (fs::canonical(folder_.path()) / "sub/a").string());
}

// What fails here is reading the status of a file, not making it. The creation must then fail as a
// whole and take away what it has already made.
TEST_F(Files, LeaveNothingWhoseStatusTheyCannotRead) {
  const char* const temporaries = std::getenv("TMPDIR");
  // Brings the temporary file of IOCreate into the test's folder, where the last check would see
  // it left behind.
  setenv("TMPDIR", folder_.path().c_str(), 1);
  const std::function<Status(FileHandle&)> kCreations[] = {
      [&](FileHandle& file) { return Create("a", file); },
      [&](FileHandle& file) { return Create("a", file, CreateMode::kReplace); },
      IOCreate,
  };
  for (const auto& create : kCreations) {
    const host::PlannedFault fault(host::Fault::kFileStatus, 0);
    FileHandle file;
    EXPECT_EQ(create(file), Status::kCreateFailed);
    EXPECT_TRUE(fault.happened());
  }
  // An unset variable is not the same as an empty one, so it is removed again if it was not there.
  temporaries ? setenv("TMPDIR", temporaries, 1) : unsetenv("TMPDIR");
  log_->Discard();
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

// Writes to /dev/full fail for lack of space. Write still succeeds because the four bytes wait in
// memory; the flush fails when the handle is dropped, with no Close to return the status, so the
// log has to hold it.
TEST_F(Files, LogAFailedFlushThatNobodyAsksAbout) {
  FileHandle file;
  // The device is there already, so kNew would refuse its name.
  ASSERT_EQ(Create("/dev/full", file, CreateMode::kReplace), Status::kOk);
  EXPECT_EQ(file->Write("text"), Status::kOk);
  file.reset();
  EXPECT_EQ(log_->first(), Status::kWriteFailed);
}

// A pipe without a writer would block a plain open for reading, so this has to fail instead of
// hanging. A missing file keeps a status of its own, apart from what is there but is no ordinary
// file.
TEST_F(Files, OpenOnlyOrdinaryOnesForReading) {
  ASSERT_EQ(mkfifo((folder_.path() / "pipe").c_str(), S_IRWXU), 0);
  FileHandle file;
  EXPECT_EQ(IOOpen({.path = folder_.path() / "pipe"}, file), Status::kReadFailed);
  EXPECT_EQ(IOOpen({.path = folder_.path()}, file), Status::kReadFailed);
  EXPECT_EQ(IOOpen({.path = folder_.path() / "missing"}, file), Status::kNoSuchFile);
}

// Names come out as UTF-16 even for a narrow path, and a neighbour keeps the form of its file,
// narrow or wide. A backslash in the relative name becomes a slash, and a leading slash replaces
// the folder.
TEST_F(Files, NameThemselvesAndTheirNeighbours) {
  const FileHandle narrow = host::MemoryFile({.path = "in/Größe.odt"});
  EXPECT_EQ(narrow->Name(), u"Größe.odt");
  EXPECT_EQ(narrow->Relative(u"sub\\é.htm").path, "in/sub/é.htm");
  EXPECT_EQ(narrow->Relative(u"/top.htm").path, "/top.htm");
  const FileHandle wide = host::MemoryFile({.kind = SpecKind::kWidePath, .widePath = u"日/a"});
  EXPECT_EQ(wide->Relative(u"b").widePath, u"日/b");
}

TEST(CharStream, KeepsItsOwnPosition) {
  const std::string text = std::string(5000, 'a') + "\xFFz";
  FileHandle file;
  ASSERT_EQ(IOOpen({.kind = SpecKind::kMemory, .memory = text}, file), Status::kOk);
  CHARSTREAM stream = EXBlockToChar(*file);
  EXPECT_EQ(EXFillBuf(stream), 'a');
  EXCharSeek(stream, 5000);
  // The stream must go on from 5000 even though the file beneath it moves.
  file->Seek(SeekFrom::kStart, 0);
  // The byte must come back as 255; as a signed char it would be negative and could pass for an
  // end mark.
  EXPECT_EQ(EXFillBuf(stream), 0xFF);
  // The fill returned one character and left the next in the buffer, so z is taken from there
  // without another fill.
  EXPECT_EQ(stream.buffer[stream.next++], 'z');
  EXPECT_EQ(EXFillBuf(stream), kEndOfStream);
  // The position is 5002: the fill that met the end has not moved it.
  EXPECT_EQ(EXCharTell(stream), text.size());
}

}  // namespace
}  // namespace pagewright::test
