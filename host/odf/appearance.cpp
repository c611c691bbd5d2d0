/*
 * Lays the attributes of a style over character and paragraph records, and marks where two
 * finished records differ. Styled goes through Changed and then scales the height if the style
 * gives only a share. NaturalLineSpacing builds on Styled, and ParagraphLook uses it to settle the
 * line spacing.
 */
#include "host/odf/appearance.h"

#include "host/chunker/changes.h"

namespace pagewright::host::odf {
namespace {

/// The height of a line in that of its characters, for common fonts.
constexpr double kNaturalLineFactor = 1.17;

uint32_t LineSpacing(const Properties& style) {
  const uint32_t natural = NaturalLineSpacing(style);
  const uint32_t stated = style.paragraph.lineSpacing;
  // A stated spacing goes before a factor. As a mere minimum it has no effect unless it exceeds
  // the natural one: a least spacing of 200 against a natural 234 gives 0, while an exact 200 is
  // kept within the bounds of ClampHeight.
  if (stated != 0) return style.lineSpacingIsLeast && stated <= natural ? 0 : ClampHeight(stated);
  return style.lineFactor == 1 ? 0 : ClampHeight(natural * style.lineFactor);
}

}  // namespace

HTMLCHARFMT Changed(HTMLCHARFMT text, const HTMLCHARFMT& change) {
  MergeCharacters(change, kAllCharAttrs, text);
  return text;
}

HTMLCHARFMT Styled(const HTMLCHARFMT& text, const Properties& style) {
  HTMLCHARFMT styled = Changed(text, style.characters);
  // A height that the style states itself wins over its share. A text without a height counts as
  // kDefaultHeight, so that there is something to scale.
  if (style.characters.height == 0 && style.heightFactor != 1) {
    styled.height =
        ClampHeight((text.height != 0 ? text.height : kDefaultHeight) * style.heightFactor);
  }
  return styled;
}

HTMLPARAFMT ParagraphLook(const Properties& style) {
  HTMLPARAFMT paragraph = style.paragraph;
  paragraph.lineSpacing = LineSpacing(style);
  if (style.tabStops) paragraph.tabStops = *style.tabStops;
  BORDERS& borders = paragraph.borders;
  for (BORDERSIDE* side : {&borders.top, &borders.left, &borders.bottom, &borders.right}) {
    // An unset side may still carry other values. Emptying it makes unset sides alike when
    // Differences compares the borders.
    if (!side->IsSet()) *side = {};
  }
  return paragraph;
}

uint32_t NaturalLineSpacing(const Properties& style) {
  const uint16_t height = Styled({}, style).height;
  return ClampHeight((height != 0 ? height : kDefaultHeight) * kNaturalLineFactor);
}

CharAttrs Differences(const HTMLCHARFMT& a, const HTMLCHARFMT& b) {
  // The switches that are on in just one of the two; the attributes with values are set one by one
  // below.
  CharAttrs differences = a.on ^ b.on;
  differences.Set(CharAttr::kHeight, a.height != b.height);
  differences.Set(CharAttr::kColour, a.colour != b.colour);
  differences.Set(CharAttr::kBackground, a.background != b.background);
  differences.Set(CharAttr::kFace, a.face != b.face);
  differences.Set(CharAttr::kSpacing, a.spacing != b.spacing || a.spacingMode != b.spacingMode);
  return differences;
}

ParaAttrs Differences(const HTMLPARAFMT& a, const HTMLPARAFMT& b) {
  ParaAttrs differences;
  differences.Set(ParaAttr::kAlignment, a.alignment != b.alignment);
  differences.Set(ParaAttr::kDirection, a.rightToLeft != b.rightToLeft);
  differences.Set(ParaAttr::kSpaceBefore, a.spaceBefore != b.spaceBefore);
  differences.Set(ParaAttr::kSpaceAfter, a.spaceAfter != b.spaceAfter);
  differences.Set(ParaAttr::kLineSpacing, a.lineSpacing != b.lineSpacing);
  differences.Set(ParaAttr::kLeftIndent, a.leftIndent != b.leftIndent);
  differences.Set(ParaAttr::kRightIndent, a.rightIndent != b.rightIndent);
  differences.Set(ParaAttr::kFirstIndent, a.firstIndent != b.firstIndent);
  differences.Set(ParaAttr::kShading, a.shading != b.shading);
  differences.Set(ParaAttr::kBorders, a.borders != b.borders);
  return differences;
}

}  // namespace pagewright::host::odf
