/*
 * Opens and closes tables and keeps the stack of open ones, the innermost last, where the row and
 * cell code finds its state. `HtmlExportBeginTable` ends the paragraph at hand, opens the
 * wrappers, pushes the table's record and writes its tag. `HtmlExportEndTable` undoes this in
 * reverse: row, tag, wrappers, hiding, record. Two depths in the record tell the wrappers from the
 * table itself.
 */
#include "filter/table/table.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/margins.h"
#include "filter/style/css.h"
#include "filter/table/borders.h"
#include "filter/table/cell.h"
#include "filter/table/row.h"
#include "filter/writer/anchors.h"
#include "filter/writer/cuts.h"
#include "filter/writer/layout.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// Equal edges yield columns without width that take no ordinal of their own. Edges 100, 100, 200
// get the ordinals 0, 1, 1, and the end gets 2. A cell's column span is the difference of two
// ordinals, so a cell over all three spans 2.
HTMLTABLE MakeTable(const TABLEFORMAT& format, Memory* memory) {
  HTMLTABLE table{.memory = memory,
                  .textWraps = format.textWraps,
                  .tableValign = format.verticalAlignment,
                  .tableWidth = format.width,
                  .columnCount = format.columnCount};
  table.grid.reserve(format.boundaries.size() + 1);
  uint32_t ordinal = 0;
  for (uint64_t boundary : format.boundaries) {
    const bool differs = table.grid.empty() || table.grid.back().boundary != boundary;
    table.grid.push_back({boundary, ordinal});
    ordinal += differs;
  }
  // This edge lies beyond any real position, so a `GridCursor` that runs past the last column
  // still has one to stand on.
  table.grid.push_back({UINT64_MAX, ordinal});
  return table;
}

/// The table's margins, which within another table leave out those of the page.
HTMLPARAFMT MarginsOf(const TABLEFORMAT& format, const HTMLINSTANCE& instance) {
  // The sum is made in 64 bits and then clamped. An indent of -200 with 720 extra gives 520 on the
  // page, but 0 within another table.
  const bool onPage = !InWrittenTable(instance);
  const auto margin = [onPage](int16_t indent, int32_t extra) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(int64_t{indent} + (onPage ? extra : 0), 0, INT16_MAX));
  };
  HTMLPARAFMT margins{
      .leftIndent = margin(format.holderLeftIndent, instance.para.extraLeftIndent),
      .rightIndent = margin(format.holderRightIndent, instance.para.extraRightIndent)};
  margins.stated.Set(ParaAttr::kLeftIndent, margins.leftIndent > 0);
  margins.stated.Set(ParaAttr::kRightIndent, margins.rightIndent > 0);
  return margins;
}

HTMLPARAFMT HtmlExportCSSTable(HTMLPARAFMT margins, HTMLINSTANCE& instance) {
  // The pending space is taken and reset, so it is not written again after the table.
  margins.spaceBefore = static_cast<int32_t>(
      std::min<uint64_t>(std::exchange(instance.para.pendingSpace, 0), INT32_MAX));
  margins.stated.Set(ParaAttr::kSpaceBefore, margins.spaceBefore > 0);
  return margins;
}

/// Opens what goes around the table. Returns what is left for its own style attribute.
HTMLPARAFMT OpenWrappers(const TABLEFORMAT& format, HTMLINSTANCE& instance) {
  const HTMLPARAFMT margins = MarginsOf(format, instance);
  // Without a styled DIV, alignment and margins become elements of their own, and nothing is left
  // for the table's style.
  if (!instance.Allows(Tag::kDivStyle)) {
    HtmlExportBeginAlign(format.alignment, Aligned::kTable, instance);
    HtmlExportParaMargins({MarginLevel(margins.leftIndent, 0), MarginLevel(margins.rightIndent, 0)},
                          Tag::kCssMarginLeft, instance);
    return {};
  }
  HTMLPARAFMT own = HtmlExportCSSTable(margins, instance);
  // Margins go to the table's own style if it may have one. Otherwise the exchange moves them to
  // the wrapper and empties `own`, so they are not applied twice.
  HTMLPARAFMT wrapper =
      instance.Allows(Tag::kStyleInTable) ? HTMLPARAFMT{} : std::exchange(own, {});
  wrapper.stated.Set(ParaAttr::kAlignment);
  wrapper.alignment = format.alignment;
  if (!instance.Allows(Tag::kTableStyle)) HtmlExportCSSTableBorder(format, wrapper);
  if (HtmlExportTryTag(Tag::kDiv, TagForm::kStart, instance)) {
    WriteStyleAttribute(Tag::kDivStyle, &wrapper, nullptr, instance);
    EndStartTag(instance);
    HtmlExportNewLine(instance);
  }
  return own;
}

}  // namespace

Status HtmlExportBeginTable(const TABLEFORMAT& format, HTMLINSTANCE& instance) {
  BeginBlockInCell(instance);
  CountEmptyParagraph(instance);
  HtmlExportParaShutdown(instance);
  HtmlExportWriteBookmarks(instance);
  HtmlExportNewLine(instance);
  HtmlExportIndent(0, instance);

  HTMLTABLE record = MakeTable(format, &instance.memory);
  record.outerDepth = OpenDepth(instance);
  // The record is not yet among the open tables, so `MarginsOf` asks about the tables around this
  // one.
  const HTMLPARAFMT css = OpenWrappers(format, instance);
  record.tableDepth = OpenDepth(instance);
  Flags<Hiding>& hiding = instance.writer.context.hiding;
  record.outerHiding = hiding;
  // Hiding from outside is folded into one flag. Otherwise the `EndHiding` of this table's first
  // row would also end that of a hidden row around the table.
  if (!hiding.empty()) hiding = Hiding::kOuterTable;

  HTMLTABLE& table = instance.tables.open.emplace_back(std::move(record));
  table.tableTagOpen = HtmlExportTryTag(Tag::kTable, TagForm::kStart, instance);
  // The table stays open without its tag: its rows and cells still need the record, and
  // `HtmlExportEndTable` removes it.
  if (!table.tableTagOpen) return WriterStatus(instance);
  if (!table.textWraps) HtmlExportTryTag(Tag::kTableNoWrap, TagForm::kBare, instance);
  if (table.tableWidth > 0) {
    // Half an inch's twips are added to round to the nearest pixel: 1000 twips at 96 dots per inch
    // give 67.
    const uint64_t pixels =
        (table.tableWidth * instance.graphics.dotsPerInch + kTwipsPerInch / 2) / kTwipsPerInch;
    HtmlExportTryTagNum(Tag::kTableWidth, static_cast<int64_t>(pixels), instance);
  }
  HtmlExportTableBorder(format, css, instance);
  return WriterStatus(instance);
}

Status HtmlExportEndTable(HTMLINSTANCE& instance) {
  if (instance.tables.open.empty()) return Status::kNotOpen;
  EndRow(instance);
  HtmlExportParaShutdown(instance);
  // `EndRow` may have recorded a place to cut between rows, which no longer holds once the table
  // ends.
  ForgetBreak(BreakKind::kTableRow, instance);
  const HTMLTABLE& table = instance.tables.open.back();
  if (table.tableTagOpen) HtmlExportEndTableBorder(instance);
  CloseElementsTo(table.tableDepth, instance);
  HtmlExportNewLine(instance);
  HtmlExportEndAlign(table.outerDepth, instance);
  instance.writer.context.hiding = table.outerHiding;
  // Must stay last, as `table` refers to the record that this removes.
  instance.tables.open.pop_back();
  return WriterStatus(instance);
}

}  // namespace pagewright
