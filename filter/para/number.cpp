#include "filter/para/number.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/block.h"
#include "filter/para/list.h"
#include "filter/para/tabs.h"
#include "filter/style/character_tags.h"
#include "filter/style/css.h"
#include "filter/style/inline_style.h"
#include "filter/style/style_tags.h"
#include "filter/table/cell.h"
#include "filter/writer/comment.h"
#include "filter/writer/content.h"
#include "filter/writer/cuts.h"
#include "filter/writer/escapes.h"
#include "filter/writer/lines.h"
#include "filter/writer/pending.h"
#include "filter/writer/tags.h"
#include "filter/writer/text.h"

namespace pagewright {
namespace {

// What a browser gives a list of itself.
constexpr int32_t kIndentPerLevel = 600;
constexpr int32_t kMarkerWidth = 360;

constexpr int kSpacesBehindNumber = 5;

int16_t Narrow(int32_t twips) {
  return static_cast<int16_t>(std::clamp<int32_t>(twips, INT16_MIN, INT16_MAX));
}

/// Whether a browser draws a marker before the items of `kind`: all but those of a list that
/// states that it has none.
bool HasMarker(const ListKind& kind, const HTMLINSTANCE& instance) {
  return kind.styleValue != Tag::kCssListNone || !instance.Allows(Tag::kBulletListStyle) ||
         !instance.Allows(Tag::kCssListStyle);
}

/// The paragraph's formatting as its `li` must state it.
HTMLPARAFMT ItemFormatting(const HTMLINSTANCE& instance) {
  HTMLPARAFMT item = instance.style.paragraph;
  const uint32_t level = instance.para.number.level;
  const int32_t shift = kIndentPerLevel * static_cast<int32_t>(level == kLoneListLevel ? 1 : level);
  item.leftIndent =
      Narrow(item.stated.Has(ParaAttr::kLeftIndent) ? item.leftIndent - shift : -kMarkerWidth);
  item.firstIndent = Narrow(item.firstIndent + kMarkerWidth);
  // The marker stands in the space that the first line would hang into, and the line begins
  // after it.
  if (HasMarker(instance.para.list.levels[level].kind, instance))
    item.firstIndent = std::max<int16_t>(item.firstIndent, 0);
  item.stated.Set({ParaAttr::kLeftIndent, ParaAttr::kFirstIndent});
  if (!instance.Allows(Tag::kCssListMarginLeft)) {
    // The nesting around the list stands for the margin.
    item.leftIndent = item.firstIndent = 0;
    item.extraLeftIndent = 0;
  }
  return item;
}

void WriteListItem(HTMLINSTANCE& instance) {
  if (instance.para.headingLevel != 0) RecordBreakBeforeHeading(instance);
  if (!HtmlExportTryTag(Tag::kListItem, TagForm::kStart, instance)) return;
  const PendingNumber& number = instance.para.number;
  HTMLLISTLEVEL& level = instance.para.list.levels[number.level];
  // Any item of a buffered insert may become the first of its part.
  const bool jumps = std::exchange(level.prevNumber, number.value) + 1 != number.value;
  if (level.kind.tag == Tag::kNumberedList && (jumps || instance.writer.insert.limits.buffered)) {
    HtmlExportTryTagNum(Tag::kItemValue, number.value, instance);
  }
  if (!instance.Allows(Tag::kItemStyle)) return EndStartTag(instance);

  const HTMLCHARFMT look = NumberStyle(instance);
  HtmlExportWriteStyleTag(instance.style.paraStyle, Tag::kItemClass, Rule::kWholeStyle, instance);
  WriteBlockStyle(Tag::kItemStyle, ItemFormatting(instance), &look, instance);
  EndStartTag(instance);
  if (instance.para.headingLevel != 0 &&
      HtmlExportTryTag(BlockTag(instance), TagForm::kStart, instance)) {
    HtmlExportWriteStyleTag(instance.style.paraStyle, Tag::kParaClass, Rule::kCharacters, instance);
    // Its face is the marker's, which the heading does not hold.
    HTMLCHARFMT headingLook = look;
    headingLook.stated.Clear(CharAttr::kFace);
    WriteStyleAttribute(Tag::kItemStyle, nullptr, &headingLook, instance);
    EndStartTag(instance);
  }
  HtmlExportNonStyleSheetOnList(look, instance);
}

/// The face of a number in the text is its own, so it goes around the number and no further.
bool OpenFaceSpan(const HTMLCHARFMT& look, HTMLINSTANCE& instance) {
  if (!look.stated.Has(CharAttr::kFace) || instance.writer.context.markupOff ||
      !instance.Allows(Tag::kParaStyle) ||
      !HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance)) {
    return false;
  }
  const HTMLCHARFMT face{.stated = CharAttr::kFace, .face = look.face};
  WriteStyleAttribute(Tag::kSpanStyle, nullptr, &face, instance);
  EndStartTag(instance);
  return true;
}

struct LevelIndent {
  Tag tag = Tag::kEmpty;
  uint32_t steps = 0;
};

/// What indents a number in the text where no margin can be stated, by steps for its level. Where
/// lists stand for margins, one step for each level above its own adds to the paragraph's margin.
/// Numbers that are text because no item can show them take the place of list items, which are
/// indented in every flavour, a step for each level.
LevelIndent LevelIndentOf(const HTMLINSTANCE& instance) {
  const uint32_t level = instance.para.number.level;
  if (instance.Allows(Tag::kCssMarginLeft) || level == kLoneListLevel) return {};
  if (instance.Has(Feature::kMarginByList)) return {Tag::kBulletList, level - 1};
  if (instance.options.textNumbers) return {};
  return {Tag::kBlockquote, level};
}

void WriteTextNumber(HTMLINSTANCE& instance) {
  const PendingNumber& number = instance.para.number;
  const LevelIndent indent = LevelIndentOf(instance);
  for (uint32_t step = 0; step < indent.steps; ++step)
    HtmlExportTryTag(indent.tag, TagForm::kStartTag, instance);
  const HTMLCHARFMT look = NumberStyle(instance);
  HTMLCHARFMT blockLook = look;
  blockLook.stated.Clear(CharAttr::kFace);
  StartBlock(&blockLook, instance);
  const bool faceSpan = OpenFaceSpan(look, instance);
  if (!instance.writer.context.markupOff) {
    HtmlExportWriteFont(instance);
    OpenAttributeTags(instance);
  }
  HtmlExportUnicodeText(number.text, true, instance);
  HtmlExportTurnOffAttribs(instance);
  if (faceSpan) CloseElement(Tag::kSpan, instance);

  const bool toTabStop = TabStopsAreDrawn(instance);
  if (toTabStop) HtmlTabGenerateVirtualTabStop(instance);
  HtmlExportNonStyleSheetOnList(look, instance);
  if (toTabStop) return;
  for (int count = 0; count < kSpacesBehindNumber; ++count) WriteWhiteSpace(kNoBreakCode, instance);
  WriteWhiteSpace(u' ', instance);
}

}  // namespace

void HtmlExportOutputNumber(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  if (!std::exchange(para.numberPending, false)) return;
  HtmlExportParaEnd(ParaEnding::kNextFollows, instance);
  HtmlExportHardPage(instance);
  const bool deeper = AdjustListLevels(instance);
  HtmlExportNewLine(instance);
  if (para.list.levels[para.number.level].kind.plain) {
    if (!deeper) HtmlExportHardReturn(instance);
    return;
  }

  para.list.itemDepth = OpenDepth(instance);
  para.list.itemIsHeading = para.headingLevel != 0;
  std::swap(instance.style.characters, para.number.formatting);
  para.list.asText ? WriteTextNumber(instance) : WriteListItem(instance);
  std::swap(instance.style.characters, para.number.formatting);
  para.numberWritten = true;
}

void WriteEmptyItem(HTMLINSTANCE& instance) {
  if (instance.para.numberPending && !ContentIsHidden(instance) &&
      !instance.writer.context.commentMode) {
    StartPendingCell(instance);
    if (!instance.writer.context.commentMode) HtmlExportOutputNumber(instance);
  }
  instance.para.numberPending = false;
}

}  // namespace pagewright
