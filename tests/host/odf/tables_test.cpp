/*
 * Writes tables as OpenDocument markup and checks how they come out, in text documents and in
 * sheets. Row, Cell and Spanned build the markup, Read converts it, and Sketch boils the page down
 * to a line of marks, so that a whole grid can be compared with one string. PlacesOfCells looks
 * instead at the items of the opened document, before a page is made of them. Workbook and the
 * tests after it deal with hidden sheets, which have to stay out of the output unless kShowHidden
 * is set, while the others keep their numbers.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "framework/access.h"
#include "host/access/handle.h"
#include "host/access/open.h"
#include "tests/host/odf/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;

const std::string kCovered = "<table:covered-table-cell/>";

// Without text the cell gets no paragraph either, so it is truly empty and not a cell with an
// empty line.
std::string Cell(const std::string& text, const std::string& attributes = "") {
  return Wrapped("table:table-cell", text.empty() ? "" : P(text), attributes);
}

std::string Row(const std::string& cells, const std::string& attributes = "") {
  return Wrapped("table:table-row", cells, attributes);
}

// Columns come first, then rows, in the order in which Sketch shows them.
std::string Spanned(int columns, int rows) {
  return "table:number-columns-spanned='" + std::to_string(columns) +
         "' table:number-rows-spanned='" + std::to_string(rows) + "'";
}

/// Each row as "/", each cell as "|", its spans as ">2" and "v2", and the text.
std::string Sketch(const std::string& file) {
  const std::string page = Read(file).root();
  std::string marked;
  // Every character is copied, and marks are added in front of the tags they stand for. Printed
  // then drops the tags and leaves the marks: a cell with colspan 2, rowspan 2 and the text a
  // becomes "|>2v2a". The continue still runs the loop's last part, so ordinary characters are
  // copied too.
  for (size_t at = 0; at < page.size(); marked += page[at++]) {
    if (page[at] != '<') continue;
    const std::string tag = page.substr(at, page.find('>', at) + 1 - at);
    if (tag.starts_with("<tr")) marked += "/";
    if (tag.starts_with("<td") || tag.starts_with("<th")) marked += "|";
    // The sign is written as an entity because the marked page is still read as markup; a bare one
    // could be taken for the end of a tag.
    for (const auto& span : AttributeValues(tag, "td", "colspan")) marked += "&gt;" + span;
    for (const auto& span : AttributeValues(tag, "td", "rowspan")) marked += "v" + span;
  }
  return Printed(marked);
}

// One table to convert and the Sketch expected of it. `rows` is what stands inside the table
// element, so it may begin with columns or hold header rows.
struct GridCase {
  const char* name;
  std::string rows, sketch;
};

TEST(OdfTables, CellsStandInTheirPlaces) {
  // A full row of three cells, which gives each column something of its own beside the spans.
  const std::string lastRow = Row(Cell("x") + Cell("y") + Cell("z"));
  // The first two cases expect the same grid, whether the file writes the covered cells or leaves
  // them out: c must land in the third column, as a covers the first two. In "span past the end",
  // 9 by 9 from the second of three columns in the last row is cut to two columns and one row. The
  // header's single cell is filled up with an empty one, to match the two columns below. In
  // "nested", the second slash is the inner table's row.
  const GridCase kCases[] = {
      {"spans",
       Row(Cell("a", Spanned(2, 2)) + kCovered + Cell("b")) + Row(kCovered + kCovered + Cell("c")) +
           lastRow,
       "/|>2v2a|b/|c/|x|y|z"},
      {"covered cells left out",
       Row(Cell("a", Spanned(2, 2)) + Cell("b")) + Row(Cell("c")) + lastRow, "/|>2v2a|b/|c/|x|y|z"},
      {"span past the end",
       "<table:table-column table:number-columns-repeated='3'/>" + lastRow +
           Row(Cell("a") + Cell("b", Spanned(9, 9))),
       "/|x|y|z/|a|>2b"},
      {"header and repeats",
       Wrapped("table:table-header-rows", Row(Cell("h"))) +
           Row(Cell("a", "table:number-columns-repeated='2'"), "table:number-rows-repeated='2'"),
       "/|h|/|a|a/|a|a"},
      {"nested",
       Row(Wrapped("table:table-cell", Wrapped("table:table", Row(Cell("a")))) + Cell("b")),
       "/|/|a|b"},
      {"no cells", Row(""), ""},
  };
  for (const auto& [name, rows, sketch] : kCases) {
    EXPECT_EQ(Sketch(FlatText(Wrapped("table:table", rows))), sketch) << name;
  }
}

TEST(OdfTables, BordersShowThoughTheFirstCellHasNone) {
  const std::string styles = Wrapped("office:automatic-styles", R"(
      <style:style style:family='table-cell' style:name='C'>
        <style:table-cell-properties fo:border-bottom='1pt solid #000000' fo:background-color='#123456'/>
      </style:style>)");
  // The border belongs to the second cell's style, yet the table's own tag has to carry a border
  // attribute.
  const std::string table =
      Wrapped("table:table", Row(Cell("a") + Cell("b", "table:style-name='C'")));
  EXPECT_THAT(Read(FlatText(table, styles)).root(),
              ContainsRegex("<table[^>]* border=\"[1b].*a.*<td[^>]*#123456"));
}

TEST(OdfSheets, TheUsedRangeIsShown) {
  // So many empty cells that a range counted from the markup would be thousands of columns wide.
  const std::string toTheEdge = Cell("", "table:number-columns-repeated='16380'");
  // A sheet is shown with its headings, so the sketches start with an empty corner and the column
  // letters, and each row with its number. In the first case the file describes 1 + 1 + 1,048,574
  // = 1,048,576 rows, of which two remain, since a stands in B2. In "stored text", the cell's own
  // text wins over its value, and the value 7 shows where there is no text. A merge widens the
  // range: a over three columns brings in C, though the file writes just one covered cell, and a
  // over four rows brings in row 4, though the file has three.
  const GridCase kCases[] = {
      {"empty to the end",
       Row(toTheEdge) + Row(Cell("") + Cell("a") + toTheEdge) +
           Row(toTheEdge, "table:number-rows-repeated='1048574'"),
       "/||A|B/|1||/|2||a"},
      {"stored text",
       Row(Cell("½", "office:value-type='float' office:value='0.5'") +
           Cell("", "office:value='7'")),
       "/||A|B/|1|½|7"},
      {"repeats",
       Row(Cell("a", "table:number-columns-repeated='2'"), "table:number-rows-repeated='2'"),
       "/||A|B/|1|a|a/|2|a|a"},
      {"merges, though the file leaves out the covered cells at the end of the row",
       Row(Cell("a", Spanned(3, 1)) + kCovered) + Row(Cell("b") + Cell("c")),
       "/||A|B|C/|1|>3a/|2|b|c|"},
      {"merges in repeated rows",
       Row(Cell("a", Spanned(3, 1)), "table:number-rows-repeated='2'") + Row(Cell("b")),
       "/||A|B|C/|1|>3a/|2|>3a/|3|b||"},
      {"merges over places that hold nothing else, and over rows that the file leaves out",
       Row(Cell("a", Spanned(2, 4)) + kCovered) + Row(kCovered + kCovered) +
           Row(Cell("", "table:number-columns-repeated='3'")),
       "/||A|B/|1|>2v4a/|2/|3/|4"},
      {"empty", Row(toTheEdge), ""},
  };
  for (const auto& [name, rows, sketch] : kCases)
    EXPECT_EQ(Sketch(FlatSheet(rows)), sketch) << name;
}

/// The places that each cell of the sheet's first row takes, by its items, with "." for empty ones.
std::string PlacesOfCells(const std::string& file) {
  // The folder has to outlive the opening, as the document is read from a file in it.
  const TemporaryFolder folder;
  OwnedDocument document;
  EXPECT_EQ(host::OpenDocument({.path = folder.Write("sheet.fods", file)}, document), Status::kOk);
  const HCHUNKER chunker = document->document->chunks.get();
  std::string places;
  // Eight columns, the width of the sheets that the test below makes.
  for (uint32_t column = 0; column < 8; ++column) {
    CHUNKITEM item;
    // The range is asked for by the cell's row and column, and no range, or no item at its start,
    // counts as an empty place.
    const ItemRange cell = CUGetSSCellRange(chunker, 0, 0, column);
    if (!cell.exists() || !CHGetItem(chunker, cell.first, item)) {
      places += ".";
    } else {
      // A spill cell keeps the number of places it takes in the upper 16 bits of `a`; another cell
      // counts as one.
      places += item.kind == ItemKind::kSpillCell ? std::to_string(item.a >> 16) : "1";
    }
  }
  return places;
}

TEST(OdfSheets, TextRunsOverTheEmptyCellsThatItNeeds) {
  const std::string styles = Wrapped("office:automatic-styles", R"(
      <style:style style:family='table-column' style:name='N'>
        <style:table-column-properties style:column-width='0.5in'/>
      </style:style>
      <style:style style:family='table-cell' style:name='R'>
        <style:paragraph-properties fo:text-align='end'/>
      </style:style>
      <style:style style:family='table-cell' style:name='S'>
        <style:table-cell-properties fo:background-color='#123456'/>
      </style:style>)");
  // Columns of half an inch, so the text below, at about five of them, needs some 2.5 inches.
  const std::string columns =
      "<table:table-column table:style-name='N' table:number-columns-repeated='8'/>";
  const std::string text = "A long heading that runs on";  // About five of the columns.
  const std::string empty = Cell("", "table:number-columns-repeated='6'");
  // A text takes further places while they are empty and it still needs them. In "up to the next
  // content" it gets its own and two more before b, which makes 3. In the last case the third cell
  // is empty but coloured, so the text stops at 2, and the coloured cell is an item of its own.
  const struct {
    const char* name;
    std::string row, places;
  } kCases[] = {
      {"over as many as it needs", Cell(text) + empty + Cell("end"), "5......1"},
      {"up to the next content",
       Cell(text) + Cell("", "table:number-columns-repeated='2'") + Cell("b") + empty, "3..1...."},
      {"not beside content", Cell(text) + Cell("b") + empty, "11......"},
      {"not a short text", Cell("ab") + empty + Cell("end"), "1......1"},
      {"not aligned right", Cell(text, "table:style-name='R'") + empty + Cell("end"), "1......1"},
      {"not over a coloured cell", Cell(text) + Cell("") + Cell("", "table:style-name='S'") + empty,
       "2.1....."},
  };
  for (const auto& [name, row, places] : kCases) {
    // The second row has content in all eight columns, so the empty cells at the end of the first
    // stay within the used range.
    EXPECT_EQ(
        PlacesOfCells(FlatSheet(
            columns + Row(row) + Row(Cell("x", "table:number-columns-repeated='8'")), styles)),
        places)
        << name;
  }
}

TEST(OdfSheets, TextDoesNotRunOverTheColourOfItsRow) {
  const std::string styles = Wrapped("office:automatic-styles", R"(
      <style:style style:family='table-column' style:name='N'>
        <style:table-column-properties style:column-width='0.5in'/>
      </style:style>
      <style:style style:family='table-cell' style:name='Y'>
        <style:table-cell-properties fo:background-color='#ffff00'/>
      </style:style>
      <style:style style:family='table-cell' style:name='T'>
        <style:text-properties fo:color='#c00000'/>
      </style:style>)");
  const std::string columns =
      "<table:table-column table:style-name='N' table:number-columns-repeated='6'/>";
  // The four empty cells have no style of their own and take the row's yellow. The first and last
  // cells name the style T, which replaces the row's default, so they have no colour. Four values
  // therefore mean that no empty cell was swallowed by the text.
  const std::vector<std::string> yellow(4, "#FFFF00");
  // The short text could not run over in any case; it shows that the long one gives the same
  // cells.
  for (const std::string text : {"A long heading that runs on and on", "ab"}) {
    const std::string row =
        Row(Cell(text, "table:style-name='T'") + Cell("", "table:number-columns-repeated='4'") +
                Cell("end", "table:style-name='T'"),
            "table:default-cell-style-name='Y'");
    const std::string page =
        Read(FlatSheet(columns + row, styles), BodyOnly({{Option::kFlavour, kTagFlavour}})).root();
    EXPECT_EQ(AttributeValues(page, "td", "bgcolor"), yellow) << text;
  }
}

TEST(OdfSheets, CellsTakeTheStyleOfTheirColumnAndNumbersStandRight) {
  const std::string styles = Wrapped("office:automatic-styles", R"(
      <style:style style:family='table-cell' style:name='C'>
        <style:table-cell-properties fo:background-color='#123456'/>
        <style:text-properties fo:font-weight='bold'/>
      </style:style>)");
  // The column's style reaches the first cell, which names none itself: its colour and bold must
  // show, with a break between its two paragraphs. The second cell lies beyond the declared column
  // and stands right because its value is a number.
  const std::string table = "<table:table-column table:default-cell-style-name='C'/>" +
                            Row(Wrapped("table:table-cell", P("one") + P("two")) +
                                Cell("77", "office:value-type='float'"));
  const std::string page =
      Read(FlatSheet(table, styles), BodyOnly({{Option::kFlavour, kTagFlavour}})).root();
  EXPECT_THAT(page, ContainsRegex("<td[^>]*#123456.*<b>one.*<br.*two.*<td[^>]*right.*77"));
}

TEST(OdfSheets, HiddenRowsAndColumnsAreNotSeen) {
  // Both values of visibility hide: "collapse" removes column B with y, and "filter" removes row 2
  // with z. What is left is the heading A, the row number 1 and x.
  const std::string table =
      "<table:table-column/><table:table-column table:visibility='collapse'/>" +
      Row(Cell("x") + Cell("y")) + Row(Cell("z"), "table:visibility='filter'");
  EXPECT_EQ(Printed(Read(FlatSheet(table), BodyOnly({{Option::kFlavour, kTagFlavour}})).root()),
            "A1x");
}

TEST(OdfSheets, CachedCopiesOfLinkedSheetsAreNoSheets) {
  // Both cases below carry this same element, so a link to a source does not by itself keep a
  // table from being a sheet.
  const std::string source =
      "<table:table-source xlink:href='file:///b.ods' table:table-name='Data' "
      "table:mode='copy-results-only'/>";
  // Its one cell lies at the last row and column that a sheet can have.
  const std::string farCell =
      Row(Cell("", "table:number-columns-repeated='16384'"),
          "table:number-rows-repeated='1048575'") +
      Row(Cell("", "table:number-columns-repeated='16383'") + Cell("cached"));
  // Read as headings A and B, row number 1 and the two cells, this sheet prints as "AB142own".
  const std::string own = Wrapped("table:table", Row(Cell("42") + Cell("own")), "table:name='Own'");
  // The copy for formulas has an address as its name and is not printed, and it must leave no
  // trace. Taken as a sheet, its far cell would stretch the range to 16,384 x 1,048,576, about 17
  // billion places. The sheet linked whole has a plain name and is shown after the other.
  const struct {
    const char* name;
    std::string attributes, rows, shown;
  } kCases[] = {
      {"a copy for formulas", "table:name=\"'file:///b.ods'#Data\" table:print='false'", farCell,
       "AB142own"},
      {"a sheet linked whole", "table:name='Data'", Row(Cell("cached")), "AB142ownA1cached"},
  };
  for (const auto& [name, attributes, rows, shown] : kCases) {
    const std::string linked = Wrapped("table:table", source + rows, attributes);
    // FlatSheet holds a single table, so the file with two is put together here.
    const Output output =
        Read(XmlFile("office:document", Body("office:spreadsheet", own + linked)));
    EXPECT_EQ(Printed(output.root()), shown) << name;
  }
}

/// Three sheets of 5 rows by 5 columns, named "First", "Secret" and "Third", each cell holding its
/// sheet's name in lower case; those at `hidden` are hidden by the style that their table takes.
std::string Workbook(std::initializer_list<int> hidden) {
  const std::string styles = Wrapped("office:automatic-styles", R"(
      <style:style style:family='table' style:name='Shown'>
        <style:table-properties table:display='true'/>
      </style:style>
      <style:style style:family='table' style:name='Gone'>
        <style:table-properties table:display='false'/>
      </style:style>)");
  std::string sheets;
  int position = 0;
  for (const std::string name : {"First", "Secret", "Third"}) {
    std::string text = name;
    // Names and cells differ by case alone, so a search can tell a sheet's title from its content,
    // or find both by leaving out the first letter.
    std::ranges::transform(text, text.begin(), [](char c) { return std::tolower(c); });
    // The position moves on with every sheet, hidden or not, so `hidden` counts from 0 in the
    // order of the file.
    const bool hides = std::ranges::count(hidden, position++) != 0;
    sheets += Wrapped(
        "table:table",
        Row(Cell(text, "table:number-columns-repeated='5'"), "table:number-rows-repeated='5'"),
        "table:name='" + name + "' table:style-name='" + (hides ? "Gone" : "Shown") + "'");
  }
  return XmlFile("office:document", styles + Body("office:spreadsheet", sheets));
}

TEST(OdfSheets, AHiddenSheetShowsOnlyWhereHiddenContentIsAskedFor) {
  // The templates are read from the source tree, so the build has to define its folder.
  const std::filesystem::path templates = PAGEWRIGHT_SOURCE_DIR "/examples/templates";
  // One sheet hidden, then all three, which leaves a book with nothing to show. With three
  // templates, four flavours and two piece sizes this makes 48 combinations, each converted three
  // times.
  for (const auto hidden : {std::initializer_list<int>{1}, {0, 1, 2}}) {
    // The contents lead to the headings of text, and show no cell.
    for (const auto& [name, showsCells] :
         {std::pair("", true), {"contents.htm", false}, {"grids.htm", true}}) {
      for (const uint32_t flavour : {20, 22, 23, 35}) {
        for (const uint32_t piece : {0, 300}) {
          // Returns all the files of a conversion by name, after checking that the links between
          // them hold. An empty template name leaves the template unset, so the built-in one is
          // used.
          const auto convert = [&](const std::string& file, uint32_t showHidden) {
            Settings settings{.options = {{Option::kFlavour, flavour},
                                          {Option::kPieceCharacters, piece},
                                          {Option::kShowHidden, showHidden}},
                              .prepare = [&](HDOC document) {
                                if (*name != 0) {
                                  DASetFileSpecOption(document, Option::kTemplate,
                                                      {.path = templates / name});
                                }
                              }};
            const Output output = ConvertFile("book.fods", file, settings);
            EXPECT_EQ(output.status, Status::kOk);
            EXPECT_EQ(LinkFault(output.files), "");
            return output.files;
          };
          // Names the combination in the message of any failure below, including those inside
          // `convert`.
          SCOPED_TRACE(std::string("hiding ") + std::to_string(hidden.size()) + " with " +
                       (*name != 0 ? name : "the built-in template") + " in flavour " +
                       std::to_string(flavour) + " in pieces of " + std::to_string(piece));
          const std::string book = Workbook(hidden);
          // The bytes of all files are joined, so a hidden sheet is noticed wherever it turns up.
          std::string written;
          for (const auto& [file, bytes] : convert(book, 0)) written += bytes;
          // Without its first letter the word matches both the title "Secret" and the cells'
          // "secret".
          EXPECT_EQ(written.find("ecret"), written.npos);
          // The lower-case texts stand for cells and not for titles. They must be present exactly
          // when the template shows cells and the sheet is not hidden.
          for (const auto& [position, text] : {std::pair(0, "first"), {2, "third"}}) {
            EXPECT_EQ(showsCells && std::ranges::count(hidden, position) == 0,
                      written.find(text) != written.npos);
          }
          // With hidden content asked for, the files must equal, in name and in bytes, those of a
          // book that hides nothing.
          EXPECT_EQ(convert(book, 1), convert(Workbook({}), 1));
        }
      }
    }
  }
}

/// A package's sheet takes `display` from the named style or the family's default in its styles
/// file, where its own automatic style says nothing of it.
TEST(OdfSheets, AHiddenSheetMayInheritWhatHidesIt) {
  // `name` is a whole attribute, so that the default style can go without one. `attributes` belong
  // to the table properties inside the style.
  const auto style = [](const std::string& element, const std::string& name,
                        const std::string& attributes) {
    return "<" + element + " style:family='table' " + name + ">" + "<style:table-properties " +
           attributes + "/></" + element + ">";
  };
  // An empty style name leaves the attribute out, and the sheet then depends on the family's
  // default.
  const auto sheet = [](const std::string& name, const std::string& styleName) {
    const std::string styled = styleName.empty() ? "" : " table:style-name='" + styleName + "'";
    return Wrapped("table:table", Row(Cell(name)), "table:name='" + name + "'" + styled);
  };
  // In both cases ta1 sets only a writing mode. In the first, its parent Gone hides the sheet. In
  // the second it has no parent, so the default hides it, while Shown overrides that default for
  // the other two sheets.
  const struct {
    const char* name;
    std::string named, automatic, sheets;
  } kCases[] = {
      {"a named parent", style("style:style", "style:name='Gone'", "table:display='false'"),
       style("style:style", "style:name='ta1' style:parent-style-name='Gone'",
             "style:writing-mode='lr-tb'"),
       sheet("first", "") + sheet("secret", "ta1") + sheet("third", "")},
      {"the default style",
       style("style:default-style", "", "table:display='false'") +
           style("style:style", "style:name='Shown'", "table:display='true'"),
       style("style:style", "style:name='ta1'", "style:writing-mode='lr-tb'"),
       sheet("first", "Shown") + sheet("secret", "ta1") + sheet("third", "Shown")},
  };
  for (const auto& [name, named, automatic, sheets] : kCases) {
    // The named styles go into styles.xml and the automatic ones into content.xml, so the lookup
    // has to cross from one member to the other.
    const std::string package = ZipOf({
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         XmlFile("office:document-content", Wrapped("office:automatic-styles", automatic) +
                                                Body("office:spreadsheet", sheets))},
        {"styles.xml", XmlFile("office:document-styles", Wrapped("office:styles", named))},
    });
    // Each sheet has one cell, so it prints as the heading A, the row number 1 and its name.
    EXPECT_EQ(Printed(Read(package).root()), "A1firstA1third") << name;
    EXPECT_EQ(Printed(Read(package, BodyOnly({{Option::kShowHidden, 1}})).root()),
              "A1firstA1secretA1third")
        << name;
  }
}

TEST(OdfSheets, AHiddenSheetKeepsItsNumberAndStepsAreTakenOverIt) {
  // The loop gives "1First", then ">3", as the step from First passes over the hidden sheet, then
  // "3Third" without a next sheet. The count is 2, as it leaves out the hidden sheet, yet sheets.3
  // still finds Third, because numbers follow the places in the file.
  const std::string page =
      Read(Workbook({1}),
           {.templateText = "{## repeat element=sheets}{## insert number=sheets.current.value}"
                            "{## insert element=title suppress=tags}"
                            "{## if element=sheets.next.body}>{## insert number=sheets.next.value}"
                            "{## /if}{## /repeat}|{## insert number=sheets.count}"
                            "|{## insert element=sheets.3.body.title suppress=tags}"})
          .root();
  EXPECT_EQ(page, "1First>33Third|2|Third");
}

}  // namespace
}  // namespace pagewright::test
