/*
 * Turns ODF list styles into the builder's lists and keeps the running numbers of items and
 * headings. A caller first asks for a place, which joins a style, a sequence and a level, and then
 * passes it to Count, which moves the sequence on and picks the builder's list. Nested and
 * continued lists share sequences, so calls must follow the order of the document. Places hold
 * plain pointers into this object's map and deque, whose entries stay put as more are added.
 */
#include "host/odf/numbering.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/odf/appearance.h"
#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

// At 1440 twips to the inch this is 720, so a third level without layout properties starts at 2160
// and hangs its label by 360.
constexpr int32_t kIndentPerLevel = kTwipsPerInch / 2;
constexpr int32_t kLabelWidth = kTwipsPerInch / 4;
constexpr size_t kMaxLabelBytes = 255;

constexpr char16_t kPlainBullet = u'•';
constexpr char16_t kFirstPrivateUse = 0xE000, kLastPrivateUse = 0xF8FF;

/// The bullets of symbol fonts, which stand in the private use area.
constexpr std::pair<char16_t, char16_t> kSymbolBullets[] = {
    {0xF02D, u'–'}, {0xF06C, u'●'}, {0xF06E, u'■'}, {0xF06F, u'□'}, {0xF071, u'❑'},
    {0xF075, u'◆'}, {0xF076, u'❖'}, {0xF0A1, u'○'}, {0xF0A7, u'▪'}, {0xF0A8, u'♦'},
    {0xF0D8, u'➢'}, {0xF0DE, u'⇒'}, {0xF0E0, u'→'}, {0xF0E8, u'➔'}, {0xF0FB, u'✗'},
    {0xF0FC, u'✓'}, {0xF0FE, u'☑'}, {0xE00A, u'■'}, {0xE00C, u'◆'},
};

constexpr Keyword<NUMBERFORMAT> kNumberFormats[] = {
    {"", {NumberKind::kNone}},
    {"a", {NumberKind::kLetters}},
    {"A", {NumberKind::kLetters, NUMBERFORMAT::kUpperCase}},
    {"i", {NumberKind::kRoman}},
    {"I", {NumberKind::kRoman, NUMBERFORMAT::kUpperCase}},
};

/// A level as the builder takes it, with the texts that it has views of.
struct Label {
  ListLevel level;
  std::u16string prefix, suffix;
};

constexpr bool IsCounted(NumberKind kind) {
  return kind != NumberKind::kNone && kind != NumberKind::kBullet;
}

std::u16string LabelText(std::string_view value) { return Widen(value.substr(0, kMaxLabelBytes)); }

// Only the first code unit is tested: 0xF0FC becomes a tick, a private use character outside the
// table becomes the plain bullet, and other text is kept whole.
std::u16string Bullet(std::string_view value) {
  std::u16string bullet = LabelText(value);
  if (bullet.empty()) return {kPlainBullet};
  if (bullet[0] < kFirstPrivateUse || bullet[0] > kLastPrivateUse) return bullet;
  for (const auto& [symbol, character] : kSymbolBullets) {
    if (symbol == bullet[0]) return {character};
  }
  return {kPlainBullet};
}

Indents IndentsOf(Element level, uint32_t number) {
  const Element properties = level.Child("style:list-level-properties"_name);
  if (!properties) {
    if (level.name() == "text:outline-level-style"_name) return {};
    return {ClampIndent(static_cast<int32_t>(number) * kIndentPerLevel), -kLabelWidth};
  }
  const auto length = [](std::string_view value) { return ParseLength(value).value_or(0); };
  if (const Element label = properties.Child("style:list-level-label-alignment"_name)) {
    return {ClampIndent(length(label["fo:margin-left"_name])),
            ClampIndent(length(label["fo:text-indent"_name]))};
  }
  // Here the text starts after the space and the label together, and the first line hangs back by
  // the label's width: 360 and 360 give a left indent of 720 and a first line of -360.
  const int32_t width = length(properties["text:min-label-width"_name]);
  return {ClampIndent(length(properties["text:space-before"_name]) + width), ClampIndent(-width)};
}

/// A level that is not described, or that shows a picture, has a plain bullet.
Label LabelOf(Element level) {
  Label label;
  if (level.name() != "text:list-level-style-number"_name &&
      level.name() != "text:outline-level-style"_name) {
    label.level.format = {NumberKind::kBullet};
    label.prefix = Bullet(level["text:bullet-char"_name]);
    return label;
  }
  label.level.format =
      ParseKeyword(level["style:num-format"_name], kNumberFormats).value_or(label.level.format);
  if (label.level.format.kind == NumberKind::kLetters &&
      level["style:num-letter-sync"_name] == "true") {
    label.level.format.variant |= NUMBERFORMAT::kLettersInStep;
  }
  label.level.start = ParseNumber(level["text:start-value"_name]).value_or(1);
  label.level.levelsShown = ParseCount(level["text:display-levels"_name]);
  label.prefix = LabelText(level["style:num-prefix"_name]);
  label.suffix = LabelText(level["style:num-suffix"_name]);
  // A list level without a number can still show its prefix and suffix, so they are joined into
  // the text of a bullet: "(" and ")" become "()". Nothing but spaces leaves the level without a
  // label.
  if (label.level.format.kind == NumberKind::kNone &&
      level.name() != "text:outline-level-style"_name) {
    label.prefix += std::exchange(label.suffix, {});
    if (label.prefix.find_first_not_of(u' ') != std::u16string::npos) {
      label.level.format = {NumberKind::kBullet};
    }
  }
  return label;
}

