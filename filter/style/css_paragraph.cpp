// The declarations for a paragraph's formatting.
#include <algorithm>
#include <array>

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/style/declarations.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// CSS has no border style that mixes dashes and dots, so these all become dashed.
constexpr Flags<LineStyle> kDashedLines{LineStyle::kDashed, LineStyle::kDashDot,
                                        LineStyle::kDashDotDot};
// CSS knows no triple line or pair of unequal lines, so double is the nearest style for these.
constexpr Flags<LineStyle> kDoubleLines{LineStyle::kDouble,        LineStyle::kTriple,
                                        LineStyle::kThinThick,     LineStyle::kThickThin,
                                        LineStyle::kWideThinThick, LineStyle::kWideThickThin};

// The defaults describe a side without a line, which still needs its place in the lists of four
// values.
struct CssLine {
  uint32_t points = 0;
  Colour colour = kWhite;
  Tag style = Tag::kCssBorderNone;
};

CssLine LineOf(const BORDERSIDE& side) {
  if (!side.IsSet() || side.width == 0) return {};
  // A line thinner than a point would round down to zero and vanish, so it gets one point. A
  // double line gets at least two, to leave room for its strokes. If a side has several styles,
  // the first test that fits decides.
  const uint32_t points = std::max<uint32_t>(side.width / kTwipsPerPoint, 1);
  if (side.style.Has(LineStyle::kDotted)) return {points, side.colour, Tag::kCssDotted};
  if (side.style.Has(kDashedLines)) return {points, side.colour, Tag::kCssDashed};
  if (side.style.Has(kDoubleLines))
    return {std::max<uint32_t>(points, 2), side.colour, Tag::kCssDouble};
  return {points, side.colour, Tag::kCssSolid};
}

void DeclareBorders(const BORDERS& borders, Declarations& out) {
  // CSS reads four values as top, right, bottom and left, so this order must stay. Width, colour
  // and style are all written from the same array, which keeps the values of each side together.
  const std::array lines{LineOf(borders.top), LineOf(borders.right), LineOf(borders.bottom),
                         LineOf(borders.left)};
  const auto declare = [&](Tag property, auto writeValue) {
    if (!out.Begin(property)) return;
    std::ranges::for_each(lines, writeValue);
    out.End();
  };
  const auto put = [&](std::string_view value, std::string_view unit = {}) {
    HtmlExportTagString({" ", value, unit}, out.instance);
  };
  declare(Tag::kCssBorderWidth,
          [&](const CssLine& line) { put(ShortText::Number(line.points), "pt"); });
  declare(Tag::kCssBorderColour, [&](const CssLine& line) { put(ShortText::Hex(line.colour)); });
  declare(Tag::kCssBorderStyle, [&](const CssLine& line) { put(RowOf(line.style).opening); });

  for (const auto& [property, side] : {std::pair{Tag::kCssPaddingTop, &borders.top},
                                       {Tag::kCssPaddingLeft, &borders.left},
                                       {Tag::kCssPaddingRight, &borders.right},
                                       {Tag::kCssPaddingBottom, &borders.bottom}}) {
    // Padding does not depend on the line: a side without one still keeps its inner spacing.
    if (side->innerSpacing != 0) out.Twips(property, side->innerSpacing);
  }
}

