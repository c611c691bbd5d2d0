/*
 * Checks how a sheet is cut into grids, here of one cell each, so that a grid's number stands for
 * a cell. Templates list the grids' bodies and neighbours under the four combinations of advance
 * and wrap, then count grids where cells come in runs or hold frames. The digit strings depend on
 * the order of the steps in Neighbours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/filter/element/templates.h"

namespace pagewright::test {
namespace {

/// Of each grid that a repeat reaches: the previous, the next, and those up, down, left and right.
std::string Neighbours() {
  // Six digits per grid, with 0 where there is no neighbour. For example, 130410 for grid 2 reads:
  // previous 1, next 3, none up, 4 down, 1 left, none right.
  std::string neighbours;
  for (const char* step : {"previous", "next", "up", "down", "left", "right"}) {
    neighbours += Number(std::string("sections.1.grids.") + step + ".value");
  }
  return Repeat("grids", neighbours + ";");
}

Settings OneCellGrids(uint32_t advance, uint32_t wrap) {
  return {.options = {{Option::kGridRows, 1},
                      {Option::kGridColumns, 1},
                      {Option::kGridAdvance, advance},
                      {Option::kGridWrap, wrap}}};
}

TEST(Grids, NeighboursFollowTheOrderAndTheWrap) {
  DocumentBuilder builder;
  builder.Sheet(u"S", std::vector<host::SheetColumn>(2));
  for (auto row : {u"ab", u"cd", u"ef"}) {
    // Each two-letter string is split into views of one character, giving column A the letters a,
    // c, e and column B the letters b, d, f.
    builder.SheetRow().TextCell().Text({row, 1}).TextCell().Text({row + 1, 1});
  }
  const host::Chunks document = builder.Finish();
  const std::string bodies = Repeat("grids", Insert("grids.current.body"));

  ExpectLetters(document,
                {{bodies, "A1aB1bA2cB2dA3eB3f"},
                 {Neighbours(), "020302;130410;241504;352630;463006;504050;"}},
                OneCellGrids(0, 1));
  ExpectLetters(document,
                {{bodies, "A1aA2cA3eB1bB2dB3f"},
                 {Neighbours(), "020204;131305;242006;350510;464620;505030;"}},
                OneCellGrids(1, 1));
  // Without wrap the repeat ends with the first row, or below with the first column, and the last
  // grid there has no next. Numbering still covers the whole sheet: grid 2 has 4 below it.
  ExpectLetters(document, {{Neighbours(), "020302;100410;"}}, OneCellGrids(0, 0));
  ExpectLetters(document, {{Neighbours(), "020204;131305;202006;"}}, OneCellGrids(1, 0));
}

TEST(Grids, TheSheetsSizeCountsRunsOfCellsAndIsNotUpsetByFrames) {
  DocumentBuilder document;
  document.Sheet(u"S", std::vector<host::SheetColumn>(3));
  // Three rows of three columns make nine grids: a run counts as its number of cells, and the last
  // row counts in full though it holds one cell. The sheet without columns gives 0, hence 90.
  document.SheetRow().EmptyCells(3).SheetRow().EmptyCells(2).TextCell();
  // The frames sit in C2, the sixth cell row by row. Their text stays in that grid's body, the
  // inner frame's ahead of the outer's.
  document.BeginFrame({}).Text(u"outer").BeginFrame({}).Text(u"inner").EndFrame().EndFrame();
  document.SheetRow().TextCell().Sheet(u"Empty", {});
  ExpectLetters(document.Finish(),
                {{Number("sections.1.grids.count") + Number("sections.2.grids.count"), "90"},
                 {Insert("sections.1.grids.6.body"), "C2innerouter"}},
                OneCellGrids(0, 1));
}

}  // namespace
}  // namespace pagewright::test
