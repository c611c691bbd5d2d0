/*
 * Expresses paragraph margins and borders for flavours that lack the CSS properties. MarginLevel
 * rounds an indent to steps, and HtmlExportParaMargins turns steps into nested elements, which the
 * caller closes by depth. HtmlExportParaBorders writes nothing: it compares each paragraph's box
 * with the last one and adds to the pending space.
 */
#include "filter/para/margins.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr int64_t kTwipsPerLevel = kTwipsPerInch / 2;
constexpr int64_t kDeepestLevel = 10;

void Open(Tag tag, uint32_t times, HTMLINSTANCE& instance) {
  for (; times > 0; --times) HtmlExportTryTag(tag, TagForm::kStartTag, instance);
}

uint64_t SpaceAround(const BORDERSIDE& side) {
  return uint64_t{side.innerSpacing} + side.outerSpacing;
}

}  // namespace

uint32_t MarginLevel(int32_t indent, int32_t extraIndent) {
  // Adding half a step rounds to the nearest: at 720 twips a step, 1000 gives 1 and 1080 gives 2.
  // A negative indent counts as 0 before the extra is added.
  const int64_t margin = int64_t{std::max(indent, 0)} + extraIndent;
  return static_cast<uint32_t>(
      std::clamp<int64_t>((margin + kTwipsPerLevel / 2) / kTwipsPerLevel, 0, kDeepestLevel));
}

void HtmlExportParaMargins(MarginLevels levels, Tag property, HTMLINSTANCE& instance) {
  if (levels.left == 0 || instance.Allows(property)) return;
  // A quotation is indented on both sides, a list only on the left.
  const uint32_t bothSides =
      instance.Has(Feature::kMarginByBlockquote) ? std::min(levels.left, levels.right) : 0;
  if (instance.Has(Feature::kMarginByList)) {
    HtmlExportNewLine(instance);
    Open(Tag::kBulletList, levels.left - bothSides, instance);
  }
  Open(Tag::kBlockquote, bothSides, instance);
}

void HtmlExportParaBorders(HTMLINSTANCE& instance) {
  if (instance.Allows(Tag::kCssBorderStyle)) return;
  HTMLPARASTATE& para = instance.para;
  const HTMLPARAFMT& paragraph = instance.style.paragraph;
  const ParagraphBox box{paragraph.borders, paragraph.leftIndent, paragraph.rightIndent,
                         paragraph.firstIndent};
  const std::optional<ParagraphBox> previous = std::exchange(para.box, box);
  // The flag must be cleared on every call, so its exchange stands before the comparison, which
  // could otherwise skip it.
  if (!std::exchange(para.boxEnded, false) && previous == box) {
    para.pendingSpace += uint64_t{2} * box.borders.between.innerSpacing;
    return;
  }
  if (previous) {
    para.pendingSpace += SpaceAround(previous->borders.bottom);
    if (!instance.Allows(Tag::kCssMarginBottom)) para.pendingSpace += paragraph.spaceAfter;
  }
  para.pendingSpace += SpaceAround(box.borders.top);
  if (!instance.Allows(Tag::kCssMarginTop)) para.pendingSpace += paragraph.spaceBefore;
}

}  // namespace pagewright
