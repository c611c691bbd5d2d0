/*
 * Adds up a height from text lines, objects, table rows and paragraph spacing, next to a width
 * that is either the frame's own or the room left on the page. The constructor sets the starting
 * values, AddText and AddObject feed the paragraph in hand, and EndParagraph closes it. Heights go
 * through Grow, which stops at the largest signed 32-bit value.
 */
#include "filter/element/frame_measure.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "filter/process/content.h"

namespace pagewright {
namespace {

constexpr uint32_t kDefaultLineHeight = 12 * kTwipsPerPoint;
constexpr int64_t kMaxExtent = std::numeric_limits<int32_t>::max();

uint32_t LineHeight(const EXDTSTATE& state) {
  if (state.paragraph.largestHeight != 0) return state.paragraph.largestHeight;
  return state.characters.height != 0 ? state.characters.height : kDefaultLineHeight;
}

int64_t LinePitch(const EXDTSTATE& state) {
  // The cap matters to AddText: the largest 32-bit line count times this pitch still fits into 64
  // signed bits.
  return std::min(int64_t{LineHeight(state)} + state.paragraph.lineSpacing, kMaxExtent);
}

bool HasOpenWidth(const FRAMEDATA& frame) {
  return frame.width == 0 || frame.sizing.Has({FrameSize::kOpenWidth, FrameSize::kFillsLine});
}

bool HasOpenHeight(const FRAMEDATA& frame) {
  return frame.height == 0 || frame.sizing.Has({FrameSize::kOpenHeight, FrameSize::kGrows});
}

/// From the frame's left edge to the right edge of the page.
uint32_t RoomFor(FRAMEDATA frame, const PAGEGEOMETRY& page) {
  // The frame is taken by value, so the adjustment does not reach the caller's copy.
  HtmlProcessAdjustOffset(frame, page);
  return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{page.width} - frame.x, 0, kMaxExtent));
}

}  // namespace

bool FrameMeasure::IsNeeded(const FRAMEDATA& frame) {
  return HasOpenWidth(frame) || HasOpenHeight(frame);
}

FrameMeasure::FrameMeasure(const FRAMEDATA& frame, const PAGEGEOMETRY& page)
    : growsWithText_(HasOpenHeight(frame)),
      textWidth_(HasOpenWidth(frame) ? RoomFor(frame, page) : frame.width),
      width_(frame.width) {
  Grow(frame.height);
}

void FrameMeasure::AddText(uint32_t characters, const EXDTSTATE& state) {
  // Until text arrives, the width stays the one that the frame states, even if that is 0.
  width_ = textWidth_;
  if (!growsWithText_ || width_ == 0) return;
  // A character is taken to be as wide as the line is high. At width 2400 and line height 240 a
  // line holds 10 characters, so 25 characters need (25 + 9) / 10 = 3 lines. At least one
  // character fits, which keeps the next division from dividing by zero.
  const int64_t perLine = std::max(width_ / LineHeight(state), 1U);
  Grow((characters + perLine - 1) / perLine * LinePitch(state));
}

void FrameMeasure::AddObject(const OBJECTINFO& object) {
  tallestObject_ = std::max(tallestObject_, object.height);
}

void FrameMeasure::HtmlPreviewAdjustFrameSize(HCHUNKER chunker, ItemId tableBegin) {
  const std::optional<TABLEINFO> table = CUGetTableInfo(chunker, tableBegin);
  for (uint32_t row = 0; table && row < table->rows; ++row) {
    Grow(CUGetRowInfo(chunker, *table, row).height);
  }
}

void FrameMeasure::EndParagraph(const EXDTSTATE& state) {
  Grow(state.paragraph.spaceBefore);
  Grow(state.paragraph.spaceAfter);
  Grow(tallestObject_);
  // Without this reset the next paragraph, and size(), would count the same object again.
  tallestObject_ = 0;
  if (!state.paragraph.hasContent) Grow(LinePitch(state));
}

MeasuredSize FrameMeasure::size() const {
  // Counts the object of a paragraph that has not ended yet, so the size can be read at any time.
  return {width_, static_cast<uint32_t>(std::min(height_ + tallestObject_, kMaxExtent))};
}

void FrameMeasure::Grow(int64_t amount) {
  // Negative amounts count as 0. Both terms are at most kMaxExtent, so their sum cannot overflow.
  height_ = std::min(height_ + std::clamp<int64_t>(amount, 0, kMaxExtent), kMaxExtent);
}

}  // namespace pagewright
