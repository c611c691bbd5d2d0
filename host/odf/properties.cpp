/*
 * Lays the properties that a style element states over those already in Properties. ReadProperties
 * sends each child element to the reader for its kind, and the readers mostly leave a field as it
 * was when its attribute is missing. Inheritance therefore depends on the order of calls: the more
 * general style must be read first, into the same Properties. Lengths become twips, and indents
 * are clamped to 16 bits.
 */
#include "host/odf/properties.h"

#include <algorithm>
#include <limits>

#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

constexpr size_t kMaxTabStops = 64;
/// It is looked up for every list, however often the file spells it.
constexpr size_t kMaxListStyleName = 255;

struct Side {
  BORDERSIDE BORDERS::*side;
  Name border, padding;
};

constexpr Side kSides[] = {
    {&BORDERS::top, "fo:border-top"_name, "fo:padding-top"_name},
    {&BORDERS::left, "fo:border-left"_name, "fo:padding-left"_name},
    {&BORDERS::bottom, "fo:border-bottom"_name, "fo:padding-bottom"_name},
    {&BORDERS::right, "fo:border-right"_name, "fo:padding-right"_name},
};

/// Office programs write "start" and "end" for left and right, whatever the direction.
constexpr Keyword<Alignment> kAlignments[] = {
    {"start", Alignment::kLeft},  {"left", Alignment::kLeft},     {"end", Alignment::kRight},
    {"right", Alignment::kRight}, {"center", Alignment::kCentre}, {"justify", Alignment::kJustify},
};

constexpr Keyword<VerticalAlignment> kVerticalAlignments[] = {
    {"top", VerticalAlignment::kTop},
    {"middle", VerticalAlignment::kMiddle},
    {"bottom", VerticalAlignment::kBottom},
    {"automatic", VerticalAlignment::kBottom},
};

// Positions that are not listed, such as "left" or "from-top", come out as no flags, which stands
// for the near side.
constexpr Keyword<Flags<FramePosition>> kFrameSides[] = {
    {"center", FramePosition::kCentred},  {"middle", FramePosition::kCentred},
    {"right", FramePosition::kFarSide},   {"bottom", FramePosition::kFarSide},
    {"outside", FramePosition::kFarSide},
};

constexpr Keyword<Flags<FramePosition>> kFrameOrigins[] = {
    {"page", FramePosition::kOnPage},
    {"page-start-margin", FramePosition::kOnPage},
    {"page-content", FramePosition::kInMargins},
};

/// The attribute `own`, or else the one that speaks for all sides.
std::string_view SideValue(Element element, Name own, Name all) {
  const std::string_view value = element[own];
  return value.empty() ? element[all] : value;
}

// A missing value keeps the inherited flag, but a value other than `on` clears it, so a style can
// undo its parent's page break with "auto".
void ReadFlag(std::string_view value, std::string_view on, bool& flag) {
  if (!value.empty()) flag = value == on;
}

// A value that is not a colour removes the inherited shading instead of keeping it.
void ReadShading(Element element, SHADING& shading) {
  const std::string_view value = element["fo:background-color"_name];
  if (value.empty()) return;
  const auto colour = ParseColour(value);
  shading = colour ? SHADING::Solid(*colour) : SHADING{};
}

void ReadBorders(Element element, BORDERS& borders) {
  for (const auto& [member, border, padding] : kSides) {
    BORDERSIDE& side = borders.*member;
    const std::string_view spacing = SideValue(element, padding, "fo:padding"_name);
    // The spacing is settled before the side is replaced, because a parsed border overwrites the
    // whole side, and the inherited spacing would be lost with it.
    const uint32_t innerSpacing = spacing.empty() ? side.innerSpacing : ParseSize(spacing);
    side = ParseBorder(SideValue(element, border, "fo:border"_name)).value_or(side);
    side.innerSpacing = innerSpacing;
  }
}

