#include <regex>
#include <vector>

#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using host::ValueFormat;
using testing::HasSubstr;

/// Its cells hold the letters in reading order, but for those that `empty` names.
void AddSheet(DocumentBuilder& document, uint32_t rows, uint32_t columns,
              std::u16string_view empty = {}) {
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(columns));
  for (char16_t letter = u'a'; letter < u'a' + rows * columns; ++letter) {
    if ((letter - u'a') % columns == 0) document.SheetRow();
    document.TextCell();
    if (empty.find(letter) == empty.npos) document.Text({&letter, 1});
  }
}

TEST(Grids, HaveTitlesAndMergedBlocks) {
  DocumentBuilder document;
  AddSheet(document, 2, 3, u"bde");
  document.Merge({0, 1, 0, 1});
  EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour), {"tr", "th", "td"}),
            "<tr><th></th><th>A</th><th>B</th><th>C</th></tr>"
            "<tr><th>1</th><td colspan=\"2\" rowspan=\"2\">a</td><td>c</td></tr>"
            "<tr><th>2</th><td>f</td></tr>");
}

TEST(Grids, AreCutFromTheSheetInEitherOrder) {
  const std::pair<uint32_t, const char*> kOrders[] = {
      {0, "AB1ab2d|C1c2f|AB3gh|C3i|"},
      {1, "AB1ab2d|AB3gh|C1c2f|C3i|"},
  };
  for (const auto& [advance, text] : kOrders) {
    DocumentBuilder document;
    AddSheet(document, 3, 3, u"e");
    document.Merge({1, 2, 1, 2});
    const Output output = ConvertWithFonts(
        document,
        {.templateText = "{## repeat element=sections.1.grids}"
                         "{## insert element=sections.1.grids.current.body}|"
                         "{## /repeat}",
         .options = {
             {Option::kGridRows, 2}, {Option::kGridColumns, 2}, {Option::kGridAdvance, advance}}});
    EXPECT_EQ(Outline(output.root()), text);
    EXPECT_EQ(CountOf("span=", output.root()), 0) << "the block is cut to its one cell in the grid";
  }
}

TEST(Grids, ShowABlockThatBeginsInHiddenRowsInTheGridWhereItShows) {
  DocumentBuilder document;
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(2));
  for (const char16_t* row : {u"ab", u"cd", u"ef", u"gh"}) {
    document.SheetRow(row[0] == u'c' ? RowHeight::kExact : RowHeight::kAutomatic, 0);
    for (const char16_t* letter = row; *letter != 0; ++letter)
      document.TextCell().Text({letter, 1});
  }
  document.Merge({0, 0, 1, 2});
  const Output output = ConvertWithFonts(
      document, {.templateText = "{## repeat element=sections.1.grids}"
                                 "{## insert element=sections.1.grids.current.body}|"
                                 "{## /repeat}",
                 .options = {{Option::kGridRows, 2}}});
  EXPECT_EQ(WithoutSpaces(VisibleText(output.root())), "AB1ab|AB3cf4gh|") << output.root();
}

TEST(Grids, ShowEmptyCellsAlikeHoweverTheyCome) {
  const auto markup = [](bool asRun) {
    DocumentBuilder document;
    const host::CellFormat shaded =
        document.AddFormat(HTMLCELLINFO{.shading = SHADING::Solid(Rgb(255, 0, 0))}, {});
    document.Sheet(u"Sheet", std::vector<host::SheetColumn>(3)).SheetRow();
    asRun ? document.EmptyCells(2, shaded) : document.TextCell(shaded).TextCell(shaded);
    document.TextCell().Text(u"a");
    return BodyMarkup(document, kCssFlavour);
  };
  EXPECT_EQ(markup(true), markup(false));
  EXPECT_EQ(CountOf("#FF0000", markup(true)), 2);
}

TEST(Grids, LetTextSpillOverEmptyCellsWhereTheRowAllows) {
  struct Case {
    const char* name;
    void (*build)(DocumentBuilder&);
    const char* rows;  ///< Each data cell's text, with "_" for a filler, in three columns.
  };
  const Case kCases[] = {
      {"over the next two cells",
       [](DocumentBuilder& d) { d.SpillCell(3).Text(u"long").TextCell().Text(u"x"); },
       "long_|_|_|;_|_|_|;"},
      {"not in a row where a block begins",
       [](DocumentBuilder& d) {
         // The block lies beyond the grid, and marks the row all the same.
         d.SpillCell(3).Text(u"long").TextCell().Text(u"x").Merge({3, 3, 0, 1});
       },
       "long|_|_|;_|_|_|;"},
      {"not past the grid's last column, nor behind such a cell",
       [](DocumentBuilder& d) {
         d.TextCell().Text(u"a").EmptyCells(1).SpillCell(2).Text(u"end");
         d.SheetRow().SpillCell(2).Text(u"next");
       },
       "a|_|end|;next|_|_|;_|_|_|;"},
      {"not where the sheet keeps text in its cells",
       [](DocumentBuilder& d) { d.NoSpill().SpillCell(2).Text(u"long"); }, "long|_|_|;_|_|_|;"},
  };
  for (const Case& test : kCases) {
    DocumentBuilder document;
    document.Sheet(u"Sheet", std::vector<host::SheetColumn>(4)).SheetRow();
    test.build(document);
    document.SheetRow().EmptyCells(4);
    std::string page =
        ConvertWithFonts(document, {.templateText = "{## insert element=sections.1.grids.1.body}",
                                    .options = {{Option::kGridColumns, 3}}})
            .root();
    page = page.substr(page.find("</tr>") + 5);
    page = page.substr(0, page.find("</table>"));
    std::string rows;
    const std::regex cell("<t[dh][^>]*>([^<]*)</t[dh]>|</tr>");
    for (std::sregex_iterator it(page.begin(), page.end(), cell), end; it != end; ++it) {
      rows += (*it)[0] == "</tr>"
                  ? ";"
                  : std::regex_replace((*it)[1].str(), std::regex("&nbsp;"), "_") + "|";
    }
    EXPECT_EQ(rows, test.rows) << test.name << "\n" << page;
  }
}

