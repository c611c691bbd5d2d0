/*
 * Turns the attributes in `characters.byTags` into a font tag and nested attribute tags, and
 * records in `style.written` what is open. Each step works out afresh what is wanted and compares
 * it with that record. Outdated attribute tags have to be closed before `OpenAttributeTags` runs,
 * which only adds tags. The font tag stands outside them, so it opens before them and closes after
 * them.
 */
#include "filter/style/character_tags.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

/// The heights in points at which the font tag's sizes 2 to 7 begin.
constexpr uint32_t kFontSizeSteps[] = {9, 11, 13, 15, 20, 30};

/// By the bits of `AttributeTag`. Word underline has no tag: it changes how spaces are written.
constexpr Tag kAttributeTags[] = {Tag::kSubscript, Tag::kSuperscript, Tag::kBold,  Tag::kItalic,
                                  Tag::kStruck,    Tag::kEmphasis,    Tag::kEmpty, Tag::kUnderline};

// Takes exactly one bit; for none, `countr_zero` would give 8, which is past the end of the table.
constexpr Tag TagOf(AttributeTag code) {
  return kAttributeTags[std::countr_zero(static_cast<uint8_t>(code))];
}

// Gives nothing when no font tag is needed, so that the result can be compared directly with
// `written.font`.
std::optional<HTMLFONTSTATE> WantedFont(const HTMLINSTANCE& instance) {
  const HTMLCHARFMT& wanted = instance.style.characters.byTags;
  if (wanted.stated.empty() || !instance.Allows(Tag::kFont)) return std::nullopt;
  HTMLFONTSTATE font;
  if (instance.Allows(Tag::kFontColour)) {
    // The gray of embossed and engraved text goes before the text's own colour, and a text without
    // a colour is black.
    font.colour = wanted.IsOn(kGrayAttributes) ? kGray
                  : wanted.colour == kNoColour ? kBlack
                                               : wanted.colour & kWhite;
  }
  if (instance.Allows(Tag::kFontSize) && wanted.stated.Has(CharAttr::kHeight)) {
    const uint32_t points = wanted.height / instance.section.unitsPerPoint;
    // Counts the steps that are not above the height: 12 points has passed 9 and 11, which gives
    // size 3, and 30 points gives 7. Size 0 is left to mean that no size is stated.
    font.size = 1 + static_cast<uint32_t>(std::ranges::upper_bound(kFontSizeSteps, points) -
                                          std::begin(kFontSizeSteps));
  }
  if (instance.Allows(Tag::kFontFace)) font.face = wanted.face;
  return font != HTMLFONTSTATE{} ? std::optional(font) : std::nullopt;
}

Flags<AttributeTag> WantedAttributeTags(const HTMLINSTANCE& instance) {
  using enum AttributeTag;
  const HTMLCHARFMT& wanted = instance.style.characters.byTags;
  Flags<AttributeTag> tags;
  if (wanted.stated.empty()) return tags;
  const auto want = [&](AttributeTag code, bool on) {
    if (on && instance.Allows(TagOf(code))) tags.Set(code);
  };
  want(kSubscript, wanted.IsOn(CharAttr::kSubscript) || wanted.baseline < 0);
  want(kSuperscript, wanted.IsOn(CharAttr::kSuperscript) || wanted.baseline > 0);
  // Emphasis stands in for a lowered or raised position where the flavour has no subscript tag.
  want(kEmphasis, wanted.IsOn({CharAttr::kSubscript, CharAttr::kSuperscript}) &&
                      !instance.Allows(Tag::kSubscript));
  want(kBold, wanted.IsOn(kBoldAttributes));
  want(kItalic, wanted.IsOn(CharAttr::kItalic));
  want(kStrikeout, wanted.IsOn(CharAttr::kStrikeout));
  want(kUnderline, wanted.IsOn(kUnderlineAttributes));
  // Set without `want`, since it has no tag that could be allowed. It depends on the underline tag
  // being wanted.
  tags.Set(kWordUnderline, tags.Has(kUnderline) && wanted.IsOn(CharAttr::kWordUnderline));
  return tags;
}

