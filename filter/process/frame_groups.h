// The geometry of positioned frames: which of them stand beside or over each other.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filter/common.h"
#include "filter/writer/content.h"
#include "framework/chunker.h"

namespace pagewright {

struct FRAMEENTRY {
  ItemId anchor = kNoId;
  ItemRange tag;
  uint32_t page = 0;     ///< The page breaks before its anchor, among the frames collected.
  bool leading = false;  ///< No content of its paragraph comes before its anchor.
  FRAMEDATA data;

  bool Spans() const { return data.flags.Has(FrameFlag::kSpansParagraphs); }
};

/// Frames that touch or overlap vertically, and the rectangle around them.
struct FRAMEGROUP {
  std::span<FRAMEENTRY> frames;  ///< In the order of their anchors.
  int64_t left = 0, top = 0, right = 0, bottom = 0;

  uint32_t Width() const;
  uint32_t Height() const;
  FrameBox BoxOf(const FRAMEENTRY& frame) const;
};

/// Sorts `frames` into groups, which view them. The groups come page by page, the spanning ones
/// first, in the order of their last anchors.
std::pmr::vector<FRAMEGROUP> HtmlProcessBuildPosFrameList(std::span<FRAMEENTRY> frames,
                                                          Memory* memory);

}  // namespace pagewright
