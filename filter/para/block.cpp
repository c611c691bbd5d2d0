/*
 * Opens and closes the elements around paragraphs. A paragraph taken in earlier waits as a pending
 * change until its first content arrives; then the block before it is ended, page break, borders
 * and margins are dealt with, and the new start tag is written. The depth of open elements noted
 * at the start is what the end later closes back to. Shutdown ends blocks and lists together and
 * drops whatever was still pending.
 */
#include "filter/para/block.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/intake.h"
#include "filter/para/list.h"
#include "filter/para/margins.h"
#include "filter/para/number.h"
#include "filter/para/tabs.h"
#include "filter/style/inline_style.h"
#include "filter/style/style_tags.h"
#include "filter/table/cell.h"
#include "filter/writer/comment.h"
#include "filter/writer/cuts.h"
#include "filter/writer/layout.h"
#include "filter/writer/lines.h"
#include "filter/writer/pending.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

/// Without CSS the first line's indent is written as space.
void HtmlExportParaStart(HTMLINSTANCE& instance) {
  // The pending indent is used up here, so it is written once. Without CSS a pending 720 and a
  // first indent of -360 give 360; a negative sum becomes 0.
  int32_t indent = std::exchange(instance.para.pendingIndent, 0);
  if (!instance.Allows(Tag::kCssTextIndent)) indent += instance.style.paragraph.firstIndent;
  HtmlExportIndent(std::max(indent, 0), instance);
}

void EndBlock(HTMLINSTANCE& instance) {
  // Clearing the depth makes a second call do nothing, so a cell's paragraph is not counted twice.
  const std::optional<uint32_t> depth = std::exchange(instance.para.blockDepth, std::nullopt);
  if (!depth) return;
  CloseElementsTo(*depth, instance);
  if (HTMLTABLE* table = CurrentTable(instance)) ++table->cellParagraphs;
}

// A block begun at depth 0 counts as open, because the test is whether a depth is held and not its
// value.
bool AnythingIsOpen(const HTMLPARASTATE& para) { return para.blockDepth || para.list.nestingDepth; }

}  // namespace

// Relies on the heading tags being consecutive: level 3 gives `kHeading1` + 2. Intake keeps the
// level between 0 and 6.
Tag BlockTag(const HTMLINSTANCE& instance) {
  const uint32_t level = instance.para.headingLevel;
  return level == 0 ? Tag::kParagraph
                    : static_cast<Tag>(static_cast<uint32_t>(Tag::kHeading1) + level - 1);
}

void StartBlock(const HTMLCHARFMT* number, HTMLINSTANCE& instance) {
  const Tag tag = BlockTag(instance);
  if (tag != Tag::kParagraph) RecordBreakBeforeHeading(instance);
  if (tag == Tag::kParagraph && !HtmlExportOutputCellPTag(instance)) return;
  if (!HtmlExportTryTag(tag, TagForm::kStart, instance)) return;

  // A copy, so that moving the first indent into a span leaves the stored formatting unchanged.
  HTMLPARAFMT paragraph = instance.style.paragraph;
  // Where tab stops are drawn, a span stands for the indent.
  const int32_t indent = TabStopsAreDrawn(instance) ? std::exchange(paragraph.firstIndent, 0) : 0;
  if (instance.Allows(Tag::kParaStyle)) {
    HtmlExportWriteStyleTag(instance.style.paraStyle, Tag::kParaClass, Rule::kWholeStyle, instance);
    WriteBlockStyle(Tag::kParaStyle, paragraph, number, instance);
  } else {
    WriteAlignAttribute(instance.para.paraAlign, Tag::kParaAlign, Tag::kParaAlignJustify, instance);
  }
  EndStartTag(instance);
  HtmlTabExportFirstIndent(indent, instance);
}

void HtmlExportParaChange(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  // The flag is cleared even in a grid section, where no block is started from here.
  if (!std::exchange(para.paraChangePending, false) || IsGridSection(instance.section.type)) return;
  HtmlExportParaEnd(ParaEnding::kNextFollows, instance);
  HtmlExportHardPage(instance);
  HtmlExportParaBorders(instance);
  if (!IsFirstInCell(instance)) HtmlExportNewLine(instance);

  // Noted after the old block is closed and before the margins are written, so that `EndBlock`
  // also closes elements opened for the margins.
  para.blockDepth = OpenDepth(instance);
  HtmlExportParaMargins(para.margins, Tag::kCssMarginLeft, instance);
  StartBlock(nullptr, instance);
  HtmlExportParaStart(instance);
}

void HtmlExportForcePara(HTMLINSTANCE& instance) {
  if (OpenDepth(instance) > 0 || instance.writer.context.markupOff) return;
  if (IsGridSection(instance.section.type)) {
    // `HtmlExportParaChange` does nothing in a grid, so the block is started directly.
    instance.para.blockDepth = 0;
    StartBlock(nullptr, instance);
  } else {
    // `hasContent` matters in a slot that another cell spans: without it the record would be
    // skipped and no change would be pending.
    HtmlExportParaInfo({.alignment = Alignment::kLeft, .hasContent = true}, instance);
    HtmlExportParaChange(instance);
  }
}

void HtmlExportParaEnd(ParaEnding ending, HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  HtmlExportTurnOffAttribs(instance);
  if (instance.writer.context.commentMode) return;
  HtmlExportBlankLines(instance);
  if (!AnythingIsOpen(para)) return;

  HtmlExportLiEnd(instance);
  // By now `listParagraph` describes the next paragraph, since intake sets it before the old block
  // is ended.
  if (ending == ParaEnding::kShutdown || !para.listParagraph) EndLists(instance);
  EndBlock(instance);
  instance.style.written.blockRightToLeft = instance.style.written.runRightToLeft = false;
  ending == ParaEnding::kShutdown ? HtmlExportUseNewLine(0, instance) : HtmlExportNewLine(instance);
  EndWord(instance);
}

void HtmlExportParaShutdown(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  WriteEmptyItem(instance);
  para.paraChangePending = para.listParagraph = para.numberWritten = para.tagsPending = false;
  para.pendingIndent = 0;
  // The next block still owes the last one its bottom border and its space after.
  para.boxEnded = true;
  HtmlExportParaEnd(ParaEnding::kShutdown, instance);
}

void EndLastParagraph(HTMLINSTANCE& instance) {
  if (!AnythingIsOpen(instance.para)) return;
  HtmlExportParaShutdown(instance);
  HtmlExportNewLine(instance);
  EndWord(instance);
}

void CountEmptyParagraph(HTMLINSTANCE& instance) {
  const ContextState& context = instance.writer.context;
  // A change still pending means that no content has come, as the first content clears the flag.
  if (instance.para.paraChangePending && !context.commentMode && context.hiding.empty())
    ++instance.para.emptyParas;
}

}  // namespace pagewright
