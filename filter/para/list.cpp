/*
 * Keeps the open list levels in step with the number about to be written. AdjustListLevels picks a
 * list kind for the pending number, decides whether a browser's marker would show that number, and
 * then closes and opens levels until one of that kind is open at the right level. Each level
 * records the depth of the tag log before its start tag, and closing returns to it. ItemCanShow
 * puts the same question about the marker using counts its caller carries from item to item, and
 * leaves the open lists alone.
 */
#include "filter/para/list.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/margins.h"
#include "filter/para/marker.h"
#include "filter/table/cell.h"
#include "filter/writer/cuts.h"
#include "filter/writer/layout.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr uint32_t kSourceIndentPerLevel = 2;
constexpr std::u16string_view kRoundBullets = u"○◌◎◙◦◯";

struct CounterStyle {
  Tag keyword;
  NUMBERFORMAT format;
};
constexpr CounterStyle kCounterStyles[] = {
    {Tag::kCssLowerAlpha, {NumberKind::kLetters}},
    {Tag::kCssUpperAlpha, {NumberKind::kLetters, NUMBERFORMAT::kUpperCase}},
    {Tag::kCssLowerRoman, {NumberKind::kRoman}},
    {Tag::kCssUpperRoman, {NumberKind::kRoman, NUMBERFORMAT::kUpperCase}},
};

Tag MarginProperty(bool asText) { return asText ? Tag::kCssMarginLeft : Tag::kCssListMarginLeft; }

ListKind BulletKind(uint32_t bullet) {
  // The squares and rectangles lie together from ■ to ▯, so a range catches them, while ☐ lies
  // elsewhere and needs its own test. A bullet that matches neither shape falls through to a disc.
  if ((bullet >= u'■' && bullet <= u'▯') || bullet == u'☐')
    return {Tag::kBulletList, "SQUARE", Tag::kCssSquare};
  if (std::ranges::count(kRoundBullets, bullet) != 0)
    return {Tag::kBulletList, "CIRCLE", Tag::kCssCircle};
  return {Tag::kBulletList, "DISC", Tag::kCssDisc};
}

ListKind HtmlExportListTagPlainType(NUMBERFORMAT format, uint32_t value,
                                    const HTMLINSTANCE& instance) {
  const bool upper = (format.variant & NUMBERFORMAT::kUpperCase) != 0;
  switch (format.kind) {
    case NumberKind::kNone:
      return {Tag::kBulletList,
              {},
              Tag::kCssListNone,
              !instance.Allows(Tag::kBulletListStyle) && instance.Has(Feature::kPlainLists)};
    case NumberKind::kBullet: return BulletKind(value);
    case NumberKind::kLetters:
      return {Tag::kNumberedList, upper ? "A" : "a",
              upper ? Tag::kCssUpperAlpha : Tag::kCssLowerAlpha};
    case NumberKind::kRoman:
      return {Tag::kNumberedList, upper ? "I" : "i",
              upper ? Tag::kCssUpperRoman : Tag::kCssLowerRoman};
    default: return {Tag::kNumberedList, "1", Tag::kCssDecimal};
  }
}

void WriteKind(HTMLLISTLEVEL& level, uint32_t firstNumber, HTMLINSTANCE& instance) {
  const ListKind& kind = level.kind;
  const bool numbered = kind.tag == Tag::kNumberedList;
  // The type attribute is only a fallback for when the style declaration was not written, so a
  // list never states its style twice.
  if (!TryLoneDeclaration(numbered ? Tag::kNumberedListStyle : Tag::kBulletListStyle,
                          Tag::kCssListStyle, kind.styleValue, instance) &&
      !kind.type.empty()) {
    HtmlExportTryTagStr(numbered ? Tag::kNumberType : Tag::kBulletType, kind.type, instance);
  }
  // The markers stand in the list's padding, which has to be on their side.
  if (kind.rightToLeft) HtmlExportTryTagStr(Tag::kDirection, "RTL", instance);
  // WriteListItem states a value when it differs from prevNumber + 1. For a list that starts at 5,
  // prevNumber becomes 4 here and the first item needs no value. If the start cannot be written,
  // prevNumber stays 0 and the item is seen to jump.
  if (numbered && firstNumber != 1 && HtmlExportTryTagNum(Tag::kListStart, firstNumber, instance)) {
    level.prevNumber = firstNumber - 1;
  }
}

