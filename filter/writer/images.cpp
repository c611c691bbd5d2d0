// Image elements, and what they weigh against an insert's limits.
#include <algorithm>
#include <optional>

#include "filter/instance.h"
#include "filter/table/borders.h"
#include "filter/table/cell.h"
#include "filter/writer/comment.h"
#include "filter/writer/content.h"
#include "filter/writer/cuts.h"
#include "filter/writer/layout.h"
#include "filter/writer/pending.h"
#include "filter/writer/tags.h"
#include "filter/writer/text.h"

namespace pagewright {
namespace {

constexpr std::u16string_view kDefaultAlternativeText = u"image";

/// What one image of a grid leaves of its share goes to the next.
void ShareGridBudget(INSERTSTATE& insert) {
  // Past this test the divisor is not 0, and there is a budget to share.
  const InsertLimits& limits = insert.limits;
  if (!limits.grid || limits.gridGraphics == 0 || limits.firstPartImageBytes == 0) return;
  // The next image may use all shares up to its own, less what is spent. With 9000 bytes for 3
  // images, a first image of 1000 leaves the second 2 * 3000 - 1000 = 5000. The 64-bit product
  // cannot overflow at the first images' sizes, and the minimum keeps an overspent budget at 0
  // instead of wrapping; the clamp then makes it 1.
  const uint64_t shares = uint64_t{limits.firstPartImageBytes / limits.gridGraphics} *
                          (++insert.gridGraphicsWritten + 1);
  // A limit of 0 would be none.
  const uint64_t left = shares - std::min(shares, insert.progress.imageBytes);
  insert.imageSizeLimit = static_cast<uint32_t>(std::clamp<uint64_t>(left, 1, UINT32_MAX));
}

// The bytes are added before the budget is shared out, which reads them. They count inside a
// comment too, but there the image is no content of the insert or of its cell.
void CountImage(uint32_t bytes, HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  insert.progress.imageBytes += bytes;
  ShareGridBudget(insert);
  if (instance.writer.context.commentMode) return;
  ++insert.progress.contents;
  NoteCellContent(instance);
}

// Without a value for `border` the attribute is left out, while 0 is written as a border of 0. If
// the flavour refuses the element, nothing is counted.
void WriteImage(const ImageReference& reference, std::optional<uint32_t> border,
                HTMLINSTANCE& instance) {
  if (!TryEmptyElement(Tag::kImageEmpty, Tag::kImage, instance)) return;
  HtmlExportTagString({"\""}, instance);
  HtmlExportTagUrl(reference.source, instance);
  CloseValue(instance);
  if (reference.flags.Has(LinkFlag::kBorder)) {
    if (border) HtmlExportTryTagNum(Tag::kImageBorder, *border, instance);
    if (reference.flags.Has(LinkFlag::kSize)) {
      HtmlExportTryDimTagsDW(Tag::kImageSize, reference.image.height, reference.image.width,
                             instance);
    }
  }
  TryTextAttribute(
      Tag::kImageAlt,
      reference.alternativeText.empty() ? kDefaultAlternativeText : reference.alternativeText,
      instance);
  EndEmptyElement(instance);
  CountImage(reference.image.bytes, instance);
}

// The cut is chosen before the pending tags are written, while the image and its surroundings can
// still go to the next part together.
Status PrepareForImage(const ImageReference& reference, HTMLINSTANCE& instance) {
  HtmlExportImageDeckBreak(reference.image.bytes, instance);
  // A paragraph's box would not go around an image that is aligned by a block of its own.
  if (instance.para.paraChangePending) instance.style.paragraph.stated.Clear(ParaAttr::kBorders);
  return HtmlExportWritePendingTags(instance);
}

// The cut comes first and falls at an earlier break. The place after this image is recorded only
// then, so it can serve later cuts.
Status FinishImage(HTMLINSTANCE& instance) {
  CutIfDue(instance);
  RecordBreak(BreakKind::kAfterImage, instance);
  return WriterStatus(instance);
}

// Two weights of 1 add up to 2 and state no border; 1 and 2 pass the test and give the common
// width.
std::optional<uint32_t> BorderOf(const OBJECTINFO& object) {
  const BorderLine across = HtmlExportDegradeSOBorder(object.horizontalBorder);
  const BorderLine down = HtmlExportDegradeSOBorder(object.verticalBorder);
  if (static_cast<int>(across.weight) + static_cast<int>(down.weight) <= 2) return std::nullopt;
  return CommonWidth(across, down);
}

}  // namespace

// Pending tags are written before the alignment begins, so they lie below the depth it returns and
// HtmlExportEndAlign leaves them open.
Status HtmlExportEmbeddedObject(const ImageReference& reference, const OBJECTINFO& object,
                                HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(PrepareForImage(reference, instance));
  const uint32_t outerDepth =
      HtmlExportBeginAlign(instance.para.paraAlign, Aligned::kImage, instance);
  WriteImage(reference, BorderOf(object), instance);
  HtmlExportEndAlign(outerDepth, instance);
  return FinishImage(instance);
}

// Without markup the source stands as text in place of the image, and the image's bytes are not
// counted.
Status HtmlExportGraphicObject(const ImageReference& reference, HTMLINSTANCE& instance) {
  if (instance.writer.context.markupOff)
    return HtmlExportUnicodeText(reference.source, true, instance);
  RETURN_IF_FAILED(PrepareForImage(reference, instance));
  WriteImage(reference, 0, instance);
  return FinishImage(instance);
}

// Being hidden is not enough: with markup on, the graphic is still written.
bool HtmlExportSuppressGraphic(const HTMLINSTANCE& instance) {
  return ContentIsHidden(instance) && instance.writer.context.markupOff;
}

}  // namespace pagewright
