/*
 * Writes vertical space, indents and alignment as plain markup: spacers, line breaks, no-break
 * spaces and aligning elements. Space is owed in the paragraph state, as a count of empty
 * paragraphs and as twips, until it is written, dropped or left for a margin. The flavour's tags
 * and features choose among these ways. Alignment works in pairs: the depth returned at the
 * beginning tells the end which elements to close.
 */
#include "filter/writer/layout.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/style/character_tags.h"
#include "filter/table/cell.h"
#include "filter/writer/escapes.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr uint32_t kTwipsPerNoBreakSpace = 120;
/// One number in a document must not become any amount of markup.
constexpr uint64_t kMostLinesForASpace = 100;

// Rounds to the nearest and takes a point as a pixel. At 20 twips to a point, 9 twips give 0 and
// 10 give 1.
constexpr uint64_t SpacerPixels(uint64_t twips) {
  return (twips + kTwipsPerPoint / 2) / kTwipsPerPoint;
}

// Only whole spaces are written: an indent of 300 twips gives two, and the other 60 are dropped.
void HtmlExportNBSPTrick(uint32_t indent, HTMLINSTANCE& instance) {
  for (uint32_t count = indent / kTwipsPerNoBreakSpace; count > 0; --count) {
    HtmlExportTagString({NoBreakSpaceEntity(instance)}, instance);
  }
}

// A stated alignment is tested before the div is opened, so no div is left without its attribute.
// Other alignments are written as an explicit left, which keeps the block from inheriting one.
void BeginAlignedDiv(Alignment alignment, HTMLINSTANCE& instance) {
  const bool stated = alignment == Alignment::kRight || alignment == Alignment::kCentre ||
                      alignment == Alignment::kJustify;
  if (stated &&
      !instance.Allows(alignment == Alignment::kJustify ? Tag::kDivAlignJustify : Tag::kDivAlign))
    return;
  if (!HtmlExportTryTag(Tag::kDiv, TagForm::kStart, instance)) return;
  if (stated) {
    WriteAlignAttribute(alignment, Tag::kDivAlign, Tag::kDivAlignJustify, instance);
  } else {
    HtmlExportTryTagStr(Tag::kDivAlign, "left", instance);
  }
  EndStartTag(instance);
}

}  // namespace

void HtmlExportIndent(uint32_t indent, HTMLINSTANCE& instance) {
  uint64_t& pendingSpace = instance.para.pendingSpace;
  uint64_t space = instance.options.compactText ? 0 : pendingSpace;
  // The line itself already gives one line of the space. The minimum keeps the unsigned difference
  // from wrapping when less than a line is owed.
  if (instance.Has(Feature::kFirstLineIsSpace))
    space -= std::min<uint64_t>(space, LineHeight(instance));
  // Space that rounds to no pixels is forgiven. Other space stays owed in full unless a branch
  // below takes it, so a margin can still use it.
  if (SpacerPixels(space) == 0) pendingSpace = 0;
  if (SpacerPixels(space) == 0 && SpacerPixels(indent) == 0) return;

  if (instance.Allows(Tag::kSpacer) && !instance.flavour.UsesClasses()) {
    pendingSpace = 0;
    return HtmlExportSpacer(SpacerPixels(space), SpacerPixels(indent), instance);
  }
  if (instance.Has(Feature::kSpaceByBlankLines)) {
    // HtmlExportBlankLines reads the debt from the paragraph state, so the reduced amount must be
    // stored before the call.
    pendingSpace = space;
    HtmlExportBlankLines(instance);
  }
  if (instance.Has(Feature::kIndentBySpaces)) HtmlExportNBSPTrick(indent, instance);
}

