/*
 * Checks how tables come out: merged cells as colspan and rowspan, tables within tables, the
 * nesting limit, indents, and tables cut short by a truncated insert. The builder takes a table as
 * a stream, so a row has to come before its cells and a cell before its text. Most tests compare
 * an Outline that keeps just the tags in question.
 */
#include <vector>

#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using enum CellMerge;

TABLECELLINFO Slot(Flags<CellMerge> merge = {}, uint32_t width = kTwipsPerInch) {
  return {width, merge};
}

/// Each cell that no merge covers holds the next letter.
void AddRows(DocumentBuilder& document, const std::vector<std::vector<TABLECELLINFO>>& rows) {
  char16_t letter = u'a';
  for (const auto& row : rows) {
    document.Row();
    for (const TABLECELLINFO& cell : row) {
      document.Cell(cell);
      // Has is true if either flag is set. A covered cell is still added but stays empty, so in
      // "across" the letter after a goes to the first cell of the second row.
      if (!cell.merge.Has({kWithLeft, kWithAbove})) document.Text(std::u16string(1, letter++));
    }
  }
}

TEST(Tables, MergeTheirCells) {
  // A cell in the middle of a merge carries the flags of both sides, which makes three cells one
  // span. Columns are matched by their edges: in the third case a 2-inch cell lies over two 1-inch
  // cells and gets colspan 2, and b still meets the third cell below it. Flags that point at no
  // neighbour give no span.
  const struct {
    const char* name;
    std::vector<std::vector<TABLECELLINFO>> rows;
    const char* cells;
  } kCases[] = {
      {"across",
       {{Slot(kWithRight), Slot({kWithLeft, kWithRight}), Slot(kWithLeft)},
        {Slot(), Slot(), Slot()}},
       R"(<td colspan="3">a</td><td>b</td><td>c</td><td>d</td>)"},
      {"down",
       {{Slot(), Slot(kWithBelow)},
        {Slot(), Slot({kWithAbove, kWithBelow})},
        {Slot(), Slot(kWithAbove)}},
       R"(<td>a</td><td rowspan="3">b</td><td>c</td><td>d</td>)"},
      {"down, between rows of different cells",
       {{Slot({}, 2 * kTwipsPerInch), Slot(kWithBelow)}, {Slot(), Slot(), Slot(kWithAbove)}},
       R"(<td colspan="2">a</td><td rowspan="2">b</td><td>c</td><td>d</td>)"},
      {"with nothing to merge with", {{Slot({kWithRight, kWithBelow}, 0)}}, "<td>a</td>"},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    AddRows(document.BeginTable(), test.rows);
    EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour), {"td"}), test.cells) << test.name;
  }
}

TEST(Tables, MergeBeyondSixteenBitsOfCells) {
  constexpr uint32_t kRows = 260, kColumns = 260;
  std::vector rows(kRows, std::vector(kColumns, Slot({}, kTwipsPerPoint)));
  // The merge lies in the last two rows, where a cell's index no longer fits 16 bits: 258 * 260 +
  // 1 = 67081 for the upper cell, past 65535.
  rows[kRows - 2][1].merge = kWithBelow;
  rows[kRows - 1][1].merge = kWithAbove;
  DocumentBuilder document;
  document.BeginTable();
  for (const auto& row : rows) {
    document.Row();
    for (const TABLECELLINFO& cell : row) {
      document.Cell(cell);
      if (cell.merge.Has(kWithBelow)) document.Text(u"tall");
    }
  }
  const std::string page = BodyMarkup(document, kCssFlavour);
  EXPECT_EQ(CountOf("</td>", page), kRows * kColumns - 1);
  EXPECT_EQ(CountOf("rowspan=\"2\"", page), 1);
  // The text has to stand inside the spanning cell, before the first end tag that follows its
  // rowspan.
  EXPECT_LT(page.find("tall"), page.find("</td>", page.find("rowspan")));
}

TEST(Tables, NestAndLeaveTheOuterOneAsItWas) {
  for (uint32_t flavour : kFlavours) {
    DocumentBuilder document;
    document.BeginTable().Row().Cell().BeginTable();
    AddRows(document, {{Slot(), Slot()}});
    // EndTable returns to the outer table, so the next Cell is the second one of its first row.
    document.EndTable().Cell().Text(u"c").Row().Cell().Text(u"d").Cell().Text(u"e").EndTable();
    document.Paragraph(u"f");
    const std::string page = BodyMarkup(document, flavour);
    EXPECT_THAT(Outline(page), testing::ContainsRegex("a.*b.*c.*d.*e.*f")) << flavour;
    if (flavour != kCssFlavour) continue;
    EXPECT_EQ(Outline(page, {"tr", "td"}),
              "<tr><td><tr><td>a</td><td>b</td></tr></td><td>c</td></tr>"
              "<tr><td>d</td><td>e</td></tr>f");
    EXPECT_THAT(AttributeValues(page, "a", "name"), testing::ElementsAre("table01", "table02"));
  }
}

TEST(Tables, NestOnlyUpToTheLimit) {
  for (auto [depth, status] : {std::pair(64, Status::kOk), std::pair(65, Status::kNestedTooDeep)}) {
    DocumentBuilder document;
    for (int i = 0; i < depth; ++i) document.BeginTable().Row().Cell();
    EXPECT_EQ(Convert(document).status, status);
  }
}

TEST(Tables, AreIndentedLikeTheParagraphDirectlyBeforeThem) {
  DocumentBuilder document;
  const host::ParaFormat indented = document.AddFormat(
      HTMLPARAFMT{.stated = ParaAttr::kRightIndent, .rightIndent = 2 * kTwipsPerInch});
  document.Paragraph(indented).Text(u"a").BeginTable().Row().Cell().Text(u"b").EndTable();
  document.Paragraph(u"c").BeginTable().Row().Cell().Text(u"d").EndTable();
  // 2 inches are 144pt, counted once for paragraph a and once for its table. A third hit would
  // mean that the indent had reached the table after c.
  EXPECT_EQ(CountOf("margin-right: 144pt", BodyMarkup(document, kCssFlavour)), 2);
}

TEST(Tables, AreLeftWhenTheirInsertIsCut) {
  DocumentBuilder document;
  document.BeginTable().Row().Cell().BeginTable().Row().Cell().Text(u"cut in the middle");
  const Output output = ConvertWithFonts(
      document,
      {.templateText =
           "{## insert element=sections.1.body truncate=9}{## insert element=sections.1.body}"});
  EXPECT_EQ(output.status, Status::kOk);
  // No table tag may stand between the dots and the second insert, so whatever the cut insert
  // opened has to be closed before them. The second insert then shows the text in full.
  EXPECT_THAT(Outline(output.root(), {"table"}),
              testing::EndsWith("...<table><table>cutinthemiddle</table></table>"));
}

}  // namespace
}  // namespace pagewright::test
