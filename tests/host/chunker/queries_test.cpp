/*
 * Builds documents and asks the chunker where things lie in them: notes, tags, breaks, the rows
 * and cells of tables, and the cells of sheets. Searches take an item or a range of items, while
 * sheet queries take a section, a row and a column, all counted from zero. A range that does not
 * exist is the answer for an empty cell and for a place outside the sheet. The last test plans a
 * fault and expects a query to throw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/chunker/limits.h"
#include "host/util/faults.h"
#include "tests/host/chunker/stream_text.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using host::Chunks;

// The 28 columns make the last one, number 27, the second to have a name of two letters.
constexpr host::SheetColumn kColumns[28] = {{500}, {0}};

TEST(Queries, ANoteIsFoundByItsChangeId) {
  DocumentBuilder builder;
  builder.BeginNote(NoteKind::kEndnote, u"i").Text(u"a").EndNote();
  // Properties are put before the content, so the title shifts the item ids. The note is still
  // found, because its item carries a change id in b and the search goes by that.
  const Chunks document = builder.Property(PropertyId::kTitle, u"moves all items").Finish();
  const ItemId note = NthItem(document, ItemKind::kNote);
  const auto find = [&](TagId tag) {
    return CUGetTagListChangeId(document.get(), ItemAt(document, note).b, tag);
  };
  EXPECT_EQ(find(TagId::kEndnoteReference).first, CHNextItemId(note));
  EXPECT_EQ(StreamText(document, find(TagId::kSubdocument)), "{P[i] a}");
  EXPECT_FALSE(find(TagId::kFrame).exists());
}

TEST(Queries, SearchesPassOverAsides) {
  DocumentBuilder builder;
  builder.BeginFrame({}).Text(u"a").Paragraph().Embed({}).Bookmark(u"b").EndFrame();
  const Chunks document = builder.Finish();
  const HCHUNKER chunker = document.get();
  // With kNoId as its end, the range runs to the end of the document.
  const ItemRange all{0, kNoId};
  const BreakType paragraph[] = {BreakType::kParagraph}, cell[] = {BreakType::kCell};

  EXPECT_EQ(CUCheckForText(chunker, all, Content::kText), kNoId);
  // The text inside the frame does not count, but the anchor that stands for the frame in the body
  // does count as an object.
  EXPECT_EQ(CUCheckForText(chunker, all, Content::kTextOrObjects),
            NthItem(document, ItemKind::kFrameAnchor));
  EXPECT_FALSE(CUCheckForEmbeddedObject(chunker, all));
  EXPECT_EQ(CUFindTagBeginId(chunker, all, TagId::kBookmark), kNoId);
  // Break 0 lies between the two paragraphs within the frame, so the first one found in the body
  // is number 1.
  EXPECT_EQ(CUFindBreakEndId(chunker, all, paragraph), NthItem(document, ItemKind::kBreak, 1));
  // When no such break exists, the answer is the section's last item.
  EXPECT_EQ(CUFindBreakEndId(chunker, all, cell), CHGetSectionInfo(chunker, 0)->items.last);

  const ItemId frame = CUFindTagBeginId(chunker, all, TagId::kFrame);
  // Begun behind the frame's opening tag, the search is inside the aside and finds the picture
  // that it passed over before.
  EXPECT_TRUE(CUCheckForEmbeddedObject(chunker, {frame + 1, CUFindTagEndId(chunker, frame)}));
}

TEST(Queries, ANestedTableHasItsOwnRowsAndCells) {
  DocumentBuilder builder;
  // Widths 1 to 4 tell the cells apart, so a query that mixed up the two tables would return the
  // wrong number.
  builder.BeginTable().Row().Cell({.width = 1}).BeginTable().Cell({.width = 2}).EndTable();
  builder.Row({.height = 7}).Cell({.width = 3}).Cell({.width = 4});
  const Chunks document = builder.Finish();
  const HCHUNKER chunker = document.get();
  const TABLEINFO outer = *CUGetTableInfo(chunker, NthItem(document, ItemKind::kTableBegin));
  const TABLEINFO inner = *CUGetTableInfo(chunker, NthItem(document, ItemKind::kTableBegin, 1));

  EXPECT_EQ(outer.rows, 2U);
  // The rows have one cell and two; the longer one decides.
  EXPECT_EQ(outer.columns, 2U);
  EXPECT_EQ(CUGetRowInfo(chunker, outer, 0).cellCount, 1U);
  EXPECT_EQ(CUGetRowInfo(chunker, outer, 1).height, 7U);
  EXPECT_EQ(CUGetCellInfo(chunker, outer, 1, 1).width, 4U);
  // Row 0 has no second cell. The query answers with a width of 0 and does not slip into the inner
  // table's cell.
  EXPECT_EQ(CUGetCellInfo(chunker, outer, 0, 1).width, 0U);
  EXPECT_EQ(CUGetCellInfo(chunker, inner, 0, 0).width, 2U);
  EXPECT_FALSE(CUGetTableInfo(chunker, 0));
}

TEST(Queries, ASheetsCellsAreFoundByRowAndColumn) {
  DocumentBuilder builder;
  // The text makes section 0 and the sheet section 1. Cell a is in row 0, column 0, and the two
  // empty cells put b in row 1, column 2.
  builder.Text(u"before").Sheet(u"Tides", kColumns).TextCell().Text(u"a").SheetRow().EmptyCells(2);
  builder.TextCell(builder.AddFormat(HTMLCELLINFO{.alignment = Alignment::kRight}, {}));
  // The numbers are first and last column, then first and last row. The first merge is cut to
  // columns 26 to 27 and row 1; the second begins at row 2, outside the sheet, and is dropped.
  builder.Text(u"b").BeginFrame({}).EndFrame().Merge({26, 99, 1, 99}).Merge({0, 0, 2, 3});
  const Chunks document = builder.Finish();
  const HCHUNKER chunker = document.get();

  EXPECT_EQ(StreamText(document, CUGetSSCellRange(chunker, 1, 0, 0)), "Ta~");
  EXPECT_FALSE(CUGetSSCellRange(chunker, 1, 0, 27).exists()) << "an empty cell has no items";
  EXPECT_EQ(StreamText(document, CUGetSSCellRange(chunker, 1, 1, 2)), "Tb(45){P}~");
  EXPECT_FALSE(CUGetSSCellRange(chunker, 1, 0, 28).exists());
  EXPECT_FALSE(CUGetSSCellRange(chunker, 1, 2, 0).exists());
  EXPECT_FALSE(CUGetSSCellRange(chunker, 0, 0, 0).exists());
  EXPECT_EQ(CUGetSSDBCellWidth(chunker, 1, 0), 500U);
  // Columns 0 to 25 are named A to Z and 26 is AA, so 27 is AB.
  EXPECT_EQ(CUGetPropertyString(chunker, CUFindSSDBCellNameId(chunker, 1, 27)).text, u"AB");

  HTMLCELLINFO cell{.alignment = Alignment::kGeneral};
  CUGatherSSDBCellInfo(chunker, CUGetSSCellRange(chunker, 1, 0, 0).first, cell);
  EXPECT_EQ(cell.alignment, Alignment::kGeneral);
  CUGatherSSDBCellInfo(chunker, CUGetSSCellRange(chunker, 1, 1, 2).first, cell);
  EXPECT_EQ(cell.alignment, Alignment::kRight);

  const FRAMEDATA& frame = *CHGetRecord<FRAMEDATA>(chunker, 0);
  // The frame's record remembers the cell that was open when the frame began.
  EXPECT_EQ(std::pair(frame.row, frame.column), std::pair(1U, 2U));
  const std::span<const MERGEDBLOCK> merges = CUGetSSCellMergeInfo(chunker, 1);
  ASSERT_EQ(merges.size(), 1U);
  EXPECT_EQ(std::pair(merges[0].lastRow, merges[0].lastColumn), std::pair(1U, 27U));
}

TEST(Queries, ASpillingCellIsCutToItsRowAndTakesItsPlaces) {
  DocumentBuilder builder;
  // Two of the 28 places are taken, so the request for 99 is cut to 26.
  builder.Sheet({}, kColumns).SheetRow().EmptyCells(2).SpillCell(99).Text(u"long");
  // The raw item keeps its number of places in the upper 16 bits, here 3. It covers columns 1 to
  // 3, the next cell is column 4, and 23 empty places fill the row.
  builder.SheetRow().TextCell().Item({ItemKind::kSpillCell, 3 << 16}).Text(u"a").TextCell();
  const Chunks document = builder.Finish();
  EXPECT_EQ(StreamText(document), "{}_2S26long~T~S3a~T~_23$");
  EXPECT_EQ(StreamText(document, CUGetSSCellRange(document.get(), 0, 1, 4)), "T~");
  // Column 2 is covered by the cell that begins in column 1, and a covered place has no items.
  EXPECT_FALSE(CUGetSSCellRange(document.get(), 0, 1, 2).exists());
  EXPECT_FALSE(CUGetSSNoSpill(document.get(), 0));
}

TEST(Queries, EmptyCellsTakeNoRoomHoweverManyThereAre) {
  DocumentBuilder builder;
  builder.Sheet({}, std::vector<host::SheetColumn>(host::kMaxSheetColumns));
  // With 16,384 columns this is 983,040,007 empty cells, kept as one number in the stream. They
  // fill rows 0 to 59,999 and seven places more, so the value lands in row 60,000, column 7.
  builder.EmptyCells(host::kMaxSheetColumns * 60'000 + 7).ValueCell(1);
  const Chunks document = builder.Finish();
  EXPECT_EQ(StreamText(document).substr(0, 20), "{}_983040007V(224)~_");
  CHUNKITEM item;
  EXPECT_FALSE(CHGetItem(document.get(), host::kMaxSheetColumns + 100, item)) << "a few items";
  EXPECT_EQ(StreamText(document, CUGetSSCellRange(document.get(), 0, 60'000, 7)), "V(224)~");
  EXPECT_FALSE(CUGetSSCellRange(document.get(), 0, 59'999, 7).exists());
}

TEST(Queries, CanBeMadeToBailOut) {
  const Chunks document = DocumentBuilder().Finish();
  // The 1 lets one call through: the first query below still answers, and the second one throws.
  const host::PlannedFault fault(host::Fault::kChunkerCall, 1);
  EXPECT_NE(CHGetSectionInfo(document.get(), 0), nullptr);
  EXPECT_THROW(CULoadStyle(document.get(), 0), BailOut);
}

}  // namespace
}  // namespace pagewright::test
