#include "filter/table/row.h"

#include <algorithm>
#include <span>
#include <utility>

#include "filter/instance.h"
#include "filter/table/borders.h"
#include "filter/table/cell.h"
#include "filter/table/table.h"
#include "filter/writer/comment.h"
#include "filter/writer/cuts.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr uint32_t kSourceIndentOfCells = 2;

/// Walks along a row, from slot to slot, over the columns of the table's grid.
class GridCursor {
 public:
  explicit GridCursor(std::span<GridColumn> grid) : rest_(grid) {}

  GridColumn& column() const { return rest_.front(); }
  bool beyondGrid() const { return rest_.size() == 1; }

  /// Columns without width share an edge, and each of them takes a slot.
  void Pass(uint32_t width) {
    position_ += width;
    if (column().boundary < position_) {
      rest_ = {std::ranges::lower_bound(rest_, position_, {}, &GridColumn::boundary), rest_.end()};
    }
    if (column().boundary == position_) rest_ = rest_.subspan(1);
  }

 private:
  std::span<GridColumn> rest_;
  uint64_t position_ = 0;
};

/// Places the cell that starts in the first of `slots`. It ends early where it would run into
/// another. Returns the slots that it takes.
///
/// Its row span counts only the rows that are shown, as a browser does. A cell in a hidden row
/// shows nothing, so it covers no row below, and those rows show their own cells in its place.
size_t PlaceCell(std::span<const CELLFORMAT> slots, bool hidden, GridCursor& cursor,
                 HTMLTABLE& table) {
  const CELLFORMAT& format = slots.front();
  const uint32_t down = hidden ? 0 : format.mergedDown;
  const uint64_t until = table.row + 1 + down;
  const uint32_t firstOrdinal = cursor.column().ordinal;
  HTMLTABLECOL cell{.rowSpan = down - std::min(format.hiddenDown, down) + 1};
  size_t count = 0;
  do {
    if (!cursor.beyondGrid()) cursor.column().coveredUntil = until;
    cell.width += slots[count].width;
    cell.widthInPoints += slots[count].width / kTwipsPerPoint;
    cursor.Pass(slots[count++].width);
  } while (count <= format.mergedRight && count < slots.size() &&
           (cursor.column().coveredUntil <= table.row || slots[count - 1].width == 0));

  cell.columnSpan = cursor.column().ordinal - firstOrdinal;
  table.columns.push_back(cell);
  table.columns.insert(table.columns.end(), count - 1, {.role = SlotRole::kContinuesCell});
  table.columns.back().endsCell = true;
  table.spannedUntil = std::max(table.spannedUntil, until);
  return count;
}

void HtmlExportSaveRowInfo(std::span<const CELLFORMAT> slots, bool hidden, HTMLTABLE& table) {
  table.columns.clear();
  table.columnIndex = table.cellIndex = 0;
  GridCursor cursor(table.grid);
  const GridColumn* placed = nullptr;
  while (!slots.empty()) {
    if (cursor.column().coveredUntil > table.row && &cursor.column() != placed) {
      table.columns.push_back({.role = SlotRole::kCovered});
      cursor.Pass(slots.front().width);
      slots = slots.subspan(1);
    } else {
      placed = &cursor.column();
      slots = slots.subspan(PlaceCell(slots, hidden, cursor, table));
    }
  }
}

void WriteRowTag(bool hidden, HTMLTABLE& table, HTMLINSTANCE& instance) {
  if (!HtmlExportTryTag(Tag::kRow, TagForm::kStart, instance)) return;
  if (hidden) TryHidingStyle(instance);
  const bool top = table.tableValign == VerticalAlignment::kTop;
  table.rowValignWritten = (top || table.tableValign == VerticalAlignment::kBottom) &&
                           HtmlExportTryTagStr(Tag::kRowValign, top ? "top" : "bottom", instance);
  EndStartTag(instance);
  instance.writer.context.indent += kSourceIndentOfCells;
  if (table.leadingEmptyCell) HtmlExportEmptyColTrick(instance);
}

}  // namespace

Status HtmlExportBeginRow(const ROWFORMAT& format, HTMLINSTANCE& instance) {
  if (instance.tables.open.empty()) return Status::kNotOpen;
  EndRow(instance);
  HTMLTABLE& table = instance.tables.open.back();
  const bool hidden = IsHiddenRow(format.heightMode, format.height);
  LeaveTextComment(instance);
  if (hidden && !HidesByStyle(instance)) BeginHiding(Hiding::kRow, instance);
  table.rowDepth = OpenDepth(instance);
  if (table.tableTagOpen) WriteRowTag(hidden, table, instance);

  const bool statesHeight =
      format.heightMode == RowHeight::kAtLeast || format.heightMode == RowHeight::kExact;
  table.rowHeight = statesHeight ? format.height / kTwipsPerPoint : 0;
  table.rowStartPending = true;
  const bool fits = format.cells.size() <= table.columnCount;
  HtmlExportSaveRowInfo(fits ? format.cells : format.cells.first(table.columnCount), hidden, table);
  return fits ? WriterStatus(instance) : Status::kBadValue;
}

void EndRow(HTMLINSTANCE& instance) {
  if (instance.tables.open.empty() || !instance.tables.open.back().rowDepth) return;
  HTMLTABLE& table = instance.tables.open.back();
  FinishCell(instance);
  EndHiding(Hiding::kCovered, instance);
  table.columns.clear();
  if (table.tableTagOpen) {
    if (table.leadingEmptyCell) HtmlExportEmptyColTrick(instance);
    uint32_t& indent = instance.writer.context.indent;
    indent -= std::min(indent, kSourceIndentOfCells);
  }
  CloseElementsTo(*std::exchange(table.rowDepth, std::nullopt), instance);
  EndHiding(Hiding::kRow, instance);
  ++table.rowOrdinal;
  // A cell that spans rows cannot be cut. Plain text, which leaves the table's markup out, is
  // cut between rows all the same.
  if (++table.row >= table.spannedUntil && instance.Allows(Tag::kTable))
    RecordBreak(BreakKind::kTableRow, instance);
  HtmlExportNewLine(instance);
}

}  // namespace pagewright
