#include "framework/charset.h"
#include "framework/utility.h"
#include "tests/filter/template/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kLinkToEachItem[] =
    "{## if element=type value=ar}{## repeat element=sections}{## link element=decompressedfile} "
    "{## /repeat}{## else}{## insert element=pragma.sourcefilename}{## /if}";

Output ConvertArchive(const std::vector<std::pair<std::string, std::string>>& entries,
                      std::string text, Settings settings = {}) {
  settings.templateText = std::move(text);
  settings.options.emplace(Option::kFlavour, kPlainFlavour);
  return ConvertFile("a.zip", ZipOf(entries), settings);
}

TEST(Archives, ItemsGetCounterNamesAndShareOneErrorPage) {
  const std::string picture = PngOf(2, 2);
  const Output output = ConvertArchive({{"../../up.png", picture},
                                        {"a.bin", "?"},
                                        {"dir/", ""},
                                        {"dir/out.htm", picture},
                                        {"b.bin", "?"}},
                                       kLinkToEachItem);
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_THAT(output.Ending(""),
              ElementsAre("out0001.htm out0002.htm out0003.htm out0002.htm ", "up.png",
                          HasSubstr(DAGetErrorString(Status::kNotADocument)), "out.htm"));
}

TEST(Archives, AnInnerRepeatKeepsTheOrderOfTheOuter) {
  const Output output = ConvertArchive(
      {{"x/b", ""}, {"z/a", ""}, {"y/c", ""}},
      "{## repeat element=sections sort=basename}{## repeat element=footnotes}{## /repeat}"
      "{## repeat element=sections maxreps=1}{## /repeat}{## insert element=basename}{## /repeat}"
      "{## repeat element=sections sort=fullname}{## link element=fullname template=b.htm top}{## "
      "/repeat}",
      {.files = {{"b.htm", "{## insert element=fullname suppress=tags}"}}});
  EXPECT_THAT(output.Ending(".htm"), ElementsAre(testing::StartsWith("abc"), "x/b", "y/c", "z/a"));
}

TEST(Archives, TheApplicationNamesItemsAndHearsHowTheyWent) {
  const TemporaryFolder elsewhere;
  std::vector<std::string> calls;
  const auto application = [&](Callback code, void* record) {
    if (code == Callback::kArchiveItemDone) {
      calls.push_back(std::to_string(uint32_t(static_cast<ARCHIVERESULTINFO*>(record)->status)));
    }
    if (code != Callback::kNameArchiveItem) return Status::kNotHandled;
    auto& item = *static_cast<ARCHIVEITEMINFO*>(record);
    calls.push_back(UTWideToUTF8(item.fullName) + " " + std::to_string(item.itemNumber));
    item.spec.path = elsewhere.path() / ("item " + std::to_string(item.itemNumber) + ".htm");
    return Status::kOk;
  };
  const Output output = ConvertArchive(
      {{"d/", ""}, {"d/a.png", PngOf(2, 2)}, {"b.png", PngOf(2, 2)}},
      "{## link element=sections.1.decompressedfile template=item.htm}|"
      "{## link element=sections.2.decompressedfile template=missing.htm}",
      {.files = {{"item.htm", "{## insert element=type}"}}, .callback = application});
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_EQ(output.root(), "item%202.htm|");
  EXPECT_EQ(ReadFile(elsewhere.path() / "item 2.htm"), "bitmap");
  EXPECT_THAT(calls, ElementsAre("d/a.png 2", "0", "b.png 3", "1564"));
}

TEST(Archives, AnItemThatCannotBeWrittenFailsTheExport) {
  const auto fullDisk = [](Callback code, void* record) {
    if (code != Callback::kNameArchiveItem) return Status::kNotHandled;
    static_cast<ARCHIVEITEMINFO*>(record)->spec.path = "/dev/full";
    return Status::kOk;
  };
  EXPECT_EQ(
      ConvertArchive({{"a.png", PngOf(2, 2)}}, kLinkToEachItem, {.callback = fullDisk}).status,
      Status::kWriteFailed);
}

TEST(Archives, NestingEndsAtTheErrorPage) {
  std::string archive = PngOf(2, 2);
  for (int depth = 0; depth < 40; ++depth) archive = ZipOf({{"inner.zip", archive}});
  const Output output = ConvertArchive({{"inner.zip", archive}}, kLinkToEachItem);
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_THAT(output.files.rbegin()->second, HasSubstr(DAGetErrorString(Status::kNotADocument)));
}

TEST(Archives, TheBuiltInListingSplitsIntoWholePages) {
  const Output output = ConvertFile("a.zip", ZipOf({{"first.txt", ""}, {"second.txt", ""}}),
                                    {.options = {{Option::kPieceCharacters, 10}}});
  ExpectSound(output);
  EXPECT_EQ(output.Ending(".htm").size(), 2U);
}

}  // namespace
}  // namespace pagewright::test