void HtmlExportListBeginLvl(const ListKind& kind, HTMLINSTANCE& instance) {
  HTMLLISTSTATE& list = instance.para.list;
  const PendingNumber& number = instance.para.number;
  if (!IsFirstInCell(instance)) HtmlExportNewLine(instance);
  NoteCellContent(instance);

  // A lone list has no outer levels, so starting from 10 makes the loop open just level 11.
  if (number.level == kLoneListLevel) list.openLevel = kLoneListLevel - 1;
  while (list.openLevel < number.level) {
    HTMLLISTLEVEL& level = list.levels[++list.openLevel];
    const bool last = list.openLevel == number.level;
    // Levels skipped on the way down get a kind without a style value. It equals no kind made for
    // a number, so a later item at such a level restarts it. The depth is read before the tag is
    // opened, and prevNumber goes back to 0.
    level = {.kind = last ? kind : ListKind{kind.tag}, .depth = OpenDepth(instance)};
    if (list.asText || !HtmlExportTryTag(kind.tag, TagForm::kStart, instance)) continue;
    if (last) WriteKind(level, number.value, instance);
    EndStartTag(instance);
    instance.writer.context.indent += kSourceIndentPerLevel;
  }
}

/// Closes `first` and all levels inside it.
void HtmlExportListEndLvl(uint32_t first, HTMLINSTANCE& instance) {
  HTMLLISTSTATE& list = instance.para.list;
  if (list.openLevel < first) return;
  const bool lone = list.openLevel == kLoneListLevel;
  // An open lone list keeps its depth in its own entry, even when the caller asks to close from
  // level 1, whose entry may be left over from an earlier list.
  const uint32_t depth = list.levels[lone ? kLoneListLevel : first].depth;
  uint32_t& indent = instance.writer.context.indent;
  // Two spaces come off for each element above the recorded depth: from depth 6 back to 4, the
  // indent shrinks by 4. Both minimums keep the unsigned arithmetic from wrapping.
  indent -= std::min(
      indent, kSourceIndentPerLevel * (OpenDepth(instance) - std::min(depth, OpenDepth(instance))));
  HtmlExportNewLine(instance);
  CloseElementsTo(depth, instance);
  HtmlExportNewLine(instance);
  list.openLevel = lone ? 0 : first - 1;

  // A cut before the end tags would open the next part with an empty list.
  ForgetBreak(BreakKind::kListItem, instance);
  if (list.openLevel != 0 && !list.asText) RecordBreak(BreakKind::kListItem, instance);
}

/// The margin around the list. Its own nesting makes up part of its paragraph's.
MarginLevels ListMargins(bool asText, const HTMLINSTANCE& instance) {
  const HTMLPARASTATE& para = instance.para;
  MarginLevels margins = instance.Allows(MarginProperty(asText)) ? MarginLevels{} : para.margins;
  // With a margin of 3 steps and a number at level 2, one step is left to put around the list.
  // Level 1 with margin 1 and level 2 with margin 2 both leave 0, so moving between them does not
  // end the lists.
  if (!asText)
    margins.left -=
        std::min(margins.left, para.number.level == kLoneListLevel ? 1 : para.number.level);
  return margins;
}

void HtmlExportListMargins(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  const MarginLevels margins = ListMargins(para.list.asText, instance);
  // Margin elements enclose the whole list and cannot change while it is open. EndLists also
  // clears nestingDepth, which makes the block below open the new margins.
  if (margins != para.list.margins) EndLists(instance);
  if (!para.list.nestingDepth) {
    para.list.nestingDepth = OpenDepth(instance);
    para.list.margins = margins;
    HtmlExportParaMargins(margins, MarginProperty(para.list.asText), instance);
  }
  HtmlExportIndent(0, instance);
}

/// Whether the level of the pending number stays open for an item of `kind` in the list form.
bool LevelGoesOn(const ListKind& kind, const HTMLINSTANCE& instance) {
  // Foretells what AdjustListLevels will do, before anything is closed. Its conditions must match
  // the ones there, or the number reckoned for the item will not be the one shown.
  const HTMLLISTSTATE& list = instance.para.list;
  const uint32_t level = instance.para.number.level;
  return !list.asText && list.nestingDepth && ListMargins(false, instance) == list.margins &&
         list.openLevel >= level && (list.openLevel != kLoneListLevel || level == kLoneListLevel) &&
         list.levels[level].kind == kind;
}

/// The counter style that an `ol` of `kind` has where it states no more than the flavour allows.
NUMBERFORMAT DrawnStyle(const ListKind& kind, const HTMLINSTANCE& instance) {
  // A browser counts in decimal unless the list can state another style, either in CSS or by its
  // type attribute.
  const bool stated =
      (instance.Allows(Tag::kNumberedListStyle) && instance.Allows(Tag::kCssListStyle)) ||
      instance.Allows(Tag::kNumberType);
  const auto style = std::ranges::find(kCounterStyles, kind.styleValue, &CounterStyle::keyword);
  return stated && style != std::end(kCounterStyles) ? style->format
                                                     : NUMBERFORMAT{NumberKind::kDecimal};
}

