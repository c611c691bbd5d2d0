#include "host/util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

class Files : public testing::Test {
 protected:
  Status Create(const fs::path& path, FileHandle& file, CreateMode mode = CreateMode::kNew) {
    return host::CreateDiskFile({.path = folder_.path() / path}, mode, log_, file);
  }

  TemporaryFolder folder_;
  host::SharedFailureLog log_ = std::make_shared<host::FailureLog>();
};

TEST_F(Files, KeepWritesOfEverySizeInOrder) {
  FileHandle file;
  ASSERT_EQ(IOCreate(file), Status::kOk);
  std::string expected;
  for (const size_t size : {0, 1, 65535, 1, 65536, 7, 200000, 3}) {
    const std::string bytes(size, static_cast<char>('a' + expected.size() % 26));
    ASSERT_EQ(file->Write(bytes), Status::kOk);
    expected += bytes;
    ASSERT_EQ(file->Tell(), expected.size());
  }
  ASSERT_EQ(file->Seek(SeekFrom::kStart, 1), Status::kOk);
  ASSERT_EQ(file->Write("over"), Status::kOk);
  expected.replace(1, 4, "over");

  std::string content;
  ASSERT_EQ(host::ReadWholeFile(*file, expected.size(), content), Status::kOk);
  EXPECT_TRUE(content == expected);
  EXPECT_EQ(host::ReadWholeFile(*file, expected.size() - 1, content), Status::kTooLarge);
}

TEST_F(Files, HoldNoDescriptorUntilTheyAreWritten) {
  const auto descriptors = [] {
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
  fs::create_symlink("missing", folder_.path() / "dangling");
  FileHandle file;
  EXPECT_EQ(Create("other", file), Status::kFileExists);
  EXPECT_EQ(Create("dangling", file), Status::kFileExists);
  EXPECT_EQ(Create(std::string("other\0.htm", 10), file, CreateMode::kReplace),
            Status::kCreateFailed);

  ASSERT_EQ(Create("swapped", file), Status::kOk);
  fs::remove(folder_.path() / "swapped");
  fs::create_symlink(other, folder_.path() / "swapped");
  file->Write("text");
  EXPECT_EQ(file->Close(), Status::kWriteFailed);
  EXPECT_EQ(ReadFile(other), "precious");
}

TEST_F(Files, LogAFailedFlushThatNobodyAsksAbout) {
  FileHandle file;
  ASSERT_EQ(Create("/dev/full", file, CreateMode::kReplace), Status::kOk);
  EXPECT_EQ(file->Write("text"), Status::kOk);
  file.reset();
  EXPECT_EQ(log_->first(), Status::kWriteFailed);
}

TEST_F(Files, OpenOnlyOrdinaryOnesForReading) {
  ASSERT_EQ(mkfifo((folder_.path() / "pipe").c_str(), S_IRWXU), 0);
  FileHandle file;
  EXPECT_EQ(IOOpen({.path = folder_.path() / "pipe"}, file), Status::kReadFailed);
  EXPECT_EQ(IOOpen({.path = folder_.path()}, file), Status::kReadFailed);
  EXPECT_EQ(IOOpen({.path = folder_.path() / "missing"}, file), Status::kNoSuchFile);
}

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
  file->Seek(SeekFrom::kStart, 0);
  EXPECT_EQ(EXFillBuf(stream), 0xFF);
  EXPECT_EQ(stream.buffer[stream.next++], 'z');
  EXPECT_EQ(EXFillBuf(stream), kEndOfStream);
  EXPECT_EQ(EXCharTell(stream), text.size());
}

}  // namespace
}  // namespace pagewright::test
