/*
 * Builds archives and checks what templates read from them: member files as sections, their item
 * numbers, sort orders and links. Listing cases hand a finished document and pairs of template and
 * expected text to ExpectLetters, while the link cases fill or convert one and match the result.
 * The tests share kRecords and pick records by index or by leading count, so moving or renaming an
 * entry changes expectations in several places.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/filter/element/templates.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

// The folder entry comes first so that item numbers and section positions differ: it takes number
// 1 but yields no section, so sections.1 is dir/a.TXT with item number 2.
constexpr host::ArchiveRecord kRecords[] = {
    {u"dir/"}, {u"dir/a.TXT", 1234}, {u"\u00FCber.txt"}, {u"b.txt"}, {u"zoo/deep/A.txt"},
};

TEST(Archives, FilesAreMembersInTheOrderAskedFor) {
  const std::string itemNumber = Insert("itemnum");
  // By basename the order is A.txt, a.TXT, b.txt, über.txt, hence 5243; the final 2 shows that
  // sections.1 still means the first file after a sorted repeat. By fullname the folder takes
  // part, which moves zoo/deep/A.txt behind dir/a.TXT: 4253.
  ExpectLetters(
      DocumentBuilder().Archive(kRecords).Finish(),
      {
          {Repeat("sections", Insert("path") + "|" + Insert("basename") + ";"),
           "dir|a.TXT;|\u00FCber.txt;|b.txt;zoo/deep|A.txt;"},
          {Repeat("sections", itemNumber), "2345"},
          {Repeat("sections sort=basename", itemNumber) + Insert("sections.1.itemnum"), "52432"},
          {Repeat("sections sort=fullname", itemNumber), "4253"},
          {Insert("sections.1.body.title") + Insert("sections.1.size"), "dir/a.TXT1234"},
          {Number("sections.count") + Exists("sections.2.path"), "4no"},
      });
}

TEST(Archives, OneWithoutFilesKeepsItsType) {
  const TemplateCase empty{Insert("sections.1.type") + Number("sections.count"), "archive0"};
  ExpectLetters(DocumentBuilder().Archive({}).Finish(), {empty});
  // A lone folder entry must give the same result as no entries at all.
  ExpectLetters(DocumentBuilder().Archive({kRecords, 1}).Finish(), {empty});
}

TEST(Archives, FilesTakeTheirPlacesAmongOtherSections) {
  DocumentBuilder document;
  // Sorting reorders the three files among themselves, while the text before and after the archive
  // stays where it was.
  document.Paragraph(u"before").Archive({kRecords, 4}).TextSection().Paragraph(u"after");
  ExpectLetters(document.Finish(), {{Repeat("sections sort=fullname", Insert("body") + ";"),
                                     "before;b.txt;dir/a.TXT;\u00FCber.txt;after;"}});
}

TEST(Archives, TheApplicationMayGiveTheReferenceLink) {
  Settings settings{.callback = [](Callback code, void* record) {
    auto* request = static_cast<REFLINKINFO*>(record);
    if (code != Callback::kReferenceLink) return Status::kNotHandled;
    if (request->fullName == kRecords[2].name) {
      // Fills the whole array and leaves no terminating zero, so the expected link is exactly
      // kLinkNameUnits long.
      std::ranges::fill(request->url, 'x');
      return Status::kOk;
    }
    if (request->fullName != kRecords[1].name) return Status::kNotHandled;
    std::strcpy(request->url, request->specification);
    return Status::kOk;
  }};
  const host::Chunks document = DocumentBuilder().Archive(kRecords).Finish();
  // Settings are captured by reference, so the option changed further down takes effect in the
  // next call.
  const auto link = [&](const std::string& member) {
    return Fill(document, Insert("sections." + member + ".reflink"), settings).root();
  };
  EXPECT_EQ(link("1"), "item.2");
  EXPECT_EQ(link("2"), std::string(kLinkNameUnits, 'x'));
  EXPECT_THAT(link("3"), testing::EndsWith("/source.doc?item.4"));

  // With the gates at 0 the callback no longer supplies the link, and member 1 gets the default
  // form that member 3 had above.
  settings.options[Option::kCallbackGates] = 0;
  EXPECT_THAT(link("1"), testing::EndsWith("/source.doc?item.2"));
}

TEST(Archives, AnItemOfAnInnerArchiveIsNamedFromTheOuterOne) {
  const std::string inner = ZipOf({{"a", "x"}, {"b", "x"}});
  const Output output = ConvertFile(
      "outer one.zip", ZipOf({{"inner.zip", inner}}),
      {.templateText = Insert("pragma.sourcefilename") + ":" + Insert("sections.last.reflink") +
                       " {## link element=sections.1.decompressedfile}",
       .options = {{Option::kFlavour, kPlainFlavour}}});
  // The pattern's start picks the inner archive's page, as the outer one's begins with its own
  // name. In item.1.2, 1 is inner.zip within the outer archive and 2 is b within the inner.
  EXPECT_THAT(
      output.Ending(".htm"),
      testing::Contains(testing::ContainsRegex("^inner.zip:.*/outer%20one.zip\\?item.1.2 ")));
}

}  // namespace
}  // namespace pagewright::test
