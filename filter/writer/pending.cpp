/*
 * Brings the open markup into line with the wanted formatting just before content is written.
 * HtmlExportWritePendingTags starts the cell, settles comment mode, writes the number and the
 * block, and then finds the outermost inline layer that differs. TurnOffFrom closes from the
 * innermost layer out to that one, and HtmlExportTurnOnAttribs opens again from there inwards, so
 * elements stay properly nested. HtmlExportTurnOffAttribs uses the same closing path for every
 * layer.
 */
#include "filter/writer/pending.h"

#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/number.h"
#include "filter/para/tabs.h"
#include "filter/style/character_tags.h"
#include "filter/style/inline_style.h"
#include "filter/style/style_tags.h"
#include "filter/table/cell.h"
#include "filter/writer/anchors.h"
#include "filter/writer/comment.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"

namespace pagewright {
namespace {

/// Inline markup always nests in this order, from the outside in.
enum class Layer { kTabSpan, kLink, kClassSpan, kStyleSpans, kFont, kAttributes };

/// Among attribute tags, a source line is ended while there is still this much room in it.
constexpr uint64_t kRoomForAttributeTags = 33;

// Tests run from the outside in and stop at the first difference, because a change in one layer
// closes all inside it anyway. With no difference at all the answer is kAttributes, which closes
// only outdated attribute tags.
Layer OutermostChange(const HTMLINSTANCE& instance) {
  if (TabSpanChanges(instance)) return Layer::kTabSpan;
  if (LinkChanges(instance)) return Layer::kLink;
  if (ClassSpanChanges(instance)) return Layer::kClassSpan;
  if (StyleSpansChange(instance)) return Layer::kStyleSpans;
  return HtmlExportFontChange(instance) ? Layer::kFont : Layer::kAttributes;
}

/// Closes what no longer holds of `layer`, and all of the layers inside it.
void TurnOffFrom(Layer layer, HTMLINSTANCE& instance) {
  const WrittenCharacters& written = instance.style.written;
  // Must be read before anything is closed, since closing changes what counts as written. It is
  // false when a written font is about to be closed too.
  const bool amongAttributeTags =
      !written.attributeTags.empty() && !(layer <= Layer::kFont && written.font);

  // Smaller layers lie further out. If the change is outside the attribute tags all of them must
  // go, but if it is among them those that still hold may stay open.
  CloseAttributeTags(layer < Layer::kAttributes ? Closing::kAll : Closing::kOutdated, instance);
  if (layer <= Layer::kFont) CloseFont(instance);
  if (layer <= Layer::kStyleSpans) {
    HtmlExportNonStyleSheetOff(layer < Layer::kStyleSpans ? Closing::kAll : Closing::kOutdated,
                               instance);
  }
  if (layer <= Layer::kClassSpan) CloseClassSpan(instance);
  if (layer <= Layer::kLink) HtmlExportWriteHypertextEnds(instance);
  if (layer <= Layer::kTabSpan) HtmlTabExportUniqueIdEnd(instance);
  if (amongAttributeTags) HtmlExportUseNewLine(kRoomForAttributeTags, instance);
}

void HtmlExportTurnOnAttribs(Layer layer, HTMLINSTANCE& instance) {
  if (layer <= Layer::kTabSpan) HtmlTabExportUniqueIdStart(instance);
  // Bookmarks have no layer of their own, so they are written whatever has changed; when a link is
  // reopened they stand in front of it.
  HtmlExportWriteBookmarks(instance);
  if (layer <= Layer::kLink) HtmlExportWriteHypertextBegins(instance);
  if (layer <= Layer::kClassSpan) OpenClassSpan(instance);
  if (layer <= Layer::kStyleSpans) HtmlExportNonStyleSheetOn(instance);
  if (layer <= Layer::kFont) HtmlExportWriteFont(instance);
  OpenAttributeTags(instance);
}

}  // namespace

Status HtmlExportWritePendingTags(HTMLINSTANCE& instance) {
  const ContextState& context = instance.writer.context;
  StartPendingCell(instance);
  HTMLTABLE* table = CurrentTable(instance);
  if (table != nullptr && table->headingCell) return WriterStatus(instance);

  HtmlExportComment(instance);
  if (context.commentMode) return WriterStatus(instance);
  HtmlExportOutputNumber(instance);
  HtmlExportParaChange(instance);
  HtmlExportForcePara(instance);
  if (!context.markupOff) {
    // Decided once and used for both calls: asked again after the closing, the answer could differ
    // and the two halves would no longer match.
    const Layer layer = OutermostChange(instance);
    TurnOffFrom(layer, instance);
    HtmlExportTurnOnAttribs(layer, instance);
  }
  // Cleared last, so the steps above still see that this is the cell's first block. The early
  // returns leave it set for later content.
  if (table != nullptr) table->cellFirstBlock = false;
  return WriterStatus(instance);
}

void HtmlExportTurnOffAttribs(HTMLINSTANCE& instance) {
  LeaveTextComment(instance);
  // Starting at the outermost layer makes each step close everything. While comment mode is still
  // on after LeaveTextComment, nothing is closed.
  if (!instance.writer.context.commentMode) TurnOffFrom(Layer::kTabSpan, instance);
}

}  // namespace pagewright
