// Frames: text boxes and the like, whose content stands aside from the paragraph that anchors them.
// Whichever way a frame is reached, a range writes it once.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Writes those frames of the paragraph at the cursor that come before its text. Where frames can
/// be positioned these are the groups and what is anchored ahead of all content; elsewhere, all.
Status HtmlProcessHandleParagraphFrames(Run& run, HTMLINSTANCE& instance);

/// Writes the anchor's frame in the flow, unless it has been written.
Status HandleFrameAnchor(const CHUNKITEM& anchor, Run& run, HTMLINSTANCE& instance);

/// Writes the content of the frame tag `tag`, unless it has been written.
Status WriteFrame(ItemRange tag, Run& run, HTMLINSTANCE& instance);

}  // namespace pagewright