void HtmlExportWriteCharAttr(AttributeTag code, HTMLINSTANCE& instance) {
  HtmlExportTryTag(TagOf(code), TagForm::kStartTag, instance);
  // Some browsers know only one of the two tags.
  if (code == AttributeTag::kStrikeout && instance.Has(Feature::kFallbackTags)) {
    HtmlExportTryTag(Tag::kStrike, TagForm::kStartTag, instance);
  }
}

}  // namespace

bool HtmlExportFontChange(const HTMLINSTANCE& instance) {
  return WantedFont(instance) != instance.style.written.font;
}

void HtmlExportWriteFont(HTMLINSTANCE& instance) {
  const std::optional<HTMLFONTSTATE> font = WantedFont(instance);
  if (!font || !HtmlExportTryTag(Tag::kFont, TagForm::kStart, instance)) return;
  WrapInsideTag(instance);
  if (font->colour != kBlack) HtmlExportTryTagColor(Tag::kFontColour, font->colour, instance);
  if (font->size != 0) HtmlExportTryTagNum(Tag::kFontSize, font->size, instance);
  if (!font->face.empty()) TryTextAttribute(Tag::kFontFace, font->face, instance);
  EndStartTag(instance);
  // Recorded only after the tag was written; if it was refused, the early return leaves the record
  // alone.
  instance.style.written.font = font;
}

void CloseFont(HTMLINSTANCE& instance) {
  // The exchange clears the record and tells whether a font tag was open, so a second call writes
  // nothing.
  if (std::exchange(instance.style.written.font, std::nullopt)) CloseElement(Tag::kFont, instance);
}

void OpenAttributeTags(HTMLINSTANCE& instance) {
  Flags<AttributeTag>& open = instance.style.written.attributeTags;
  const Flags<AttributeTag> wanted = WantedAttributeTags(instance);
  for (AttributeTag code : wanted - open) HtmlExportWriteCharAttr(code, instance);
  // A tag that was open but is no longer wanted would be forgotten here without an end tag;
  // `CloseAttributeTags` has to come first.
  open = wanted;
  instance.writer.context.wordUnderline = open.Has(AttributeTag::kWordUnderline);
}

void CloseAttributeTags(Closing closing, HTMLINSTANCE& instance) {
  Flags<AttributeTag>& open = instance.style.written.attributeTags;
  if (open.empty()) return;
  // The exclusive or also finds tags that are newly wanted, because one that belongs outside an
  // open tag can only be opened after that one is closed.
  const Flags<AttributeTag> changed =
      closing == Closing::kAll ? open : open ^ WantedAttributeTags(instance);
  if (changed.empty()) return;
  const AttributeTag outermost = *changed.begin();
  // Lower bits stand further out, so closing goes from the highest bit down to the outermost
  // change. With bold, italic and underline open and italic no longer wanted, underline and italic
  // are closed and bold stays; `OpenAttributeTags` then opens underline again.
  while (!open.empty()) {
    const auto innermost = static_cast<AttributeTag>(std::bit_floor(open.word()));
    if (innermost < outermost) break;
    CloseElement(TagOf(innermost), instance);
    open.Clear(innermost);
  }
  instance.writer.context.wordUnderline = open.Has(AttributeTag::kWordUnderline);
}

uint32_t LineHeight(const HTMLINSTANCE& instance) {
  // Multiplying first keeps parts of a point: 21 at 2 units to the point gives 210 twips, not 200.
  const uint32_t twips =
      instance.style.characters.byTags.height * kTwipsPerPoint / instance.section.unitsPerPoint;
  return twips != 0 ? twips : kDefaultPoints * kTwipsPerPoint;
}

}  // namespace pagewright
