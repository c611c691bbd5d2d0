#include "filter/style/inline_style.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/style/characters.h"
#include "filter/style/css.h"
#include "filter/style/style_tags.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

/// The attributes of each group share one property, so a declaration has to cover them all.
constexpr CharAttrs kSharedProperties[] = {
    kBoldAttributes,
    kUnderlineAttributes | CharAttr::kStrikeout,
    kGrayAttributes | CharAttr::kColour,
    {CharAttr::kCapitals, CharAttr::kLowerCase, CharAttr::kCapitalised},
    {CharAttr::kSubscript, CharAttr::kSuperscript, CharAttr::kBaseline},
};

HTMLCHARFMT Overlay(HTMLCHARFMT under, const HTMLCHARFMT& over) {
  CopyAttributes(over, under);
  return under;
}

/// What `wanted` states and `given` does not, unless it is how text looks anyway.
CharAttrs Missing(const HTMLCHARFMT& given, const HTMLCHARFMT& wanted) {
  CharAttrs missing = NotGivenBy(given, wanted) - CharAttr::kRightToLeft;
  if (wanted.baseline == 0) missing.Clear(CharAttr::kBaseline);
  if (wanted.background == kWhite) missing.Clear(CharAttr::kBackground);
  if (wanted.colour == kBlack && !given.stated.Has(CharAttr::kColour))
    missing.Clear(CharAttr::kColour);
  // No declaration can show these to be off.
  return missing - (CharAttrs{CharAttr::kHidden} - wanted.on);
}

/// The formatting in effect, stating `attributes` and what has to be said with them.
HTMLCHARFMT Statement(CharAttrs attributes, const HTMLINSTANCE& instance) {
  const CharacterFormatting& characters = instance.style.characters;
  HTMLCHARFMT record = Overlay(characters.totalStyle, characters.byCss);
  for (CharAttrs group : kSharedProperties) {
    if (attributes.Has(group)) attributes.Set(group);
  }
  // Stating the height makes room for text that is taller than its lines.
  const uint32_t lineSpacing = instance.style.paragraph.lineSpacing;
  if (!attributes.empty() && instance.Allows(Tag::kCssSpanLineHeight) && lineSpacing != 0 &&
      lineSpacing < characters.totalStyle.height) {
    attributes.Set(CharAttr::kHeight);
  }
  record.stated = record.stated & attributes;
  return record;
}

/// What holds where the next span would begin.
HTMLCHARFMT Enclosing(const StyleState& style) {
  const auto& spans = style.written.spans;
  return spans.empty() ? style.characters.totalStyle
                       : Overlay(style.characters.totalStyle, spans.back().characters);
}

bool EnclosingDirection(const WrittenCharacters& written) {
  return written.spans.empty() ? written.blockRightToLeft : written.spans.back().rightToLeft;
}

/// Text that states no direction runs from left to right, but a special character has none.
bool WantedDirection(const HTMLINSTANCE& instance) {
  const HTMLCHARFMT& wanted = instance.style.characters.byCss;
  if (instance.writer.context.inSpecialText && !wanted.stated.Has(CharAttr::kRightToLeft)) {
    return EnclosingDirection(instance.style.written);
  }
  return wanted.IsOn(CharAttr::kRightToLeft);
}

void WriteDirection(bool rightToLeft, HTMLINSTANCE& instance) {
  HtmlExportTryTagStr(Tag::kDirection, rightToLeft ? "RTL" : "LTR", instance);
}

/// An empty span, which tells a browser where the neutral characters next to it belong.
void MarkDirection(bool rightToLeft, HTMLINSTANCE& instance) {
  instance.style.written.runRightToLeft = rightToLeft;
  if (!HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance)) return;
  WriteDirection(rightToLeft, instance);
  EndStartTag(instance);
  CloseElement(Tag::kSpan, instance);
}

/// Whether the text is to be gray, by class rules or by what is stated inline.
bool IsGray(const CharacterFormatting& characters) {
  const CharAttrs inline_ = characters.byCss.stated & kGrayAttributes;
  return characters.byCss.IsOn(inline_) || characters.totalStyle.IsOn(kGrayAttributes - inline_);
}

/// A class rule that gives a colour may be the one that wins over a rule that gives gray, so
/// where the class rules give a colour, gray text needs a span that declares its gray.
bool GrayIsDue(const StyleState& style) {
  return style.cssAttributes.Has(kGrayAttributes) &&
         style.characters.totalStyle.stated.Has(CharAttr::kColour) && IsGray(style.characters) &&
         std::ranges::none_of(style.written.spans, &StyleSpan::gray);
}

bool InnermostSpanIsOutdated(const HTMLINSTANCE& instance) {
  const WrittenCharacters& written = instance.style.written;
  if (written.spans.empty()) return false;
  const StyleSpan& span = written.spans.back();
  const CharacterFormatting& characters = instance.style.characters;
  return !(NotGivenBy(characters.byCss, span.characters) - CharAttr::kRightToLeft).empty() ||
         (span.gray && !IsGray(characters)) || span.rightToLeft != WantedDirection(instance);
}

void AddPendingSpace(HTMLPARAFMT& paragraph, HTMLPARASTATE& para) {
  if (para.pendingSpace != 0) {
    const uint64_t space =
        std::exchange(para.pendingSpace, 0) + static_cast<uint64_t>(paragraph.spaceBefore);
    paragraph.spaceBefore = static_cast<int32_t>(std::min<uint64_t>(space, INT32_MAX));
    paragraph.stated.Set(ParaAttr::kSpaceBefore);
  }
  if (para.pendingIndent != 0) {
    const int32_t indent = std::exchange(para.pendingIndent, 0) + paragraph.firstIndent;
    paragraph.firstIndent = static_cast<int16_t>(std::min<int32_t>(indent, INT16_MAX));
    paragraph.stated.Set(ParaAttr::kFirstIndent);
  }
}

}  // namespace

