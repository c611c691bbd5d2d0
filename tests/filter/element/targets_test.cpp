/*
 * Converts small built documents through templates and checks where the links of the written page
 * lead. LettersLinkedTo turns a page into a string with one letter per link in page order, so the
 * tests compare letters and need not know how anchors are named. For this the documents put a
 * different letter behind each possible target. Notes, bookmarks and links made by the template
 * itself all go through that one reduction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/filter/element/templates.h"

namespace pagewright::test {
namespace {

/// For each link of the page, the letter that stands behind its anchor.
std::string LettersLinkedTo(const std::string& page) {
  // A link whose anchor is not on the page adds a question mark, so a dangling link changes the
  // result instead of vanishing from it.
  std::string letters;
  for (const std::string& target : AttributeValues(page, "a", "href")) {
    // Without a '#' in the target, find gives npos and npos + 1 wraps to 0, so the whole target is
    // looked up as the name.
    const size_t anchor = page.find("name=\"" + target.substr(target.find('#') + 1) + '"');
    // The search for '>' starts inside the anchor's own tag, so the letter comes from what follows
    // that tag. An anchor with no text after it adds nothing.
    letters += anchor == std::string::npos
                   ? "?"
                   : Letters(page.substr(page.find('>', anchor) + 1)).substr(0, 1);
  }
  return letters;
}

// The text is the same in each note; the mark tells them apart, because a written note starts with
// it, as in "enote;".
void AddNote(DocumentBuilder& document, NoteKind kind, std::u16string_view mark) {
  document.BeginNote(kind, mark).Text(u"note;").EndNote();
}

void AddLink(DocumentBuilder& document, std::u16string_view url) {
  document.BeginLink({.url = url}).Text(u"link").EndLink();
}

TEST(Notes, EachMarkLeadsToItsOwnNoteInEverySection) {
  DocumentBuilder builder;
  AddNote(builder, NoteKind::kFootnote, u"a");
  AddNote(builder, NoteKind::kEndnote, u"b");
  AddNote(builder.TextSection().Heading(1, u"One"), NoteKind::kFootnote, u"c");
  AddNote(builder.Heading(1, u"Two").Paragraph(), NoteKind::kFootnote, u"d");
  AddNote(builder, NoteKind::kAnnotation, u"e");
  const host::Chunks document = builder.Finish();

  const std::string notes = Repeat("footnotes", Insert("footnotes.current.body")) +
                            Repeat("endnotes", Insert("endnotes.current.body"));
  // The annotation's mark e shows in the text, yet the result ends at d: an annotation gives no
  // link here, and a dangling one would have added a question mark.
  EXPECT_EQ(LettersLinkedTo(Fill(document, Repeat("sections", Insert("body") + notes)).root()),
            "abcd");

  // Note numbers count within the element asked: d is footnote 1 of this heading but footnote 2 of
  // the section. Only its note is inserted, so mark c stays plain text.
  const std::string heading = "sections.2.body.contents.headings.2";
  const std::string ownNote = Insert(heading + ".footnotes.1.body");
  EXPECT_EQ(LettersLinkedTo(Fill(document, Insert("sections.2.body") + ownNote).root()), "d");

  ExpectLetters(document, {
                              {Insert("sections.2.body"), "OnecTwode"},
                              {Insert("sections.2.footnotes.2.content"), "note;"},
                              {Insert("sections.2.footnotes.2.reference"), "d"},
                              {Number("sections.2.footnotes.count"), "2"},
                              {Insert(heading + ".annotations.1.body"), "enote;"},
                          });
}

TEST(Bookmarks, LinksLandOnWhatIsWrittenAndAreTextOtherwise) {
  DocumentBuilder builder;
  // The links stand before the first heading, so the preface holds them all. Results follow this
  // order, and #PLAIN must find "plain" whatever the case.
  for (auto url : {u"#PLAIN", u"#linked", u"#framed", u"#noted", u"#listed", u"#_Toc1", u"#_Ref1",
                   u"#missing", u"#\u00C9t\u00E9"}) {
    AddLink(builder, url);
  }
  builder.Heading(1, u"Marks").Paragraph().Bookmark(u"plain").Text(u"p");
  builder.BeginLink({.url = u"#missing"}).Bookmark(u"linked").Text(u"l").EndLink();
  builder.BeginFrame({}).Bookmark(u"framed").Text(u"f").EndFrame();
  builder.BeginNote(NoteKind::kFootnote, u"1").Bookmark(u"noted").Text(u"n").EndNote();
  builder.Paragraph().BeginTag(TagId::kGeneratedContents).Bookmark(u"listed").EndTag();
  builder.Bookmark(u"_Toc1", true).Text(u"t").Bookmark(u"_Ref1", true).Text(u"r");
  // "Plain" repeats the name from the first section in another case. The text link goes to the
  // first one, while a template link to this bookmark must reach its own x.
  builder.TextSection().Bookmark(u"\u00E9t\u00E9").Text(u"e").Bookmark(u"Plain").Text(u"x");
  const host::Chunks document = builder.Finish();

  const std::string preface = Insert("sections.1.body.contents.preface");
  // A link is expected only if its target is written by the same template: the whole text gives
  // "plfre", without the note, the generated contents, _Toc1 and the missing name. Writing just a
  // bookmark's name, or suppressing bookmarks, leaves no target.
  const TemplateCase cases[] = {
      {Insert("sections.all.body"), "plfre"},
      {preface + Insert("footnotes.1.body"), "n"},
      {preface + Insert("sections.2.body"), "e"},
      {preface + Insert("sections.2.body suppress=bookmarks"), ""},
      {preface + Repeat("bookmarks", Insert("bookmarks.current.name")), ""},
      {Repeat("sections.2.bookmarks", LinkTo("sections.2.bookmarks.current.name")) +
           Insert("sections.2.body"),
       "ex"},
  };
  for (const TemplateCase& test : cases) {
    EXPECT_EQ(LettersLinkedTo(Fill(document, test.templateText).root()), test.letters)
        << test.templateText;
  }
}

TEST(Links, EveryKindOfInsertedElementGetsItsAnchor) {
  const host::SheetColumn column;
  const host::ArchiveRecord record{u"file"};
  DocumentBuilder builder;
  const StyleId title = builder.AddStyle({.name = u"Title", .isTitle = true});
  builder.Paragraph(builder.AddFormat(HTMLPARAFMT{.styleId = title})).Text(u"Tides");
  builder.Heading(1, u"One").Sheet(u"Ledger", {&column, 1}).SheetRow().TextCell();
  const host::Chunks document = builder.Archive({&record, 1}).Finish();

  // The sections are text, sheet and archive, numbered 1 to 3. LinkTo leaves its link empty, so
  // the letter comes from the inserted element; for the grid with its empty cell that is the A of
  // the cell label.
  const TemplateCase cases[] = {
      {LinkTo("sections.1.body.title") + LinkTo("headings.1.body") + Insert("body"), "TO"},
      {LinkTo("sections.2.body.title") + Insert("sections.2.body.title"), "L"},
      {LinkTo("sections.2.grids.1.body") + Insert("sections.2.grids.1.body"), "A"},
      {LinkTo("sections.3.fullname") + Insert("sections.3.fullname"), "f"},
  };
  for (const TemplateCase& test : cases) {
    EXPECT_EQ(LettersLinkedTo(Fill(document, test.templateText).root()), test.letters)
        << test.templateText;
  }
}

}  // namespace
}  // namespace pagewright::test
