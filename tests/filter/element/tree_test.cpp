/*
 * Asks built documents for their elements through templates and compares the visible letters,
 * which checks numbering, nesting and membership together. The ElementTree tests cover what counts
 * as a heading, title, preface, section or property, and how inserts can be modified. The PreScan
 * tests cover results that depend on content beyond the place being written, such as side files,
 * units and limits. A DocumentBuilder appends in call order, so the order of the calls is the
 * order of the text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/filter/element/templates.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Each call adds another style, so a test that needs the format several times keeps the result.
host::ParaFormat Styled(DocumentBuilder& document, const host::Style& style) {
  return document.AddFormat(HTMLPARAFMT{.styleId = document.AddStyle(style)});
}

const std::string kFirstHeading = "sections.1.body.contents.headings.1";

TEST(ElementTree, TemplatesReachTitlesPrefacesAndNestedHeadings) {
  DocumentBuilder document;
  const host::ParaFormat title = Styled(document, {.name = u"Title", .isTitle = true});
  // Two paragraphs carry the title style. The first becomes the section's title, and "again;" is
  // ordinary text of the preface.
  document.Paragraph(title).Text(u"Tides;").Paragraph(u"intro;").Paragraph(title).Text(u"again;");
  // Level 3 follows level 1 directly. "Deep;" is still reached as headings.1 inside "One;", so a
  // path counts nesting and not the level number.
  document.Heading(1, u"One;").Paragraph(u"a;").Heading(3, u"Deep;").Paragraph(u"b;");
  document.Heading(1, u"Two;");
  // The title is found even though it comes after a heading.
  document.TextSection().Heading(1, u"Three;").Paragraph(title).Text(u"Moon;");
  // Counts and yes/no answers are run together to save conversions: "22" is two sections followed
  // by two top headings of the first section.
  ExpectLetters(
      document.Finish(),
      {
          {Insert("sections.1.body"), "Tides;intro;again;One;a;Deep;b;Two;"},
          {Insert("sections.2.bodyorimage"), "Three;Moon;"},
          {Repeat("sections", Insert("title")), "Tides;Moon;"},
          {Insert("sections.1.body.contents.preface"), "Tides;intro;again;"},
          {Repeat("sections.1.body.contents.headings", Insert("headings.current.body.title")),
           "One;Two;"},
          {Insert(kFirstHeading + ".body"), "One;a;Deep;b;"},
          {Insert(kFirstHeading + ".body.contents"), "a;Deep;b;"},
          {Insert(kFirstHeading + ".body.contents.headings.1.body.contents.preface"), "b;"},
          {Number("sections.count") + Number("sections.1.body.contents.headings.count"), "22"},
          {Exists("sections.1.body.contents.headings.2.body.contents.headings.1.body"), "no"},
          {Exists("sections.3.body") + Exists("sections.1.image") + Exists("footnotes.1.body"),
           "nonono"},
      });
}

TEST(ElementTree, InsertsSuppressTruncateAndEncode) {
  DocumentBuilder builder;
  builder.Heading(1, u"High water").Paragraph(u"comes twice a day, and so does low water");
  const host::Chunks document = builder.Finish();
  const std::string title = kFirstHeading + ".body.title";

  EXPECT_THAT(Fill(document, Insert(title)).root(), HasSubstr("<h1"));
  EXPECT_EQ(Fill(document, Insert(title + " suppress=tags")).root(), "High water\r\n");

  // "High water" has ten characters, so the limit of 12 falls inside "comes", which is expected
  // whole before the dots. The regex must match the entire page: no tag may precede the text, and
  // the bar shows that the template goes on after the cut.
  const std::string cut = Fill(document, Insert("sections.1.body truncate=12") + "|").root();
  EXPECT_THAT(cut, testing::MatchesRegex("High water.*comes.*\\.\\.\\.\\|"));
  EXPECT_THAT(cut, Not(HasSubstr("low")));

  // A raw '#' would start a fragment in a URL and a space is not allowed there, so both must be
  // escaped.
  const host::ArchiveRecord record{u"a b#1.txt"};
  EXPECT_EQ(Fill(DocumentBuilder().Archive({&record, 1}).Finish(),
                 Insert("sections.1.fullname urlencode"))
                .root(),
            "a%20b%231.txt");
}

TEST(ElementTree, OnlyParagraphsOfTheMainTextAreHeadings) {
  DocumentBuilder document;
  document.BeginTable().Row().Cell().BeginTable().Row().Cell().Text(u"inner;").EndTable();
  // The inner table has ended but the outer cell is still open, so "Cell;" is no heading. Only
  // "Behind;" and "End;" are counted.
  document.Heading(1, u"Cell;").EndTable().Heading(1, u"Behind;");
  // The frame opens within the paragraph "Behind;", and its text is expected ahead of that
  // paragraph's.
  document.BeginFrame({}).Heading(1, u"Framed;").Paragraph(u"box;").EndFrame();
  // Generated contents count neither as headings nor as body text, so both listed lines are absent
  // below.
  document.Paragraph().BeginTag(TagId::kGeneratedContents).Heading(1, u"Listed;");
  document.Heading(1, u"Last listed;").EndTag().Heading(1, u"End;");
  ExpectLetters(document.Finish(), {
                                       {Number("headings.count"), "2"},
                                       {Insert("headings.2.body"), "End;"},
                                       {Insert("body"), "inner;Cell;Framed;box;Behind;End;"},
                                   });
}

TEST(ElementTree, OutlineTagsMakeHeadingsUntilAStyleDoes) {
  const std::string titles = Repeat("headings", Insert("headings.current.body.title"));
  DocumentBuilder tagged, aside, styled;
  tagged.Paragraph(u"a;").Paragraph().BeginOutline(1).Text(u"Tag;").EndTag().Paragraph(u"b;");
  ExpectLetters(tagged.Finish(), {{titles, "Tag;"}, {Insert("body"), "a;Tag;b;"}});

  // An aside outline names a heading without being part of the text: "Entry;" is a title but
  // missing from the body.
  aside.Paragraph(u"a;").BeginOutline(1, TagId::kOutlineAside).Text(u"Entry;").EndTag();
  aside.Text(u"rest;").Paragraph(u"b;");
  ExpectLetters(aside.Finish(), {{titles, "Entry;"}, {Insert("body"), "a;rest;b;"}});

  // One heading by style turns all outline tags into plain text, including "Tag;" which comes
  // before it. The choice therefore cannot be made while the text is being written; it needs the
  // whole document.
  styled.Paragraph().BeginOutline(1).Text(u"Tag;").EndTag().Heading(1, u"Style;");
  styled.Paragraph().BeginOutline(1).Text(u"Late;").EndTag();
  ExpectLetters(styled.Finish(), {{titles, "Style;"}, {Insert("body"), "Tag;Style;Late;"}});
}

TEST(ElementTree, SectionsOfEveryTypeHaveTheirTitlesAndBodies) {
  const host::SheetColumn column;
  const host::Field field{u"Port"};
  DocumentBuilder document;
  document.TextSection().SectionTitle(u"Named").Paragraph(u"text");
  document.Sheet(u"Ledger", {&column, 1}).SheetRow().TextCell().Text(u"cell");
  // A sheet without a name is called after its place among all sections, here Sheet3, and the
  // chart becomes Chart5. The unnamed database gets an empty title.
  document.Sheet(u"", {&column, 1}).SheetRow().TextCell();
  document.Database(u"", {&field, 1}).SheetRow().TextCell();
  document.GraphicSection(SectionType::kChart, PictureOf(4, 4));
  // A presentation answers bodyorimage with its image, which has no letters, so nothing stands
  // before the bar. Its text and note are still reachable through body.
  document.GraphicSection(SectionType::kPresentation, PictureOf(4, 4)).DrawnObject(true);
  document.Text(u"Slide").Paragraph(u"point").BeginNote(NoteKind::kFootnote, u"*").EndNote();
  ExpectLetters(
      document.Finish(),
      {
          {Repeat("sections", Insert("title") + ";"), "Named;Ledger;Sheet3;;Chart5;Slide;"},
          {Insert("sections.1.body"), "Namedtext"},
          {Insert("sections.2.bodyorimage"), "A1cell"},
          {Insert("sections.6.bodyorimage") + "|" + Insert("sections.6.body"), "|Slidepoint*"},
          {Repeat("sections.6.footnotes", "note"), "note"},
      });
}

TEST(ElementTree, PropertiesHeadersAndPragmas) {
  DocumentBuilder document;
  // A property with an empty value does not exist: the author answers "no" and is left out of the
  // count of 3. The empty footer below is treated likewise.
  document.Property(PropertyId::kTitle, u"Tides").Property(PropertyId::kAuthor, u"");
  document.Property(PropertyId::kLanguage, u"cy").Property(u"Port", u"Hull");
  document.BeginSubdocument(SubdocumentKind::kHeader).Text(u"top").EndSubdocument();
  document.BeginSubdocument(SubdocumentKind::kFooter).EndSubdocument().Paragraph(u"text");
  // The title has an element of its own, so the others are the language and the custom "Port".
  const std::string other =
      Insert("property.others.current.name") + "=" + Insert("property.others.current.body") + ";";
  ExpectLetters(
      document.Finish(),
      {
          {Insert("property.title") + Exists("property.author"), "Tidesno"},
          {Number("property.all.count") + Insert("property.all.1.name"), "3Title"},
          {Repeat("property.others", other), "Language=cy;Port=Hull;"},
          {Insert("headers.1.body") + Exists("footers.1.body") + Insert("body"), "topnotext"},
          {Insert("pragma.sourcefilename"), "source.doc"},
          {Exists("pragma.cssfile") + Exists("pragma.jsfile"), "nono"},
      });
}

TEST(PreScan, SideFilesExistOnlyWhereTheyAreNeeded) {
  const host::SheetColumn column;
  // The option allows tab stops, but a script is expected only if the document also has a tab and
  // ends in text. The three builders vary those two conditions.
  const Settings settings{.options = {{Option::kTabStops, 1}}};
  DocumentBuilder plain, tabbed, endsInSheet;
  EXPECT_THAT(Convert(plain.Paragraph(u"a"), settings).Ending(".js"), testing::IsEmpty());

  const Output output = Convert(tabbed.Special(SpecialChar::kTab), settings);
  EXPECT_EQ(output.Ending(".js").size(), 1U);
  EXPECT_EQ(output.Ending(".css").size(), 1U);
  EXPECT_EQ(LinkFault(output.files), "");

  // This one has a tab, but its last section is a sheet, so no script may be written.
  endsInSheet.Special(SpecialChar::kTab).Sheet(u"S", {&column, 1}).SheetRow().TextCell();
  EXPECT_THAT(Convert(endsInSheet, settings).Ending(".js"), testing::IsEmpty());
}

TEST(PreScan, AnInsertTakesTheUnitsOfItsOwnSection) {
  DocumentBuilder document;
  // The second section has 144 units to the inch, so a height of 62 is 62 * 72 / 144 = 31 points.
  // Read as twips, at 1440 to the inch, it would be 3.1.
  HTMLCHARFMT large{.stated = CharAttr::kHeight, .height = 62};
  document.Paragraph(u"twips").TextSection(144).Heading(1, u"Half points");
  document.Paragraph().Text(u"large", document.AddFormat(large));
  // The template asks for the style sheet first and never inserts section 1, so the units must
  // come from the section that holds the inserted text. Flavour 23 replaces the default of Fill.
  const Output output =
      Fill(document.Finish(),
           Insert("pragma.cssfile") + Insert("sections.2.body.contents.headings.1.body.contents"),
           {.options = {{Option::kFlavour, 23}}});
  EXPECT_THAT(output.root(), HasSubstr("31pt"));
}

TEST(PreScan, ALongChainOfStylesIsRegisteredFromItsBase) {
  DocumentBuilder document;
  host::Style base{.name = u"Base"};
  base.characters.Switch(CharAttr::kBold);
  StyleId style = document.AddStyle(base);
  // Each style has the one before as its parent, and only the first is bold. Following parents by
  // recursion would go ten thousand calls deep.
  for (int i = 0; i < 10'000; ++i) style = document.AddStyle({.parent = style});
  document.Paragraph(document.AddFormat(HTMLPARAFMT{.styleId = style})).Text(u"bold");
  EXPECT_THAT(BodyMarkup(document, kPlainFlavour), HasSubstr("<b>"));
}

TEST(PreScan, ADocumentPastALimitIsRefused) {
  struct Case {
    const char* name;
    void (*build)(DocumentBuilder&);
    Status status;
  };
  // The builders leave their frames and notes open on purpose, as depth is all that matters. The
  // sheet has 3000 * 1000 cells and one cell per grid, which makes three million grids.
  const Case cases[] = {
      {"eleven levels of headings",
       [](DocumentBuilder& document) {
         for (uint32_t level = 1; level <= 11; ++level) {
           document.Paragraph().BeginOutline(level).Text(u"x").EndTag();
         }
       },
       Status::kBadElementTree},
      {"frames in frames",
       [](DocumentBuilder& document) {
         for (int i = 0; i < 70; ++i) document.BeginFrame({});
       },
       Status::kNestedTooDeep},
      {"notes in notes",
       [](DocumentBuilder& document) {
         for (int i = 0; i < 70; ++i) document.BeginNote(NoteKind::kFootnote, u"1");
       },
       Status::kNestedTooDeep},
      {"millions of grids",
       [](DocumentBuilder& document) {
         document.Sheet(u"S", std::vector<host::SheetColumn>(3000));
         for (int row = 0; row < 1000; ++row) document.SheetRow().EmptyCells(3000);
       },
       Status::kTooLarge},
  };
  for (const Case& test : cases) {
    DocumentBuilder document;
    test.build(document);
    const host::Chunks chunks = document.Finish();
    // The builder itself must succeed, so that the refusal can only come from the export.
    ASSERT_TRUE(chunks) << test.name;
    // The template inserts nothing, so a document is refused for what it holds and not for what
    // would be written.
    const Settings settings{.templateText = "empty",
                            .options = {{Option::kGridRows, 1}, {Option::kGridColumns, 1}}};
    EXPECT_EQ(Convert(chunks, settings).status, test.status) << test.name;
  }
}

}  // namespace
}  // namespace pagewright::test