void ReadMargins(Element element, HTMLPARAFMT& paragraph) {
  const auto margin = [&](Name side, int32_t inherited) {
    return ClampIndent(ParseLength(SideValue(element, side, "fo:margin"_name)).value_or(inherited));
  };
  paragraph.spaceBefore = margin("fo:margin-top"_name, paragraph.spaceBefore);
  paragraph.spaceAfter = margin("fo:margin-bottom"_name, paragraph.spaceAfter);
  paragraph.leftIndent = margin("fo:margin-left"_name, paragraph.leftIndent);
  paragraph.rightIndent = margin("fo:margin-right"_name, paragraph.rightIndent);
  if (const auto indent = ParseLength(element["fo:text-indent"_name])) {
    paragraph.firstIndent = ClampIndent(*indent);
  }
}

// The three fields change together, so that an inherited percentage does not scale a new fixed
// height. A line height of "150%" gives a factor of 1.5, while a plain length gives 1. The least
// height wins when both attributes are present.
void ReadLineSpacing(Element element, Properties& properties) {
  const std::string_view least = element["style:line-height-at-least"_name];
  const std::string_view value = least.empty() ? element["fo:line-height"_name] : least;
  if (value.empty()) return;
  properties.paragraph.lineSpacing = ParseSize(value);
  properties.lineFactor = ParsePercentage(value).value_or(1);
  properties.lineSpacingIsLeast = !least.empty();
}

void ReadTabStops(Element element, Properties& properties) {
  if (const auto interval = ParseSize(element["style:tab-stop-distance"_name]); interval != 0) {
    properties.paragraph.tabInterval = ClampIndent(static_cast<int32_t>(interval));
  }
  const Element list = element.Child("style:tab-stops"_name);
  // A list of stops replaces the inherited one as a whole, even when it is empty; only a missing
  // list keeps it.
  if (!list) return;
  std::vector<HTMLTABSTOP> stops;
  for (const Element stop : list) {
    const auto position = ParseLength(stop["style:position"_name]);
    // A position that did not parse compares as less than 0 and is dropped along with those at or
    // left of the edge. The limit applies in file order, before sorting.
    if (position > 0 && stops.size() < kMaxTabStops) stops.push_back({*position});
  }
  std::ranges::sort(stops, {}, &HTMLTABSTOP::position);
  // The vector is shared and constant, so copies of Properties can hold the same stops without
  // copying them.
  properties.tabStops = std::make_shared<const std::vector<HTMLTABSTOP>>(std::move(stops));
}

void ReadParagraphProperties(Element element, Properties& properties) {
  HTMLPARAFMT& paragraph = properties.paragraph;
  if (const auto alignment = ParseKeyword(element["fo:text-align"_name], kAlignments)) {
    paragraph.stated.Set(ParaAttr::kAlignment);
    paragraph.alignment = *alignment;
  }
  if (const auto mode = element["style:writing-mode"_name]; !mode.empty()) {
    paragraph.rightToLeft = mode.starts_with("rl");
  }
  ReadMargins(element, paragraph);
  ReadLineSpacing(element, properties);
  ReadShading(element, paragraph.shading);
  ReadBorders(element, paragraph.borders);
  ReadTabStops(element, properties);
  ReadFlag(element["fo:break-before"_name], "page", properties.breakBefore);
  ReadFlag(element["fo:break-after"_name], "page", properties.breakAfter);
}

