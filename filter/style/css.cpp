/*
 * Writes paragraph and character formatting as CSS, either into a style sheet or as an attribute
 * of a tag that is still open. Both entry points make a Declarations object and hand it to
 * Declare, which takes the paragraph first because its background decides whether the characters'
 * is written.
 */
#include "filter/style/css.h"

#include "filter/instance.h"
#include "filter/style/declarations.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {

bool Declarations::Ready(Tag property) {
  if (!attribute_ || opened_) return true;
  // The property is checked before the attribute is begun, since a refused property would
  // otherwise leave an empty attribute behind.
  if (!instance.Allows(property)) return false;
  if (!HtmlExportTryTag(*attribute_, TagForm::kOpenValue, instance)) return false;
  opened_ = true;
  return true;
}

bool Declarations::Begin(Tag property) {
  // The order matters: Ready may have to write the start of the attribute before the property's
  // name. After a false result nothing is open, so End must not follow.
  return Ready(property) && HtmlExportTryTag(property, TagForm::kBare, instance);
}

void Declarations::End() {
  HtmlExportTagString({";"}, instance);
  EndLine();
}

void Declarations::EndLine() {
  place == CssPlace::kStyleSheet ? HtmlExportNewLine(instance) : WrapInsideTag(instance);
}

void Declarations::Points(Tag property, int64_t points) {
  if (Ready(property) && HtmlExportTryTagNum(property, points, instance, ValueForm::kPoints))
    EndLine();
}

void Declarations::Colouring(Tag property, Colour colour) {
  if (Ready(property) && HtmlExportTryTagColor(property, colour, instance, ValueForm::kCss))
    EndLine();
}

void Declarations::Keywords(Tag property, std::initializer_list<Keyword> keywords, Tag otherwise) {
  if (!Begin(property)) return;
  bool any = false;
  for (const Keyword& keyword : keywords) {
    // Several keywords can go into one value, such as underline and line-through. One that applies
    // but is refused does not count, so the fallback can still be written.
    if (keyword.applies) any |= HtmlExportTryTag(keyword.tag, TagForm::kBare, instance);
  }
  if (!any) HtmlExportTryTag(otherwise, TagForm::kBare, instance);
  End();
}

namespace {

void Declare(const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters, Declarations& out) {
  const bool hasBackground = paragraph != nullptr && DeclareParagraph(*paragraph, out);
  if (characters == nullptr) return;
  HTMLCHARFMT rest = *characters;
  // A paragraph background that was written takes the place of the characters' own, which is
  // dropped from the copy only.
  if (hasBackground) rest.stated.Clear(CharAttr::kBackground);
  DeclareCharacters(rest, out);
}

}  // namespace

void HtmlExportWriteStyleEntry(const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                               CssPlace place, HTMLINSTANCE& instance) {
  Declarations out(place, instance);
  Declare(paragraph, characters, out);
}

void WriteStyleAttribute(Tag attribute, const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                         HTMLINSTANCE& instance) {
  const CssPlace place = attribute == Tag::kItemStyle ? CssPlace::kListItem : CssPlace::kAttribute;
  Declarations out(place, instance, attribute);
  Declare(paragraph, characters, out);
  if (out.opened()) CloseValue(instance);
}

}  // namespace pagewright
