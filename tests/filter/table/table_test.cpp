#include "filter/table/table.h"

#include <gmock/gmock.h>

#include <regex>

#include "filter/instance.h"
#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The table's tags alone, with no attributes but those that `kept` matches.
std::string Skeleton(const std::string& markup, const std::string& kept = "span") {
  const std::string bare =
      std::regex_replace(markup, std::regex(" (?!\\w*(?:" + kept + ")=)\\w+=\"[^\"]*\""), "");
  return std::regex_replace(bare, std::regex("</?div>|</?p>|&nbsp;|\""), "");
}

TEST(Cells, StateWhatSetsThemApart) {
  DocumentBuilder document;
  document.BeginTable().Row({.height = 300, .heightMode = RowHeight::kAtLeast});
  document.Cell({.width = 1440, .shading = SHADING::Solid(Rgb(1, 2, 3))})
      .Text(u"a")
      .Paragraph(u"b")
      .Cell({4320});
  document.Row().Cell().Text(u"c").Cell({4320}).Text(u"d");
  EXPECT_EQ(
      BodyMarkup(document, 22),
      R"(<a name="table01"></a><div align="left"><table width="384"><tr valign="top">)"
      R"(<td width="25%" bgcolor="#010203" height="15">a<p>b</p></td><td width="75%">&nbsp;</td></tr>)"
      R"(<tr valign="top"><td>c</td><td>d</td></tr></table></div>)");
  EXPECT_EQ(
      BodyMarkup(document, 21),
      R"(<a name="table01"></a><div align="left"><p>a</p><p>b</p><p>&#160;</p><p>c</p><p>d</p></div>)");
}

TEST(Cells, SpanTheColumnsThatOtherRowsCutThemInto) {
  DocumentBuilder document;
  document.BeginTable()
      .Row()
      .Cell({2000, CellMerge::kWithBelow})
      .Text(u"a")
      .Cell({2000})
      .Text(u"b");
  document.Row()
      .Cell({2000, CellMerge::kWithAbove})
      .Text(u"covered")
      .Cell({500})
      .Text(u"c")
      .Cell({1500})
      .Text(u"d");
  document.Row().Cell({1000}).Text(u"e").Cell({3000}).Text(u"f");
  EXPECT_THAT(Skeleton(BodyMarkup(document, 22)),
              HasSubstr("<tr><td colspan=2 rowspan=2>a</td><td colspan=2>b</td></tr><tr><!-- "
                        "covered --><td>c</td><td>d</td></tr>"
                        "<tr><td>e</td><td colspan=3>f</td></tr>"));
}

TEST(Cells, StartBeforeATableInThemAndEndBehindTheirComment) {
  DocumentBuilder document;
  document.BeginTable().Row().Cell().BeginTable().Row().Cell().Text(u"a",
                                                                    On(CharAttr::kBold, document));
  document.Format(On(CharAttr::kDeleted, document)).Text(u"b").EndTable().EndTable();
  EXPECT_THAT(Skeleton(BodyMarkup(document, 22)),
              HasSubstr("<td><a></a><table><tr><td><b>a<!-- b --></b></td></tr></table></td>"));
}

TEST(Grids, HideRowsColumnsAndCellsInEveryFlavour) {
  DocumentBuilder document;
  const host::SheetColumn columns[] = {{}, {0}, {}};
  document.Sheet(u"S", columns).SheetRow().TextCell().Text(u"shown").TextCell().Text(u"column");
  document.TextCell(document.AddFormat(HTMLCELLINFO{.hidden = true}, {})).Text(u"cell");
  document.SheetRow(RowHeight::kExact, 0).TextCell().Text(u"row");
  for (uint32_t flavour : kFlavours) {
    const std::string markup = BodyMarkup(document, flavour);
    EXPECT_EQ(NestingFault(markup), "") << flavour;
    const std::regex hiddenByStyle("<(t[dhr]) style=\" display: none\".*?</\\1>");
    const std::string text = VisibleText(std::regex_replace(markup, hiddenByStyle, ""));
    EXPECT_EQ(std::regex_replace(text, std::regex("\u00A0"), ""),
              flavour == 21 ? "shown" : "AC1shown")
        << markup;
  }
}

