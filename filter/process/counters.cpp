/*
 * Works out the numbers of paragraphs and writes them. HtmlProcessFixUpCounterInfo settles a
 * paragraph's level style, HtmlProcessUpdateParaCounter gives it the next or a fixed number, and
 * HtmlMarkupHandleParagraphNumber builds the text from the level's items and writes it.
 * NoteNumberForm counts in the same way but writes nothing; it collects the lists with a number
 * that a list item cannot show. The counts live in instance.process.counters by list, level and
 * item, so paragraphs have to be counted in their order. Number texts are built in the shared
 * generatedText buffer, which the next one overwrites.
 */
#include "filter/process/counters.h"

#include <algorithm>
#include <optional>
#include <span>

#include "filter/instance.h"
#include "filter/para/intake.h"
#include "filter/para/list.h"
#include "filter/process/characters.h"
#include "filter/process/text.h"
#include "filter/services/charsets.h"
#include "framework/numbers.h"

namespace pagewright {
namespace {

/// A counter that was saved before it had a value.
constexpr uint32_t kNoCount = 0xFFFFFFFF;

// Levels count from 1; 0 and kNoId both mean that the paragraph has none.
bool HasLevel(const HTMLPARAFMT& paragraph) {
  return paragraph.listLevel != 0 && paragraph.listLevel != kNoId;
}

bool IsBullet(const LISTLEVELSTYLE& level) { return level.format.kind == NumberKind::kBullet; }

ItemRange NumberTextOf(const LISTLEVELSTYLE& level, HCHUNKER chunker) {
  return CUGetTagListChangeId(chunker, level.numberText, TagId::kNumberText);
}

/// A number text without a counter is a bullet, or no number at all when it is empty.
void HtmlProcessFixCounterIfBullet(LISTLEVELSTYLE& level, HCHUNKER chunker) {
  const ItemRange items = NumberTextOf(level, chunker);
  if (!items.exists()) return;
  bool text = false, counter = false;
  CHUNKITEM item;
  // The item at the range's end is not part of the text. The search stops at the first counter, so
  // text is noticed only if it stands before one.
  for (ItemId id = items.first; !counter && id < items.last && CHGetItem(chunker, id, item); ++id) {
    text |= item.kind == ItemKind::kText;
    counter = item.kind == ItemKind::kCounter;
  }
  if (!counter) level.format = {};
  // This also makes a bullet of a level that has a counter, if its format word is 0 and text
  // stands before the counter.
  if (text && level.format.word() == 0) level.format = {NumberKind::kBullet};
}

void InheritList(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous) {
  // A paragraph that states a style or a list keeps its own; otherwise the list runs on from the
  // paragraph before. Own numbering takes over the list alone and keeps its level and level style.
  if (paragraph.stated.Has({ParaAttr::kStyle, ParaAttr::kList})) return;
  paragraph.list = previous.list;
  if (paragraph.ownNumbering) return;
  paragraph.levelStyle = previous.levelStyle;
  if (!paragraph.stated.Has(ParaAttr::kListLevel)) paragraph.listLevel = previous.listLevel;
}

bool OwnNumberingBegins(const HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous) {
  if (!paragraph.ownNumbering) return false;
  // Right after another own numbering, a new one begins only if the level changes and the format
  // word does not grow: on a new level, word 3 after 5 begins anew, while 5 after 3 counts on.
  return !previous.ownNumbering ||
         (previous.listLevel != paragraph.listLevel &&
          paragraph.levelStyle.format.word() <= previous.levelStyle.format.word());
}

/// The number that a paragraph takes whatever was counted before it.
std::optional<uint32_t> FixedNumber(const HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous) {
  const LISTLEVELSTYLE& level = paragraph.levelStyle;
  if (IsBullet(level)) return std::nullopt;
  if (paragraph.stated.Has(ParaAttr::kCounterValue)) {
    // With kValueIsIndex the stated value counts steps from the start: start 1, step 2 and a
    // stated 3 give 7. Without it the number is 3 itself.
    return level.flags.Has(LevelFlag::kValueIsIndex)
               ? level.start + level.step * paragraph.statedCounter
               : paragraph.statedCounter;
  }
  // Two cases begin again at the start: own numbering that begins here, unless the level keeps
  // counting, and a change of list on a level that restarts with it.
  if ((!level.flags.Has(LevelFlag::kKeepsCounting) && OwnNumberingBegins(paragraph, previous)) ||
      (level.flags.Has(LevelFlag::kRestartOnNewList) && paragraph.list != previous.list)) {
    return level.start;
  }
  return std::nullopt;
}

std::optional<uint32_t> CounterOf(const HTMLPARAFMT& paragraph, const CounterTrack& tracker) {
  return LUGetCounterLevel(tracker, paragraph.list, paragraph.listLevel, paragraph.firstItem);
}

uint32_t NextNumber(const HTMLPARAFMT& paragraph, const CounterTrack& tracker) {
  const LISTLEVELSTYLE& level = paragraph.levelStyle;
  // Asks for the count as of the item before the paragraph, so that a number saved at its own
  // first item is not taken for its predecessor.
  const std::optional<uint32_t> before = LUGetCounterLevel(
      tracker, paragraph.list, paragraph.listLevel, CHPrevItemId(paragraph.firstItem));
  if (!before) return level.start;
  // With start 1 and step 1, a count of 3 leads to 4, and one saved without a value is taken as 1
  // and leads to 2. A level without any count has returned 1 above.
  return (*before == kNoCount ? level.start : *before) + level.step;
}

/// Formats the counter of `level`, from 0, as the number of `paragraph` shows it. A level that was
/// passed over counts as begun.
size_t FormatLevel(const HTMLPARAFMT& paragraph, uint32_t level, std::span<char16_t> buffer,
                   HTMLINSTANCE& instance) {
  const LISTLEVELSTYLE* style =
      paragraph.ownNumbering
          ? &paragraph.levelStyle
          : CULoadListLevelStyle(instance.session.chunker, paragraph.list, level);
  if (!style) return 0;
  CounterTrack& tracker = *instance.process.counters;
  // The track counts levels from 1, hence the addition. A missing count and one saved without a
  // value are treated alike.
  uint32_t value =
      LUGetCounterLevel(tracker, paragraph.list, level + 1, paragraph.firstItem).value_or(kNoCount);
  if (value == kNoCount) {
    // The value is saved and not just shown: if a paragraph on level 3 follows one on level 1,
    // level 2 shows its start, say 1, and with step 1 the next paragraph on level 2 becomes 2.
    value = style->start != kNoCount ? style->start : 1;
    LUSaveCounterLevel(tracker, paragraph.list, level + 1, value, paragraph.firstItem);
  }
  NUMBERFORMAT format = style->format;
  // The paragraph's own level decides for each level in its number. The kind is changed on a copy,
  // so the loaded style stays as it is.
  if (paragraph.levelStyle.format.variant & NUMBERFORMAT::kAllLegal) {
    format.kind = NumberKind::kLegal;
  }
  return FMTGenerateCounterNumber(format, value, buffer).size();
}

struct NumberText {
  std::span<char16_t> text;
  Charset charset = Charset::kUnset;  ///< Of its last literal text.
  bool hasTab = false;
};

/// `characters` takes on the formatting that the number's items state.
NumberText HtmlProcessGenerateCounterText(const HTMLPARAFMT& paragraph, ItemRange items,
                                          HTMLCHARFMT& characters, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  const std::span<char16_t> buffer = instance.process.generatedText;
  NumberText number{.charset = characters.charset};
  size_t length = 0;
  CHUNKITEM item;
  for (ItemId id = items.first; id < items.last && CHGetItem(chunker, id, item); ++id) {
    // Each piece gets only the room that is left, so a text that is too long is cut.
    const std::span<char16_t> room = buffer.subspan(length);
    if (item.kind == ItemKind::kText) {
      length += CHGetText(chunker, item).copy(room.data(), room.size());
      // A charset change behind the last literal text does not count, as it governs none.
      number.charset = characters.charset;
    } else if (item.kind == ItemKind::kCounter) {
      length += FormatLevel(paragraph, item.b, room, instance);
    } else if (item.kind == ItemKind::kSpecial) {
      // A tab is only noted, not put in the text.
      number.hasTab |= static_cast<SpecialChar>(item.a) == SpecialChar::kTab;
    } else if (kNumberTextChanges.Has(item.kind)) {
      HTMLPARAFMT ignored;
      CUGatherChangeInfo(chunker, item, ignored, characters);
    }
  }
  number.text = buffer.first(length);
  return number;
}

/// Makes the number text of `paragraph`, which ends at `last`, in Unicode. `characters` takes on
/// the formatting of the paragraph's start and then what the number's items state.
Status MakeNumberText(const HTMLPARAFMT& paragraph, ItemId last, ItemRange items,
                      HTMLCHARFMT& characters, NumberText& number, HTMLINSTANCE& instance) {
  // Comes first, so that what the number's items state wins over the paragraph's font.
  CUGatherParaFontInfo(instance.session.chunker, {paragraph.firstItem, last}, characters);
  number = HtmlProcessGenerateCounterText(paragraph, items, characters, instance);
  // The mapping needs a charset to start from; without one the text is taken as generic ANSI.
  characters.charset = number.charset != Charset::kUnset ? number.charset : Charset::kGenericAnsi;
  return HtmlExportMapDBText(number.text, characters.charset, Charset::kUnicode, instance);
}

uint32_t ValueOf(const HTMLPARAFMT& paragraph, std::u16string_view text) {
  // A bullet is told by its first UTF-16 unit, so a round bullet character gives 0x2022.
  return IsBullet(paragraph.levelStyle) && !text.empty() ? text.front() : paragraph.counter;
}

}  // namespace

void HtmlProcessFixUpCounterInfo(HTMLPARAFMT& record, HCHUNKER chunker) {
  if (record.numbered != Numbered::kYes) return;
  if (!record.ownNumbering) {
    // The record's levels count from 1 and the loaded styles from 0, so level 1 loads style 0.
    // Without a style the paragraph loses its number.
    const LISTLEVELSTYLE* level =
        record.list != 0 && HasLevel(record)
            ? CULoadListLevelStyle(chunker, record.list, record.listLevel - 1)
            : nullptr;
    if (!level) {
      record.numbered = Numbered::kNo;
      return;
    }
    // A copy, as the bullet fix below changes it for this paragraph alone.
    record.levelStyle = *level;
  }
  HtmlProcessFixCounterIfBullet(record.levelStyle, chunker);
}

void HtmlProcessUpdateParaCounter(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous,
                                  HTMLINSTANCE& instance) {
  CounterTrackHandle& tracker = instance.process.counters;
  if (!tracker) tracker = LUInitCounterTrack();
  // Has to come first: the list, level and level style that it may take over decide the number
  // below.
  InheritList(paragraph, previous);
  if (HasLevel(paragraph)) {
    const std::optional<uint32_t> fixed = FixedNumber(paragraph, previous);
    const uint32_t number = fixed ? *fixed : NextNumber(paragraph, *tracker);
    LUSaveCounterLevel(*tracker, paragraph.list, paragraph.listLevel, number, paragraph.firstItem);
    paragraph.counter = CounterOf(paragraph, *tracker).value_or(number);
  }
  // A stated value is used up by one count; left standing, it would fix the number again.
  paragraph.stated.Clear(ParaAttr::kCounterValue);
}

Status HtmlMarkupHandleParagraphNumber(Run& run, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  const HTMLPARAFMT& paragraph = run.paragraph;
  const LISTLEVELSTYLE& level = paragraph.levelStyle;
  const ItemRange items = NumberTextOf(level, chunker);
  if (!items.exists()) return Status::kOk;

  // Works on a copy, so that the run keeps its own formatting for RestoreCharacters to bring back.
  HTMLCHARFMT characters = run.characters.record;
  NumberText number;
  RETURN_IF_FAILED(MakeNumberText(paragraph, run.last, items, characters, number, instance));
  ResolveColours(characters, instance);
  // A number without a tab of its own gets a stop at the farther position, so 360 and 720 give
  // 720. The stop has to be there before the line's first span takes its id, since the stops are
  // copied for the script then.
  if (instance.options.textNumbers && !number.hasTab) {
    HtmlTabAddNumberStop(static_cast<int32_t>(std::max(level.firstPosition, level.secondPosition)),
                         instance);
  }

  const std::u16string_view text(number.text.data(), number.text.size());
  HtmlExportEnterNumber(instance);
  RETURN_IF_FAILED(HtmlMarkupSendTextInfo(characters, instance));
  HtmlExportNumber(ValueOf(paragraph, text), text, instance);
  HtmlExportLeaveNumber(instance);
  return RestoreCharacters(run.characters, instance);
}

std::u16string_view FormatParagraphCounter(const HTMLPARAFMT& paragraph, HTMLINSTANCE& instance) {
  // Gives an empty text before the first paragraph has been counted, and for a paragraph without a
  // level.
  if (!instance.process.counters || !HasLevel(paragraph)) return {};
  const std::optional<uint32_t> value = CounterOf(paragraph, *instance.process.counters);
  if (!value) return {};
  return FMTGenerateCounterNumber(paragraph.levelStyle.format, *value,
                                  instance.process.generatedText);
}

Status NoteNumberForm(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous, ItemId last,
                      const HTMLCHARFMT& characters, ShownNumbers& shown, HTMLINSTANCE& instance) {
  // Counting comes before the early returns, since the paragraphs they skip still move their list
  // on.
  HtmlProcessUpdateParaCounter(paragraph, previous, instance);
  std::pmr::unordered_set<uint32_t>& textLists = instance.elements.textNumberedLists;
  const NumberKind kind = paragraph.levelStyle.format.kind;
  // Any item shows a bullet, or no number.
  if (paragraph.list == 0 || paragraph.ownNumbering || !HasLevel(paragraph) ||
      kind == NumberKind::kBullet || kind == NumberKind::kNone ||
      textLists.contains(paragraph.list)) {
    return Status::kOk;
  }
  // The shown numbers belong to one list, so a paragraph of another starts them afresh.
  if (shown.list != paragraph.list) shown = {paragraph.list};
  const ItemRange items = NumberTextOf(paragraph.levelStyle, instance.session.chunker);
  if (!items.exists()) return Status::kOk;
  HTMLCHARFMT look = characters;
  NumberText number;
  RETURN_IF_FAILED(MakeNumberText(paragraph, last, items, look, number, instance));
  const std::u16string_view text(number.text.data(), number.text.size());
  if (!ItemCanShow(paragraph.levelStyle.format, paragraph.listLevel, ValueOf(paragraph, text), text,
                   shown, instance)) {
    // One number that an item cannot show enters the whole list, and its later paragraphs return
    // early above.
    textLists.insert(paragraph.list);
  }
  return Status::kOk;
}

}  // namespace pagewright
