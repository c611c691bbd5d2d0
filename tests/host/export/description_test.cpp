/*
 * Checks how headings and footnotes are gathered into a tree of titles, prefaces and nested
 * headings. Each test builds a document, and Describe walks its items in order, records what it
 * finds and lets the patch-up settle the ranges. The tests then read the returned section: Outline
 * turns the tree into text, ExpectSeamless follows its ranges in document order, and the last two
 * tests look at note numbers and depth. The ranges are item ids, so they mean something only
 * beside the document they were taken from.
 */
#include "framework/description.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/host/chunker/stream_text.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using host::Chunks;

/// Records every heading and footnote wherever it stands, and leaves the rest to the patch-up.
SECTIONRECORD Describe(const Chunks& document) {
  const HCHUNKER chunker = document.get();
  EXDTDOCUMENT description;
  EXDTAddSection(description, 0, {0, kNoId}, SectionType::kWordProcessor, false);
  CHUNKITEM item;
  for (ItemId id = 0; CHGetItem(chunker, id, item); ++id) {
    if (item.kind == ItemKind::kParagraphStyle && item.b != kNoId) {
      const auto level = static_cast<uint32_t>(CULoadStyle(chunker, item.b)->info.predefined);
      // A heading in the very first paragraph starts at item 0, not at its own paragraph style, so
      // items that stand before that paragraph fall into its title and leave no preface in front.
      const bool isFirst = id == NthItem(document, ItemKind::kParagraphStyle);
      EXDTAddHeadingLevel(description, isFirst ? 0 : id, {}, level);
    } else if (item.kind == ItemKind::kTagBegin && item.c != kNoId) {
      // The heading starts one item after the tag that opens it. Hence {«b} in the aside case: the
      // opening brace stays in the preface above, while the closing one is part of the title.
      EXDTAddHeadingLevel(description, id + 1, {},
                          CHGetRecord<OUTLINEDATA>(chunker, item.c)->level);
    } else if (item.kind == ItemKind::kBreak && BreakType{item.a} == BreakType::kParagraph) {
      EXDTEndParagraph(description, {}, id);
    } else if (item.kind == ItemKind::kNote) {
      // The mark is a range of one item, the one right after the note's own.
      EXDTAddNote(description, NoteKind::kFootnote, {.mark = {id + 1, id + 1}});
    }
  }
  EXPECT_EQ(EXDTPatchup(description, chunker), Status::kOk);
  return description.sections.at(0);
}

/// "title:preface", and each heading below it in angle quotes.
std::string Outline(const Chunks& document, const HEADINGBODY& body) {
  // The colon is written even if a part is empty, so «Pa/:» is a title with no preface.
  std::string text =
      StreamText(document, body.title.items) + ":" + StreamText(document, body.preface.items);
  for (const HEADINGRECORD& heading : body.headings) {
    text += "«" + Outline(document, heading.body) + "»";
  }
  return text;
}

// With levels 3, 1, 4, 2, b stands beside a because 1 is not deeper than 3. Both d and e lie below
// b, side by side, because 2 is deeper than 1 but not than 4. Headings inside a table or a frame
// are expected to remain ordinary content of the preface.
TEST(Description, HeadingsPartTheSection) {
  const struct {
    const char* name;
    void (*build)(DocumentBuilder&);
    const char* outline;
  } cases[] = {
      {"no heading", [](DocumentBuilder& d) { d.Text(u"a"); }, ":Pa/$"},
      {"levels out of order",
       [](DocumentBuilder& d) {
         d.Heading(3, u"a").Heading(1, u"b").Paragraph(u"c").Heading(4, u"d").Heading(2, u"e");
       },
       ":«Pa/:»«Pb/:Pc/«Pd/:»«Pe/$:»»"},
      {"in a nested table and in a frame",
       [](DocumentBuilder& d) {
         d.BeginTable().BeginTable().Cell().EndTable().Heading(1, u"a").EndTable();
         d.BeginFrame({}).Heading(1, u"b").EndFrame().Heading(1, u"c");
       },
       ":P<P<P|;>Pa|;>P(45){Pb}/«Pc/$:»"},
      {"a title is not cut inside its note",
       [](DocumentBuilder& d) {
         d.Heading(1, u"a").BeginNote(NoteKind::kFootnote, {}).Text(u"b").Paragraph(u"c");
         d.EndNote().Paragraph(u"d");
       },
       ":«Pa(44)[]{P[]b/Pc}:/Pd/$»"},
      {"an outline aside is the title by itself",
       [](DocumentBuilder& d) {
         d.Text(u"a").BeginOutline(1, TagId::kOutlineAside).Text(u"b").EndTag().Text(u"c");
       },
       ":Pa{«b}:c/$»"},
  };
  for (const auto& [name, build, outline] : cases) {
    DocumentBuilder builder;
    build(builder);
    const Chunks document = builder.Finish();
    EXPECT_EQ(Outline(document, Describe(document).body), outline) << name;
  }
}

