/*
 * Keeps hidden content inside a markup comment. Two sources can hide: the reasons in `hiding`,
 * which last until they are cleared, and the character formatting, which is looked at anew on each
 * call of `HtmlExportComment`. `commentMode` records whether the comment is open, so that it is
 * opened and closed once.
 */
#include "filter/writer/comment.h"

#include "filter/instance.h"
#include "filter/writer/tags.h"

namespace pagewright {

bool ContentIsHidden(const HTMLINSTANCE& instance) {
  return !instance.writer.context.hiding.empty() ||
         instance.style.characters.byTags.IsOn({CharAttr::kHidden, CharAttr::kDeleted});
}

void HtmlExportComment(HTMLINSTANCE& instance) {
  if (!ContentIsHidden(instance)) return LeaveTextComment(instance);
  ContextState& context = instance.writer.context;
  if (context.commentMode) return;
  HtmlExportTryTag(Tag::kComment, TagForm::kStart, instance);
  instance.writer.log.EndStartTag();
  context.commentMode = true;
  context.afterDash = false;
}

void LeaveTextComment(HTMLINSTANCE& instance) {
  ContextState& context = instance.writer.context;
  // Hidden characters alone do not keep the comment open; the next `HtmlExportComment` opens it
  // again for them.
  if (!context.commentMode || !context.hiding.empty()) return;
  CloseElement(Tag::kComment, instance);
  context.commentMode = false;
  // A space in the comment shows nowhere, so a line end here would add one.
  context.atWhiteSpace = false;
}

void BeginHiding(Hiding reason, HTMLINSTANCE& instance) {
  // Set first, because `HtmlExportComment` reads it to decide.
  instance.writer.context.hiding.Set(reason);
  HtmlExportComment(instance);
}

void EndHiding(Flags<Hiding> reasons, HTMLINSTANCE& instance) {
  instance.writer.context.hiding.Clear(reasons);
  LeaveTextComment(instance);
}

}  // namespace pagewright
