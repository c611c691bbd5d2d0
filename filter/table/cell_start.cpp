/*
 * Writes what opens a cell: a start tag with its attributes where tables are allowed, else a
 * paragraph or nothing. `HtmlExportStartTableCell` works on the innermost open table and reads the
 * slot at `columnIndex`, so the row must have filled `columns` beforehand. Hiding begins first,
 * then the depth is noted, then the markup goes out, and the limit on the cell's text follows.
 * `rowStartPending` marks the row's first cell until its markup has been written.
 */
#include "filter/table/cell_start.h"

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/table/cell.h"
#include "filter/writer/comment.h"
#include "filter/writer/layout.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// General alignment goes by the value: numbers to the right, everything else to the left.
Alignment AlignmentOf(const HTMLCELLINFO& cell) {
  if (cell.alignment != Alignment::kGeneral) return cell.alignment;
  return cell.valueKind == ValueKind::kNumber ? Alignment::kRight : Alignment::kLeft;
}

// Widths are stated in the table's first row and in the first row of a part of the output, which
// has no earlier row to take them from. Once `widthsInEveryRow` is set, later rows state them too.
void WriteWidth(const HTMLTABLE& table, const HTMLTABLECOL& slot, HTMLINSTANCE& instance) {
  if (table.row != 0 && table.rowOrdinal != 1 && !table.widthsInEveryRow) return;
  if (table.tableWidth > 0) {
    // Whole percents, rounded down: 1000 of 3000 gives 33.
    HtmlExportTryTagNum(Tag::kCellWidth, static_cast<int64_t>(slot.width * 100 / table.tableWidth),
                        instance, ValueForm::kPercent);
  } else {
    // A heading's text is bold.
    const uint64_t points = slot.widthInPoints + (table.headingCell ? slot.widthInPoints / 4 : 0);
    HtmlExportTryTagNum(Tag::kCellWidth, static_cast<int64_t>(points), instance);
  }
}

void WriteTextAttributes(const HTMLTABLE& table, HTMLINSTANCE& instance) {
  const HTMLCELLINFO& cell = table.cell;
  // Where the table itself does not wrap, `HtmlExportBeginTable` has asked for this on the table's
  // own tag.
  if (!cell.wraps && table.textWraps) HtmlExportTryTag(Tag::kCellNoWrap, TagForm::kBare, instance);
  WriteAlignAttribute(AlignmentOf(cell), Tag::kCellAlign, Tag::kCellAlignJustify, instance);

  // A cell without the attribute takes the row's, or the middle if the row has none. So a cell at
  // the top still needs its own when `WriteRowTag` could not write one.
  const VerticalAlignment inherited =
      table.rowValignWritten ? table.tableValign : VerticalAlignment::kMiddle;
  if (cell.verticalAlignment == inherited) return;
  switch (cell.verticalAlignment) {
    case VerticalAlignment::kTop: HtmlExportTryTagStr(Tag::kCellValign, "top", instance); break;
    case VerticalAlignment::kBottom:
      HtmlExportTryTagStr(Tag::kCellValign, "bottom", instance);
      break;
    case VerticalAlignment::kMiddle:
      HtmlExportTryTagStr(Tag::kCellValign, "middle", instance);
      break;
    default: break;
  }
}

void WriteCellTag(HTMLTABLE& table, bool hidden, CellContent content, HTMLINSTANCE& instance) {
  if (!HtmlExportTryTag(table.headingCell ? Tag::kHeadingCell : Tag::kCell, TagForm::kStart,
                        instance))
    return;
  const HTMLTABLECOL& slot = table.columns[table.columnIndex];
  if (hidden) TryHidingStyle(instance);
  WriteWidth(table, slot, instance);
  if (content == CellContent::kFollows) WriteTextAttributes(table, instance);
  if (table.cell.shading.pattern != ShadingPattern::kNone) {
    const Colour background = Blend(table.cell.shading);
    if (background != kWhite) HtmlExportTryTagColor(Tag::kCellBackground, background, instance);
  }
  if (slot.columnSpan > 1) {
    HtmlExportTryTagNum(Tag::kColumnSpan, slot.columnSpan, instance);
    // The width of a spanning cell does not tell those of its single columns, so the later rows
    // must state theirs.
    table.widthsInEveryRow |= table.row == 0;
  }
  if (slot.rowSpan > 1) HtmlExportTryTagNum(Tag::kRowSpan, slot.rowSpan, instance);
  // The row's first cell carries the height for the whole row. A height of 0 means that the row
  // states none.
  if (table.rowStartPending && table.rowHeight > 0)
    HtmlExportTryTagNum(Tag::kCellHeight, table.rowHeight, instance);
  EndStartTag(instance);
}

/// The paragraphs of a text open their own blocks. A grid has none.
void WriteCellParagraph(const HTMLTABLE& table, CellContent content, HTMLINSTANCE& instance) {
  const bool inGrid = IsGridSection(instance.section.type);
  // In a grid, the cells of the outermost table get a paragraph and those of nested tables none.
  // Elsewhere it stands for a cell without content.
  if (inGrid ? instance.tables.open.size() > 1 : content == CellContent::kFollows) return;
  if (!HtmlExportTryTag(Tag::kParagraph, TagForm::kStart, instance)) return;
  if (!table.headingCell)
    WriteAlignAttribute(AlignmentOf(table.cell), Tag::kParaAlign, Tag::kParaAlignJustify, instance);
  EndStartTag(instance);
}

/// Without a table, only the names of a database's fields mean anything.
bool IsIdleLabel(const HTMLTABLE& table, const HTMLINSTANCE& instance) {
  const bool isFieldName = instance.section.type == SectionType::kDatabase && table.columnIndex > 0;
  return table.headingCell && !instance.Allows(Tag::kTable) && !isFieldName;
}

/// Each cell of a truncated grid is plain text under a limit of its own.
void BeginCellLimit(HTMLINSTANCE& instance) {
  // A nested table stays under the limit of the grid cell around it, so its cells must not restart
  // the count.
  INSERTSTATE& insert = instance.writer.insert;
  if (!insert.limits.grid || insert.hardLimit == 0 || instance.tables.open.size() > 1) return;
  insert.limitedFrom = insert.progress.bytes;
  instance.writer.context.markupOff = true;
}

}  // namespace

void HtmlExportStartTableCell(CellContent content, HTMLINSTANCE& instance) {
  HTMLTABLE& table = instance.tables.open.back();
  table.cellStartPending = false;
  LeaveTextComment(instance);
  if (!table.rowStartPending) HtmlExportNewLine(instance);

  const bool hidden = instance.section.writingGrid && table.columns[table.columnIndex].width == 0;
  if (hidden && !HidesByStyle(instance)) BeginHiding(Hiding::kColumn, instance);
  if (IsIdleLabel(table, instance)) BeginHiding(Hiding::kLabel, instance);
  // Taken before the markup, so that closing down to this depth ends the cell's own element too.
  table.cellDepth = OpenDepth(instance);
  if (instance.Allows(Tag::kTable)) {
    WriteCellTag(table, hidden, content, instance);
  } else {
    WriteCellParagraph(table, content, instance);
  }
  // Cleared only now, since the line break and the row's height above depend on it.
  table.rowStartPending = false;
  if (content == CellContent::kNone) return;

  BeginCellLimit(instance);
  if (table.headingCell) HtmlExportTryTag(Tag::kBold, TagForm::kStartTag, instance);
}

}  // namespace pagewright
