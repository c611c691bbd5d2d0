// Estimates the size of a frame that leaves its own open, from what the frame holds.
#pragma once

#include <cstdint>

#include "filter/element/prescan.h"
#include "framework/chunker.h"
#include "framework/formats.h"

namespace pagewright {

class FrameMeasure {
 public:
  static bool IsNeeded(const FRAMEDATA& frame);

  FrameMeasure(const FRAMEDATA& frame, const PAGEGEOMETRY& page);

  void AddText(uint32_t characters, const EXDTSTATE& state);
  void AddObject(const OBJECTINFO& object);
  void HtmlPreviewAdjustFrameSize(HCHUNKER chunker, ItemId tableBegin);
  void EndParagraph(const EXDTSTATE& state);

  MeasuredSize size() const;

 private:
  void Grow(int64_t amount);

  bool growsWithText_;
  uint32_t textWidth_;  ///< The width, once there is text.
  uint32_t width_;
  int64_t height_ = 0;
  uint32_t tallestObject_ = 0;  ///< Of the paragraph in hand.
};

}  // namespace pagewright
