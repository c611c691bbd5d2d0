#include "filter/style/css.h"

#include "filter/instance.h"
#include "filter/style/declarations.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {

bool Declarations::Begin(Tag property) {
  return HtmlExportTryTag(property, TagForm::kBare, instance);
}

void Declarations::End() {
  HtmlExportTagString({";"}, instance);
  EndLine();
}

void Declarations::EndLine() {
  place == CssPlace::kStyleSheet ? HtmlExportNewLine(instance) : WrapInsideTag(instance);
}

void Declarations::Points(Tag property, int64_t points) {
  if (HtmlExportTryTagNum(property, points, instance, ValueForm::kPoints)) EndLine();
}

void Declarations::Colouring(Tag property, Colour colour) {
  if (HtmlExportTryTagColor(property, colour, instance, ValueForm::kCss)) EndLine();
}

void Declarations::Keywords(Tag property, std::initializer_list<Keyword> keywords, Tag otherwise) {
  if (!Begin(property)) return;
  bool any = false;
  for (const Keyword& keyword : keywords) {
    if (keyword.applies) any |= HtmlExportTryTag(keyword.tag, TagForm::kBare, instance);
  }
  if (!any) HtmlExportTryTag(otherwise, TagForm::kBare, instance);
  End();
}

void HtmlExportWriteStyleEntry(const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                               CssPlace place, HTMLINSTANCE& instance) {
  Declarations out(place, instance);
  const bool hasBackground = paragraph != nullptr && DeclareParagraph(*paragraph, out);
  if (characters == nullptr) return;
  HTMLCHARFMT rest = *characters;
  if (hasBackground) rest.stated.Clear(CharAttr::kBackground);
  DeclareCharacters(rest, out);
}

void WriteStyleAttribute(Tag attribute, const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                         HTMLINSTANCE& instance) {
  const bool stated =
      (paragraph != nullptr && !(paragraph->stated - ParaAttr::kDirection).empty()) ||
      (characters != nullptr && !characters->stated.empty());
  if (!stated || !HtmlExportTryTag(attribute, TagForm::kOpenValue, instance)) return;
  HtmlExportWriteStyleEntry(
      paragraph, characters,
      attribute == Tag::kItemStyle ? CssPlace::kListItem : CssPlace::kAttribute, instance);
  CloseValue(instance);
}

}  // namespace pagewright