void ReadGridProperties(Element element, GridProperties& grid) {
  for (const Name name : {"style:width"_name, "style:column-width"_name}) {
    if (const uint32_t width = ParseSize(element[name]); width != 0) grid.width = width;
  }
  // The later name wins: a row height of 400 with a least height of 300 gives 300.
  for (const Name name : {"style:row-height"_name, "style:min-row-height"_name}) {
    if (const uint32_t height = ParseSize(element[name]); height != 0) grid.height = height;
  }
  // This has to follow the loop, since an optimal height overrides any height stated beside it; 0
  // means that none is set.
  if (element["style:use-optimal-row-height"_name] == "true") grid.height = 0;
  grid.relativeWidth =
      ParseNumber(element["style:rel-column-width"_name]).value_or(grid.relativeWidth);
  grid.leftMargin = ParseLength(element["fo:margin-left"_name]).value_or(grid.leftMargin);
  grid.alignment = ParseKeyword(element["table:align"_name], kAlignments).value_or(grid.alignment);
  grid.verticalAlignment = ParseKeyword(element["style:vertical-align"_name], kVerticalAlignments)
                               .value_or(grid.verticalAlignment);
  ReadFlag(element["style:text-align-source"_name], "value-type", grid.alignsByValue);
  ReadFlag(element["fo:wrap-option"_name], "wrap", grid.wraps);
  // The sense is turned round here: "false" for display sets hidden, and any other stated value
  // clears it.
  ReadFlag(element["table:display"_name], "false", grid.hidden);
  ReadShading(element, grid.shading);
  ReadBorders(element, grid.borders);
}

// Side and origin are inherited separately. "from-left" sets no side but marks the axis as placed
// by its offset, and an origin outside the table, such as "paragraph", takes `paragraphOrigin`,
// which differs between the two axes.
void ReadAxis(std::string_view position, std::string_view origin,
              Flags<FramePosition> paragraphOrigin, FrameProperties::Axis& axis) {
  if (!position.empty()) {
    axis.side = ParseKeyword(position, kFrameSides).value_or(Flags<FramePosition>());
    axis.byOffset = position.starts_with("from-");
  }
  if (!origin.empty()) axis.origin = ParseKeyword(origin, kFrameOrigins).value_or(paragraphOrigin);
}

void ReadFrameProperties(Element element, FrameProperties& frame) {
  ReadAxis(element["style:horizontal-pos"_name], element["style:horizontal-rel"_name],
           FramePosition::kInMargins, frame.horizontal);
  ReadAxis(element["style:vertical-pos"_name], element["style:vertical-rel"_name], {},
           frame.vertical);
  if (std::string_view clip = element["fo:clip"_name]; TakeWord(clip) == "rect") {
    // TakeWord has already removed "rect" from the view, so each further call takes the next
    // value. The sides must stay in the order of the attribute: top, right, bottom, left.
    for (int32_t* side : {&frame.cropTop, &frame.cropRight, &frame.cropBottom, &frame.cropLeft}) {
      *side = static_cast<int32_t>(ParseSize(TakeWord(clip)));
    }
  }
}

}  // namespace

int16_t ClampIndent(int32_t indent) {
  // The range is symmetric, from -32767 to 32767, so that a clamped indent can be negated and
  // still fit: 40000 becomes 32767 and -40000 becomes -32767.
  constexpr int32_t kMax = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(std::clamp(indent, -kMax, kMax));
}

void ReadProperties(Element style, Fonts& fonts, Properties& properties) {
  // The test is for null data and not for emptiness, so a list style name that is present but
  // empty still replaces the inherited one.
  if (const auto list = style["style:list-style-name"_name]; list.data() != nullptr) {
    properties.listStyle = list.substr(0, kMaxListStyleName);
  }
  for (const Element element : style) {
    switch (element.name()) {
      case "style:text-properties"_name: ReadTextProperties(element, fonts, properties); break;
      case "style:paragraph-properties"_name: ReadParagraphProperties(element, properties); break;
      case "style:table-properties"_name:
      // Tables, columns, rows and cells share one set of grid fields, so when a style holds
      // several of these elements, the later one wins wherever both state a value.
      case "style:table-column-properties"_name:
      case "style:table-row-properties"_name:
      case "style:table-cell-properties"_name: ReadGridProperties(element, properties.grid); break;
      case "style:graphic-properties"_name: ReadFrameProperties(element, properties.frame); break;
      default: break;
    }
  }
}

}  // namespace pagewright::host::odf