void WriteBlockStyle(Tag attribute, HTMLPARAFMT paragraph, const HTMLCHARFMT* number,
                     HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  const ParaAttrs onlyHere = paragraph.stated & ParaAttrs{ParaAttr::kBorders, ParaAttr::kDirection};
  AddPendingSpace(paragraph, instance.para);
  if (!instance.flavour.UsesClasses()) {
    // There is no style sheet to take away the browser's own margins.
    paragraph.stated.Set({ParaAttr::kSpaceBefore, ParaAttr::kSpaceAfter});
  } else if (style.paraStyle != nullptr) {
    paragraph.stated = NotGivenBy(style.paraStyle->paraFmt, paragraph) | onlyHere;
  }
  if (paragraph.extraLeftIndent == 0 && paragraph.extraRightIndent == 0)
    paragraph.stated.Clear(ParaAttr::kExtraIndents);
  if (!instance.Allows(Tag::kCssBorderStyle)) paragraph.stated.Clear(ParaAttr::kBorders);
  WriteStyleAttribute(attribute, &paragraph, number, instance);

  if (onlyHere.Has(ParaAttr::kDirection)) WriteDirection(paragraph.rightToLeft, instance);
  style.written.blockRightToLeft = style.written.runRightToLeft =
      paragraph.rightToLeft && instance.Allows(Tag::kDirection);
}

HTMLCHARFMT NumberStyle(const HTMLINSTANCE& instance) {
  const CharacterFormatting& characters = instance.style.characters;
  return Statement(Missing(characters.totalStyle, characters.byCss), instance);
}

void HtmlExportNonStyleSheetOnList(const HTMLCHARFMT& number, HTMLINSTANCE& instance) {
  const HTMLCHARFMT& given = instance.style.characters.totalStyle;
  // The text's own formatting comes in spans inside this one.
  HTMLCHARFMT plain{
      .stated = number.stated,
      .height = static_cast<uint16_t>(kDefaultPoints * instance.section.unitsPerPoint)};
  CopyAttributes(given, number.stated, plain);
  // These are stated even when they are the same: the number's may be what the browser has anyway.
  const CharAttrs always =
      CharAttrs{CharAttr::kHeight, CharAttr::kColour, CharAttr::kBackground} - given.stated;
  // The number's face never reaches the text: an item gives it to its marker alone, and a number
  // written as text has a span of its own for it.
  plain.stated = (NotGivenBy(number, plain) | (plain.stated & always)) -
                 CharAttrs{CharAttr::kHidden, CharAttr::kFace};
  if (plain.baseline == 0) plain.stated.Clear(CharAttr::kBaseline);

  if (plain.stated.empty() || !HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance)) return;
  WrapInsideTag(instance);
  WriteStyleAttribute(Tag::kSpanStyle, nullptr, &plain, instance);
  EndStartTag(instance);
}

bool StyleSpansChange(const HTMLINSTANCE& instance) {
  const StyleState& style = instance.style;
  const bool rightToLeft = WantedDirection(instance);
  return InnermostSpanIsOutdated(instance) || rightToLeft != EnclosingDirection(style.written) ||
         rightToLeft != style.written.runRightToLeft || GrayIsDue(style) ||
         (!style.characters.byCss.stated.empty() &&
          !Missing(Enclosing(style), style.characters.byCss).empty());
}

void HtmlExportNonStyleSheetOn(HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  const HTMLCHARFMT& wanted = style.characters.byCss;
  const bool rightToLeft = WantedDirection(instance);
  const bool turns = rightToLeft != EnclosingDirection(style.written);
  if (turns || rightToLeft != style.written.runRightToLeft) MarkDirection(rightToLeft, instance);

  CharAttrs attributes = Missing(Enclosing(style), wanted);
  if (GrayIsDue(style)) attributes.Set(kGrayAttributes);
  if ((attributes.empty() && !turns) || !HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance))
    return;
  WrapInsideTag(instance);
  if (turns) WriteDirection(rightToLeft, instance);
  bool gray = false;
  if (!attributes.empty()) {
    // The class brings back what the style says, also where a span further out had changed that.
    HTMLSTYLE* const named =
        style.characters.charStyle != nullptr ? style.characters.charStyle : style.paraStyle;
    if (named != nullptr && instance.Allows(Tag::kSpanClass)) {
      HtmlExportWriteStyleTag(named, Tag::kSpanClass, Rule::kCharacters, instance);
      attributes.Set((NotGivenBy(named->charFmt, wanted) & named->charFmt.stated) -
                     CharAttr::kRightToLeft);
      if (named->charFmt.stated.Has(CharAttr::kColour) && IsGray(style.characters))
        attributes.Set(kGrayAttributes);
    }
    const HTMLCHARFMT statement = Statement(attributes, instance);
    WriteStyleAttribute(Tag::kSpanStyle, nullptr, &statement, instance);
    gray = statement.IsOn(kGrayAttributes) && style.cssAttributes.Has(kGrayAttributes);
  }
  EndStartTag(instance);
  style.written.spans.push_back({wanted, rightToLeft, gray});
}

void HtmlExportNonStyleSheetOff(Closing closing, HTMLINSTANCE& instance) {
  auto& spans = instance.style.written.spans;
  while (closing == Closing::kAll ? !spans.empty() : InnermostSpanIsOutdated(instance)) {
    spans.pop_back();
    CloseElement(Tag::kSpan, instance);
  }
}

}  // namespace pagewright