/// Whether an `li` of `kind` that a browser counts as item `shown` shows the number `text`.
bool MarkerShows(const ListKind& kind, uint32_t shown, std::u16string_view text,
                 const HTMLINSTANCE& instance) {
  if (kind.tag != Tag::kNumberedList || text.empty()) return true;
  return shown <= kLargestItemValue &&
         MarkerShowsNumber(ItemMarker(DrawnStyle(kind, instance), shown), text);
}

/// Whether an `li` of `kind` would show the pending number. Where items cannot state their values,
/// they count on from the start of their list.
bool ItemShowsNumber(const ListKind& kind, const HTMLINSTANCE& instance) {
  const PendingNumber& number = instance.para.number;
  uint32_t shown = number.value;
  if (!instance.Allows(Tag::kItemValue)) {
    // If the last item at this level showed 3, this one will show 4, and a pending "6." does not
    // match. A new list begins at the pending value if it can state a start, otherwise at 1.
    shown = LevelGoesOn(kind, instance) ? instance.para.list.levels[number.level].prevNumber + 1
            : instance.Allows(Tag::kListStart) ? number.value
                                               : 1;
  }
  return MarkerShows(kind, shown, number.text, instance);
}

/// Whether the pending number is written as text. A list that has a number that no item can
/// show has all its numbers written so, that its levels keep one layout.
bool NumberIsText(const ListKind& kind, const HTMLINSTANCE& instance) {
  const PendingNumber& number = instance.para.number;
  return instance.options.textNumbers ||
         instance.elements.textNumberedLists.contains(number.list) ||
         !ItemShowsNumber(kind, instance);
}

}  // namespace

bool ItemCanShow(NUMBERFORMAT format, uint32_t level, uint32_t value, std::u16string_view text,
                 ShownNumbers& shown, const HTMLINSTANCE& instance) {
  level = std::min(level, kLoneListLevel);
  // An item ends the levels inside it, so their counts are dropped and the next deeper item begins
  // afresh.
  std::fill(shown.levels.begin() + level + 1, shown.levels.end(), std::nullopt);
  std::optional<uint32_t>& before = shown.levels[level];
  // The old count has to be read before it is replaced. Without stated values or starts,
  // successive items at one level show 1, 2, 3, whatever their numbers are.
  before = instance.Allows(Tag::kItemValue)   ? value
           : before                           ? *before + 1
           : instance.Allows(Tag::kListStart) ? value
                                              : 1;
  return MarkerShows(HtmlExportListTagPlainType(format, value, instance), *before, text, instance);
}

bool AdjustListLevels(HTMLINSTANCE& instance) {
  HTMLLISTSTATE& list = instance.para.list;
  const uint32_t level = instance.para.number.level;
  const PendingNumber& number = instance.para.number;
  ListKind kind = HtmlExportListTagPlainType(number.format, number.value, instance);
  // Direction is part of the kind, so a change of direction starts a new list, but only where the
  // flavour can state it.
  kind.rightToLeft = instance.style.paragraph.rightToLeft && instance.Allows(Tag::kDirection);
  // No list markup stays open around a number that is text.
  const bool asText = NumberIsText(kind, instance);
  if (asText != list.asText) {
    EndLists(instance);
    list.asText = asText;
  }
  HtmlExportListMargins(instance);
  // The lone list and the nested levels exclude each other, so passing from one to the other
  // closes everything first.
  if (list.openLevel != level && std::max(list.openLevel, level) == kLoneListLevel)
    HtmlExportListEndLvl(1, instance);
  const bool deeper = list.openLevel != 0 && list.openLevel < level;

  // With level 3 open and a number at level 2, a matching kind closes level 3 only, and level 2
  // goes on. Another kind closes both, and level 2 is opened anew below. When the open level is
  // shallower, nothing is closed.
  HtmlExportListEndLvl(list.levels[level].kind == kind ? level + 1 : level, instance);
  if (list.openLevel < level) HtmlExportListBeginLvl(kind, instance);
  return deeper;
}

void HtmlExportLiEnd(HTMLINSTANCE& instance) {
  // Taking the depth out makes a second call do nothing.
  const std::optional<uint32_t> depth = std::exchange(instance.para.list.itemDepth, std::nullopt);
  if (!depth) return;
  CloseElementsTo(*depth, instance);
  if (std::exchange(instance.para.list.itemIsHeading, false)) NoteHeadingEnd(instance);
  if (!instance.para.list.asText) RecordBreak(BreakKind::kListItem, instance);
}

void EndLists(HTMLINSTANCE& instance) {
  // The levels stand inside the margin elements, so they close first.
  HtmlExportListEndLvl(1, instance);
  if (const auto depth = std::exchange(instance.para.list.nestingDepth, std::nullopt))
    CloseElementsTo(*depth, instance);
}

}  // namespace pagewright
