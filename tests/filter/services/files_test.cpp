/*
 * Checks how the file service names the files an export writes besides its root, how links to them
 * are spelled, and what the application may change through callbacks. The tests open an instance
 * on a temporary folder, ask the service for files, and compare the returned link or status with
 * what is then on disk. Generated names take their number from a counter in the instance, so
 * within a test the order of creations decides which numbers are expected.
 */
#include "filter/services/files.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/filter/services/open_export.h"

namespace pagewright::test {
namespace {

using std::filesystem::exists;

/// The link name of a new secondary file.
std::string Create(OpenInstance& open, FileType type, std::u16string_view desiredName = {}) {
  OutputFile created{&open.instance.memory};
  const FileRequest request{CreationKind::kForeignFile, type, nullptr, desiredName};
  EXPECT_EQ(EUCreateFileEx(request, created, open.instance), Status::kOk);
  CloseFile(created.file, open.instance);
  return UTWideToUTF8(created.linkName);
}

// Hands the status back for calls that are expected to fail, where Create would record a test
// failure.
Status TryToCreate(OpenInstance& open) {
  OutputFile created{&open.instance.memory};
  return EUCreateFile(FileType::kHtml, created, open.instance);
}

// The last extension of the root gives way to four digits and the new type's extension, so
// "v1.2.htm" keeps "v1.2" and the leading dot of ".report" counts as part of the name. The link
// escapes UTF-8 bytes, so é becomes %C3%A9, and it escapes a colon, which could otherwise end a
// URL scheme.
TEST(FileNames, FollowTheRootAndLinkToItsFolderInEitherWidth) {
  const struct {
    std::string root, file, link;
  } kCases[] = {
      {"report.htm", "report0001.css", "report0001.css"},
      {"report", "report0001.css", "report0001.css"},
      {".report", ".report0001.css", ".report0001.css"},
      {"v1.2.htm", "v1.20001.css", "v1.20001.css"},
      {"my file#1.htm", "my file#10001.css", "my%20file%2310001.css"},
      {"é一😀.htm", "é一😀0001.css", "%C3%A9%E4%B8%80%F0%9F%98%800001.css"},
      {"note:a.htm", "note:a0001.css", "note%3Aa0001.css"},
  };
  for (const auto& [root, file, link] : kCases) {
    for (const bool wide : {false, true}) {
      OpenInstance open(
          {.root = root, .widePath = wide, .options = {{Option::kWideCallbacks, wide}}});
      EXPECT_EQ(Create(open, FileType::kStyleSheet), link) << root << wide;
      EXPECT_TRUE(exists(open.folder.path() / file)) << root << wide;
    }
  }
}

TEST(FileNames, ShareOneHexadecimalCounterAndPassOverWhateverIsInTheWay) {
  OpenInstance open({});
  // The counter holds the last number tried, so the next file gets 9 and the one after it shows
  // whether counting goes on to a.
  open.instance.files.counter = 8;
  const auto taken = open.folder.Write("report000a.png", "mine");
  std::filesystem::create_directory(open.folder.path() / "report000b.png");
  // The link's target does not exist, so a test that follows links would find the name free and
  // the new file would be written to "outside".
  std::filesystem::create_symlink("outside", open.folder.path() / "report000c.png");

  EXPECT_EQ(Create(open, FileType::kHtml), "report0009.htm");
  EXPECT_EQ(Create(open, FileType::kPng), "report000d.png");
  EXPECT_EQ(Create(open, FileType::kBmp), "report000e.");
  EXPECT_EQ(ReadFile(taken), "mine");
  EXPECT_FALSE(exists(open.folder.path() / "outside"));

  FileSpec child;
  // Asking for a name alone also uses up a number, here f after e, and leaves a file there to hold
  // it.
  EXPECT_EQ(EUGetFileName(FileType::kHtml, child, open.instance), Status::kOk);
  EXPECT_EQ(child.path, open.folder.path() / "report000f.htm");
  EXPECT_TRUE(exists(child.path));
}

TEST(FileNames, ThatCannotBeHadFailTheExport) {
  OpenInstance full({});
  // The next number, ffff, is the last that fits in four digits, and the file written below
  // occupies it.
  full.instance.files.counter = 0xFFFE;
  full.folder.Write("reportffff.htm", "");
  EXPECT_EQ(TryToCreate(full), Status::kNoFreeName);
  EXPECT_EQ(full.instance.failure, Status::kNoFreeName);

  // The root name has 255 bytes, the usual limit for one name; four more digits no longer fit.
  OpenInstance longest({.root = std::string(251, 'n') + ".htm"});
  EXPECT_EQ(TryToCreate(longest), Status::kPathTooLong);
}

TEST(FileNames, ADesiredNameIsUsedOnceAndNeverLeavesTheFolder) {
  // The entries depend on their order, since one instance serves them in turn. The second "a
  // b.pdf" finds its name used and falls back to the counter but keeps its extension, "report.htm"
  // collides with the root, and ".." cannot name a file, so it gets a number too.
  const std::pair<std::u16string_view, std::string_view> kInOrder[] = {
      {u"a b.pdf", "a%20b.pdf"},         {u"a b.pdf", "report0001.pdf"},
      {u"../../up.txt", "up.txt"},       {u"C:\\else\\where.txt", "where.txt"},
      {u"report.htm", "report0002.htm"}, {u"folder/..", "report0003."},
  };
  OpenInstance open({});
  for (const auto& [desired, link] : kInOrder) {
    EXPECT_EQ(Create(open, FileType::kUnknown, desired), link);
  }
  EXPECT_TRUE(exists(open.folder.path() / "up.txt"));
}

TEST(CreationCallbacks, SeeTheChosenNameAndANameTakenMeanwhileIsNotReplaced) {
  std::vector<std::string> seen;
  OpenInstance open({.callback = [&](Callback code, void* record) {
    auto& info = *static_cast<EUCREATEINFO*>(record);
    seen.push_back(testing::PrintToString(Value(code)) + " " + info.name->linkName.narrow + " " +
                   std::to_string(info.name->fileNumber));
    if (code == Callback::kBeforeCreate) {
      std::ofstream(info.spec.path) << "theirs";
      std::strcpy(info.name->linkName.narrow, "ignored");
    }
    // With this answer the link written into the record above is not used.
    return Status::kNotHandled;
  }});
  // The callback occupies report0001.gif just before it would be created. The service then moves
  // on to 0002 without asking again, so 257 is seen once, and 258 follows only for files that were
  // really created.
  EXPECT_EQ(Create(open, FileType::kGif), "report0002.gif");
  EXPECT_EQ(ReadFile(open.folder.path() / "report0001.gif"), "theirs");
  EXPECT_THAT(seen, testing::ElementsAre("258 report.htm 0", "257 report0001.gif 1",
                                         "258 report0002.gif 2"));
}

TEST(CreationCallbacks, LetTheApplicationNameFilesButNotReplaceThem) {
  const TemporaryFolder theirs;
  std::string name = "root.htm";
  std::u16string link = u"first";
  // Captures by reference, so later changes to name and link alter the answers of instances
  // already open.
  const auto callback = [&](Callback code, void* record) {
    auto& info = *static_cast<EUCREATEINFO*>(record);
    if (code != Callback::kBeforeCreate) return Status::kNotHandled;
    info.spec = {.path = theirs.path() / name};
    *std::ranges::copy(link, info.name->linkName.wide).out = 0;
    return Status::kOk;
  };
  const OpenInstance::Setup setup{
      .root = "", .options = {{Option::kWideCallbacks, 1}}, .callback = callback};

  OpenInstance open(setup);
  EXPECT_EQ(open.instance.files.root.linkName, u"first");
  name = "look.css";
  link = u"styles/look.css";
  EXPECT_EQ(Create(open, FileType::kStyleSheet), "styles/look.css");
  EXPECT_TRUE(exists(theirs.path() / "look.css"));
  // The callback still answers look.css, which now exists. A name from the application is not
  // replaced by a numbered one, so the creation fails.
  EXPECT_EQ(TryToCreate(open), Status::kFileExists);

  link = u"";
  EXPECT_EQ(OpenInstance(setup).status, Status::kBadValue);
  EXPECT_EQ(
      OpenInstance({.root = "", .options = {{Option::kCallbackGates, 0}}, .callback = callback})
          .status,
      Status::kNoFileSpec);
}

TEST(ByteOrderMark, IsWrittenForSixteenBitOutputOnly) {
  const std::pair<Encoding, std::string_view> kCases[] = {
      {Encoding::kBigEndian, "\xFE\xFF"},
      {Encoding::kLittleEndian, "\xFF\xFE"},
      {Encoding::kUtf8, ""},
      {Encoding::kBytes, ""},
  };
  for (const auto& [encoding, mark] : kCases) {
    OpenInstance open({});
    open.instance.charset.encoding = encoding;
    EUWriteByteOrderMark(*open.instance.files.root.file, open.instance);
    EXPECT_EQ(open.RootContent(), mark);
  }
}

}  // namespace
}  // namespace pagewright::test
