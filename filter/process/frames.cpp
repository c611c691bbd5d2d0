/*
 * Writes the frames of a paragraph ahead of its text, either in positioned groups or in the flow.
 * A walk reads anchors from the cursor without moving it, and may go on into later paragraphs
 * while spanning frames could still join a group. Groups are written first, then the leading
 * frames left over. The set of written tags, kept with the range, ties these paths together:
 * whichever reaches a frame first writes it, and the others pass over it.
 */
#include "filter/process/frames.h"

#include <algorithm>
#include <utility>

#include "filter/element/prescan.h"
#include "filter/instance.h"
#include "filter/process/frame_groups.h"
#include "filter/process/paragraphs.h"
#include "filter/writer/content.h"

namespace pagewright {
namespace {

using FrameList = std::pmr::vector<FRAMEENTRY>;

bool IsDue(ItemRange tag, const Run& run) {
  return tag.exists() && !run.range.writtenFrames.contains(tag.first);
}

/// Finds the frames of one paragraph after another.
class AnchorWalk {
 public:
  AnchorWalk(const Run& run, HCHUNKER chunker) : next_(run.cursor), run_(run), chunker_(chunker) {}

  ItemId next() const { return next_; }
  uint32_t page() const { return page_; }

  void AddParagraph(FrameList& frames) {
    bool leading = true;
    CHUNKITEM item;
    while (next_ <= run_.last && CHGetItem(chunker_, next_, item)) {
      // Steps on before the paragraph's end is tested, so that the next call starts in the
      // following paragraph.
      const ItemId id = std::exchange(next_, NextInParagraph(next_, item, chunker_));
      if (EndsParagraph(item)) return;
      if (IsFrameAnchor(item.kind)) frames.push_back(EntryOf(id, item, leading));
      if (IsContent(item.kind)) leading = false;
      if (item.kind == ItemKind::kSpecial &&
          static_cast<SpecialChar>(item.a) == SpecialChar::kPageBreak) {
        // Counted after the break, so an anchor before it keeps page 0 and one behind it gets page
        // 1. The count runs on across paragraphs.
        ++page_;
      }
    }
  }

 private:
  FRAMEENTRY EntryOf(ItemId id, const CHUNKITEM& anchor, bool leading) const {
    FRAMEENTRY entry{id, FrameOf(chunker_, anchor), page_, leading};
    if (const auto* data = CHGetRecord<FRAMEDATA>(chunker_, anchor.c)) entry.data = *data;
    if (anchor.kind != ItemKind::kStackedFrameAnchor) entry.data.stackingOrder = 0;
    return entry;
  }

