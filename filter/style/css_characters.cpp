// The declarations for character formatting.
#include <charconv>

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/style/declarations.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// Vertical alignment in CSS moves text but does not shrink it, so the smaller size of scripts has
// to be declared.
constexpr double kScriptScale = 0.666;
constexpr CharAttrs kScripts{CharAttr::kSubscript, CharAttr::kSuperscript};
constexpr CharAttrs kLetterCases{CharAttr::kCapitals, CharAttr::kLowerCase, CharAttr::kCapitalised};

constexpr bool NeedsEscape(char32_t character) {
  return character < ' ' || character > '~' ||
         std::u32string_view(U"\"&'<>\\").find(character) != std::u32string_view::npos;
}

/// Its escapes leave nothing that HTML would read, so it suits an attribute as well as a sheet.
void WriteCssString(std::u16string_view text, HTMLINSTANCE& instance) {
  ByteString quoted("'", &instance.memory);
  while (!text.empty()) {
    // This call also shortens the text, which is what ends the loop.
    const char32_t character = TakeCharacter(text);
    if (NeedsEscape(character)) {
      // Eight digits hold any 32-bit number in hexadecimal, so the conversion cannot run out of
      // room.
      char digits[2 * sizeof character];
      quoted += '\\';
      quoted.append(digits, std::to_chars(digits, std::end(digits), uint32_t{character}, 16).ptr);
      // The space ends the escape and is swallowed by CSS. Without it, U+00E9 followed by the
      // letter a would be read as the single escape \e9a.
      quoted += ' ';
    } else {
      quoted += static_cast<char>(character);
    }
  }
  HtmlExportTagString({" ", quoted, "'"}, instance);
}

/// A face without a name is the browser's own, which no family list can name. The face of an
/// `li` is that of its number alone: the style sheet hands it to the marker, so that the item's
/// text keeps the face of the text around the list, whatever gives that.
void DeclareFamily(std::u16string_view face, Declarations& out) {
  const Tag property = out.place == CssPlace::kListItem ? Tag::kCssNumberFace : Tag::kCssFontFamily;
  if (face.empty()) return out.Word(property, Tag::kCssFamilyInitial);
  if (!out.Begin(property)) return;
  WriteCssString(face, out.instance);
  const std::u16string_view alternative = out.instance.options.defaultFont;
  // The default font follows as a second choice for browsers that lack the first, unless it is the
  // same face.
  if (!alternative.empty() && !SameFace(alternative, face)) {
    HtmlExportTagString({","}, out.instance);
    WriteCssString(alternative, out.instance);
  }
  out.End();
}

// The size is due when the height is stated, but also when a script is on, whether or not the
// height is stated. With two units to the point, a superscript of height 24 is cut to 15 and
// written as 7 points. Where vertical alignment is not allowed, the text stays on its line and
// keeps its full size.
void DeclareSize(const HTMLCHARFMT& characters, Declarations& out) {
  const HTMLINSTANCE& instance = out.instance;
  const uint32_t units = instance.section.unitsPerPoint;
  const bool scaled = characters.IsOn(kScripts) && instance.Allows(Tag::kCssVerticalAlign);
  if (!(scaled || characters.stated.Has(CharAttr::kHeight)) || !instance.Allows(Tag::kCssFontSize))
    return;
  uint32_t height = characters.height != 0 ? characters.height : kDefaultPoints * units;
  if (scaled) height = static_cast<uint32_t>(height * kScriptScale);
  out.Points(Tag::kCssFontSize, height / units);

  // This is the spacing of the current paragraph, which has no bearing on a rule in the style
  // sheet. It is compared with the scaled height, so a superscript that fits its line needs no
  // line height.
  const uint32_t lineSpacing = instance.style.paragraph.lineSpacing;
  if (out.place != CssPlace::kStyleSheet && lineSpacing != 0 && lineSpacing < height) {
    out.Points(Tag::kCssLineHeight, height / units);
  }
}

