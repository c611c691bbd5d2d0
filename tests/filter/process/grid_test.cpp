/*
 * Checks how sheets and databases become tables: their titles, merged blocks, cutting into grids,
 * hidden rows and columns, spilling text and formatting. Builder helpers fill a sheet, the
 * document is converted, and an outline of chosen tags or a regular expression reduces the page to
 * a short string to compare. The largest test makes the same sheets both through the builder and
 * as a file, converts each in several flavours, and lets a browser report where the merged blocks
 * really lie. Rows and columns count from 0 in the code and are shown from 1 and A in the titles.
 */
#include <cstdlib>
#include <regex>
#include <set>
#include <vector>

#include "tests/filter/process/outline.h"
#include "tests/host/odf/documents.h"

namespace pagewright::test {
namespace {

using host::ValueFormat;
using testing::HasSubstr;

/// Its cells hold the letters in reading order, but for those that `empty` names.
void AddSheet(DocumentBuilder& document, uint32_t rows, uint32_t columns,
              std::u16string_view empty = {}) {
  // The columns go in before the first row, and their number is also where the letters wrap: three
  // columns give abc, then def.
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(columns));
  for (char16_t letter = u'a'; letter < u'a' + rows * columns; ++letter) {
    if ((letter - u'a') % columns == 0) document.SheetRow();
    // The cell is added even when its letter is left out, so that the letters after it keep their
    // places.
    document.TextCell();
    if (empty.find(letter) == empty.npos) document.Text({&letter, 1});
  }
}

TEST(Grids, HaveTitlesAndMergedBlocks) {
  DocumentBuilder document;
  AddSheet(document, 2, 3, u"bde");
  // The block is given as first column, last column, first row, last row, so this one is A1 to B2.
  // The cells b, d and e under it were left empty, and must not appear in the table as cells
  // either.
  document.Merge({0, 1, 0, 1});
  EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour), {"tr", "th", "td"}),
            "<tr><th></th><th>A</th><th>B</th><th>C</th></tr>"
            "<tr><th>1</th><td colspan=\"2\" rowspan=\"2\">a</td><td>c</td></tr>"
            "<tr><th>2</th><td>f</td></tr>");
}

TEST(Grids, AreCutFromTheSheetInEitherOrder) {
  // Grids of 2 by 2 cut the 3 by 3 sheet into four. Advance 0 goes across first, from columns A
  // and B to C, before the rows below; advance 1 goes down first.
  const std::pair<uint32_t, const char*> kOrders[] = {
      {0, "AB1ab2d|C1c2f|AB3gh|C3i|"},
      {1, "AB1ab2d|AB3gh|C1c2f|C3i|"},
  };
  for (const auto& [advance, text] : kOrders) {
    DocumentBuilder document;
    AddSheet(document, 3, 3, u"e");
    // The block is B2 to C3, and its first cell is the empty e. The first grid holds only that one
    // cell of it, while f, h and i lie in other grids and show their own text there.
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
    // An exact height of 0 hides the row; with an automatic height the 0 has no such effect.
    document.SheetRow(row[0] == u'c' ? RowHeight::kExact : RowHeight::kAutomatic, 0);
    for (const char16_t* letter = row; *letter != 0; ++letter)
      document.TextCell().Text({letter, 1});
  }
  // The block is A2 to A3, and its text c sits in the hidden row.
  document.Merge({0, 0, 1, 2});
  const Output output = ConvertWithFonts(
      document, {.templateText = "{## repeat element=sections.1.grids}"
                                 "{## insert element=sections.1.grids.current.body}|"
                                 "{## /repeat}",
                 .options = {{Option::kGridRows, 2}}});
  // The first grid keeps only row 1. In the second, c stands in row 3 where the covered e would
  // have been, so the text isn't lost with its row.
  EXPECT_EQ(WithoutSpaces(VisibleText(output.root())), "AB1ab|AB3cf4gh|") << output.root();
}

