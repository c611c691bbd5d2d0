/*
 * Turns a flavour number into the features and tag rows that an export may use. The number selects
 * a single bit, and the masks of the features and of the tag table are tested against it. The tags
 * also depend on the features and the font flags, so a change to either runs DecideTags again,
 * which rebuilds the whole table of allowed tags.
 */
#include "filter/writer/flavour.h"

namespace pagewright {
namespace {

struct FlavourBit {
  uint32_t number;
  uint16_t bit;
};

// Serves each number that the table below lacks, such as Flavour::kDefault, which is 23.
constexpr uint16_t kDefaultBit = 0x8;
// Numbers that share a bit cannot be told apart afterwards: 25, 26, 27, 31 and 32 act just as 20
// does.
constexpr FlavourBit kFlavourBits[] = {
    {20, 0x1},   {21, 0x2},   {22, 0x4}, {25, 0x1}, {26, 0x1},    {27, 0x1},    {28, 0x100},
    {29, 0x200}, {30, 0x400}, {31, 0x1}, {32, 0x1}, {33, 0x2000}, {34, 0x4000}, {35, 0x8000},
};

struct FeatureMask {
  Feature feature;
  uint16_t flavours;
};

// A feature is on if its mask holds the flavour's bit. Number 28 has bit 0x100, so 0x2105 turns
// kPlainLists on and 0xC618 leaves kTabScript off.
constexpr FeatureMask kFeatureMasks[] = {
    {Feature::kNestedTableLines, 0x2104},   {Feature::kEmptyRowLines, 0x0100},
    {Feature::kEmptyColumnLines, 0x0100},   {Feature::kIndentBySpaces, 0x2107},
    {Feature::kMarginByBlockquote, 0x271C}, {Feature::kFirstLineIsSpace, 0x2107},
    {Feature::kMarginByList, 0x271C},       {Feature::kSpaceByBlankLines, 0x2107},
    {Feature::kFallbackTags, 0xE71F},       {Feature::kPlainLists, 0x2105},
    {Feature::kAlignByDiv, 0xE71F},         {Feature::kTabScript, 0xC618},
    {Feature::kNumericReferences, 0xC618},  {Feature::kAlignByCentre, 0xE71F},
    {Feature::kEmptyCells, 0xE71D},         {Feature::kPositionedFrames, 0xC618},
    {Feature::kNamedNoBreakSpace, 0xE71D},
};

/// A row is taken away when all of its flags are set.
struct FontRow {
  Tag tag;
  Flags<FontFlag> flags;
};

constexpr FontRow kFontRows[] = {
    {Tag::kFontSize, FontFlag::kNoSizes},
    {Tag::kCssFontSize, FontFlag::kNoSizes},
    {Tag::kFontColour, FontFlag::kNoColours},
    {Tag::kCssColour, FontFlag::kNoColours},
    {Tag::kFontFace, FontFlag::kNoFaces},
    {Tag::kCssFontFamily, FontFlag::kNoFaces},
    {Tag::kCssNumberFace, FontFlag::kNoFaces},
    {Tag::kFont, {FontFlag::kNoSizes, FontFlag::kNoColours, FontFlag::kNoFaces}},
};

constexpr bool InFlavours(std::initializer_list<Tag> tags, uint16_t flavours) {
  for (Tag tag : tags) {
    if (RowOf(tag).flavours != flavours) return false;
  }
  return true;
}

// The writers have no second choice for these rows, and never try those.
static_assert(InFlavours({Tag::kAnchor, Tag::kHref, Tag::kAnchorName, Tag::kBreak, Tag::kImage,
                          Tag::kParagraph, Tag::kHeading1, Tag::kHeading6, Tag::kBulletList,
                          Tag::kNumberedList, Tag::kListItem, Tag::kComment},
                         0xE71F));
// With a mask of 0 no flavour bit selects these rows, so only the fallback rule in DecideTags can
// allow them.
static_assert(InFlavours({Tag::kBig, Tag::kSmall, Tag::kDeleted, Tag::kInserted, Tag::kListPlain,
                          Tag::kTableBorderStyle, Tag::kLinkDestination, Tag::kImageUnclosed,
                          Tag::kBreakUnclosed, Tag::kCentreUnclosed, Tag::kRightUnclosed,
                          Tag::kBareNewLine},
                         0));

}  // namespace

Flavour::Flavour(uint32_t number) : bit_(kDefaultBit) {
  for (const FlavourBit& flavour : kFlavourBits) {
    if (flavour.number == number) bit_ = flavour.bit;
  }
  for (const FeatureMask& mask : kFeatureMasks) features_.Set(mask.feature, mask.flavours & bit_);
  DecideTags();
}

// Clearing kFallbackTags also takes away the rows that were allowed only as fallbacks.
void Flavour::Disable(Flags<Feature> features) {
  features_.Clear(features);
  DecideTags();
}

void Flavour::SetFontFlags(Flags<FontFlag> flags) {
  fontFlags_ = flags;
  DecideTags();
}

// The font rows come second, so a font flag wins over both the flavour's mask and the fallback
// rule.
void Flavour::DecideTags() {
  for (const TAGENTRY& row : tag_table::kRows) {
    allowed_[static_cast<size_t>(row.tag)] =
        (row.flavours & bit_) != 0 || (row.fallback && Has(Feature::kFallbackTags));
  }
  for (const FontRow& row : kFontRows) {
    // With kNoSizes alone, kFontSize goes but kFont stays, as colours and faces may still need it.
    if ((fontFlags_ & row.flags) == row.flags) allowed_[static_cast<size_t>(row.tag)] = false;
  }
}

}  // namespace pagewright