void HtmlExportBlankLines(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  // The count is cleared as it is read, so the same empty paragraphs are not paid for twice.
  uint64_t lines = std::exchange(para.emptyParas, 0);
  if (instance.options.compactText) {
    para.pendingSpace = 0;
  } else if (instance.Has(Feature::kSpaceByBlankLines)) {
    // Only whole lines are written, and the rest of the space is dropped. The cap covers the space
    // alone: space for 500 lines gives 100, but empty paragraphs are added in full.
    lines +=
        std::min(std::exchange(para.pendingSpace, 0) / LineHeight(instance), kMostLinesForASpace);
    for (; lines > 0; --lines) {
      HtmlExportHardReturn(instance);
      HtmlExportUseNewLine(0, instance);
    }
  } else {
    // Here the empty paragraphs become twips, to be settled later with the rest of the pending
    // space.
    para.pendingSpace += lines * LineHeight(instance);
  }
}

void HtmlExportSpacer(uint64_t height, uint64_t width, HTMLINSTANCE& instance) {
  if ((height == 0 && width == 0) || !instance.Allows(Tag::kSpacer)) return;
  const auto pixels = [](uint64_t length) {
    // Clamping comes before the conversion, so a huge length cannot wrap round to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(length, UINT16_MAX));
  };
  const uint32_t depth = OpenDepth(instance);
  // Outside any element a paragraph is opened to hold the spacer. Going back to the earlier depth
  // closes it, and closes nothing if none was opened.
  if (depth == 0) HtmlExportTryTag(Tag::kParagraph, TagForm::kStartTag, instance);
  HtmlExportTryTag(Tag::kSpacer, TagForm::kStart, instance);
  if (height != 0 && width != 0) {
    HtmlExportTagString({"\"block\""}, instance);
    HtmlExportTryDimTagsDW(Tag::kSpacerBlockSize, pixels(height), pixels(width), instance);
  } else {
    HtmlExportTagString({height != 0 ? "\"vertical\"" : "\"horizontal\""}, instance);
    // One of the two is 0 here, so the sum is the other.
    HtmlExportTryTagNum(Tag::kSpacerSize, pixels(height + width), instance);
  }
  EndStartTag(instance);
  CloseElementsTo(depth, instance);
}

void WriteAlignAttribute(Alignment alignment, Tag attribute, Tag justified,
                         HTMLINSTANCE& instance) {
  switch (alignment) {
    case Alignment::kRight: HtmlExportTryTagStr(attribute, "right", instance); break;
    case Alignment::kCentre: HtmlExportTryTagStr(attribute, "center", instance); break;
    case Alignment::kJustify: HtmlExportTryTag(justified, TagForm::kBare, instance); break;
    default: break;
  }
}

// The depth is taken before anything is opened. If nothing is, both depths are equal and
// HtmlExportEndAlign writes nothing, not even a line end.
uint32_t HtmlExportBeginAlign(Alignment alignment, Aligned what, HTMLINSTANCE& instance) {
  const uint32_t outerDepth = OpenDepth(instance);
  // A table always asks for a block, an image only by option. An image that does not ask can still
  // be centred below if no paragraph is open.
  const bool blockAsked = what == Aligned::kTable || instance.options.alignImages;
  // A paragraph aligns its images itself, and a browser would end it at a block.
  if (!blockAsked && instance.writer.log.Holds(Tag::kParagraph)) return outerDepth;
  if (blockAsked && instance.Has(Feature::kAlignByDiv) &&
      (!InWrittenTable(instance) || instance.Allows(Tag::kStyleInTable))) {
    BeginAlignedDiv(alignment, instance);
  }
  // A flavour with both features gets both elements, the centring one inside the div.
  if (alignment == Alignment::kCentre && instance.Has(Feature::kAlignByCentre)) {
    HtmlExportTryTag(Tag::kCentre, TagForm::kStartTag, instance);
  }
  if (OpenDepth(instance) > outerDepth) HtmlExportNewLine(instance);
  return outerDepth;
}

void HtmlExportEndAlign(uint32_t outerDepth, HTMLINSTANCE& instance) {
  if (OpenDepth(instance) <= outerDepth) return;
  CloseElementsTo(outerDepth, instance);
  HtmlExportNewLine(instance);
}

}  // namespace pagewright
