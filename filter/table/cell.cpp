/*
 * Follows the cells of the innermost open table from slot to slot. Beginning a cell notes its
 * properties and leaves its start tag pending, to be written with the first content or, failing
 * that, when the cell is finished. A merged cell covers several slots: one starts it, one ends it,
 * and the index moves on with each. Content that must not show is kept back by hiding flags, which
 * are raised as a slot begins and taken down as the slot or the cell ends.
 */
#include "filter/table/cell.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/number.h"
#include "filter/table/cell_start.h"
#include "filter/table/table.h"
#include "filter/writer/anchors.h"
#include "filter/writer/comment.h"
#include "filter/writer/escapes.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"
#include "framework/access.h"

namespace pagewright {
namespace {

/// In these source formats a hidden cell only hides its formula.
constexpr uint32_t kFormatsThatShowHiddenCells[] = {1405, 1415, 1419, 1424, 1436, 1437,
                                                    1438, 1446, 1448, 1529, 1530, 1531};

constexpr HTMLCELLINFO kTitleCell{.alignment = Alignment::kCentre,
                                  .verticalAlignment = VerticalAlignment::kBottom,
                                  .wraps = false,
                                  .shading = {ShadingPattern::kByIntensity, 176, kWhite, kBlack}};

bool HidesContent(const HTMLCELLINFO& cell, const HTMLINSTANCE& instance) {
  return cell.hidden && !instance.options.showHidden &&
         std::ranges::count(kFormatsThatShowHiddenCells,
                            static_cast<uint32_t>(DAGetFileId(instance.session.handle))) == 0;
}

// Reports kNotOpen without a table, but quietly accepts slots beyond the last column. Beginning a
// cell that is already open changes nothing, so the first call decides its properties.
Status BeginSlot(const HTMLCELLINFO& cell, bool heading, HTMLINSTANCE& instance) {
  HTMLTABLE* table = CurrentTable(instance);
  if (table == nullptr) return Status::kNotOpen;
  if (table->cellIndex >= table->columns.size()) return Status::kOk;
  Flags<Hiding>& hiding = instance.writer.context.hiding;
  const SlotRole role = table->columns[table->cellIndex].role;
  if (role != SlotRole::kStartsCell) {
    table->skipParaInfo = true;
    // What a spanned slot of a text holds joins the cell; anything else has no place to show.
    if (role == SlotRole::kCovered || instance.section.writingGrid) hiding.Set(Hiding::kCovered);
  } else if (!std::exchange(table->cellOpen, true)) {
    table->cell = cell;
    table->headingCell = heading;
    table->columnIndex = table->cellIndex;
    // The cell counts as empty until content outside a comment is noted, which decides about the
    // filler at its end.
    table->cellStartPending = table->cellFirstBlock = table->cellEmpty = true;
    table->cellParagraphs = 0;
    hiding.Set(Hiding::kCell, HidesContent(cell, instance));
  }
  return Status::kOk;
}

/// A browser draws no lines around a cell that holds nothing.
void WriteFiller(HTMLINSTANCE& instance) {
  if (instance.writer.context.commentMode) return;
  // Bookmarks are written even where markup is off; the space itself is not. Its width is added to
  // the column, so that the count of the line stays right.
  HtmlExportWriteBookmarks(instance);
  if (!instance.writer.context.markupOff) {
    instance.writer.context.column +=
        HtmlMarkupWriteToUnicode({NoBreakSpaceEntity(instance)}, true, instance);
  }
}

}  // namespace

HTMLTABLE* CurrentTable(HTMLINSTANCE& instance) {
  return instance.tables.open.empty() ? nullptr : &instance.tables.open.back();
}

bool InWrittenTable(const HTMLINSTANCE& instance) {
  return !instance.tables.open.empty() && instance.tables.open.back().tableTagOpen;
}

bool IsFirstInCell(const HTMLINSTANCE& instance) {
  return !instance.tables.open.empty() && instance.tables.open.back().cellFirstBlock;
}

bool HtmlExportOutputCellPTag(const HTMLINSTANCE& instance) {
  return !InWrittenTable(instance) || instance.tables.open.back().cellParagraphs != 0 ||
         instance.para.list.openLevel != 0 || instance.flavour.UsesClasses() ||
         instance.options.cellParaTags;
}

Status HtmlExportBeginCell(const HTMLCELLINFO& cell, HTMLINSTANCE& instance) {
  return BeginSlot(cell, false, instance);
}

Status HtmlExportBeginTitleCell(HTMLINSTANCE& instance) {
  return BeginSlot(kTitleCell, true, instance);
}

void StartPendingCell(HTMLINSTANCE& instance) {
  const HTMLTABLE* table = CurrentTable(instance);
  if (table == nullptr) return;
  // The start tag goes before the comment, so that the comment lies inside the cell.
  if (table->cellStartPending) HtmlExportStartTableCell(CellContent::kFollows, instance);
  if (!instance.writer.context.hiding.empty()) HtmlExportComment(instance);
}

void NoteCellContent(HTMLINSTANCE& instance) {
  HTMLTABLE* table = CurrentTable(instance);
  // What stands in a comment does not show, so the cell would still need its filler.
  if (table != nullptr && !instance.writer.context.commentMode) table->cellEmpty = false;
}

void BeginBlockInCell(HTMLINSTANCE& instance) {
  WriteEmptyItem(instance);
  StartPendingCell(instance);
  // The text comment is left before the content is noted, because noting it has no effect in
  // comment mode.
  LeaveTextComment(instance);
  NoteCellContent(instance);
  if (HTMLTABLE* table = CurrentTable(instance)) table->cellFirstBlock = false;
}

void HtmlExportEndCell(HTMLINSTANCE& instance) {
  HTMLTABLE* table = CurrentTable(instance);
  if (table == nullptr || table->cellIndex >= table->columns.size()) return;
  const HTMLTABLECOL& slot = table->columns[table->cellIndex];
  // Each slot that starts a cell has to give one, also if it was never begun.
  if (slot.role == SlotRole::kStartsCell) BeginSlot({}, false, instance);
  WriteEmptyItem(instance);
  if (instance.writer.context.hiding.Has(Hiding::kCovered)) {
    // A paragraph change from a covered slot is dropped, so that it does not carry over into the
    // next one.
    instance.para.paraChangePending = false;
    EndHiding(Hiding::kCovered, instance);
  }
  // With slots 0 and 1 merged, slot 0 begins the cell and slot 1 finishes it. The index goes up by
  // one for each.
  if (slot.endsCell) FinishCell(instance);
  table->skipParaInfo = false;
  ++table->cellIndex;
}

void FinishCell(HTMLINSTANCE& instance) {
  HTMLTABLE& table = instance.tables.open.back();
  // Makes a second call harmless. A table has to be open, though, as `back()` is taken without a
  // test.
  if (!std::exchange(table.cellOpen, false)) return;
  // The limit belongs to the cells of the outermost table, so the end of a cell in a nested table
  // leaves it in place.
  if (instance.tables.open.size() == 1) EndCellLimit(instance);
  EndHiding({Hiding::kCell, Hiding::kCovered}, instance);
  // Worked out before a pending start tag is written, while the flag still tells whether the cell
  // had content. Where the flavour has no table tag, a cell that was started this way gets no
  // filler.
  const bool hadParagraph =
      !table.cellStartPending && !instance.Allows(Tag::kTable) && !instance.section.writingGrid;
  if (table.cellStartPending) HtmlExportStartTableCell(CellContent::kNone, instance);

  HtmlExportParaShutdown(instance);
  // Space and empty paragraphs still owed are dropped here, or they would turn up in the next
  // cell.
  instance.para.pendingSpace = instance.para.emptyParas = 0;
  // The filler has to precede the closing of the elements, so that it lands inside the cell.
  if ((table.cellEmpty || instance.section.spillCell) && !hadParagraph) WriteFiller(instance);
  CloseElementsTo(table.cellDepth, instance);
  EndHiding({Hiding::kColumn, Hiding::kLabel}, instance);
  EndWord(instance);
  table.headingCell = table.cellFirstBlock = false;
}

void EndCellLimit(HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  if (!insert.limits.grid || !insert.limitedFrom) return;
  // What the cell's paragraphs left open was never written.
  HtmlExportParaShutdown(instance);
  // Markup is switched on again after the paragraphs are shut down. The other way round, end tags
  // would appear for start tags that were left out.
  insert.limitedFrom.reset();
  insert.truncated = false;
  instance.writer.context.markupOff = instance.writer.context.gapOwed = false;
}

bool HidesByStyle(const HTMLINSTANCE& instance) {
  return instance.Allows(Tag::kCssDisplay) && !instance.writer.context.markupOff;
}

void TryHidingStyle(HTMLINSTANCE& instance) {
  TryLoneDeclaration(Tag::kDivStyle, Tag::kCssDisplay, Tag::kCssDisplayNone, instance);
}

}  // namespace pagewright