/// A bullet has become a Unicode character, so it keeps the paragraph's face.
HTMLCHARFMT LabelCharacters(Element level, NumberKind kind, Styles& styles) {
  Properties properties = styles.Find(Family::kText, level["text:style-name"_name]).properties;
  ReadProperties(level, styles.fonts(), properties);
  HTMLCHARFMT characters = properties.characters;
  characters.stated = Differences(characters, {});
  if (kind == NumberKind::kBullet) characters.stated.Clear(CharAttr::kFace);
  return characters;
}

// Goes down into the first child that has children of its own and returns what that branch gives,
// even if it is nothing, without trying later siblings.
Element FirstParagraph(Element list) {
  for (const Element child : list) {
    if (child.name() == "text:p"_name || child.name() == "text:h"_name) return child;
    if (child.name() != "text:number"_name && *child.begin()) return FirstParagraph(child);
  }
  return {};
}

}  // namespace

ListPlace Numbering::OfList(Element list, const ListPlace& outer) {
  ListPlace place{outer.style, outer.sequence, std::min(outer.level + 1, kListLevels)};
  if (outer.style == nullptr || !list["text:style-name"_name].empty()) place.style = &StyleOf(list);
  // Only a list without an outer sequence gets here. It joins the list it names, or else the last
  // one in its style if it asks to continue, or else starts anew. Empty ids are never stored, so a
  // list that names none finds nothing.
  if (place.sequence == nullptr) {
    const auto continued = sequencesById_.find(list["text:continue-list"_name]);
    if (continued != sequencesById_.end()) {
      place.sequence = continued->second;
    } else if (list["text:continue-numbering"_name] == "true") {
      place.sequence = place.style->last;
    }
    if (place.sequence == nullptr) place.sequence = &NewSequence();
    place.style->last = place.sequence;
  }
  if (const auto id = list["xml:id"_name]; !id.empty()) sequencesById_[id] = place.sequence;
  return place;
}

ListPlace Numbering::OfNumberedParagraph(Element paragraph) {
  ListStyle& style = StyleOf(paragraph);
  const std::string_view id = paragraph["text:list-id"_name];
  // This refers to the slot itself, so a new sequence is stored where the next paragraph with the
  // same id, or with none in the same style, will find it.
  Sequence*& sequence = id.empty() ? style.last : sequencesById_[id];
  if (sequence == nullptr) sequence = &NewSequence();
  return {&style, sequence, std::min(ParseCount(paragraph["text:level"_name]), kListLevels)};
}

// Without an outline style the place is empty and must not go to Count, which follows its
// pointers.
ListPlace Numbering::OfHeading(uint32_t level) {
  if (!styles_.outlineStyle()) return {};
  return {&Define(styles_.outlineStyle()), &outline_, std::min(level, kListLevels)};
}

// Needs a level from 1 to kListLevels. With numbers 2 and 3, an item at level 1 leaves 3 and none,
// so the next item at level 2 begins at its start value again.
ListItem Numbering::Count(const ListPlace& place, std::optional<uint32_t> restart) {
  auto& numbers = place.sequence->numbers;
  const uint32_t own = place.level - 1;
  for (uint32_t above = 0; above < own; ++above) {
    if (!numbers[above]) numbers[above] = place.style->levels[above].start;
  }
  numbers[own] = restart.value_or(numbers[own] ? *numbers[own] + 1 : place.look().start);
  std::fill(numbers.begin() + place.level, numbers.end(), std::nullopt);

  const NumberKind kind = place.look().kind;
  // The sequence has moved on by now, so items without a label still count.
  if (kind == NumberKind::kNone) return {};
  // Each style used in a sequence gets one builder's list, made at its first labelled item; 0
  // means that there is none yet.
  uint32_t& list = place.sequence->lists[place.style];
  if (list == 0) list = builder_.AddListLike(place.style->pattern);
  return {list, place.level, IsCounted(kind) ? numbers[own] : std::nullopt};
}

/// A list that names no style has that of its paragraphs.
ListStyle& Numbering::StyleOf(Element list) {
  std::string_view name = list["text:style-name"_name];
  if (name.empty()) {
    const auto paragraphStyle = FirstParagraph(list)["text:style-name"_name];
    name = styles_.Find(Family::kParagraph, paragraphStyle).properties.listStyle.value_or("");
  }
  return Define(styles_.FindListStyle(name));
}

ListStyle& Numbering::Define(Element element) {
  const auto [entry, isNew] = listStyles_.try_emplace(element);
  ListStyle& style = entry->second;
  if (!isNew) return style;
  budget_.Spend(Cost::kStyle, kListLevels);

  std::array<Element, kListLevels> described;
  for (const Element level : element) {
    // Levels past the tenth are dropped, and of two with the same number the later one stands.
    const uint32_t number = ParseCount(level["text:level"_name]);
    if (number <= kListLevels) described[number - 1] = level;
  }

  std::array<Label, kListLevels> labels;
  std::array<ListLevel, kListLevels> levels;
  for (uint32_t i = 0; i < kListLevels; ++i) {
    labels[i] = LabelOf(described[i]);
    ListLevel& level = levels[i] = labels[i].level;
    if (!described[i] && element.name() == "text:outline-style"_name) level.format = {};
    style.levels[i] = {level.format.kind, level.start, IndentsOf(described[i], i + 1)};
    // The views must be of the stored label, since moving a string can move its characters, and
    // labels must live until AddList returns.
    level.prefix = labels[i].prefix;
    level.suffix = labels[i].suffix;
    level.characters = LabelCharacters(described[i], level.format.kind, styles_);
  }
  style.pattern = builder_.AddList(levels);
  return style;
}

Sequence& Numbering::NewSequence() {
  budget_.Spend(Cost::kList);
  return sequences_.emplace_back();
}

}  // namespace pagewright::host::odf
