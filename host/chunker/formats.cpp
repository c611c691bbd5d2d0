/*
 * Registers styles and formats in the store and hands out their indexes as handles. Whatever is
 * given is first copied by `Keep`, so that names, fonts and tab stops no longer depend on the
 * caller. Character formats and cell format tags are then looked up by key and reused, while
 * styles, paragraph formats and cell formats are appended on each call. A style is resolved
 * against its parent as it is added, so the parent has to be there first. Handles and style ids
 * that are not known fall back to the defaults.
 */
#include "host/chunker/formats.h"

#include <algorithm>
#include <string>

#include "host/chunker/changes.h"

namespace pagewright::host {
namespace {

constexpr uint16_t kHeadingPoints[] = {24, 18, 14, 12, 11, 10, 10, 10, 10};

/// What a format cannot state: it comes from the stream, or from the filter.
constexpr ParaAttrs kNotOfFormats{ParaAttr::kStyle,           ParaAttr::kList,
                                  ParaAttr::kListLevel,       ParaAttr::kCounterValue,
                                  ParaAttr::kExtraIndents,    ParaAttr::kPageSize,
                                  ParaAttr::kVerticalMargins, ParaAttr::kHorizontalMargins};

// Level 0 is no heading, and levels beyond the ninth count as the ninth.
PredefinedStyle HeadingOfLevel(uint32_t level) {
  if (level == 0) return PredefinedStyle::kNone;
  const uint32_t heading = static_cast<uint32_t>(PredefinedStyle::kHeading1) - 1 +
                           std::min<uint32_t>(level, std::size(kHeadingPoints));
  return PredefinedStyle{heading};
}

/// A style states its direction itself, and a heading the attributes for which a filter has
/// defaults, so that neither depends on how a filter merges ancestors.
void StateWhatIsNotInherited(const StoredStyle& parent, STYLEENTRY& entry) {
  CharAttrs wanted = CharAttr::kRightToLeft;
  const PredefinedStyle predefined = entry.info.predefined;
  if (predefined >= PredefinedStyle::kHeading1 && predefined <= PredefinedStyle::kHeading6) {
    wanted.Set({CharAttr::kBold, CharAttr::kHeight, CharAttr::kColour});
  }
  // Fills in only what the style leaves unstated. The parent's `characters` already hold its
  // ancestors' formatting, so no walk up the chain is needed.
  MergeCharacters(parent.characters, wanted - entry.block.charFmt.stated, entry.block.charFmt);

  HTMLPARAFMT& paragraph = entry.block.paraFmt;
  const HTMLPARAFMT& inherited = parent.entry.block.paraFmt;
  // Looking at the parent alone is enough, since each style copied its own parent's direction in
  // the same way.
  if ((inherited.stated - paragraph.stated).Has(ParaAttr::kDirection)) {
    paragraph.stated.Set(ParaAttr::kDirection);
    paragraph.rightToLeft = inherited.rightToLeft;
  }
}

/// `Holder` is a stored style or a paragraph's record.
template <typename Holder>
void InheritTabs(const StoredStyle& style, Holder& holder) {
  // The list is taken over whole or not at all: a style with one stop of its own gets none of its
  // parent's. An interval of 0 counts as not given.
  if (holder.tabStops.empty()) holder.tabStops = style.tabStops;
  if (holder.tabInterval == 0) holder.tabInterval = style.tabInterval;
}

}  // namespace

Formats::Formats(Draft& draft) : draft_(draft), store_(draft.store()) {
  static_assert(std::size(kHeadingPoints) == kHeadingLevels);
  // Adding a record without formatting thus gives the default handle and appends nothing.
  charFormats_.emplace(KeyOf({}), CharFormat{});
}

StyleId Formats::AddStyle(const Style& style) {
  StoredStyle stored;
  STYLEENTRY& entry = stored.entry;
  entry.info = {.id = static_cast<StyleId>(store_.styles.size()),
                .basedOn = KnownStyle(style.parent),
                .kind = style.kind,
                .predefined = HeadingOfLevel(style.headingLevel),
                .name = draft_.AddString(style.name)};
  entry.block = {style.cell, Keep(style.paragraph), Keep(style.characters)};
  entry.outlineLevel = HeadingOfLevel(style.outlineLevel);
  entry.isTitle = style.isTitle;
  stored.tabStops = entry.block.paraFmt.tabStops;
  stored.tabInterval = entry.block.paraFmt.tabInterval;

  // The pointer leads into the vector that `Append` grows, so it must not be used after the append
  // below.
  if (const StoredStyle* parent = ElementAt(store_.styles, entry.info.basedOn)) {
    StateWhatIsNotInherited(*parent, entry);
    InheritTabs(*parent, stored);
    // Begins with the parent's result and lays the style's own over it. A parent with bold at 12
    // points and a child that states 14 give bold at 14 here, while the child's `entry` states the
    // height alone, unless it is a heading.
    stored.characters = parent->characters;
  }
  MergeCharacters(entry.block.charFmt, kAllCharAttrs, stored.characters);
  return draft_.Append(store_.styles, stored, kMaxStyles);
}

CharFormat Formats::Add(const HTMLCHARFMT& direct) {
  const HTMLCHARFMT format = Keep(direct);
  // The key is made from the kept copy, not from the caller's record, whose strings may be gone by
  // the next lookup. `Flow` compares handles by index, so reusing one also spares character items.
  const auto [known, isNew] = charFormats_.try_emplace(KeyOf(format));
  if (isNew) known->second = {draft_.Append(store_.charFormats, format, kMaxFormats)};
  return known->second;
}

ParaFormat Formats::Add(const HTMLPARAFMT& direct, CharFormat characters) {
  StoredParaFormat format{Keep(direct), Known(characters)};
  // A format without tab stops or interval gets those of its style now, so the style has to be
  // added before it.
  if (const StoredStyle* style = ElementAt(store_.styles, format.paragraph.styleId)) {
    InheritTabs(*style, format.paragraph);
  }
  return {draft_.Append(store_.paraFormats, format, kMaxFormats)};
}

CellFormat Formats::Add(const HTMLCELLINFO& cell, CharFormat characters, StyleId style) {
  return {
      draft_.Append(store_.cellFormats, {cell, Known(characters), KnownStyle(style)}, kMaxFormats)};
}

ParaFormat Formats::Heading(uint32_t level) {
  // Level 0 gives the first heading and 12 the ninth. This also keeps the number in the style's
  // name to one digit.
  level = std::clamp<uint32_t>(level, 1, kHeadingLevels);
  ParaFormat& format = headings_[level - 1];
  // Index 0 marks a level that has not been used yet; its style is made on first use.
  if (format.index != 0) return format;

  const std::u16string name = std::u16string(u"Heading ") + static_cast<char16_t>(u'0' + level);
  Style style{.name = name, .headingLevel = level};
  style.characters.Switch(CharAttr::kBold);
  style.characters.stated.Set(CharAttr::kHeight);
  // Level 2 has 18 points, which is 360 twips.
  style.characters.height = kHeadingPoints[level - 1] * kTwipsPerPoint;
  return format = Add(HTMLPARAFMT{.styleId = AddStyle(style)}, {});
}

ChangeId Formats::CellFormatTag(CellFormat cell, const ValueFormat& value) {
  // A thousand cells with the same look and value format share one record and one tag. The tag
  // goes to the definitions, so it can be made while the body is in the middle of a cell.
  const auto [known, isNew] = cellFormatTags_.try_emplace(
      {cell.index, value.kind, value.decimals, value.negativeColour, value.textColour});
  if (isNew) {
    const uint32_t data = draft_.AddRecord(CellFormatData{cell, value});
    known->second = draft_.definitions().AddTag(TagId::kCellFormat, data);
  }
  return known->second;
}

CharFormat Formats::Known(CharFormat format) const {
  return format.index < store_.charFormats.size() ? format : CharFormat{};
}

ParaFormat Formats::Known(ParaFormat format) const {
  return format.index < store_.paraFormats.size() ? format : ParaFormat{};
}

CellFormat Formats::Known(CellFormat format) const {
  return format.index < store_.cellFormats.size() ? format : CellFormat{};
}

// Has to list whatever can tell two formats apart: a field left out would give different formats
// the same handle.
Formats::CharKey Formats::KeyOf(const HTMLCHARFMT& format) {
  return {format.stated.word(), format.on.word(),  format.styleId,    format.charset,
          format.height,        format.baseline,   format.spacing,    format.spacingMode,
          format.altFont,       format.colour,     format.background, format.face,
          format.faceCharset,   format.scriptFonts};
}

// Styles not added yet count as unknown too.
StyleId Formats::KnownStyle(StyleId id) const { return id < store_.styles.size() ? id : kNoId; }

HTMLCHARFMT Formats::Keep(const HTMLCHARFMT& given) {
  HTMLCHARFMT format;
  // Merging into an empty record leaves behind the values of attributes that are not stated, which
  // would otherwise make equal formats differ in their keys.
  MergeCharacters(given, kAllCharAttrs, format);
  format.styleId = KnownStyle(given.styleId);
  // The flag follows the checked id, so a format that names an unknown style states none.
  format.stated.Set(CharAttr::kStyle, format.styleId != kNoId);
  format.face = draft_.Keep(format.face);
  if (format.scriptFonts != nullptr) {
    SCRIPTFONTS& fonts = store_.scriptFonts.emplace_back(*format.scriptFonts);
    for (FONTSLOT* slot : {&fonts.asian, &fonts.ascii, &fonts.middleEastern, &fonts.rightToLeft}) {
      slot->face = draft_.Keep(slot->face);
    }
    // The format keeps this address, so the container must not move its elements as it grows.
    format.scriptFonts = &fonts;
  }
  return format;
}

HTMLPARAFMT Formats::Keep(const HTMLPARAFMT& given) {
  HTMLPARAFMT format = given;
  format.stated.Clear(kNotOfFormats);
  format.styleId = KnownStyle(given.styleId);
  // Drops the view of the caller's memory first, so that none is left when there are no stops or
  // the limit is passed.
  format.tabStops = {};
  if (!given.tabStops.empty() && draft_.CountTabStops(given.tabStops.size())) {
    auto& stops = store_.tabStops.emplace_back(given.tabStops.begin(), given.tabStops.end());
    // Stops may come in any order: 1440 and 720 are stored as 720 and 1440.
    std::ranges::sort(stops, {}, &HTMLTABSTOP::position);
    format.tabStops = stops;
  }
  return format;
}

}  // namespace pagewright::host
