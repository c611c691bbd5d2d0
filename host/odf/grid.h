// What tables in text and sheets have in common: rows, columns and cells that repeat.
#pragma once

#include <cstdint>
#include <vector>

#include "host/odf/budget.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

struct Repeated {
  Element element;
  uint32_t count = 1;
};

/// The columns and rows of a table, out of their groups. Header rows are rows like the others.
struct Grid {
  explicit Grid(Element table) { Gather(table); }

  std::vector<Repeated> columns, rows;

 private:
  void Gather(Element group);
};

inline bool IsCovered(Element cell) { return cell.name() == "table:covered-table-cell"_name; }
/// The places that a child of a row takes: 0 when it is no cell.
uint32_t CellCount(Element cell);
uint32_t ColumnSpan(Element cell);
uint32_t RowSpan(Element cell);

/// Pays for reading `element` `count` times in place of once.
bool SpendOnRepeats(Element element, uint64_t count, Budget& budget);

}  // namespace pagewright::host::odf
