// The open tables. A depth is that of the tag log before the markup in question was opened.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "filter/common.h"
#include "filter/writer/state.h"
#include "framework/flags.h"
#include "framework/formats.h"

namespace pagewright {

enum class SlotRole {
  kStartsCell,
  kContinuesCell,
  kCovered,  ///< By a cell of an earlier row.
};

/// A slot of the open row. The measures are those of the whole cell that starts in it.
struct HTMLTABLECOL {
  SlotRole role = SlotRole::kStartsCell;
  bool endsCell = false;
  uint64_t width = 0;
  uint64_t widthInPoints = 0;
  uint32_t columnSpan = 1, rowSpan = 1;
};

/// One column of the grid on which the cells of all rows lie.
struct GridColumn {
  uint64_t boundary = 0;      ///< Its right edge.
  uint32_t ordinal = 0;       ///< The number of different edges to its left.
  uint64_t coveredUntil = 0;  ///< The first row that no cell from above reaches into.
};

/// How a table's lines are drawn without CSS.
enum class LineType : uint8_t {
  kNone = 1,
  kInnerOnly,
  kDoubleInnerOnly,
  kPlain,
  kDoubleInner,
  kAllDouble,
  kDoubleColumns,
  kDoubleRows,
  kDoubleColumnsSingleRows,
  kDoubleRowsSingleColumns,
};

struct HTMLTABLE {
  Memory* memory;
  bool textWraps = true;
  VerticalAlignment tableValign = VerticalAlignment::kTop;
  uint64_t tableWidth = 0;
  uint32_t columnCount = 0;
  std::pmr::vector<GridColumn> grid{memory};  ///< With one more behind the last.
  bool tableTagOpen = false;
  LineType borderType = LineType::kNone;
  bool leadingEmptyCell = false;
  uint32_t outerDepth = 0, tableDepth = 0;
  Flags<Hiding> outerHiding;

  // The open row.
  uint64_t row = 0;
  uint64_t spannedUntil = 0;  ///< The first row that no cell so far reaches into.
  uint32_t rowOrdinal = 1;    ///< Within the part of the output; the first row states widths.
  bool widthsInEveryRow = false;
  std::optional<uint32_t> rowDepth;
  uint32_t rowHeight = 0;  ///< In points.
  bool rowValignWritten = false;
  bool rowStartPending = false;  ///< No cell of it has been started.
  std::pmr::vector<HTMLTABLECOL> columns{memory};
  uint32_t columnIndex = 0;  ///< The slot where the open cell starts.
  uint32_t cellIndex = 0;    ///< The slot whose end comes next.

  // The open cell.
  HTMLCELLINFO cell;
  bool cellOpen = false;
  bool headingCell = false;
  bool cellStartPending = false;
  bool cellFirstBlock = false;
  bool cellEmpty = false;
  bool skipParaInfo = false;
  uint32_t cellParagraphs = 0;
  uint32_t cellDepth = 0;
};

struct TableState {
  Memory* memory;
  std::pmr::vector<HTMLTABLE> open{memory};  ///< The innermost last.
};

}  // namespace pagewright
