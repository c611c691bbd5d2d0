/*
 * Turns list levels into looks, each a vector of level styles, and gives out list numbers from 1,
 * several of which can share one look. Add builds a look; AddItem may deepen it later by repeating
 * the last level that Add kept, so lastLevels_ has to stay parallel to the store's listLooks. Each
 * level's number text goes once into the draft's definitions as a tagged run of items, and the
 * style keeps the tag's change id.
 */
#include "host/chunker/lists.h"

#include <algorithm>

namespace pagewright::host {
namespace {

constexpr ListLevel kPlainLevel[] = {{.suffix = u"."}};

constexpr bool Counts(NUMBERFORMAT format) {
  return format.kind != NumberKind::kBullet && format.kind != NumberKind::kNone;
}

/// The filter takes the counter of a level that does not count as the character of its bullet. So
/// that counter starts at the character, and nothing moves or restarts it.
LISTLEVELSTYLE StyleOf(const ListLevel& level) {
  LISTLEVELSTYLE style{.flags = level.flags,
                       .start = level.start,
                       .step = level.step,
                       .secondPosition = level.textPosition,
                       .format = level.format};
  if (Counts(level.format)) return style;
  std::u16string_view bullet = level.prefix.empty() ? level.suffix : level.prefix;
  style.flags = LevelFlag::kKeepsCounting;
  style.start = bullet.empty() ? 0 : TakeCharacter(bullet);
  style.step = 0;
  return style;
}

}  // namespace

uint32_t Lists::Add(std::span<const ListLevel> levels) {
  if (levels.empty()) levels = kPlainLevel;
  levels = levels.first(std::min<size_t>(levels.size(), kDeepestListLevel));
  const uint32_t look = draft_.Append(store_.listLooks, {}, kMaxLists);
  for (const ListLevel& level : levels) AddLevel(look, level);

  // Deeper levels may be added after the caller's strings are gone, so the copy is made to point
  // to kept text and to the stored character format.
  ListLevel& last = lastLevels_.emplace_back(levels.back());
  last.prefix = draft_.Keep(last.prefix);
  last.suffix = draft_.Keep(last.suffix);
  last.characters = store_.charFormats[formats_.Add(last.characters).index];
  return draft_.Append(store_.lookOfList, look, kMaxLists) + 1;
}

uint32_t Lists::AddLike(uint32_t list) {
  // List 0 wraps to the largest index, which is past the end, so it gives 0 like any unknown list.
  const uint32_t* look = ElementAt(store_.lookOfList, list - 1);
  return look != nullptr ? draft_.Append(store_.lookOfList, *look, kMaxLists) + 1 : 0;
}

uint32_t Lists::AddItem(ListItem item) {
  const uint32_t* look = ElementAt(store_.lookOfList, item.list - 1);
  if (look == nullptr) return 0;
  item.level = std::clamp<uint32_t>(item.level, 1, kDeepestListLevel);
  // AddLevel grows the very vector that `levels` refers to, which is what ends the loop: a look of
  // 2 levels and an item of level 5 add three.
  const std::vector<LISTLEVELSTYLE>& levels = store_.listLooks[*look];
  while (levels.size() < item.level) AddLevel(*look, lastLevels_[*look]);
  // A number set here would replace the bullet's character, which such a level keeps in its
  // counter.
  if (!Counts(levels[item.level - 1].format)) item.number.reset();
  return draft_.Append(store_.listItems, item, kMaxRecords);
}

void Lists::AddLevel(uint32_t look, const ListLevel& level) {
  draft_.CountListLevel();
  std::vector<LISTLEVELSTYLE>& levels = store_.listLooks[look];
  levels.push_back(StyleOf(level));
  levels.back().numberText = AddNumberText(levels, level);
}

ChangeId Lists::AddNumberText(std::span<const LISTLEVELSTYLE> levels, const ListLevel& level) {
  Stream& stream = draft_.definitions();
  const Stream::OpenTag tag = stream.BeginTag(TagId::kNumberText);
  AddNumberFormat(level.characters);
  stream.AddText(level.prefix);
  if (Counts(level.format)) {
    const auto depth = static_cast<uint32_t>(levels.size());
    // At depth 3 with levelsShown 2 this runs over indexes 1 and 2, with a point between their
    // counters; 0 shows one level, and 9 all three.
    for (uint32_t shown = depth - std::clamp(level.levelsShown, 1U, depth); shown < depth;
         ++shown) {
      if (!Counts(levels[shown].format)) continue;
      stream.Add({ItemKind::kCounter, kParagraphCounter, shown});
      if (shown + 1 < depth) stream.AddText(u".");
    }
  }
  stream.AddText(level.suffix);
  stream.EndTag(tag);
  return tag.change;
}

void Lists::AddNumberFormat(const HTMLCHARFMT& characters) {
  const CharFormat format = formats_.Add(characters);
  if (format == CharFormat{}) return;
  Stream& stream = draft_.definitions();
  // A number takes no notice of this item, but the pre-scan learns of the style by it.
  const StyleId style = store_.charFormats[format.index].styleId;
  if (style != kNoId) stream.Add({ItemKind::kCharStyle, kRunStyle, style});
  stream.Add({ItemKind::kCharAttributes, 0, 0, format.index});
}

}  // namespace pagewright::host
