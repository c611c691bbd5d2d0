/*
 * Checks what becomes of links, bookmarks, notes, tagged parts and linked documents. Each test
 * builds a document, converts it, and looks at the visible text together with the targets of the
 * anchors, since a link that can't be followed should lose its anchor but keep its text. Where
 * targets lie within the output, a checker goes over all its files for links that lead nowhere.
 * Linked documents come from files handed to the converter along with the template.
 */
#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using host::ListItem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr char kBody[] = "{## insert element=sections.1.body}";

std::vector<std::string> Targets(std::string_view page) {
  return AttributeValues(page, "a", "href");
}

TEST(Links, LeadWhereTheirLocatorSays) {
  const struct {
    host::Link link;
    const char* outline;
  } kCases[] = {
      {{.url = u"http://a.org/"}, "<a href=\"http://a.org/\">in</a>out"},
      {{.url = u"http://a.org/", .fragment = u"x"}, "<a href=\"http://a.org/#x\">in</a>out"},
      {{.file = u"other.htm"}, "<a href=\"other.htm\">in</a>out"},
      {{.url = u"#nowhere"}, "inout"},
      {{.url = u"javascript:alert(1)"}, "inout"},
      {{.linkedDocument = u"other.fodt"}, "inout"},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.BeginLink(test.link).Text(u"in").EndLink().Text(u"out");
    EXPECT_EQ(Outline(BodyMarkup(document, kPlainFlavour), {"a"}), test.outline);
  }
}

TEST(Links, ReachTheBookmarksThatAreOfUse) {
  const struct {
    const char16_t* name;
    bool generated;
    // The document links twice to the one bookmark, once by address and once by fragment, so both
    // ways count or neither does.
    size_t links;
  } kCases[] = {{u"_Toc1", false, 2}, {u"_Toc1", true, 0}, {u"_REF1", true, 2}};
  for (const auto& test : kCases) {
    DocumentBuilder document;
    // The links come before the bookmark, so whether it is of use has to be known before it is
    // reached.
    document.BeginLink({.url = u"#" + std::u16string(test.name)}).Text(u"a").EndLink();
    document.BeginLink({.fragment = test.name}).Text(u"b").EndLink();
    document.Paragraph().Bookmark(test.name, test.generated).Text(u"here");
    const Output output = ConvertWithFonts(document, {.templateText = kBody});
    EXPECT_THAT(Targets(output.root()), SizeIs(test.links));
    EXPECT_EQ(LinkFault(output.files), "");
  }
}

TEST(Notes, AreLinkedOnlyWhenInsertedAndNeverFromThemselves) {
  DocumentBuilder document;
  document.Text(u"a").BeginNote(NoteKind::kFootnote, u"1").Text(u"foot").EndNote();
  document.Text(u"b").BeginNote(NoteKind::kEndnote, u"2").Text(u"end").EndNote();
  // The footnote is inserted twice, with its number as the body and without it as the content. The
  // endnote isn't inserted anywhere.
  const Output output = ConvertWithFonts(
      document,
      {.templateText = std::string(kBody) + "|{## insert element=sections.1.footnotes.1.body}"
                                            "|{## insert element=sections.1.footnotes.1.content}"});
  EXPECT_EQ(Outline(output.root()), "a1b2|1foot|foot");
  // The one link is that of the footnote's number in the text. The 2 has no target on the page,
  // and the 1 before the note's own text isn't linked to itself.
  EXPECT_THAT(Targets(output.root()), SizeIs(1));
  EXPECT_EQ(LinkFault(output.files), "");
}

TEST(Notes, InsideALinkEndOnlyTheirOwnLink) {
  DocumentBuilder document;
  document.BeginLink({.url = u"http://a.org/"}).Text(u"a");
  document.BeginNote(NoteKind::kEndnote, u"1").Text(u"end").EndNote();
  document.Text(u"b").EndLink().Text(u"c");
  // Anchors can't be nested, so the note's number gets none, and its end must not close the outer
  // link before the b.
  EXPECT_EQ(Outline(BodyMarkup(document, kPlainFlavour), {"a"}),
            "<a href=\"http://a.org/\">a1b</a>c");
}

TEST(Tags, HideWhatIsNoPartOfTheText) {
  DocumentBuilder document;
  const ListItem item{AddDecimalList(document)};
  document.Text(u"a").IndexEntry(u"entry").Text(u"b").IndexEntry(u"entry").Text(u"c");
  document.Paragraph().BeginTag(TagId::kGeneratedContents).Paragraph({}, item).Text(u"contents");
  document.EndTag().Paragraph(u"d");
  const std::string page = BodyMarkup(document, kPlainFlavour, {{Option::kTextNumbers, 1}});
  // Neither the generated contents nor the number of their list item is shown.
  EXPECT_EQ(Outline(page), "abcd");
  // Both entries have the same text and still get names of their own.
  EXPECT_THAT(AttributeValues(page, "a", "name"), ElementsAre("indexentry01", "indexentry02"));
}

constexpr char kOtherDocument[] = R"(<?xml version="1.0"?>
<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
            xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
            o:mimetype="application/vnd.oasis.opendocument.text">
  <o:body><o:text><t:p>elsewhere</t:p></o:text></o:body>
</o:document>)";

Output ConvertWithLinksTo(std::u16string_view path, uint32_t mode) {
  DocumentBuilder document;
  // Two links to the same path show whether the document is handled once or for each link.
  for (int i = 0; i < 2; ++i) document.BeginLink({.linkedDocument = path}).Text(u"a").EndLink();
  Output output =
      ConvertWithFonts(document, {.templateText = kBody,
                                  .options = {{Option::kLinkedDocuments, mode}},
                                  .files = {{"other.fodt", kOtherDocument}, {"junk", "?"}}});
  EXPECT_EQ(output.status, Status::kOk);
  // The text stays the same in every mode, whether or not the links could be kept.
  EXPECT_EQ(Outline(output.root()), "aa");
  return output;
}

TEST(LinkedDocuments, AreConvertedOrCopiedOnce) {
  // Mode 2 converts the document, so its paragraph is found in new markup; mode 3 copies it, so
  // its source is found unchanged.
  const std::pair<uint32_t, const char*> kModes[] = {{2, ">elsewhere</p>"}, {3, kOtherDocument}};
  for (const auto& [mode, content] : kModes) {
    const Output output = ConvertWithLinksTo(u"other.fodt", mode);
    const std::vector<std::string> targets = Targets(output.root());
    // Stops the test on a wrong count, as the two targets are read by index next.
    ASSERT_THAT(targets, SizeIs(2));
    EXPECT_EQ(targets[0], targets[1]);
    // The target has to be the name of an output file, or the lookup throws.
    EXPECT_THAT(output.files.at(targets[0]), HasSubstr(content));
  }
}

TEST(LinkedDocuments, ThatCannotBeHadLeaveTheirText) {
  // This file exists but can't be converted.
  EXPECT_THAT(Targets(ConvertWithLinksTo(u"junk", 2).root()), IsEmpty());
  EXPECT_THAT(Targets(ConvertWithLinksTo(u"missing.fodt", 3).root()), IsEmpty());
  // An absolute path gets no link, even though such a file may well exist on the system.
  EXPECT_THAT(Targets(ConvertWithLinksTo(u"/etc/passwd", 3).root()), IsEmpty());
}

}  // namespace
}  // namespace pagewright::test