TEST(RowSpans, CountOnlyTheRowsThatAreShown) {
  DocumentBuilder sheet;
  sheet.Sheet(u"S", std::vector<host::SheetColumn>(3));
  for (const char16_t* row : {u"abc", u"def", u"ghi", u"jkl", u"mno", u"pqr"}) {
    const bool hidden = row[0] == u'd' || row[0] == u'g';
    sheet.SheetRow(hidden ? RowHeight::kExact : RowHeight::kAutomatic, 0);
    for (const char16_t* letter = row; *letter != 0; ++letter) {
      sheet.TextCell().Text({letter, 1});
      if (*letter == u'h') sheet.BeginFrame({}).Text(u"z").EndFrame();
    }
  }
  // One block stands above the hidden rows, and one begins in them: its text and frames show
  // below them.
  sheet.Merge({0, 0, 0, 3}).Merge({1, 2, 2, 4});

  DocumentBuilder text;
  const TABLEROWINFO hidden{.height = 0, .heightMode = RowHeight::kExact};
  text.BeginTable().Row().Cell({1440, CellMerge::kWithBelow}).Text(u"a").Cell().Text(u"b");
  text.Row(hidden).Cell({1440, {CellMerge::kWithAbove, CellMerge::kWithBelow}}).Cell().Text(u"e");
  text.Row().Cell({1440, CellMerge::kWithAbove}).Cell().Text(u"h");
  text.Row().Cell().Text(u"j").Cell().Text(u"k");

  const struct {
    DocumentBuilder& document;
    size_t rows;
    std::vector<std::string> spans;
    std::string shown;
  } kCases[] = {
      {sheet, 5, {"2", "2"}, "ABC1abc4hz5m6pqr"},
      {text, 3, {"2"}, "abhjk"},
  };
  const std::regex hiddenRow("<tr style=\" display: none\".*?</tr>");
  for (const auto& [document, rows, spans, shown] : kCases) {
    for (const uint32_t flavour : {20, 22, 23, 35}) {
      const std::string markup = BodyMarkup(document, flavour);
      const std::vector<uint32_t> widths = ShownRowWidths(markup);
      EXPECT_EQ(widths.size(), rows) << markup;
      EXPECT_EQ(std::ranges::count(widths, widths.front()), widths.size()) << markup;
      EXPECT_EQ(AttributeValues(markup, "td", "rowspan"), spans) << flavour;
      const std::string seen = VisibleText(std::regex_replace(markup, hiddenRow, ""));
      EXPECT_EQ(std::regex_replace(seen, std::regex("\\s|\u00A0"), ""), shown) << markup;
    }
  }
}

TEST(Borders, AreImitatedAsFarAsTheFlavourCan) {
  constexpr BORDERSIDE kNone, kSingle{20, kBlack, {}}, kDouble{20, kBlack, LineStyle::kDouble};
  const std::string rows = "<tr><td>a</td></tr>";
  const std::string line = "<tr><td></td></tr>";
  const auto nested = [](const std::string& table) {
    return "<tr><td>" + table + "</table></td></tr>";
  };
  const struct {
    uint32_t flavour;
    BORDERSIDE frame, across, down;
    std::string markup;
  } kCases[] = {
      {22, kNone, kNone, kNone, "<table>" + rows},
      {22, kSingle, kSingle, kSingle, "<table border=2>" + rows},
      {22, kNone, kSingle, kSingle, "<table border=2>" + nested("<table>" + rows)},
      {22, kSingle, kDouble, kDouble, "<table border=2>" + nested("<table border=2>" + rows)},
      {22, kNone, kDouble, kDouble,
       "<table border=2>" + nested("<table border=2>" + nested("<table>" + rows))},
      {22, kSingle, kDouble, kSingle, "<table border=2>" + rows},
      {28, kSingle, kDouble, kSingle, "<table border=2>" + line + rows + line},
      {28, kNone, kDouble, kSingle, "<table border=2>" + line + nested("<table>" + rows) + line},
      {23, kDouble, kSingle, kSingle, "<table border=1>" + rows},
  };
  for (const auto& [flavour, frame, across, down, markup] : kCases) {
    DocumentBuilder document;
    // The first cell's sides stand for the lines of the whole table.
    document.BeginTable()
        .Row()
        .Cell({.width = 720, .top = across, .left = down, .bottom = frame})
        .Text(u"a");
    EXPECT_EQ(Skeleton(BodyMarkup(document, flavour), "border"), "<a></a>" + markup + "</table>");
  }
}

TEST(GridSizes, FollowTheSettingsAndThePieceSize) {
  const struct {
    uint32_t piece;
    GridSize setting, whole, size;
  } kCases[] = {
      {0, {5000, 100}, {12000, 30}, {5000, 30}},     {0, {0, 0}, {12000, 300}, {12000, 300}},
      {20000, {5000, 100}, {1000, 40}, {50, 40}},    {20000, {3, 100}, {500, 30}, {3, 30}},
      {100, {5000, 100}, {1000, 40}, {1, 40}},       {20000, {0, 100}, {500, 30}, {20, 30}},
      {20000, {0x80000000, 0}, {500, 30}, {500, 1}}, {20000, {5000, 100}, {0, 30}, {0, 30}},
  };
  for (const auto& test : kCases) {
    HTMLINSTANCE instance;
    instance.options.pieceCharacters = test.piece;
    instance.options.gridRows = test.setting.rows;
    instance.options.gridColumns = test.setting.columns;
    const GridSize size = HtmlExportSetGridSize(test.whole, instance);
    EXPECT_THAT((std::array{size.rows, size.columns}),
                ElementsAre(test.size.rows, test.size.columns));
  }
}

}  // namespace
}  // namespace pagewright::test