  ItemId next_;
  uint32_t page_ = 0;
  const Run& run_;
  HCHUNKER chunker_;
};

void HtmlProcessGetFrameSize(FRAMEENTRY& entry, const HTMLINSTANCE& instance) {
  FRAMEDATA& data = entry.data;
  // A fixed size is kept only if neither side is zero; otherwise both sides are replaced by the
  // measured ones, even if one was given.
  if (data.sizing.empty() && data.width != 0 && data.height != 0) return;
  const MeasuredSize size = FindFrameSize(entry.anchor, instance).value_or(MeasuredSize{});
  data.width = size.width;
  data.height = size.height;
}

/// The frames that may be positioned together: the paragraph's `own`, and as long as one on the
/// page spans paragraphs, the spanning frames of the paragraphs that follow without a gap.
FrameList HtmlProcessBuildFramePos(const FrameList& own, AnchorWalk& walk, Run& run,
                                   HTMLINSTANCE& instance) {
  FrameList frames(&instance.memory);
  // Page of the latest spanning frame added. While empty it equals no page, so a paragraph without
  // such a frame is not read beyond.
  std::optional<uint32_t> spannedPage;
  const auto add = [&](FRAMEENTRY entry) {
    if (entry.data.flags.empty() || !IsDue(entry.tag, run)) return;
    if (entry.Spans()) {
      // An earlier paragraph's walk has already considered this spanning frame. If it touched
      // nothing then, it must not be grouped now with fewer neighbours.
      if (entry.anchor < run.spanningFramesEnd) return;
      spannedPage = entry.page;
    }
    // Size comes before offset, because centring and far-side placement subtract the frame's width
    // and height.
    HtmlProcessGetFrameSize(entry, instance);
    HtmlProcessAdjustOffset(entry.data, run.paragraph.page);
    frames.push_back(entry);
  };
  std::ranges::for_each(own, add);

  FrameList following(&instance.memory);
  // A page break ends the search unless a spanning frame follows it on the new page. A paragraph
  // without anchors ends it too, as does the end of the run, where nothing more is added. Frames
  // that do not span keep the search going but are not taken.
  while (spannedPage == walk.page()) {
    following.clear();
    walk.AddParagraph(following);
    if (following.empty()) break;
    for (const FRAMEENTRY& entry : following) {
      if (entry.Spans()) add(entry);
    }
  }
  // The maximum matters when an earlier walk got further: after one that reached item 900, a walk
  // ending at 300 must not reopen the items between.
  run.spanningFramesEnd = std::max(run.spanningFramesEnd, walk.next());
  return frames;
}

Status HtmlProcessPosFrames(const FRAMEGROUP& group, Run& run, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(HtmlExportStartPosFrameGroup(group.Width(), group.Height(), instance));
  for (const FRAMEENTRY& frame : group.frames) {
    // Two anchors may name the same tag, and both were due when collected. Asking again avoids an
    // empty box for the second.
    if (!IsDue(frame.tag, run)) continue;
    RETURN_IF_FAILED(HtmlExportStartFrame(group.BoxOf(frame), instance));
    RETURN_IF_FAILED(WriteFrame(frame.tag, run, instance));
    RETURN_IF_FAILED(HtmlExportEndFrame(instance));
  }
  return HtmlExportEndPosFrameGroup(instance);
}

/// A frame that touches no other is better off in the flow.
Status HtmlProcessHandlePositionalFrames(const FrameList& own, AnchorWalk& walk, Run& run,
                                         HTMLINSTANCE& instance) {
  if (instance.graphics.type == FileType::kNone || HtmlExportSuppressGraphic(instance)) {
    return Status::kOk;
  }
  FrameList frames = HtmlProcessBuildFramePos(own, walk, run, instance);
  // The groups view `frames`, so it must not change during this loop.
  for (const FRAMEGROUP& group : HtmlProcessBuildPosFrameList(frames, &instance.memory)) {
    if (group.frames.size() > 1) RETURN_IF_FAILED(HtmlProcessPosFrames(group, run, instance));
  }
  return Status::kOk;
}

}  // namespace

Status HtmlProcessHandleParagraphFrames(Run& run, HTMLINSTANCE& instance) {
  AnchorWalk walk(run, instance.session.chunker);
  FrameList frames(&instance.memory);
  walk.AddParagraph(frames);

  const bool positions = instance.section.type == SectionType::kWordProcessor &&
                         instance.Has(Feature::kPositionedFrames);
  if (positions) RETURN_IF_FAILED(HtmlProcessHandlePositionalFrames(frames, walk, run, instance));
  for (const FRAMEENTRY& frame : frames) {
    // Frames already written in a group are passed over by WriteFrame. Where positioning is on,
    // one anchored behind content is left for its anchor.
    if (frame.leading || !positions) RETURN_IF_FAILED(WriteFrame(frame.tag, run, instance));
  }
  return Status::kOk;
}

Status HandleFrameAnchor(const CHUNKITEM& anchor, Run& run, HTMLINSTANCE& instance) {
  // A grid knows which cell each of its frames belongs to.
  if (run.cell.inGrid) return Status::kOk;
  return WriteFrame(FrameOf(instance.session.chunker, anchor), run, instance);
}

Status WriteFrame(ItemRange tag, Run& run, HTMLINSTANCE& instance) {
  if (!IsDue(tag, run)) return Status::kOk;
  // Starts behind the item that opens the tag, so that the nested run converts the content alone.
  const Status status = RunNested({CHNextItemId(tag.first), tag.last}, run, instance);
  // Noted even when the nested run failed, so the frame is not begun a second time.
  run.range.writtenFrames.insert(tag.first);
  return status;
}

}  // namespace pagewright