/// The markup of the cell of `page` that holds `text`, with the text in it named "T" and without a
/// filler.
std::string CellHolding(const std::string& page, const std::string& text) {
  const size_t at = page.find(text);
  if (at == page.npos) return "no " + text;
  const size_t begin = page.rfind("<td", at), end = page.find("</td>", at);
  std::string cell = page.substr(begin, end - begin);
  cell.replace(cell.find(text), text.size(), "T");
  if (cell.ends_with("&nbsp;")) cell.resize(cell.size() - 6);
  return WithoutSpaces(cell);
}

TEST(Grids, ShowASpillingTextAsTheSameCellWouldBeShownWithoutTheSpill) {
  DocumentBuilder document;
  HTMLCHARFMT heading = Switched(CharAttr::kBold);
  heading.colour = Rgb(201, 33, 30);
  heading.stated.Set(CharAttr::kColour);
  const StyleId named = document.AddStyle({.name = u"Heading", .characters = heading});
  const struct {
    std::string name;
    host::CellFormat format;
    bool shown = true;
  } kCases[] = {
      {"named", document.AddFormat(HTMLCELLINFO{}, {}, named)},
      {"direct", document.AddFormat(HTMLCELLINFO{}, document.AddFormat(heading))},
      {"centred", document.AddFormat(HTMLCELLINFO{.alignment = Alignment::kCentre}, {}, named)},
      {"hidden", document.AddFormat(HTMLCELLINFO{.hidden = true}, {}, named), false},
  };
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(3));
  for (const auto& test : kCases) {
    const std::u16string name(test.name.begin(), test.name.end());
    document.SheetRow().SpillCell(3, test.format).Text(name + u"Spilt");
    document.SheetRow().TextCell(test.format).Text(name + u"Stopped").TextCell().Text(u"x");
  }
  for (const uint32_t flavour : {kFontFlavour, kCssFlavour}) {
    const std::string page = BodyMarkup(document, flavour);
    const std::string cells = Outline(page, {"tr", "td"});
    for (const auto& [name, format, shown] : kCases) {
      EXPECT_EQ(CellHolding(page, name + "Spilt"), CellHolding(page, name + "Stopped"))
          << name << " in " << flavour;
      const std::string spilt = "<td>" + (shown ? name + "Spilt" : "") + "</td><td></td><td></td>";
      EXPECT_THAT(cells, HasSubstr(spilt + "</tr>")) << name << " in " << flavour;
    }
  }
}

TEST(Grids, KeepACellsFormattingToThatCell) {
  DocumentBuilder document;
  const StyleId italic =
      document.AddStyle({.name = u"Slanted", .characters = Switched(CharAttr::kItalic)});
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(4)).SheetRow();
  document.TextCell(document.AddFormat(HTMLCELLINFO{}, {}, italic)).Text(u"a");
  document.ValueCell(1, {}, document.AddFormat(HTMLCELLINFO{}, {}, italic));
  document.TextCell().Text(u"b");
  document.ValueCell(-2, {ValueFormat::kFixed, 1, Rgb(255, 0, 0)});
  document.SheetRow().ValueCell(0.5, {ValueFormat::kPercent});
  const std::string page = BodyMarkup(document, kFontFlavour);
  EXPECT_EQ(Outline(page, {"i"}), "ABCD1<i>a</i><i>1</i>b-2.0250%");
  EXPECT_EQ(CountOf("#FF0000", page), 1);
}

TEST(Grids, WriteEachFrameOnceInItsCell) {
  DocumentBuilder document;
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(2)).SheetRow().TextCell().Text(u"a");
  document.BeginFrame({}).Paragraph(u"b").Paragraph(u"c").EndFrame().TextCell();
  document.BeginFrame({}).BeginFrame({}).Text(u"d").EndFrame().EndFrame();
  EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour), {"td", "br"}),
            "AB1<td>a<br>b<br>c</td><td>d</td>");
}

TEST(Grids, ShowADatabaseByItsFields) {
  DocumentBuilder document;
  const host::Field fields[] = {{u"Name"}, {u"Price", kTwipsPerInch, {ValueFormat::kFixed, 2}}};
  document.Database(u"Stock", fields).SheetRow().TextCell().Text(u"Tea").ValueCell(3.5);
  const std::string page = BodyMarkup(document, kCssFlavour);
  EXPECT_EQ(Outline(page, {"td"}), "NamePrice1<td>Tea</td><td>3.50</td>");
  EXPECT_THAT(page, HasSubstr("<table nowrap"));
}

TEST(Grids, GoOnBehindACellThatWasCut) {
  DocumentBuilder document;
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(2)).SheetRow().TextCell();
  document.BeginLink({.url = u"http://a.org/"}).Text(std::u16string(50000, u'a')).EndLink();
  document.TextCell().Text(u"last");
  const Output output = ConvertWithFonts(
      document, {.templateText = "{## insert element=sections.1.grids.1.body truncate=3000}"});
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_LT(output.root().size(), 7000);
  EXPECT_THAT(Outline(output.root(), {"td", "a"}), testing::EndsWith("</td><td>last</td>"));
}

}  // namespace
}  // namespace pagewright::test
