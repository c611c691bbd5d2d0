/*
 * Sorts positioned frames by layer and top edge, then sweeps through them once, joining each to
 * the latest group if it touches or overlaps that group vertically. A group is a view into the
 * caller's array, so the array must stay in place and keep its size while groups are in use.
 * Offsets must already be adjusted to the page, and that adjustment needs the frame's size.
 */
#include "filter/process/frame_groups.h"

#include <algorithm>
#include <tuple>

#include "filter/process/content.h"

namespace pagewright {
namespace {

/// The widest gap, in twips, across which two frames still touch.
constexpr int64_t kTouchingGap = 10;

int32_t Narrow(int64_t twips) {
  return static_cast<int32_t>(std::clamp<int64_t>(twips, INT32_MIN, INT32_MAX));
}

/// The page and the frame as seen in one direction.
struct Axis {
  int64_t page, nearMargin, farMargin, frame;
};

int32_t Place(int32_t offset, Flags<FramePosition> position, const Axis& axis) {
  if (!position.Has({FramePosition::kOnPage, FramePosition::kInMargins})) return offset;
  const bool inMargins = position.Has(FramePosition::kInMargins);
  const int64_t origin = inMargins ? axis.nearMargin : 0;
  // The room left over once frame and margins are taken off. With a page of 12000, margins of 1000
  // and 2000 and a frame of 3000 it is 6000: centred gives 4000, the far side 7000. A frame too
  // wide makes it negative and sticks out.
  const int64_t slack = axis.page - axis.frame - origin - (inMargins ? axis.farMargin : 0);
  if (position.Has(FramePosition::kCentred)) return Narrow(origin + slack / 2);
  return Narrow(origin + (position.Has(FramePosition::kFarSide) ? slack : offset));
}

/// Frames of different layers never share a group.
auto LayerOf(const FRAMEENTRY& frame) { return std::tuple(frame.page, !frame.Spans()); }

FRAMEGROUP HtmlProcessFillFrameRect(FRAMEENTRY& frame) {
  const FRAMEDATA& data = frame.data;
  return {{&frame, 1}, data.x, data.y, int64_t{data.x} + data.width, int64_t{data.y} + data.height};
}

/// `next` begins no higher than `group`.
bool HtmlProcessCheckAdjacentorOverlap(const FRAMEGROUP& group, const FRAMEGROUP& next) {
  // Overlap makes the gap negative, which also passes. With a bottom of 500, a top of 510 joins
  // and 511 does not. Horizontal distance plays no part.
  return LayerOf(group.frames.front()) == LayerOf(next.frames.front()) &&
         next.top - group.bottom <= kTouchingGap;
}

/// The frames of `next` lie directly behind those of `group`.
void HtmlProcessReGroupFrames(FRAMEGROUP& group, const FRAMEGROUP& next) {
  // Widening the view works because sorting put both groups next to each other in one array. The
  // top stays, since `next` begins no higher.
  group.frames = {group.frames.data(), group.frames.size() + next.frames.size()};
  group.left = std::min(group.left, next.left);
  group.right = std::max(group.right, next.right);
  group.bottom = std::max(group.bottom, next.bottom);
}

}  // namespace

uint32_t FRAMEGROUP::Width() const { return static_cast<uint32_t>(Narrow(right - left)); }
uint32_t FRAMEGROUP::Height() const { return static_cast<uint32_t>(Narrow(bottom - top)); }

FrameBox FRAMEGROUP::BoxOf(const FRAMEENTRY& frame) const {
  const FRAMEDATA& data = frame.data;
  return {Narrow(data.x - left), Narrow(data.y - top), data.width, data.height, data.stackingOrder};
}

void HtmlProcessAdjustOffset(FRAMEDATA& frame, const PAGEGEOMETRY& page) {
  frame.x = Place(frame.x, frame.horizontal,
                  {page.width, page.leftMargin, page.rightMargin, frame.width});
  frame.y = Place(frame.y, frame.vertical,
                  {page.height, page.topMargin, page.bottomMargin, frame.height});
}

std::pmr::vector<FRAMEGROUP> HtmlProcessBuildPosFrameList(std::span<FRAMEENTRY> frames,
                                                          Memory* memory) {
  // Puts frames that can share a group side by side, highest first, as the sweep requires.
  std::ranges::sort(
      frames, {}, [](const FRAMEENTRY& frame) { return std::tuple(LayerOf(frame), frame.data.y); });
  std::pmr::vector<FRAMEGROUP> groups(memory);
  for (FRAMEENTRY& frame : frames) {
    const FRAMEGROUP alone = HtmlProcessFillFrameRect(frame);
    if (!groups.empty() && HtmlProcessCheckAdjacentorOverlap(groups.back(), alone)) {
      HtmlProcessReGroupFrames(groups.back(), alone);
    } else {
      groups.push_back(alone);
    }
  }
  // Must wait until grouping is done: it reorders frames within each view, which loses the order
  // by top edge. Afterwards the back of a group is its last anchor.
  for (const FRAMEGROUP& group : groups) std::ranges::sort(group.frames, {}, &FRAMEENTRY::anchor);
  std::ranges::sort(groups, {}, [](const FRAMEGROUP& group) {
    return std::tuple(LayerOf(group.frames.back()), group.frames.back().anchor);
  });
  return groups;
}

}  // namespace pagewright
