/*
 * Works out how the current text is to look and by which means: a class's rule (`totalStyle`),
 * inline CSS (`byCss`) or tags (`byTags`). `ResetFormatting` settles which attributes CSS can
 * show, and the other methods rely on that split. Paragraph style, character style and direct
 * formatting are layered in this order, a later one overriding an earlier one. A change of style
 * rebuilds all layers from `charStyle` and `direct`, while new direct formatting is simply laid on
 * top.
 */
#include "filter/style/characters.h"

#include <algorithm>

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/style/attributes.h"
#include "filter/style/styles.h"
#include "filter/writer/escapes.h"

namespace pagewright {
namespace {

constexpr size_t kLongestFace = 79;

struct CssRow {
  CharAttrs attributes;
  Tag tag;
};

// Ties attributes to the CSS tag that shows them. An attribute whose tag the flavour refuses, or
// that has no row, falls to `byTags`.
constexpr CssRow kCssRows[] = {
    {kBoldAttributes, Tag::kCssBold},
    {CharAttr::kItalic, Tag::kCssItalic},
    {kUnderlineAttributes, Tag::kCssUnderline},
    {CharAttr::kStrikeout, Tag::kCssLineThrough},
    {CharAttr::kSubscript, Tag::kCssSub},
    {CharAttr::kSuperscript, Tag::kCssSuper},
    {CharAttr::kBaseline, Tag::kCssVerticalAlign},
    {CharAttr::kCapitals, Tag::kCssUppercase},
    {CharAttr::kLowerCase, Tag::kCssLowercase},
    {CharAttr::kCapitalised, Tag::kCssCapitalize},
    {CharAttr::kSmallCapitals, Tag::kCssSmallCaps},
    {CharAttr::kHidden, Tag::kCssDisplayNone},
    {CharAttr::kHeight, Tag::kCssFontSize},
    {kGrayAttributes | CharAttr::kColour, Tag::kCssColour},
    {CharAttr::kBackground, Tag::kCssTextBackground},
    {CharAttr::kFace, Tag::kCssFontFamily},
    {CharAttr::kSpacing, Tag::kCssLetterSpacing},
    {CharAttr::kRightToLeft, Tag::kCssDirection},
};

/// Whether every character of `face` can be written where the face is named: none is a control or
/// `kLacking`, which stands for one that Unicode lacks, and a font tag needs each in the output's
/// charset unless references can stand for it. A style states a face in escapes, which hold any.
bool CanBeNamed(std::u16string_view face, HTMLINSTANCE& instance) {
  if (std::ranges::any_of(face, [](char16_t character) { return IsUnprintable(character); }))
    return false;
  // The output's charset matters only if the font tag is the one means of naming a face.
  const bool inFontTag = instance.Allows(Tag::kFontFace) && !instance.Allows(Tag::kCssFontFamily);
  if (!inFontTag || instance.Has(Feature::kNumericReferences)) return true;
  WideString codes(face, &instance.memory);
  instance.Keep(MapExactly(codes, Charset::kUnicode, instance.charset.output, instance));
  return codes.find(kLacking) == std::u16string_view::npos;
}

/// Empty for a face that cannot be named, since a character of it could not be written.
std::u16string_view FaceInUnicode(const HTMLCHARFMT& record, HTMLINSTANCE& instance) {
  // Cut before the mapping, so the limit counts codes of the face's own charset.
  std::u16string_view face = record.face.substr(0, kLongestFace);
  if (!IsUnicode(record.faceCharset)) {
    WideString mapped(face, &instance.memory);
    instance.Keep(MapExactly(mapped, record.faceCharset, Charset::kUnicode, instance));
    // The set keeps the mapped name after the local string is gone, and a name that it already
    // holds is used again.
    face = *instance.style.table.mappedFaces.insert(std::move(mapped)).first;
  }
  return CanBeNamed(face, instance) ? face : u"";
}

/// Sorts attributes by the means that will show them.
void Apply(const HTMLCHARFMT& record, CharAttrs which, CharAttrs cssAttributes,
           CharacterFormatting& formatting) {
  CopyAttributes(record, which & cssAttributes, formatting.byCss);
  CopyAttributes(record, which - cssAttributes, formatting.byTags);
  // Tested after the copy, so a record that states no colour also takes back an inline colour from
  // an earlier layer. `byTags` keeps the statement, which `WantedFont` turns into black.
  if (formatting.byCss.colour == kNoColour) formatting.byCss.stated.Clear(CharAttr::kColour);
  if (formatting.byCss.background == kNoColour)
    formatting.byCss.stated.Clear(CharAttr::kBackground);
}

enum class ByClass : bool { kNo, kYes };

// Divides a style between its class and the run: what the rule can show goes to `totalStyle`, and
// the rest is applied like direct formatting. Without a class all of it takes the second way.
void HtmlExportSetStyleNonCSS(const HTMLSTYLE* style, ByClass byClass, CharAttrs cssAttributes,
                              CharacterFormatting& formatting) {
  if (style == nullptr) return;
  // No rule can state a direction.
  const CharAttrs inRule =
      byClass == ByClass::kYes ? cssAttributes - CharAttr::kRightToLeft : CharAttrs{};
  CopyAttributes(style->charFmt, inRule, formatting.totalStyle);
  Apply(style->charFmt, style->charFmt.stated - inRule, cssAttributes, formatting);
}

// Takes only the character style and the direct formatting from `given`; the paragraph style comes
// from the instance, and the three means are filled anew.
CharacterFormatting Combine(const CharacterFormatting& given, ByClass charStyleByClass,
                            const HTMLINSTANCE& instance) {
  const StyleState& style = instance.style;
  const bool classes = instance.flavour.UsesClasses();
  // A grid has no blocks, so there a paragraph's class goes on the span, unless that has its own.
  const bool paraClass =
      classes && !(IsGridSection(instance.section.type) && given.charStyle != nullptr);
  CharacterFormatting formatting{.charStyle = given.charStyle, .direct = given.direct};
  HtmlExportSetStyleNonCSS(style.paraStyle, ByClass{paraClass}, style.cssAttributes, formatting);
  if (given.charStyle != nullptr && classes && charStyleByClass == ByClass::kYes) {
    // An inline value beats a class's rule, so the paragraph style's inline values must give way
    // to what the character class states. In a grid, a red paragraph style is inline at first; a
    // blue character style removes that red here and shows blue by its class.
    formatting.byCss.stated.Clear(given.charStyle->charFmt.stated);
  }
  HtmlExportSetStyleNonCSS(given.charStyle, classes ? charStyleByClass : ByClass::kNo,
                           style.cssAttributes, formatting);
  // Comes last, so direct formatting wins over both styles.
  Apply(given.direct, given.direct.stated, style.cssAttributes, formatting);
  return formatting;
}

void NoteFace(StyleState& style) {
  const CharacterFormatting& characters = style.characters;
  style.face = {};
  // The last record that states a face wins, so inline CSS goes before tags, and tags before the
  // class.
  for (const HTMLCHARFMT* record :
       {&characters.totalStyle, &characters.byTags, &characters.byCss}) {
    if (record->stated.Has(CharAttr::kFace)) style.face = record->face;
  }
}

void Recombine(HTMLINSTANCE& instance) {
  // The result is a separate object, so `Combine` can read the old formatting until the
  // assignment. Doing this twice changes nothing more.
  instance.style.characters = Combine(instance.style.characters, ByClass::kYes, instance);
  NoteFace(instance.style);
}

}  // namespace

// Has to run before any formatting is set, as `Apply` and `Combine` only read `cssAttributes`.
void ResetFormatting(HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  style.cssAttributes = {};
  for (const CssRow& row : kCssRows)
    style.cssAttributes.Set(row.attributes, instance.Allows(row.tag));
  style.paraStyle = nullptr;
  style.paragraph = {};
  style.characters = {};
  style.face = {};
  style.written = {&instance.memory};
}

// Drops statements that would show nothing, such as a height of 0, so that they cannot override a
// useful value from a style.
HTMLCHARFMT UsableAttributes(const HTMLCHARFMT& record, HTMLINSTANCE& instance) {
  HTMLCHARFMT usable = record;
  usable.stated.Clear(kUnseenAttributes);
  if (usable.stated.Has(CharAttr::kFace)) usable.face = FaceInUnicode(record, instance);
  // Comes after the mapping, since a face that cannot be named has just become empty.
  if (usable.face.empty()) usable.stated.Clear(CharAttr::kFace);
  if (usable.height == 0) usable.stated.Clear(CharAttr::kHeight);
  if (usable.spacingMode == Spacing::kNone) usable.stated.Clear(CharAttr::kSpacing);
  if (instance.options.showHidden) usable.stated.Clear(CharAttr::kHidden);
  return usable;
}

void HtmlExportSetStyle(StyleId id, HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  HTMLSTYLE* const record = HtmlExportRetrieveStyleAttributes(id, instance);
  // A character style that is also the paragraph's would add nothing, so it counts as none. Direct
  // formatting ends with the change of style.
  style.characters.charStyle = record != style.paraStyle ? record : nullptr;
  style.characters.direct = {};
  Recombine(instance);
}

void HtmlExportSetCharAttr(const HTMLCHARFMT& record, HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  const HTMLCHARFMT usable = UsableAttributes(record, instance);
  if (usable.stated.empty()) return;
  // Kept in `direct` as well as applied, or the next `Recombine` would lose it. No rebuild is
  // needed, because direct formatting is the top layer anyway.
  CopyAttributes(usable, style.characters.direct);
  Apply(usable, usable.stated, style.cssAttributes, style.characters);
  NoteFace(style);
}

void SetParagraphFormatting(const HTMLPARAFMT& record, HTMLINSTANCE& instance) {
  StyleState& style = instance.style;
  style.paraStyle = record.stated.Has(ParaAttr::kStyle)
                        ? HtmlExportRetrieveStyleAttributes(record.styleId, instance)
                        : nullptr;
  // The style's values come first, and then the record replaces those that it states itself.
  style.paragraph = style.paraStyle != nullptr ? style.paraStyle->paraFmt : HTMLPARAFMT{};
  CopyAttributes(record, style.paragraph);
  // Done before the rebuild, so that a style that now belongs to the paragraph is not layered
  // twice. Direct character formatting stays.
  if (style.characters.charStyle == style.paraStyle) style.characters.charStyle = nullptr;
  Recombine(instance);
}

CharacterFormatting WithoutCharacterClass(const HTMLINSTANCE& instance) {
  CharacterFormatting formatting = Combine(instance.style.characters, ByClass::kNo, instance);
  // Cleared only now, since `Combine` needed the style to spread its attributes over inline CSS
  // and tags. The instance's own formatting is not changed.
  formatting.charStyle = nullptr;
  return formatting;
}

// The style whose class goes on a span, or null for none. The order matches `Combine`: the
// character style first, and in a grid the paragraph's in its place.
HTMLSTYLE* RunStyle(const HTMLINSTANCE& instance) {
  const StyleState& style = instance.style;
  if (!instance.Allows(Tag::kSpanClass)) return nullptr;
  if (style.characters.charStyle != nullptr) return style.characters.charStyle;
  return IsGridSection(instance.section.type) ? style.paraStyle : nullptr;
}

bool UnderlineIsStatedOff(const HTMLINSTANCE& instance) {
  HTMLCHARFMT inEffect = instance.style.characters.totalStyle;
  // Inline CSS is laid over the class's values, as it wins in a browser too. An underline that
  // nobody states gives false; only one that is stated and not on gives true.
  CopyAttributes(instance.style.characters.byCss, inEffect);
  return inEffect.stated.Has(CharAttr::kUnderline) && !inEffect.IsOn(kUnderlineAttributes);
}

}  // namespace pagewright
