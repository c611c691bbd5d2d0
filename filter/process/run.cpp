#include "filter/process/run.h"

#include "filter/instance.h"
#include "filter/process/cells.h"
#include "filter/process/frames.h"
#include "filter/process/objects.h"
#include "filter/process/paragraphs.h"
#include "filter/process/tables.h"
#include "filter/process/tags.h"
#include "filter/process/text.h"

namespace pagewright {
namespace {

Status HtmlProcessHandleBreakFunc(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  switch (static_cast<BreakType>(item.a)) {
    case BreakType::kParagraph:
    case BreakType::kOtherParagraph: return HandleParagraphEnd(run, instance);
    case BreakType::kRow: return HandleRowEnd(run, instance);
    case BreakType::kCell: return HandleCellEnd(run, instance);
    case BreakType::kLine: return HtmlExportBreak(BreakType::kLine, instance);
    case BreakType::kNumberEnd: return HandleNumberEnd(instance);
    default: return Status::kOk;
  }
}

void HandleTransform(const CHUNKITEM& item, RangeState& range, const HTMLINSTANCE& instance) {
  const auto* transform = CHGetRecord<TRANSFORM>(instance.session.chunker, item.a);
  if (!transform) return;
  if (transform->resets) {
    range.scale.reset();
  } else {
    range.scale = range.scale.value_or(1) * transform->scale;
  }
}

/// Takes note of an item that writes nothing.
void Observe(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  switch (item.kind) {
    case ItemKind::kSectionChange: return TakeSectionUnits(item.a, instance);
    case ItemKind::kTransform: return HandleTransform(item, run.range, instance);
    case ItemKind::kNumberSystem: run.cell.numberSystem = {item.a, item.b}; return;
    case ItemKind::kSpanEnd: run.inSpan = false; return;
    default:
      if (kTransformEnds.Has(item.kind)) run.range.scale.reset();
  }
}

Status Dispatch(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  switch (item.kind) {
    case ItemKind::kText: return HandleText(item, run, instance);
    case ItemKind::kBreak: return HtmlProcessHandleBreakFunc(item, run, instance);
    case ItemKind::kSpecial: return HandleSpecialCharacter(item, run, instance);
    case ItemKind::kCounter: return HandleCounterField(item, run, instance);
    case ItemKind::kWordString: return HandleWordString(item, instance);
    case ItemKind::kTagBegin:
    case ItemKind::kTagEnd: return HtmlProcessHandleTagFunc(item, run, instance);
    case ItemKind::kTableBegin: return HtmlProcessHandleBeginTableFunc(run, instance);
    case ItemKind::kTableEnd: return HtmlProcessHandleEndTableFunc(run, instance);
    case ItemKind::kObject: return HandleObject(item, run, instance);
    case ItemKind::kDrawnObject: return HandleDrawnObject(item, run, instance);
    case ItemKind::kFrameAnchor:
    case ItemKind::kStackedFrameAnchor: return HandleFrameAnchor(item, run, instance);
    case ItemKind::kValue: return HandleCellValue(item, run, instance);
    case ItemKind::kSpanBegin: return HandleSpanBegin(run, instance);
    default: break;
  }
  if (kCharacterChanges.Has(item.kind)) return HandleCharacterChange(run, instance);
  if (kCellItems.Has(item.kind)) return HtmlProcessHandleTextCell(item, run, instance);
  Observe(item, run, instance);
  return Status::kOk;
}

Status ConvertItems(bool startParagraph, Run& run, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  CHUNKITEM item;
  if (!CHGetItem(chunker, run.cursor, item)) return Status::kNothingThere;
  if (startParagraph) RETURN_IF_FAILED(StartFirstParagraph(run, instance));
  do {
    run.item = run.cursor;
    run.cursor = CHNextItemId(run.item);
    if (run.interrupted && IsContent(item.kind)) RETURN_IF_FAILED(ResumeParagraph(run, instance));
    RETURN_IF_FAILED(Dispatch(item, run, instance));
  } while (run.cursor <= run.last && CHGetItem(chunker, run.cursor, item));
  return Status::kOk;
}

}  // namespace

Status HtmlProcessHandleTextFunc(ItemRange items, bool startParagraph, Run& run,
                                 HTMLINSTANCE& instance) {
  run.cursor = items.first;
  run.last = items.last;
  const Status status = ConvertItems(startParagraph, run, instance);
  // A grid goes on behind a cell that was cut, and must not find itself in that cell's tables.
  if (Failed(status) && status != Status::kCellLimit) return status;
  EndOpenLinks(run, instance);
  RETURN_IF_FAILED(EndOpenTables(run, instance));
  return status;
}

Status CheckNesting(const Run& run, HTMLINSTANCE& instance) {
  return run.Nesting() < kMaxContentNesting ? Status::kOk : instance.Keep(Status::kNestedTooDeep);
}

Status RunNested(ItemRange items, Run& outer, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(CheckNesting(outer, instance));
  Run run{outer.memory, outer.range, outer.flags, &outer, outer.Nesting() + 1};
  run.paragraph.page = outer.paragraph.page;
  const Status status = HtmlProcessHandleTextFunc(items, true, run, instance);
  outer.interrupted = true;
  RETURN_IF_FAILED(RestoreCharacters(outer.characters, instance));
  return status;
}

}  // namespace pagewright
