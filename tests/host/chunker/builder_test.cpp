/*
 * Drives the document builder with short chains of calls and compares the finished items, written
 * out by StreamText as a compact string, with the string expected. Other tests check that a
 * finished document no longer changes, that a builder past a limit keeps its error and yields no
 * document, and that random calls still give tags and tables that nest. The calls are kept in
 * tables of plain functions, which the tests at the end of each table run on fresh builders.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/chunker/limits.h"
#include "tests/host/chunker/stream_text.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using Builder = DocumentBuilder;
using host::SheetColumn;

constexpr SheetColumn kThreeColumns[3];
// An attribute has to be named in stated for its value in on to count as said by the format.
constexpr HTMLCHARFMT kBold{.stated = CharAttr::kBold, .on = CharAttr::kBold};

// In the streams below, P begins a paragraph and / ends it, a table stands between angle brackets,
// | ends a cell and ; ends a row, and $ ends a section. In running text ~ is a change of character
// format; in a sheet it also closes a cell.
struct Shape {
  const char* name;
  void (*build)(Builder&);
  const char* stream;
};

const Shape kShapes[] = {
    {"an empty document", [](Builder&) {}, "$"},
    {"paragraphs, an empty one too", [](Builder& d) { d.Text(u"a").Paragraph().Paragraph(u"b"); },
     "Pa/P/Pb/$"},
    {"a bookmark joins the paragraph that follows it",
     [](Builder& d) { d.Bookmark(u"x").Heading(1, u"a"); }, "P[]a/$"},
    {"formatting is stated only where content needs it",
     [](Builder& d) {
       // Adding the same bold format twice gives one change, not two: there is a ~ before a, none
       // before b, and one before c, where the text is plain again.
       d.Text(u"a", d.AddFormat(kBold)).Text(u"b", d.AddFormat(kBold)).Text(u"c");
       // Bold that is set and withdrawn with no text between leaves no trace, and a format that
       // states nothing equals plain, so d follows c without a ~. Bold set just before a new
       // paragraph is dropped as well.
       d.Format(d.AddFormat(kBold)).Format({}).Text(u"d", d.AddFormat(HTMLCHARFMT{}));
       d.Format(d.AddFormat(kBold)).Paragraph(u"e");
     },
     "P~ab~cd/Pe/$"},
    {"a table, with empty cells",
     [](Builder& d) {
       // The first cell holds two paragraphs, of which the last ends by | instead of /. A cell
       // without text still gets a paragraph, hence P|.
       d.Text(u"a").BeginTable().Row().Cell().Text(u"b").Paragraph(u"c").Cell().Row().Cell();
       d.EndTable().Text(u"d");
     },
     "Pa/P<Pb/Pc|P|;P|;>Pd/$"},
    {"a table that is all of a cell",
     [](Builder& d) { d.BeginTable().Cell().BeginTable().Text(u"a"); }, "P<P<Pa|;>P|;>$"},
    {"tables and rows without cells",
     [](Builder& d) { d.Text(u"a").BeginTable().Row().EndTable().BeginTable().Row().Row().Cell(); },
     "Pa/P<P|;>$"},
    {"a note",
     [](Builder& d) {
       // The mark is written twice, at the reference in the text and at the head of the note.
       // Paragraph b uses the note's first paragraph instead of adding one, and d goes on in the
       // paragraph of a.
       d.Text(u"a").BeginNote(NoteKind::kFootnote, u"1").Paragraph(u"b").Paragraph(u"c");
       d.EndNote().Text(u"d");
     },
     "Pa(44)[1]{P[1] b/Pc}d/$"},
    {"a mark's format stays inside its tag",
     [](Builder& d) { d.BeginNote(NoteKind::kEndnote, u"i", d.AddFormat(kBold)).Text(u"a"); },
     "P(44)[~i~]{P[~i~] a}/$"},
    {"a note that begins with a table keeps its mark",
     [](Builder& d) { d.BeginNote(NoteKind::kFootnote, u"1").BeginTable().Cell(); },
     "P(44)[1]{P[1] /P<P|;>P}/$"},
    {"behind an aside the text goes on as it was",
     [](Builder& d) {
       // The frame starts out plain, so b has no ~, and c is bold again without one. The same
       // holds for e, although the format was changed inside the tag.
       d.Format(d.AddFormat(kBold)).Text(u"a").BeginFrame({}).Text(u"b").EndFrame().Text(u"c");
       d.BeginTag(TagId::kIndexEntry).Format({}).Text(u"d").EndTag().Text(u"e");
     },
     "P~a(45){Pb}c{~d}e/$"},
    {"a header and the page make no paragraph",
     [](Builder& d) {
       // The header has a paragraph of its own, while the body gets its first one only from the
       // last call.
       d.Page({}).BeginSubdocument(SubdocumentKind::kHeader).EndSubdocument().Paragraph(u"a");
     },
     "(34)(20)(37)(47)(43){P}Pa/$"},
    {"a new page waits for the next paragraph",
     [](Builder& d) { d.Text(u"a").Page({}).Paragraph(u"b"); }, "Pa/P(34)(20)(37)b/$"},
    {"a link ends with its cell",
     [](Builder& d) { d.BeginTable().Cell().BeginLink({u"u"}).Text(u"a").Cell().EndLink(); },
     "P<P[a]|P|;>$"},
    {"late properties go to the first section",
     [](Builder& d) {
       // The properties come while the second section is open, yet they stand before the first,
       // and b and c remain one run of text.
       d.Text(u"a").TextSection().Text(u"b").Property(PropertyId::kTitle, u"t");
       d.Property(u"name", u"value").Text(u"c");
     },
     "{t}{{name}value}Pa/$Pbc/$"},
    {"ends without beginnings",
     [](Builder& d) {
       // Without a table, note or sheet to refer to, these calls leave nothing behind, so only the
       // text makes the stream.
       d.EndNote().EndTable().EndLink().EndTag().EndFrame().EndSubdocument().Row().Cell();
       d.SheetRow().TextCell().ValueCell(1).EmptyCells(2).Merge({}).Text(u"a");
     },
     "Pa/$"},
    {"a sheet counts the places of its empty cells where an item needs them",
     [](Builder& d) {
       // After a, two places are left in the row of three. Behind the value come the 4 empty
       // cells, which run into the next row, 1 more to fill that row and 3 for the last row:
       // together 8.
       d.Sheet({}, kThreeColumns).SheetRow(RowHeight::kExact, 9).TextCell().Text(u"a");
       d.SheetRow().ValueCell(1).EmptyCells(4).SheetRow();
     },
     "{}Ta~_2(145)V(224)~_8$"},
    {"paragraphs in a sheet's cell are lines",
     [](Builder& d) { d.Sheet({}, kThreeColumns).TextCell().Paragraph(u"a").Paragraph(u"b"); },
     "{}Ta(24)b~_2$"},
    {"an archive",
     [](Builder& d) {
       d.Archive(std::vector<host::ArchiveRecord>{{u"a"}, {u"b"}});
     },
     "{}{}{}Fa~F(224)~F(224)~;Fb~F(224)~F(224)~;$"},
};

TEST(Builder, GivesTheStreamItsShape) {
  for (const Shape& shape : kShapes) {
    Builder document;
    shape.build(document);
    EXPECT_EQ(StreamText(document.Finish()), shape.stream) << shape.name;
  }
}

TEST(Builder, AFinishedDocumentStaysAsItIs) {
  Builder document;
  const host::Chunks first = document.Text(u"a").Finish();
  // The text added after the first Finish is ignored, and the same chunks are handed out again.
  EXPECT_EQ(document.Text(u"b").Finish(), first);
  EXPECT_EQ(StreamText(first), "Pa/$");
}

struct Excess {
  const char* name;
  void (*step)(Builder&);
  Status status;
};

// Depth is refused with one status and sheer amount with another. The nesting steps never close
// what they open, so each repetition goes one level deeper.
const Excess kExcesses[] = {
    {"tables in tables", [](Builder& d) { d.BeginTable().Cell(); }, Status::kNestedTooDeep},
    {"frames in frames", [](Builder& d) { d.BeginFrame({}); }, Status::kNestedTooDeep},
    {"links in links", [](Builder& d) { d.BeginLink({}); }, Status::kNestedTooDeep},
    {"pictures", [](Builder& d) { d.Embed({}); }, Status::kTooLarge},
    {"empty cells", [](Builder& d) { d.Sheet({}, kThreeColumns).EmptyCells(0xFFFFFFFF); },
     Status::kTooLarge},
    {"columns", [](Builder& d) { d.Sheet({}, std::vector<SheetColumn>(1 << 15)); },
     Status::kTooLarge},
};

TEST(Builder, RefusesADocumentPastItsLimits) {
  for (const Excess& excess : kExcesses) {
    Builder document;
    // Runs up to kMaxObjects + 1 times, so a step that adds one object a turn must pass that
    // limit, and stops at the first failure.
    for (size_t i = 0; i <= host::kMaxObjects && !Failed(document.status()); ++i) {
      excess.step(document);
    }
    // Further calls may follow an error; they neither clear nor replace it.
    EXPECT_EQ(document.Text(u"more").EndTable().status(), excess.status) << excess.name;
    EXPECT_EQ(document.Finish(), nullptr) << excess.name;
  }
}

// The calls are wrong on purpose in order and in value: ends without beginnings, a list level of
// 99, a heading level of 0, and formats 5, 7 and 9 although nothing here uses AddFormat.
void (*const kCalls[])(Builder&) = {
    [](Builder& d) { d.Text(u"a"); },
    [](Builder& d) { d.Text(u"a", {7}).Amend(kBold); },
    [](Builder& d) { d.Paragraph({9}, {.list = d.AddList({}), .level = 99}); },
    [](Builder& d) { d.Heading(0, u"a"); },
    [](Builder& d) { d.BeginLink({}); },
    [](Builder& d) { d.EndTag(); },
    [](Builder& d) { d.BeginNote(NoteKind::kFootnote, u"a"); },
    [](Builder& d) { d.EndNote(); },
    [](Builder& d) { d.BeginFrame({}); },
    [](Builder& d) { d.EndFrame(); },
    [](Builder& d) { d.BeginSubdocument(SubdocumentKind::kFooter); },
    [](Builder& d) { d.BeginTable(); },
    [](Builder& d) { d.Row(); },
    [](Builder& d) { d.Cell(); },
    [](Builder& d) { d.EndTable(); },
    [](Builder& d) { d.Embed({.referenceText = u"a"}); },
    [](Builder& d) { d.Sheet(u"a", kThreeColumns); },
    [](Builder& d) { d.Sheet(u"a", {}); },
    [](Builder& d) { d.TextSection(); },
    [](Builder& d) { d.ValueCell(1, {}, {5}); },
    [](Builder& d) {
      // The merge asks for ten rows and ten columns, more columns than the sheet of three has.
      d.EmptyCells(4).Merge({0, 9, 0, 9});
    },
    [](Builder& d) { d.Property(u"a", u"a"); },
};

TEST(Builder, AnyOrderOfCallsGivesTagsAndTablesThatNest) {
  // The fixed seed gives the same sequences in each run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    Builder builder;
    for (int call = 0; call < 25; ++call) kCalls[random() % std::size(kCalls)](builder);
    const host::Chunks document = builder.Finish();
    // A stack of the tags and tables begun and not yet ended, innermost last.
    std::vector<ItemId> open;
    CHUNKITEM item;
    for (ItemId id = 0; CHGetItem(document.get(), id, item); ++id) {
      if (item.kind == ItemKind::kTagBegin || item.kind == ItemKind::kTableBegin) {
        open.push_back(id);
      } else if (item.kind == ItemKind::kTagEnd || item.kind == ItemKind::kTableEnd) {
        ASSERT_FALSE(open.empty()) << StreamText(document);
        // The innermost beginning must fit this end: for a tag, the end found from it has to be
        // this item; for a table, it has to be readable as a table at all.
        ASSERT_TRUE(item.kind == ItemKind::kTagEnd
                        ? CUFindTagEndId(document.get(), open.back()) == id
                        : CUGetTableInfo(document.get(), open.back()).has_value())
            << StreamText(document);
        open.pop_back();
      }
    }
    // Whatever the calls left open, Finish must have closed.
    ASSERT_TRUE(open.empty()) << StreamText(document);
  }
}

}  // namespace
}  // namespace pagewright::test
