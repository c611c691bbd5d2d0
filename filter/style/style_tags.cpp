/*
 * Names styles in class attributes and keeps the span that shows the character style of a run.
 * Each class attribute that is written marks its style, and the style sheet holds rules for marked
 * styles alone. An open class span has to be closed before the next is opened, since opening
 * overwrites the record of it.
 */
#include "filter/style/style_tags.h"

#include <utility>

#include "filter/instance.h"
#include "filter/style/characters.h"
#include "filter/style/class_names.h"
#include "filter/writer/tags.h"

namespace pagewright {

void HtmlExportWriteStyleTag(HTMLSTYLE* style, Tag attribute, Rule rule, HTMLINSTANCE& instance) {
  if (style == nullptr || !HtmlExportTryTag(attribute, TagForm::kOpenValue, instance)) return;
  const bool charRule = rule == Rule::kCharacters;
  HtmlExportTagString({style->className, charRule ? kCharRuleSuffix : "", "\""}, instance);
  style->used = true;
  style->charRuleUsed |= charRule;
}

bool ClassSpanChanges(const HTMLINSTANCE& instance) {
  return RunStyle(instance) != instance.style.written.classSpan;
}

void OpenClassSpan(HTMLINSTANCE& instance) {
  HTMLSTYLE* const style = RunStyle(instance);
  // If the span is refused, nothing is recorded, and closing later writes no end tag for it.
  if (style == nullptr || !HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance)) return;
  HtmlExportWriteStyleTag(style, Tag::kSpanClass, Rule::kCharacters, instance);
  EndStartTag(instance);
  instance.style.written.classSpan = style;
}

void CloseClassSpan(HTMLINSTANCE& instance) {
  if (std::exchange(instance.style.written.classSpan, nullptr) != nullptr)
    CloseElement(Tag::kSpan, instance);
}

}  // namespace pagewright