/// Tells, for each sheet, the merged texts that a browser shows and the places that each covers,
/// by the titles of the columns and rows that it lies over.
constexpr char kGridsInBrowser[] = R"html(<html><head>
{## if element=pragma.cssfile}<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />{## /if}
<script>onerror = function (message) { document.title = "error " + message; }</script>
<script>function Titles(cells, middle) {
  var titles = [];
  for (var cell of cells) {
    var box = cell.getBoundingClientRect();
    if (cell.getClientRects().length) titles.push([middle(box), cell.textContent.trim()]);
  }
  return titles;
}
function Report() {
  var sheets = [];
  for (var sheet of document.querySelectorAll("div.sheet")) {
    var shown = [];
    for (var table of sheet.querySelectorAll("table")) {
      var rows = Array.from(table.rows);
      var columns = Titles(Array.from(rows[0].cells).slice(1), b => (b.left + b.right) / 2);
      var numbers = Titles(rows.slice(1).map(row => row.cells[0]), b => (b.top + b.bottom) / 2);
      for (var cell of table.querySelectorAll("td")) {
        var text = cell.textContent.replace(/\s/g, ""), box = cell.getBoundingClientRect();
        if (!text.startsWith("M") || !cell.getClientRects().length) continue;
        var across = columns.filter(c => c[0] > box.left && c[0] < box.right).map(c => c[1]);
        var down = numbers.filter(n => n[0] > box.top && n[0] < box.bottom).map(n => n[1]);
        shown.push(text + "@" + across[0] + down[0] + ":" + across.pop() + down.pop());
      }
    }
    sheets.push(shown.join(" "));
  }
  document.title = document.title || "sheets " + sheets.join("|");
}</script></head><body onload="Report()">
{## repeat element=sheets}<div class="sheet">{## repeat element=grids}{## insert element=grids.current.body}{## /repeat}</div>{## /repeat}</body></html>)html";

enum class Cells {
  kFilled,       ///< Each holds "x".
  kBlockAlone,   ///< The sheet holds nothing else.
  kFramedBlock,  ///< Filled, and the block's first cell has a frame too, which goes with its text.
};

/// A sheet of one block, whose first cell holds "M" and its name. Its grids are 4 rows by 4
/// columns.
struct BlockInSheet {
  const char* name;
  uint32_t rows, columns;
  // Indexes from 0, so row 3 here is titled 4 on the page.
  std::set<uint32_t> hiddenRows, hiddenColumns;
  // First and last column, then first and last row, all inclusive: {3, 5, 1, 2} is D2 to F3.
  MERGEDBLOCK block;
  // The text of the first cell, then the titles of the first and last column and row that it is
  // seen over. MD2z@E2:F3 is a block from D2, with a frame holding z, seen from E2 to F3 since
  // column D is hidden. Empty if the block isn't seen at all.
  const char* shown;  ///< What the browser shows of it.
  Cells cells = Cells::kFilled;
};

void AddSheet(DocumentBuilder& document, const BlockInSheet& sheet) {
  std::vector<host::SheetColumn> columns(sheet.columns);
  // A width of 0 hides a column. This has to come before the sheet is made from the columns.
  for (uint32_t column : sheet.hiddenColumns) columns[column].width = 0;
  document.Sheet(u"Sheet", columns);
  for (uint32_t row = 0; row < sheet.rows; ++row) {
    const bool hidden = sheet.hiddenRows.contains(row);
    document.SheetRow(hidden ? RowHeight::kExact : RowHeight::kAutomatic, 0);
    for (uint32_t column = 0; column < sheet.columns; ++column) {
      document.TextCell();
      // The name is put in even if this row or column is hidden, as it has to turn up in the first
      // shown place.
      if (row == sheet.block.firstRow && column == sheet.block.firstColumn) {
        // A single letter names the column, which is enough for up to 26 columns.
        const std::string name = "M" + std::string(1, char('A' + column)) + std::to_string(row + 1);
        document.Text(std::u16string(name.begin(), name.end()));
        if (sheet.cells == Cells::kFramedBlock) document.BeginFrame({}).Text(u"z").EndFrame();
      } else if (sheet.cells != Cells::kBlockAlone) {
        document.Text(u"x");
      }
    }
  }
  // Merging comes last, when all the rows of the sheet are there.
  document.Merge(sheet.block);
}

/// The same sheet as a file writes it, but for what holds nothing at the end of a row or of the
/// sheet: the covered cells of the block, empty cells and shown rows are left out there.
std::string SheetInFile(const BlockInSheet& sheet) {
  const MERGEDBLOCK& block = sheet.block;
  // True for the block's first cell too, so the loop below has to test for that cell before it
  // asks this.
  const auto covered = [&](uint32_t row, uint32_t column) {
    return row >= block.firstRow && row <= block.lastRow && column >= block.firstColumn &&
           column <= block.lastColumn;
  };
  std::string table;
  for (uint32_t column = 0; column < sheet.columns; ++column) {
    table += sheet.hiddenColumns.contains(column)
                 ? "<table:table-column table:visibility='collapse'/>"
                 : "<table:table-column/>";
  }
  // What is blank waits in the blank strings and is written only once something follows it;
  // whatever still waits at the end of a row or of the sheet is dropped. A block over a whole 3 by
  // 3 sheet, alone in it with row 1 hidden, thus leaves one row with one cell that spans three
  // rows and columns.
  std::string rows, blankRows;
  for (uint32_t row = 0; row < sheet.rows; ++row) {
    std::string cells, blankCells;
    for (uint32_t column = 0; column < sheet.columns; ++column) {
      if (row == block.firstRow && column == block.firstColumn) {
        const std::string frame = sheet.cells == Cells::kFramedBlock
                                      ? Wrapped("draw:frame", Wrapped("draw:text-box", P("z")),
                                                "svg:width='1in' svg:height='1in'")
                                      : "";
        // Blank cells that waited go before this one, or the block would slide to the left.
        cells +=
            blankCells +
            Wrapped("table:table-cell",
                    P("M" + std::string(1, char('A' + column)) + std::to_string(row + 1)) + frame,
                    "table:number-columns-spanned='" +
                        std::to_string(block.lastColumn - block.firstColumn + 1) +
                        "' table:number-rows-spanned='" +
                        std::to_string(block.lastRow - block.firstRow + 1) + "'");
        blankCells.clear();
      } else if (covered(row, column)) {
        blankCells += "<table:covered-table-cell/>";
      } else if (sheet.cells == Cells::kBlockAlone) {
        blankCells += "<table:table-cell/>";
      } else {
        // The exchange hands over the waiting cells and empties the store in one step.
        cells += std::exchange(blankCells, "") + Wrapped("table:table-cell", P("x"));
      }
    }
    const bool hidden = sheet.hiddenRows.contains(row);
    blankRows += Wrapped("table:table-row", cells, hidden ? "table:visibility='collapse'" : "");
    // A hidden row is written even without cells, because leaving it out would lose its being
    // hidden. Rows that waited before it go along and keep the numbering right.
    if (!cells.empty() || hidden) rows += std::exchange(blankRows, "");
  }
  return Wrapped("table:table", table + rows, "table:name='Sheet'");
}

TEST(Grids, ShowAMergedBlockInItsFirstShownRowAndColumnWhateverGridThatIsIn) {
  using enum Cells;
  // With 4 by 4 grids, the block from B4 to B10 begins in the first grid, has the second wholly
  // hidden, and shows in the third at B9 to B10. Blocks with all their rows or columns hidden
  // expect an empty string.
  const BlockInSheet kSheets[] = {
      {"a hidden column ends a grid", 4, 8, {}, {3}, {3, 5, 1, 2}, "MD2z@E2:F3", kFramedBlock},
      {"hidden rows pass a grid", 12, 4, {3, 4, 5, 6, 7}, {}, {1, 1, 3, 9}, "MB4@B9:B10"},
      {"alone in its grid", 12, 4, {3, 4, 5, 6, 7}, {}, {1, 1, 3, 9}, "MB4@B9:B10", kBlockAlone},
      {"hidden rows and columns", 12, 8, {2, 3, 4, 5}, {3}, {3, 5, 2, 9}, "MD3@E7:F8"},
      {"a hidden row in the same grid", 4, 4, {1}, {}, {0, 1, 1, 2}, "MA2@A3:B3"},
      {"a hidden column in the same grid", 4, 4, {}, {1}, {1, 2, 0, 1}, "MB1@C1:C2"},
      {"hidden in all its rows", 8, 4, {1, 2}, {}, {0, 1, 1, 2}, ""},
      {"hidden in all its columns", 4, 8, {}, {2, 3}, {2, 3, 0, 1}, ""},
      {"at the end of a row", 1, 3, {}, {0}, {0, 2, 0, 0}, "MA1@B1:C1", kBlockAlone},
      {"at the end of the last row", 3, 4, {}, {1}, {1, 3, 2, 2}, "MB3@C3:D3", kBlockAlone},
      {"over the rows at the end", 3, 3, {0}, {0}, {0, 2, 0, 2}, "MA1@B2:C3", kBlockAlone},
      {"over short rows", 4, 3, {0, 1}, {0}, {0, 2, 0, 2}, "MA1@B3:C3"},
  };
  DocumentBuilder document;
  std::string expected = "sheets ", names, tables;
  for (const BlockInSheet& sheet : kSheets) {
    // The sheet goes into the shared document and into the file's text in the same order, so one
    // expected string serves both.
    AddSheet(document, sheet);
    tables += SheetInFile(sheet);
    // The first sheet is known by its address and gets no separator before it. A sheet that shows
    // nothing still adds its bar, which keeps the later ones in step with the page's report.
    const char* gap = &sheet == kSheets ? "" : "|";
    expected.append(gap).append(sheet.shown);
    names.append(gap).append(sheet.name);
  }
  const std::string file = XmlFile("office:document", Body("office:spreadsheet", tables));
  for (const uint32_t flavour : {20, 22, 23, 35}) {
    const Settings settings{
        kGridsInBrowser,
        {{Option::kFlavour, flavour}, {Option::kGridRows, 4}, {Option::kGridColumns, 4}}};
    // The built document and the file differ in how much of the blank cells they state, and have
    // to look the same in the browser.
    for (const bool read : {false, true}) {
      const TemporaryFolder folder;
      const Output output =
          read ? ConvertFile("sheets.fods", file, settings) : Convert(document, settings);
      // Without a converted page the browser would have nothing to report, so this stops the test.
      ASSERT_EQ(output.status, Status::kOk);
      // All the files are written, not just the page, because the page may link to a style sheet
      // among them.
      for (const auto& [name, bytes] : output.files) folder.Write(name, bytes);
      // The page's script measures each table and puts its report in the title. A column or row
      // counts as covered if the middle of its title lies within the cell's box, so borders and
      // rounding don't matter. A script error lands in the title too, and then fails the
      // comparison.
      const std::string page = DomInBrowser(folder, "out.htm");
      // The 7 is the length of the opening title tag.
      const size_t title = page.find("<title>") + 7;
      EXPECT_EQ(page.substr(title, page.find("</title>") - title), expected)
          << (read ? "read from a file" : "built") << " in " << flavour << ", sheets " << names
          << "\n"
          << output.root();
    }
  }
}

TEST(Grids, ShowEmptyCellsAlikeHoweverTheyCome) {
  const auto markup = [](bool asRun) {
    DocumentBuilder document;
    const host::CellFormat shaded =
        document.AddFormat(HTMLCELLINFO{.shading = SHADING::Solid(Rgb(255, 0, 0))}, {});
    document.Sheet(u"Sheet", std::vector<host::SheetColumn>(3)).SheetRow();
    // Two cells either way: one run with a count, or one by one.
    asRun ? document.EmptyCells(2, shaded) : document.TextCell(shaded).TextCell(shaded);
    document.TextCell().Text(u"a");
    return BodyMarkup(document, kCssFlavour);
  };
  EXPECT_EQ(markup(true), markup(false));
  // Equal pages could both have lost the shading, so the colour is counted as well, once for each
  // cell.
  EXPECT_EQ(CountOf("#FF0000", markup(true)), 2);
}

TEST(Grids, LetTextSpillOverEmptyCellsWhereTheRowAllows) {
  struct Case {
    const char* name;
    void (*build)(DocumentBuilder&);
    // A filler is a no-break space. Behind a text it tells that the text spills, as in long_, and
    // alone it stands for an empty cell. Each row ends with a semicolon.
    const char* rows;  ///< Each data cell's text, with "_" for a filler, in three columns.
  };
  // The sheet has four columns and the grid shows three, so a cell in column D can affect the row
  // without being seen. SpillCell(3) takes up A to C, which puts the x after it in D.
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
         // The text stands in C, the grid's last column, and its second cell D is cut off, so it
         // has nowhere to spill.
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
    // A closing row of empty cells shows that they get fillers whether or not a text spilled above
    // them.
    document.SheetRow().EmptyCells(4);
    std::string page =
        ConvertWithFonts(document, {.templateText = "{## insert element=sections.1.grids.1.body}",
                                    .options = {{Option::kGridColumns, 3}}})
            .root();
    // Drops the row of column titles, then everything behind the table.
    page = page.substr(page.find("</tr>") + 5);
    page = page.substr(0, page.find("</table>"));
    std::string rows;
    // Matches only cells without tags inside; a cell with markup around its text is passed over.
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
  // The message holds the text looked for, so two texts that are both missing don't compare as
  // equal.
  if (at == page.npos) return "no " + text;
  // Takes the nearest cell start before the text and the nearest end after it, which is right as
  // long as cells don't hold tables.
  const size_t begin = page.rfind("<td", at), end = page.find("</td>", at);
  std::string cell = page.substr(begin, end - begin);
  cell.replace(cell.find(text), text.size(), "T");
  // The filler is the one difference that a spill is allowed to make.
  if (cell.ends_with("&nbsp;")) cell.resize(cell.size() - 6);
  return WithoutSpaces(cell);
}

TEST(Grids, ShowASpillingTextAsTheSameCellWouldBeShownWithoutTheSpill) {
  DocumentBuilder document;
  HTMLCHARFMT heading = Switched(CharAttr::kBold);
  heading.colour = Rgb(201, 33, 30);
  // Setting the colour doesn't by itself mark it as stated, so the flag is set along with it.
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
    // The x in the next cell leaves the text no room, which gives the cell to compare with.
    document.SheetRow().TextCell(test.format).Text(name + u"Stopped").TextCell().Text(u"x");
  }
  for (const uint32_t flavour : {kFontFlavour, kCssFlavour}) {
    const std::string page = BodyMarkup(document, flavour);
    const std::string cells = Outline(page, {"tr", "td"});
    for (const auto& [name, format, shown] : kCases) {
      // Holds for the hidden case too: its text has to be in the markup, though the outline shows
      // none.
      EXPECT_EQ(CellHolding(page, name + "Spilt"), CellHolding(page, name + "Stopped"))
          << name << " in " << flavour;
      // The spill must neither swallow nor add cells: the row keeps all three, the last two of
      // them empty.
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
  // The value cell has the same style as the text before it, yet gets an italic run of its own,
  // and the b behind it is plain again.
  document.ValueCell(1, {}, document.AddFormat(HTMLCELLINFO{}, {}, italic));
  document.TextCell().Text(u"b");
  document.ValueCell(-2, {ValueFormat::kFixed, 1, Rgb(255, 0, 0)});
  document.SheetRow().ValueCell(0.5, {ValueFormat::kPercent});
  const std::string page = BodyMarkup(document, kFontFlavour);
  // Read as titles A to D, row 1 with a, 1, b and -2.0, then row 2 with 50%.
  EXPECT_EQ(Outline(page, {"i"}), "ABCD1<i>a</i><i>1</i>b-2.0250%");
  // The red of the one value doesn't carry over to the next row.
  EXPECT_EQ(CountOf("#FF0000", page), 1);
}

TEST(Grids, WriteEachFrameOnceInItsCell) {
  DocumentBuilder document;
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(2)).SheetRow().TextCell().Text(u"a");
  document.BeginFrame({}).Paragraph(u"b").Paragraph(u"c").EndFrame().TextCell();
  // A frame within a frame, in a cell without text of its own: d comes out once, with no line
  // break around it.
  document.BeginFrame({}).BeginFrame({}).Text(u"d").EndFrame().EndFrame();
  EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour), {"td", "br"}),
            "AB1<td>a<br>b<br>c</td><td>d</td>");
}