/// Expects the ranges of `body` to follow each other from `next` on.
void ExpectSeamless(const HEADINGBODY& body, ItemId& next) {
  for (const ItemRange& range : {body.title.items, body.preface.items}) {
    // A part that is absent has no position to compare, and next stays where it was.
    if (!range.exists()) continue;
    EXPECT_EQ(range.first, next);
    EXPECT_LE(range.first, range.last);
    next = range.last + 1;
  }
  for (const HEADINGRECORD& heading : body.headings) ExpectSeamless(heading.body, next);
}

TEST(Description, TitlesAndPrefacesCoverEveryItemOnce) {
  // The fixed seed repeats the same 500 documents on each run. The calls keep no account of what
  // is open, so tables, frames and outlines get closed, left open or interleaved by chance.
  std::mt19937 random(1);
  for (int round = 0; round < 500; ++round) {
    DocumentBuilder builder;
    for (int call = 0; call < 20; ++call) {
      const uint32_t level = 1 + random() % 5;
      switch (random() % 7) {
        case 0: builder.Paragraph(u"a"); break;
        case 1: builder.BeginTable().Cell(); break;
        case 2: builder.BeginFrame({}); break;
        case 3: builder.EndTable().EndFrame().EndTag(); break;
        case 4: builder.BeginOutline(level); break;
        case 5: builder.BeginOutline(level, TagId::kOutlineAside); break;
        default: builder.Heading(level, u"b");
      }
    }
    const Chunks document = builder.Finish();
    SCOPED_TRACE(StreamText(document));
    ItemId next = 0;
    ExpectSeamless(Describe(document).body, next);
    // By now next is one past the last item covered, so a tail that no heading took shows up here.
    ASSERT_EQ(next, CHGetSectionInfo(document.get(), 0)->items.last + 1);
  }
}

TEST(Description, ANoteBelongsToTheHeadingThatHoldsItsMark) {
  DocumentBuilder builder;
  const auto note = [&] { builder.BeginNote(NoteKind::kFootnote, u"1").EndNote(); };
  // Note 0 comes before any heading and so is in the section's list but in no heading's. For each
  // level, the first note falls in the title's paragraph and the second in the preface.
  note();
  for (const uint32_t level : {1, 2}) {
    builder.Heading(level, u"a");
    note();
    builder.Paragraph();
    note();
  }
  const SECTIONRECORD section = Describe(builder.Finish());
  const HEADINGRECORD& top = section.body.headings.at(0);
  EXPECT_EQ(section.footnotes.size(), 5U);
  EXPECT_EQ(top.footnotes, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(top.body.headings.at(0).footnotes, (std::vector<uint32_t>{3, 4}));
}

TEST(Description, EverDeeperLevelsDoNotNestWithoutEnd) {
  DocumentBuilder builder;
  for (uint32_t level = 1; level <= 1000; ++level) builder.Paragraph().BeginOutline(level).EndTag();
  const SECTIONRECORD section = Describe(builder.Finish());
  int depth = 0;
  // Each level is deeper than all before it, so the longest chain runs through the last heading at
  // each step.
  for (const HEADINGBODY* body = &section.body; !body->headings.empty(); ++depth) {
    body = &body->headings.back().body;
  }
  EXPECT_LT(depth, 100);
}

}  // namespace
}  // namespace pagewright::test
