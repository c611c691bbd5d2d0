/*
 * Takes in each paragraph's record before its content arrives. It settles what the previous
 * paragraph left behind, stores the new formatting fitted to flavour and table, and leaves either
 * a number or a paragraph change pending for the code that meets the first content. A list number
 * can be refined afterwards by calls between entering and leaving it, which set the surrounding
 * character formatting aside and bring it back.
 */
#include "filter/para/intake.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/margins.h"
#include "filter/para/number.h"
#include "filter/para/tabs.h"
#include "filter/style/characters.h"
#include "filter/table/cell.h"
#include "filter/writer/output.h"
#include "filter/writer/pending.h"

namespace pagewright {
namespace {

constexpr uint32_t kDeepestHeading = 6;

// All three must hold: a numbered record at level 0, or one whose level format is all zero, is
// treated as a plain paragraph.
bool IsListParagraph(const HTMLPARAFMT& record) {
  return record.numbered == Numbered::kYes && record.listLevel != 0 &&
         record.levelStyle.format.word() != 0;
}

/// Fits the paragraph's formatting to the flavour and to the place where it stands.
void Adjust(HTMLPARAFMT& paragraph, uint32_t largestHeight, HTMLINSTANCE& instance) {
  paragraph.spaceBefore = std::max(paragraph.spaceBefore, 0);
  paragraph.spaceAfter = std::max(paragraph.spaceAfter, 0);
  // Where spans cannot carry a line height, the paragraph's must fit its tallest content: 240 with
  // a largest height of 480 becomes 480. Zero means none was given and stays.
  if (paragraph.lineSpacing != 0 && !instance.Allows(Tag::kCssSpanLineHeight)) {
    paragraph.lineSpacing = std::max(paragraph.lineSpacing, largestHeight);
  }

  const HTMLTABLE* table = CurrentTable(instance);
  // With no table markup there is no cell to carry the alignment, so a paragraph that states none
  // takes over the cell's.
  if (table != nullptr && !instance.Allows(Tag::kTable) &&
      !paragraph.stated.Has(ParaAttr::kAlignment)) {
    paragraph.stated.Set(ParaAttr::kAlignment);
    paragraph.alignment = table->cell.alignment;
  }
  if (InWrittenTable(instance)) {
    paragraph.extraLeftIndent = paragraph.extraRightIndent = 0;
  } else if (paragraph.stated.Has(ParaAttr::kExtraIndents)) {
    instance.para.extraLeftIndent = paragraph.extraLeftIndent;
    instance.para.extraRightIndent = paragraph.extraRightIndent;
  }
}

void TakeNumber(const HTMLPARAFMT& record, HTMLINSTANCE& instance) {
  PendingNumber& number = instance.para.number;
  number.list = record.list;
  // Deeper levels are all treated as `kLoneListLevel`.
  number.level = std::min(record.listLevel, kLoneListLevel);
  number.format = record.levelStyle.format;
  HtmlExportNumber(record.counter, {}, instance);
}

}  // namespace

Status HtmlExportParaInfo(const HTMLPARAFMT& record, HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  if (std::exchange(para.tagsPending, false))
    RETURN_IF_FAILED(HtmlExportWritePendingTags(instance));
  para.numberWritten = false;
  WriteEmptyItem(instance);

  // A slot that another cell spans brings an empty paragraph, which is not the document's.
  HTMLTABLE* table = CurrentTable(instance);
  // The flag is used up by the first record, so at most one empty paragraph is dropped for each
  // time it is set.
  const bool inSpannedSlot = table != nullptr && std::exchange(table->skipParaInfo, false);
  if (inSpannedSlot && !record.hasContent) return WriterStatus(instance);
  if (!inSpannedSlot) CountEmptyParagraph(instance);

  // The exchange yields the previous paragraph's state, and the right side then reads the new one:
  // true when a list paragraph is followed by a plain one.
  const bool endsList =
      std::exchange(para.listParagraph, IsListParagraph(record)) && !para.listParagraph;
  if (endsList || instance.writer.context.commentMode)
    HtmlExportParaEnd(ParaEnding::kNextFollows, instance);
  // Exactly one of these two is set, which decides whether the first content writes a number or
  // starts a block.
  para.numberPending = para.listParagraph;
  para.paraChangePending = !para.listParagraph;
  para.pendingIndent = 0;
  instance.writer.context.atWhiteSpace = true;

  SetParagraphFormatting(record, instance);
  HTMLPARAFMT& paragraph = instance.style.paragraph;
  // Must come before the margins are worked out below, because it may zero the extra indents.
  Adjust(paragraph, record.largestHeight, instance);
  // A level of 7 or more becomes 0, so `BlockTag` gives `p` and never steps beyond the heading
  // tags.
  para.headingLevel = record.headingLevel <= kDeepestHeading ? record.headingLevel : 0;
  para.paraAlign = paragraph.alignment;
  para.margins = {MarginLevel(paragraph.leftIndent, paragraph.extraLeftIndent),
                  MarginLevel(paragraph.rightIndent, paragraph.extraRightIndent)};
  // Needs `numberPending`, set above, or `HtmlExportNumber` would ignore the value.
  if (para.listParagraph) TakeNumber(record, instance);
  HtmlTabUpdateTabstop(record, instance);
  return WriterStatus(instance);
}

// There is one place to set formatting aside, so entering twice before leaving would lose the
// first.
void HtmlExportEnterNumber(HTMLINSTANCE& instance) {
  instance.para.number.setAside = instance.style.characters;
}

void HtmlExportNumber(uint32_t value, std::u16string_view text, HTMLINSTANCE& instance) {
  if (!instance.para.numberPending) return;
  PendingNumber& number = instance.para.number;
  number.value = value;
  number.text = text;
  // Taken from the character formatting in force at this moment, so a number's own formatting must
  // be set before the call.
  number.formatting = WithoutCharacterClass(instance);
}

void HtmlExportLeaveNumber(HTMLINSTANCE& instance) {
  instance.style.characters = instance.para.number.setAside;
}

}  // namespace pagewright
