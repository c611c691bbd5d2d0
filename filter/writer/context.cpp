// Output contexts. What is written in one is well-formed markup by itself.
#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/number.h"
#include "filter/para/tabs.h"
#include "filter/style/characters.h"
#include "filter/table/cell.h"
#include "filter/writer/anchors.h"
#include "filter/writer/comment.h"
#include "filter/writer/content.h"
#include "filter/writer/lines.h"
#include "filter/writer/pending.h"
#include "filter/writer/tags.h"

namespace pagewright {

void HtmlExportEnterContext(HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  // A nested context goes on with the state of the outer one.
  if (writer.contextDepth++ > 0) return;

  // A truncated insert is plain text, but a grid keeps its table.
  const bool markupOff = writer.insert.hardLimit != 0 ? !writer.insert.limits.grid
                                                      : writer.insertFlags.Has(InsertFlag::kNoTags);
  // What is owed as a gap is the one thing carried over from the context before.
  writer.context = {.markupOff = markupOff,
                    .anchorsOff = markupOff || writer.insertFlags.Has(InsertFlag::kNoBookmarks),
                    .gapOwed = writer.context.gapOwed};
  writer.anchors = {&instance.memory};
  instance.para = {&instance.memory};
  instance.tables.open.clear();
  ResetFormatting(instance);
  ResetTabStops(instance);
}

Status HtmlExportLeaveContext(HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  // Without this check an unmatched call would wrap the unsigned depth or close nothing of its
  // own.
  if (writer.contextDepth == 0) return Status::kNotOpen;
  if (writer.contextDepth == 1) {
    if (!instance.tables.open.empty()) EndCellLimit(instance);
    WriteEmptyItem(instance);
    // Clears whatever reasons are left. The comment has to be closed before the bookmarks, which
    // are not written inside one.
    EndHiding(writer.context.hiding, instance);
    HtmlExportTurnOffAttribs(instance);
    // The last chance for bookmarks that no content followed: entering the next outermost context
    // replaces the anchor state.
    HtmlExportWriteBookmarks(instance);
    EndLastParagraph(instance);
    CloseElementsTo(0, instance);
    instance.tables.open.clear();
  }
  --writer.contextDepth;
  // The depth has gone down even if the export failed, so each entry still pairs with one leave.
  return instance.failure;
}

}  // namespace pagewright
