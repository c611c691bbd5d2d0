// Positioned frames: a block as large as the group, and in it a block for each frame.
#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/table/cell.h"
#include "filter/writer/content.h"
#include "filter/writer/layout.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// Only whole points are written. The division cuts toward zero, so at 20 twips to a point 39 twips
// give 1 and -39 give -1.
void WritePoints(Tag property, int64_t twips, HTMLINSTANCE& instance) {
  HtmlExportTryTagNum(property, twips / kTwipsPerPoint, instance, ValueForm::kPoints);
}

// Left, top and stacking order are used for an absolute block only; the group's relative block
// stays in the flow.
void BeginBlock(Tag position, const FrameBox& box, HTMLINSTANCE& instance) {
  HtmlExportNewLine(instance);
  // The position is tested first because trying the div would already write it. EndBlock tests the
  // same tag, so it does not close a div where positions are not allowed.
  if (!instance.Allows(Tag::kCssPosition) ||
      !HtmlExportTryTag(Tag::kDiv, TagForm::kStart, instance))
    return;
  const bool placed = position == Tag::kCssAbsolute;
  HtmlExportTryTag(Tag::kDivStyle, TagForm::kOpenValue, instance);
  TryDeclaration(Tag::kCssPosition, position, instance);
  if (placed) {
    WritePoints(Tag::kCssLeft, box.left, instance);
    WritePoints(Tag::kCssTop, box.top, instance);
  }
  WritePoints(Tag::kCssWidth, box.width, instance);
  WritePoints(Tag::kCssHeight, box.height, instance);
  if (placed) HtmlExportTryTagNum(Tag::kCssZIndex, box.stackingOrder, instance, ValueForm::kCss);
  CloseValue(instance);
  EndStartTag(instance);
  HtmlExportNewLine(instance);
}

// The paragraph is shut down before the end tag, so that what this still writes falls inside the
// block.
Status EndBlock(HTMLINSTANCE& instance) {
  HtmlExportParaShutdown(instance);
  HtmlExportNewLine(instance);
  if (instance.Allows(Tag::kCssPosition)) CloseElement(Tag::kDiv, instance);
  return WriterStatus(instance);
}

}  // namespace

// A relative block is the containing block of the absolute ones in it, so each frame's left and
// top count from the group's corner.
Status HtmlExportStartPosFrameGroup(uint32_t width, uint32_t height, HTMLINSTANCE& instance) {
  BeginBlockInCell(instance);
  HtmlExportParaShutdown(instance);
  BeginBlock(Tag::kCssRelative, {.width = width, .height = height}, instance);
  // Absolute frames take up no room in the flow. The spacer adds the height for flavours that
  // allow it and writes nothing for the others.
  HtmlExportSpacer(height / kTwipsPerPoint, 0, instance);
  return WriterStatus(instance);
}

Status HtmlExportEndPosFrameGroup(HTMLINSTANCE& instance) { return EndBlock(instance); }

Status HtmlExportStartFrame(const FrameBox& box, HTMLINSTANCE& instance) {
  BeginBlock(Tag::kCssAbsolute, box, instance);
  return WriterStatus(instance);
}

Status HtmlExportEndFrame(HTMLINSTANCE& instance) { return EndBlock(instance); }

}  // namespace pagewright
