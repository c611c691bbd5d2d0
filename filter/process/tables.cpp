#include "filter/process/tables.h"

#include <algorithm>

#include "filter/instance.h"
#include "filter/process/objects.h"
#include "filter/process/paragraphs.h"
#include "filter/table/table.h"
#include "filter/writer/content.h"

namespace pagewright {
namespace {

/// Whether the table in hand directly follows a paragraph of its run and cell.
bool FollowsParagraph(const Run& run, HCHUNKER chunker) {
  CHUNKITEM item;
  if (!CHGetItem(chunker, CHPrevItemId(run.paragraph.firstItem), item)) return false;
  const auto type = static_cast<BreakType>(item.a);
  return item.kind == ItemKind::kBreak &&
         (type == BreakType::kParagraph || type == BreakType::kOtherParagraph);
}

/// A table is indented like the paragraph before it.
void HtmlProcessGatherTableFormatInfo(const HTMLPARAFMT& paragraph, TABLEFORMAT& format,
                                      HCHUNKER chunker) {
  const auto take = [&](const HTMLPARAFMT& source) {
    if (source.stated.Has(ParaAttr::kLeftIndent)) format.holderLeftIndent = source.leftIndent;
    if (source.stated.Has(ParaAttr::kRightIndent)) format.holderRightIndent = source.rightIndent;
  };
  if (const STYLEENTRY* style = CULoadStyle(chunker, paragraph.styleId)) take(style->block.paraFmt);
  take(paragraph);
}

void AddRowOffset(const TABLEROWINFO& row, TABLEFORMAT& format) {
  if (row.alignment == Alignment::kRight || row.alignment == Alignment::kCentre) return;
  const int64_t indent = int64_t{format.holderLeftIndent} + row.leftOffset;
  format.holderLeftIndent = static_cast<int16_t>(std::clamp<int64_t>(indent, INT16_MIN, INT16_MAX));
}

bool InCell(const OpenTable& table) { return table.column < table.layout.CellCount(table.row); }

Status BeginCell(Run& run, HTMLINSTANCE& instance) {
  const OpenTable& table = run.tables.back();
  if (!InCell(table)) return Status::kOk;
  RETURN_IF_FAILED(HtmlExportBeginCell(table.layout.Cell(table.row, table.column), instance));
  return StartParagraph(run, instance);
}

Status BeginRow(Run& run, HTMLINSTANCE& instance) {
  const OpenTable& table = run.tables.back();
  if (table.row >= table.layout.rows()) return Status::kOk;
  RETURN_IF_FAILED(HtmlExportBeginRow(table.layout.Row(table.row), instance));
  return BeginCell(run, instance);
}

/// Ends the open row, with empty cells for those that it has not come to.
Status FinishRow(OpenTable& table, HTMLINSTANCE& instance) {
  while (InCell(table)) {
    RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportBreak(BreakType::kCell, instance)));
    ++table.column;
    if (InCell(table)) RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportBeginCell({}, instance)));
  }
  const bool open = table.row < table.layout.rows();
  table.column = 0;
  table.row += open;
  return open ? IgnoreCellLimit(HtmlExportBreak(BreakType::kRow, instance)) : Status::kOk;
}

Status EndTable(Run& run, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(FinishRow(run.tables.back(), instance));
  run.tables.pop_back();
  return IgnoreCellLimit(HtmlExportEndTable(instance));
}

}  // namespace

Status HtmlProcessHandleBeginTableFunc(Run& run, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(CheckNesting(run, instance));
  const HCHUNKER chunker = instance.session.chunker;
  const std::optional<TABLEINFO> info = CUGetTableInfo(chunker, run.item);
  if (!info) return Status::kNothingThere;

  run.tables.push_back({TableLayout(*info, chunker, &instance.memory)});
  TABLEFORMAT format = run.tables.back().layout.Format();
  if (FollowsParagraph(run, chunker)) {
    HtmlProcessGatherTableFormatInfo(run.previousParagraph, format, chunker);
  }
  if (info->rows != 0) AddRowOffset(CUGetRowInfo(chunker, *info, 0), format);

  HtmlMarkupCreateElementMarker(MarkerKind::kTable, run.item, instance);
  RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportBeginTable(format, instance)));
  return BeginRow(run, instance);
}

Status HtmlProcessHandleEndTableFunc(Run& run, HTMLINSTANCE& instance) {
  if (!run.tables.empty()) RETURN_IF_FAILED(EndTable(run, instance));
  return StartParagraph(run, instance);
}

Status HandleRowEnd(Run& run, HTMLINSTANCE& instance) {
  if (run.tables.empty()) return Status::kOk;
  RETURN_IF_FAILED(FinishRow(run.tables.back(), instance));
  return BeginRow(run, instance);
}

Status HandleCellEnd(Run& run, HTMLINSTANCE& instance) {
  if (run.tables.empty() || !InCell(run.tables.back())) return Status::kOk;
  RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportBreak(BreakType::kCell, instance)));
  ++run.tables.back().column;
  return BeginCell(run, instance);
}

Status EndOpenTables(Run& run, HTMLINSTANCE& instance) {
  while (!run.tables.empty()) RETURN_IF_FAILED(EndTable(run, instance));
  return Status::kOk;
}

}  // namespace pagewright
