/*
 * Lists the columns and rows of a table in document order, with groups and headers opened up, and
 * reads the counts and spans of cells. A repeat stays a count beside a single element;
 * SpendOnRepeats charges the budget for expanding it.
 */
#include "host/odf/grid.h"

#include "host/odf/values.h"

namespace pagewright::host::odf {

void Grid::Gather(Element group) {
  for (const Element child : group) {
    switch (child.name()) {
      case "table:table-column"_name:
        columns.push_back({child, ParseCount(child["table:number-columns-repeated"_name])});
        break;
      case "table:table-row"_name:
        rows.push_back({child, ParseCount(child["table:number-rows-repeated"_name])});
        break;
      case "table:table-columns"_name:
      case "table:table-column-group"_name:
      case "table:table-header-columns"_name:
      case "table:table-rows"_name:
      case "table:table-row-group"_name:
      case "table:table-header-rows"_name: Gather(child); break;
      default: break;
    }
  }
}

// Covered cells count too, since they take up places in the row.
uint32_t CellCount(Element cell) {
  if (cell.name() != "table:table-cell"_name && !IsCovered(cell)) return 0;
  return ParseCount(cell["table:number-columns-repeated"_name]);
}

uint32_t ColumnSpan(Element cell) { return ParseCount(cell["table:number-columns-spanned"_name]); }

uint32_t RowSpan(Element cell) { return ParseCount(cell["table:number-rows-spanned"_name]); }

// The first reading is not charged here: 1000 repeats cost 999 times the element's weight, and a
// count of 0 or 1 costs nothing.
bool SpendOnRepeats(Element element, uint64_t count, Budget& budget) {
  return count <= 1 || budget.Spend(Cost::kCharacter, element.Weight(), count - 1);
}

}  // namespace pagewright::host::odf