void DeclareVerticalAlignment(const HTMLCHARFMT& characters, Declarations& out) {
  if (!characters.stated.Has(kScripts | CharAttr::kBaseline)) return;
  // A baseline shift that is not stated counts as none. Stated attributes that are all off still
  // write the baseline keyword, which undoes a raised or lowered style. If both directions apply,
  // lowered wins.
  const int baseline = characters.stated.Has(CharAttr::kBaseline) ? characters.baseline : 0;
  const bool lowered = characters.IsOn(CharAttr::kSubscript) || baseline < 0;
  const bool raised = characters.IsOn(CharAttr::kSuperscript) || baseline > 0;
  out.Word(Tag::kCssVerticalAlign, lowered  ? Tag::kCssSub
                                   : raised ? Tag::kCssSuper
                                            : Tag::kCssBaseline);
}

void DeclareSwitches(const HTMLCHARFMT& characters, Declarations& out) {
  using enum Tag;
  // What is stated decides whether a property is written, and what is on decides its value. A
  // switch stated as off therefore writes the normal keyword, which overrides what a class or an
  // outer element gives.
  const auto has = [&](CharAttrs any) { return characters.stated.Has(any); };
  const auto on = [&](CharAttrs any) { return characters.IsOn(any); };
  if (has(kBoldAttributes))
    out.Word(kCssFontWeight, on(kBoldAttributes) ? kCssBold : kCssWeightNormal);
  if (has(CharAttr::kItalic))
    out.Word(kCssFontStyle, on(CharAttr::kItalic) ? kCssItalic : kCssStyleNormal);
  // Underline and strikeout share one property, and a later declaration would replace an earlier
  // one, so both go into one value.
  if (has(kUnderlineAttributes | CharAttr::kStrikeout)) {
    out.Keywords(
        kCssTextDecoration,
        {{kCssUnderline, on(kUnderlineAttributes)}, {kCssLineThrough, on(CharAttr::kStrikeout)}},
        kCssDecorationNone);
  }
  if (has(CharAttr::kSmallCapitals))
    out.Word(kCssFontVariant, on(CharAttr::kSmallCapitals) ? kCssSmallCaps : kCssVariantNormal);
  if (has(kLetterCases)) {
    out.Keywords(kCssTextTransform,
                 {{kCssUppercase, on(CharAttr::kCapitals)},
                  {kCssLowercase, on(CharAttr::kLowerCase)},
                  {kCssCapitalize, on(CharAttr::kCapitalised)}},
                 kCssTransformNone);
  }
  DeclareVerticalAlignment(characters, out);
  // Hidden text that is turned off writes nothing, because display has no keyword that merely
  // means shown.
  if (on(CharAttr::kHidden)) out.Word(kCssDisplay, kCssDisplayNone);
}

}  // namespace

void DeclareCharacters(const HTMLCHARFMT& characters, Declarations& out) {
  const CharAttrs stated = characters.stated;
  if (stated.Has(CharAttr::kFace)) DeclareFamily(characters.face, out);
  // Called without a test of the stated height, since a script alone can call for a size.
  DeclareSize(characters, out);
  DeclareSwitches(characters, out);
  // Gray goes before a stated colour, and only one of the two is written.
  if (characters.IsOn(kGrayAttributes)) {
    out.Colouring(Tag::kCssColour, kGray);
  } else if (stated.Has(CharAttrs{CharAttr::kColour} | kGrayAttributes)) {
    // Gray turned off is shown by the colour in effect, which the record holds whether it
    // states it or not.
    out.Colouring(Tag::kCssColour, characters.colour);
  }
  if (stated.Has(CharAttr::kBackground))
    out.Colouring(Tag::kCssTextBackground, characters.background);
  // The mode gives the direction: condensed spacing is passed on with its sign turned. Twips then
  // drops what is less than a whole point, so 30 twips become 1 point.
  if (stated.Has(CharAttr::kSpacing)) {
    out.Twips(Tag::kCssLetterSpacing, characters.spacingMode == Spacing::kCondensed
                                          ? -characters.spacing
                                          : characters.spacing);
  }
}

}  // namespace pagewright
