/*
 * Reads drawings in two ways. Line embeds a picture that stands in the text with EmbedPicture;
 * other drawings come to ReadFrames as a list, which opens groups and links, drops what shows
 * nothing and writes each drawing left as a frame with a picture or blocks inside. Both ways use
 * IsPlaced and the same minimum of two to decide whether positions count: HasLayout for a
 * paragraph as it is read, ReadFrames for the gathered list.
 */
#include "host/odf/frames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/odf/blocks.h"

namespace pagewright::host::odf {
namespace {

/// Positions mean something only between frames: a lone one stands in the flow.
constexpr size_t kFramesOfALayout = 2;

// A link around drawings is opened like a group: it has members, but gets no frame of its own.
bool IsGroup(Element drawing) {
  return drawing.name() == "draw:g"_name || drawing.name() == "draw:a"_name;
}

const FrameProperties& PropertiesOf(Element drawing, Reading& reading) {
  return reading.styles.Find(Family::kGraphic, drawing["draw:style-name"_name]).properties.frame;
}

/// A shape holds its paragraphs itself.
Element TextOf(Element drawing) {
  // A frame without a text box yields an element that tests as false, which IsPicture relies on.
  return drawing.name() == "draw:frame"_name ? drawing.Child("draw:text-box"_name) : drawing;
}

// Looks at child elements only. An empty paragraph is no text, and neither is the geometry of a
// shape.
bool HasText(Element box) {
  for (const Element block : box) {
    const bool isSetting =
        block.name() == "draw:enhanced-geometry"_name || IsNotShown(block.name());
    if (!isSetting && !block.IsEmpty()) return true;
  }
  return false;
}

// Looks through spans, links and groups but not into text boxes, so drawings inside another frame
// are not counted. A span with one placed frame beside a group with two makes 3.
size_t CountPlaced(Element parent) {
  size_t count = 0;
  for (const Element child : parent) {
    if (child.name() == "text:span"_name || child.name() == "text:a"_name || IsGroup(child)) {
      count += CountPlaced(child);
    } else if (IsDrawing(child.name()) && IsPlaced(child) && ShowsAnything(child)) {
      ++count;
    }
  }
  return count;
}

/// Gathers the members of groups in their place.
void GatherShown(Element drawing, std::vector<Element>& shown) {
  if (IsGroup(drawing)) {
    for (const Element member : drawing) GatherShown(member, shown);
  } else if (IsDrawing(drawing.name()) && ShowsAnything(drawing)) {
    shown.push_back(drawing);
  }
}

// Converts pixels to twips: 300 pixels at 150 dots per inch are 2 inches, or 2880 twips. A
// resolution below 1 counts as 96, which also avoids a division by zero. The cap is applied before
// the rounding.
uint32_t NativeLength(uint32_t pixels, double dotsPerInch) {
  constexpr double kScreenDotsPerInch = 96;
  const double inches = pixels / (dotsPerInch >= 1 ? dotsPerInch : kScreenDotsPerInch);
  return std::lround(std::min(inches * kTwipsPerInch, kMaxLength));
}

void Crop(const FrameProperties& frame, OBJECTINFO& info) {
  // The crop is taken as a whole or not at all. It must leave something in both directions, so
  // that the subtractions in EmbedPicture stay above zero. A sum below zero becomes huge in the
  // cast and is refused.
  if (static_cast<uint32_t>(frame.cropLeft + frame.cropRight) < info.nativeWidth &&
      static_cast<uint32_t>(frame.cropTop + frame.cropBottom) < info.nativeHeight) {
    info.cropLeft = frame.cropLeft;
    info.cropTop = frame.cropTop;
    info.cropRight = frame.cropRight;
    info.cropBottom = frame.cropBottom;
  }
}

FRAMEDATA SizeOf(Element drawing) {
  FRAMEDATA frame{.width = ParseSize(drawing["svg:width"_name]),
                  .height = ParseSize(drawing["svg:height"_name])};
  // With a minimum height the box grows with its text, so the height is left open.
  if (!TextOf(drawing)["fo:min-height"_name].empty()) frame.height = 0;
  frame.sizing.Set(FrameSize::kOpenWidth, frame.width == 0);
  frame.sizing.Set(FrameSize::kOpenHeight, frame.height == 0);
  return frame;
}

void Place(Element drawing, const FrameProperties& style, FRAMEDATA& frame) {
  const auto offset = [&](const FrameProperties::Axis& axis, Name name) {
    // The coordinate is read only where the axis goes by offset; otherwise, or when it is missing,
    // the offset is 0.
    return axis.byOffset ? ParseLength(drawing[name]).value_or(0) : 0;
  };
  frame.flags = FrameFlag::kWithParagraph;
  frame.horizontal = style.horizontal.side | style.horizontal.origin;
  frame.vertical = style.vertical.side | style.vertical.origin;
  frame.x = offset(style.horizontal, "svg:x"_name);
  frame.y = offset(style.vertical, "svg:y"_name);
  frame.stackingOrder = ParseNumber(drawing["draw:z-index"_name]).value_or(0);
}

}  // namespace

bool IsDrawing(Name name) {
  switch (name) {
    case "draw:frame"_name:
    case "draw:a"_name:
    case "draw:g"_name:
    case "draw:caption"_name:
    case "draw:circle"_name:
    case "draw:connector"_name:
    case "draw:custom-shape"_name:
    case "draw:ellipse"_name:
    case "draw:line"_name:
    case "draw:measure"_name:
    case "draw:path"_name:
    case "draw:polygon"_name:
    case "draw:polyline"_name:
    case "draw:rect"_name:
    case "draw:regular-polygon"_name: return true;
    default: return false;
  }
}

// A frame with a text box is no picture, even with an image beside the box. A shape counts as its
// own text, so it is never one.
bool IsPicture(Element drawing) { return !TextOf(drawing) && drawing.Child("draw:image"_name); }

bool ShowsAnything(Element drawing) {
  if (!IsGroup(drawing)) return IsPicture(drawing) || HasText(TextOf(drawing));
  for (const Element member : drawing) {
    if (IsDrawing(member.name()) && ShowsAnything(member)) return true;
  }
  return false;
}

// A drawing anchored as a character fails the first test and stays in the flow, as does one
// without a readable vertical position or a width.
bool IsPlaced(Element drawing) {
  const std::string_view anchor = drawing["text:anchor-type"_name];
  return (anchor == "paragraph" || anchor == "char" || anchor == "page") &&
         ParseLength(drawing["svg:y"_name]) && ParseSize(drawing["svg:width"_name]) != 0;
}

bool HasLayout(Element paragraph) { return CountPlaced(paragraph) >= kFramesOfALayout; }

void EmbedPicture(Element frame, Reading& reading) {
  const auto [picture, header] = reading.pictures.OfFrame(frame);
  if (!picture.bytes && picture.link.empty()) return;

  OBJECTINFO info{.nativeWidth = NativeLength(header.size.width, header.resolution.across),
                  .nativeHeight = NativeLength(header.size.height, header.resolution.down),
                  .width = ParseSize(frame["svg:width"_name]),
                  .height = ParseSize(frame["svg:height"_name])};
  // Comes before the size, since a missing size is filled in with what the crop leaves.
  Crop(PropertiesOf(frame, reading), info);
  // One missing side replaces both, which keeps the proportions. A native width of 2880 with 300
  // cut on either side gives 2280.
  if (info.width == 0 || info.height == 0) {
    info.width = info.nativeWidth - info.cropLeft - info.cropRight;
    info.height = info.nativeHeight - info.cropTop - info.cropBottom;
  }
  std::string_view text = frame.Child("svg:title"_name).Text();
  if (IsBlank(text)) text = frame.Child("svg:desc"_name).Text();
  reading.builder.Embed({picture, info, Widen(text)});
}

void ReadFrames(std::span<const Element> drawings, Reading& reading) {
  std::vector<Element> shown;
  for (const Element drawing : drawings) GatherShown(drawing, shown);
  // Counted over the whole list before the first frame is written, since placing any of them
  // depends on it.
  const bool hasLayout =
      static_cast<size_t>(std::ranges::count_if(shown, IsPlaced)) >= kFramesOfALayout;

  for (const Element drawing : shown) {
    // Checked before a frame begins, so that one that has begun is also ended.
    if (reading.failed()) return;
    FRAMEDATA frame = SizeOf(drawing);
    if (hasLayout && IsPlaced(drawing)) Place(drawing, PropertiesOf(drawing, reading), frame);
    reading.builder.BeginFrame(frame);
    if (IsPicture(drawing)) {
      EmbedPicture(drawing, reading);
    } else {
      ReadBlocks(TextOf(drawing), reading);
    }
    reading.builder.EndFrame();
  }
}

}  // namespace pagewright::host::odf
