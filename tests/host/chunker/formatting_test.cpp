/*
 * Builds documents with character, paragraph, list and style formats and reads back what the
 * gathering functions make of them. Some tests ask for the whole state that holds at an item;
 * others merge a single change into a record they already have, to see what the change resets,
 * keeps or inherits. Items are found by kind and by a number that counts from zero within that
 * kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/chunker/stream_text.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using host::Chunks;
using host::ListLevel;

constexpr HTMLCHARFMT kBold{.stated = CharAttr::kBold, .on = CharAttr::kBold};
constexpr HTMLCHARFMT kItalic{.stated = CharAttr::kItalic, .on = CharAttr::kItalic};
// Stated by a change of character format that starts afresh, even one that returns to plain text.
constexpr CharAttrs kAnew{CharAttr::kStyle, CharAttr::kCharset};

EXDTSTATE StateAtText(const Chunks& document, int nth) {
  return CUGatherChunkStateInfo(document.get(), NthItem(document, ItemKind::kText, nth));
}

TEST(Formatting, AFormatEndsByAResetAndNotBySwitchingOff) {
  DocumentBuilder builder;
  const Chunks document = builder.Text(u"a", builder.AddFormat(kBold)).Text(u"b").Finish();
  HTMLCHARFMT record;
  // Reads the format items behind the paragraph's style into the record and returns the first item
  // that is not one of them, here the text a.
  const ItemId behind =
      CUGatherTextInfo(document.get(), NthItem(document, ItemKind::kParagraphStyle), record);
  EXPECT_EQ(behind, NthItem(document, ItemKind::kText));
  EXPECT_EQ(record.stated, kAnew | CharAttr::kBold);
  EXPECT_EQ(record.charset, Charset::kUnicode);

  // Goes on behind a with the same record. Bold is not stated as off; it is no longer stated at
  // all.
  CUGatherTextInfo(document.get(), CHNextItemId(behind), record);
  EXPECT_EQ(record.stated, kAnew);
  EXPECT_TRUE(record.on.empty());
}

TEST(Formatting, AnAmendmentKeepsTheRestAndOutlastsAnInterruption) {
  DocumentBuilder builder;
  // Amend adds italic to bold. The empty format given with b holds for b alone, so c is bold and
  // italic again; in the frame below, d starts out plain, and e picks up where c left off.
  builder.Format(builder.AddFormat(kBold)).Amend(kItalic).Text(u"a").Text(u"b", {}).Text(u"c");
  builder.BeginFrame({}).Text(u"d").EndFrame().Text(u"e");
  const Chunks document = builder.Finish();
  const CharAttrs both{CharAttr::kBold, CharAttr::kItalic};
  const CharAttrs expected[] = {both, {}, both, {}, both};
  for (int nth = 0; nth < 5; ++nth) {
    EXPECT_EQ(StateAtText(document, nth).characters.on, expected[nth]) << nth;
  }
}

TEST(Formatting, AParagraphReplacesAllButThePageAndWhatTheFilterGathers) {
  DocumentBuilder builder;
  const HTMLPARAFMT centred{.stated = ParaAttr::kAlignment, .alignment = Alignment::kCentre};
  // The braces hold the list, the level and the counter's value; the 3 and the 7 come back in the
  // checks below.
  builder.Page({.width = 900}).Paragraph(builder.AddFormat(centred), {builder.AddList({}), 3, 7});
  const Chunks document = builder.Text(u"a").Paragraph(u"b").Finish();

  // Held by value, because the test goes on to change both parts.
  auto [paragraph, characters] =
      CUGatherChunkStateInfo(document.get(), NthItem(document, ItemKind::kParagraphStyle));
  EXPECT_EQ(paragraph.alignment, Alignment::kCentre);
  EXPECT_EQ(paragraph.numbered, Numbered::kYes);
  EXPECT_EQ(paragraph.listLevel, 3U);
  EXPECT_EQ(paragraph.statedCounter, 7U);

  // Set by hand to tell apart what the next paragraph clears: the height and the indent fall to 0,
  // while the tab count stays 5.
  paragraph.tabCount = paragraph.largestHeight = paragraph.extraLeftIndent = 5;
  CUGatherChangeInfo(document.get(),
                     ItemAt(document, NthItem(document, ItemKind::kParagraphStyle, 1)), paragraph,
                     characters);
  // The centred alignment is gone from this set, and only the style and the page's attributes
  // remain stated.
  EXPECT_EQ(paragraph.stated,
            (ParaAttrs{ParaAttr::kStyle, ParaAttr::kPageSize, ParaAttr::kHorizontalMargins,
                       ParaAttr::kVerticalMargins}));
  EXPECT_EQ(paragraph.numbered, Numbered::kNo);
  EXPECT_EQ(paragraph.list, 0U);
  EXPECT_EQ(paragraph.largestHeight + paragraph.extraLeftIndent, 0U);
  EXPECT_EQ(paragraph.page.width, 900);
  EXPECT_EQ(paragraph.tabCount, 5U);
}

TEST(Formatting, StylesInheritWhatTheFilterWouldLose) {
  DocumentBuilder builder;
  StyleId base;
  {
    // The name and the stops are destroyed at the end of this block, before the document is
    // finished, so the builder has to keep copies. The name is too long to be stored within the
    // string object, so a mere view of it would dangle.
    const std::u16string face = u"A face whose name is on the heap";
    // Out of order on purpose: 300 comes first when the stops are read back.
    const std::vector<HTMLTABSTOP> stops = {{900}, {300}};
    base = builder.AddStyle(
        {.paragraph = {.stated = ParaAttr::kDirection, .rightToLeft = true, .tabStops = stops},
         .characters = {.stated = {CharAttr::kBold, CharAttr::kHeight, CharAttr::kFace},
                        .on = CharAttr::kBold,
                        .height = 400,
                        .face = face}});
  }
  const StyleId plain = builder.AddStyle({.parent = base});
  const StyleId heading = builder.AddStyle({.parent = plain, .headingLevel = 2});
  // No style has this id yet; it is the one the new style is about to get, so the style names
  // itself as its parent. It ends up based on nothing.
  const StyleId circular = builder.AddStyle({.parent = heading + 1});
  const Chunks document =
      builder.Paragraph(builder.AddFormat(HTMLPARAFMT{.styleId = plain})).Finish();
  const HCHUNKER chunker = document.get();

  EXPECT_EQ(CULoadStyle(chunker, base)->block.charFmt.face, u"A face whose name is on the heap");
  // This style leaves everything to its parent, whereas the heading below has bold, height and
  // direction from two levels up written into its own record, though not the face.
  EXPECT_TRUE(CULoadStyle(chunker, plain)->block.charFmt.stated.empty());
  const STYLEBLOCK& block = CULoadStyle(chunker, heading)->block;
  EXPECT_EQ(block.charFmt.stated, (CharAttrs{CharAttr::kBold, CharAttr::kHeight}));
  EXPECT_TRUE(block.paraFmt.rightToLeft);
  EXPECT_EQ(CULoadStyle(chunker, circular)->info.basedOn, kNoId);

  // Starts from defaults and takes one change that only names a style, so the height and the tab
  // stops can come only from the base style, by way of the plain one.
  EXDTSTATE state;
  CUGatherChangeInfo(chunker, ItemAt(document, NthItem(document, ItemKind::kParagraphStyle)),
                     state.paragraph, state.characters);
  EXPECT_EQ(state.characters.height, 400);
  ASSERT_EQ(state.paragraph.tabStops.size(), 2U);
  EXPECT_EQ(state.paragraph.tabStops[0].position, 300);
}

TEST(Formatting, ANoteTakesTheFormatOfItsFirstParagraph) {
  DocumentBuilder builder;
  builder.BeginNote(NoteKind::kFootnote, u"1", builder.AddFormat(kItalic));
  builder.Paragraph(builder.AddFormat(HTMLPARAFMT{}, builder.AddFormat(kBold))).Text(u"a");
  const Chunks document = builder.Finish();
  // Text items 0 and 1 are the mark, in the reference and in the note, 2 is the space behind it,
  // and 3 is a. The mark's italic does not reach it.
  EXPECT_EQ(StateAtText(document, 3).characters.on, CharAttr::kBold);
}

TEST(Lists, EachLevelHasItsNumberText) {
  const ListLevel levels[] = {
      {.prefix = u"(", .suffix = u")"},
      {.format = {NumberKind::kBullet}, .prefix = u"\u25E6"},
      {.suffix = u":", .levelsShown = 3, .characters = kBold},
  };
  DocumentBuilder builder;
  // The checks read the copy, so a level that AddListLike failed to take over would show.
  const uint32_t list = builder.AddListLike(builder.AddList(levels));
  // Paragraphs count levels from one, so 2 is the bullet, and 4 lies one past the three levels
  // given.
  builder.Paragraph({}, {list, 2, 5}).Paragraph({}, {list, 4});
  const Chunks document = builder.Finish();

  // The third level shows three levels but has only two counters, since the bullet between them
  // has no number. The fourth, which was not given, repeats the third.
  const char* const expected[] = {"{((31))}", "{\u25E6}", "{~(31).(31):}", "{~(31).(31):}"};
  for (uint32_t level = 0; level < std::size(expected); ++level) {
    const ChangeId text = CULoadListLevelStyle(document.get(), list, level)->numberText;
    EXPECT_EQ(StreamText(document, CUGetTagListChangeId(document.get(), text, TagId::kNumberText)),
              expected[level]);
  }
  // The first level has one counter and the third and fourth have two each, so index 4 is the last
  // of the fourth level. Its b is the level it counts, from zero.
  EXPECT_EQ(ItemAt(document, NthItem(document, ItemKind::kCounter, 4)).b, 3U);

  const HTMLPARAFMT bullet =
      CUGatherChunkStateInfo(document.get(), NthItem(document, ItemKind::kParagraphStyle))
          .paragraph;
  // For a bullet, start holds the code of the sign and step is 0, and the value 5 given with the
  // paragraph is not stated.
  EXPECT_EQ(bullet.levelStyle.start, 0x25E6U);
  EXPECT_EQ(bullet.levelStyle.step, 0U);
  EXPECT_FALSE(bullet.stated.Has(ParaAttr::kCounterValue));
  EXPECT_EQ(CULoadListLevelStyle(document.get(), list + 1, 0), nullptr);
}

}  // namespace
}  // namespace pagewright::test