/// Returns the left margin in effect.
int64_t DeclareMargins(const HTMLPARAFMT& paragraph, Declarations& out) {
  const ParaAttrs stated = paragraph.stated;
  const bool extras = stated.Has(ParaAttr::kExtraIndents);
  // Borders that are not stated are replaced by empty ones, so that their spacing does not widen
  // the margins.
  const BORDERS borders = stated.Has(ParaAttr::kBorders) ? paragraph.borders : BORDERS{};

  // A CSS margin lies outside the border, so the border's outer spacing is added to the
  // paragraph's own. With 120 twips before and 20 outside the border, the top margin is 140 twips,
  // or 7 points.
  if (stated.Has(ParaAttr::kSpaceBefore) || borders.top.outerSpacing != 0) {
    out.Twips(Tag::kCssMarginTop, int64_t{paragraph.spaceBefore} + borders.top.outerSpacing);
  }
  if (stated.Has(ParaAttr::kSpaceAfter) || borders.bottom.outerSpacing != 0) {
    out.Twips(Tag::kCssMarginBottom, int64_t{paragraph.spaceAfter} + borders.bottom.outerSpacing);
  }

  const int64_t beyondLeft =
      (extras ? paragraph.extraLeftIndent : 0) + int64_t{borders.left.outerSpacing};
  const int64_t beyondRight =
      (extras ? paragraph.extraRightIndent : 0) + int64_t{borders.right.outerSpacing};
  // Outside list items, a left indent of 200 twips with a first line at -360 is raised to 360, so
  // that the first line begins at 0. If no left margin is due, the indent is returned as it
  // stands, without this limit.
  int64_t left = paragraph.leftIndent;
  if (stated.Has(ParaAttr::kLeftIndent) || beyondLeft != 0) {
    left += beyondLeft;
    // No line may begin to the left of the page.
    if (out.place != CssPlace::kListItem)
      left = std::max<int64_t>({left, 0, -paragraph.firstIndent});
    out.Twips(Tag::kCssMarginLeft, left);
  }
  if (stated.Has(ParaAttr::kRightIndent) || beyondRight != 0) {
    out.Twips(Tag::kCssMarginRight, std::max<int64_t>(paragraph.rightIndent + beyondRight, 0));
  }
  return left;
}

void DeclareAlignment(Alignment alignment, Declarations& out) {
  switch (alignment) {
    case Alignment::kLeft: return out.Word(Tag::kCssTextAlign, Tag::kCssAlignLeft);
    case Alignment::kRight: return out.Word(Tag::kCssTextAlign, Tag::kCssAlignRight);
    case Alignment::kCentre: return out.Word(Tag::kCssTextAlign, Tag::kCssAlignCentre);
    case Alignment::kJustify: return out.Word(Tag::kCssTextAlign, Tag::kCssAlignJustify);
    // Other alignments write nothing, so the paragraph keeps what it inherits.
    default: return;
  }
}

void DeclareFirstIndent(int64_t indent, int64_t leftMargin, Declarations& out) {
  // Both lengths are cut to whole points before they are added, as they are when written. A first
  // line at -360 twips with an undeclared left margin of 200 gives -18 and 10, which leaves the
  // page, so the indent becomes 0.
  int64_t points = indent / kTwipsPerPoint;
  const bool leavesPage =
      out.place != CssPlace::kListItem && points + leftMargin / kTwipsPerPoint < 0;
  // With the tab script, a hanging indent in the style sheet is written as 0.
  const bool mayMeetTabStops =
      out.place == CssPlace::kStyleSheet && out.instance.Has(Feature::kTabScript);
  if (leavesPage || (points < 0 && mayMeetTabStops)) points = 0;
  out.Points(Tag::kCssTextIndent, points);
}

bool DeclareShading(const SHADING& shading, Declarations& out) {
  // A false result lets the character background be written instead, so it is also returned when
  // this property is not allowed or the blend comes out white.
  if (shading.pattern == ShadingPattern::kNone || !out.instance.Allows(Tag::kCssParaBackground))
    return false;
  const Colour colour = Blend(shading);
  if (colour != kWhite) out.Colouring(Tag::kCssParaBackground, colour);
  return colour != kWhite;
}

}  // namespace

bool DeclareParagraph(const HTMLPARAFMT& paragraph, Declarations& out) {
  const ParaAttrs stated = paragraph.stated;
  // Margins come first because the first line's indent is checked against the left margin they
  // settle on.
  const int64_t leftMargin = DeclareMargins(paragraph, out);
  // Borders are left out of the style sheet; WriteBlockStyle keeps them stated for each block even
  // when the style has the same ones.
  if (stated.Has(ParaAttr::kBorders) && out.place != CssPlace::kStyleSheet)
    DeclareBorders(paragraph.borders, out);
  if (stated.Has(ParaAttr::kAlignment)) DeclareAlignment(paragraph.alignment, out);
  if (stated.Has(ParaAttr::kFirstIndent))
    DeclareFirstIndent(paragraph.firstIndent, leftMargin, out);
  if (stated.Has(ParaAttr::kLineSpacing) && paragraph.lineSpacing != 0) {
    // Line spacing is held in the section's units, not in twips, so it is divided here and passed
    // on as points.
    out.Points(Tag::kCssLineHeight, paragraph.lineSpacing / out.instance.section.unitsPerPoint);
  }
  return stated.Has(ParaAttr::kShading) && DeclareShading(paragraph.shading, out);
}

}  // namespace pagewright