TEST(Grids, ShowADatabaseByItsFields) {
  DocumentBuilder document;
  // The second field brings a number format, which the value 3.5 below takes over as 3.50 because
  // it states none. The names of the fields stand in for column letters.
  const host::Field fields[] = {{u"Name"}, {u"Price", kTwipsPerInch, {ValueFormat::kFixed, 2}}};
  document.Database(u"Stock", fields).SheetRow().TextCell().Text(u"Tea").ValueCell(3.5);
  const std::string page = BodyMarkup(document, kCssFlavour);
  EXPECT_EQ(Outline(page, {"td"}), "NamePrice1<td>Tea</td><td>3.50</td>");
  EXPECT_THAT(page, HasSubstr("<table nowrap"));
}

TEST(Grids, GoOnBehindACellThatWasCut) {
  DocumentBuilder document;
  document.Sheet(u"Sheet", std::vector<host::SheetColumn>(2)).SheetRow().TextCell();
  // The text is far longer than the limit below, so the cut falls inside the link in the first
  // cell.
  document.BeginLink({.url = u"http://a.org/"}).Text(std::u16string(50000, u'a')).EndLink();
  document.TextCell().Text(u"last");
  const Output output = ConvertWithFonts(
      document, {.templateText = "{## insert element=sections.1.grids.1.body truncate=3000}"});
  EXPECT_EQ(output.status, Status::kOk);
  // The limit of 3000 is for the inserted content; the margin above it leaves room for the markup.
  EXPECT_LT(output.root().size(), 7000);
  // The cut cell is closed and the next one is still written, so the table keeps its columns.
  EXPECT_THAT(Outline(output.root(), {"td", "a"}), testing::EndsWith("</td><td>last</td>"));
}

}  // namespace
}  // namespace pagewright::test
