// The records in which the framework describes formatting. Lengths are in twips; character heights
// and line spacing are in the section's units. Views and pointers lead into the chunker, and are
// good as long as the document is open.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/charset.h"
#include "framework/flags.h"

namespace pagewright {

using ItemId = uint32_t;
using StyleId = uint32_t;
using StringId = uint32_t;
/// Tells one occurrence of a tag from the others; a note's tags share one.
using ChangeId = uint32_t;
inline constexpr uint32_t kNoId = 0xFFFFFFFF;

inline constexpr int32_t kTwipsPerInch = 1440;
inline constexpr int32_t kTwipsPerPoint = 20;

/// 0x00BBGGRR, or `kPaletteColour` with an index in the low 16 bits.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kNoColour = 0xFFFFFFFF;
inline constexpr Colour kPaletteColour = 0x01000000;

constexpr Colour Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return red | Colour{green} << 8 | Colour{blue} << 16;
}

enum class CharAttr : uint32_t {
  kBold = 0x1,
  kItalic = 0x2,
  kSuperscript = 0x4,
  kSubscript = 0x8,
  kBaseline = 0x10,
  kUnderline = 0x20,
  kDoubleUnderline = 0x40,
  kWordUnderline = 0x80,
  kDottedUnderline = 0x100,
  kCapitals = 0x200,
  kLowerCase = 0x400,
  kCapitalised = 0x800,
  kSmallCapitals = 0x1000,
  kHidden = 0x2000,
  kInserted = 0x4000,
  kDeleted = 0x8000,
  kStrikeout = 0x10000,
  kAnimated = 0x20000,
  kCharset = 0x40000,
  kHeight = 0x80000,
  kColour = 0x100000,
  kFace = 0x200000,
  kOutline = 0x400000,  ///< Shown as bold.
  kShadow = 0x800000,   ///< Shown as bold.
  kSpacing = 0x4000000,
  kBackground = 0x8000000,
  kRightToLeft = 0x10000000,
  kEmbossed = 0x20000000,  ///< Shown in gray.
  kEngraved = 0x40000000,  ///< Shown in gray.
  kStyle = 0x80000000,
};
using CharAttrs = Flags<CharAttr>;

struct FONTSLOT {
  std::u16string_view face;
  Charset charset = Charset::kUnicode;
  uint16_t height = 0;  ///< 0 for the text's own.
};

/// The fonts of text that changes its font with its script. An empty face is not used.
struct SCRIPTFONTS {
  FONTSLOT asian, ascii, middleEastern, rightToLeft;
};

enum class Spacing : uint8_t { kNone = 0, kExpanded = 1, kCondensed = 2 };

struct HTMLCHARFMT {
  CharAttrs stated;  ///< The attributes that count; in the text's own record, those just changed.
  CharAttrs on;      ///< The values of the attributes that are switches.
  StyleId styleId = kNoId;
  Charset charset = Charset::kUnset;
  uint16_t height = 0;
  int16_t baseline = 0;  ///< Negative lowers the text.
  uint16_t spacing = 0;
  Spacing spacingMode = Spacing::kNone;
  bool altFont = false;  ///< The next text run is split over `scriptFonts`.
  Colour colour = kBlack;
  Colour background = kWhite;
  std::u16string_view face;
  Charset faceCharset = Charset::kUnicode;
  const SCRIPTFONTS* scriptFonts = nullptr;

  constexpr void Switch(CharAttr attribute, bool value = true) {
    stated.Set(attribute);
    on.Set(attribute, value);
  }
  constexpr bool IsOn(CharAttrs any) const { return (stated & on).Has(any); }
};

enum class ParaAttr : uint32_t {
  kAlignment = 0x1,
  kSpaceBefore = 0x2,
  kSpaceAfter = 0x4,
  kLineSpacing = 0x8,
  kLeftIndent = 0x10,
  kFirstIndent = 0x20,
  kRightIndent = 0x40,
  kBorders = 0x100,
  kExtraIndents = 0x200,
  kPageSize = 0x400,
  kListLevel = 0x800,
  kCounterValue = 0x1000,
  kList = 0x2000,
  kStyle = 0x4000,
  kShading = 0x10000,
  kVerticalMargins = 0x400000,
  kHorizontalMargins = 0x800000,
  kDirection = 0x1000000,
};
using ParaAttrs = Flags<ParaAttr>;

enum class Alignment : uint16_t {
  kUnstated = 0,
  kLeft = 1,
  kRight = 2,
  kCentre = 3,
  kJustify = 4,
  kGeneral = 5,  ///< Of a cell: numbers right, text left.
};

enum class VerticalAlignment : uint16_t { kUnstated = 0, kTop = 1, kBottom = 2, kMiddle = 3 };

enum class ShadingPattern : uint32_t { kNone = 0, kHatched = 1, kByIntensity = 13 };

struct SHADING {
  ShadingPattern pattern = ShadingPattern::kNone;
  uint32_t intensity = 0;  ///< Of the foreground, 0 to 255.
  Colour foreground = kBlack;
  Colour background = kWhite;

  static constexpr SHADING Solid(Colour colour) {
    return {ShadingPattern::kByIntensity, 255, colour};
  }
  bool operator==(const SHADING&) const = default;
};

/// A line without any of these bits is a plain one.
enum class LineStyle : uint32_t {
  kNone = 0x1,
  kDouble = 0x2,
  kHairline = 0x4,
  kThick = 0x8,
  kDotted = 0x20,
  kDashed = 0x80,
  kDashDot = 0x100,
  kDashDotDot = 0x200,
  kTriple = 0x400,
  kThinThick = 0x800,
  kThickThin = 0x1000,
  kWideThinThick = 0x2000,
  kWideThickThin = 0x4000,
};

struct BORDERSIDE {
  uint32_t width = 0;
  Colour colour = kBlack;
  Flags<LineStyle> style = LineStyle::kNone;
  uint32_t innerSpacing = 0;
  uint32_t outerSpacing = 0;

  constexpr bool IsSet() const { return style != LineStyle::kNone; }
  bool operator==(const BORDERSIDE&) const = default;
};

struct BORDERS {
  BORDERSIDE top, left, bottom, right;
  BORDERSIDE between;  ///< Between two paragraphs that share a box.

  bool operator==(const BORDERS&) const = default;
};

enum class NumberKind : uint16_t {
  kNone = 0,
  kDecimal = 1,
  kLetters = 2,
  kRoman = 3,
  kBullet = 8,
  kLegal = 10,  ///< Decimal, whatever the level's own kind.
};

struct NUMBERFORMAT {
  static constexpr uint16_t kUpperCase = 1;
  static constexpr uint16_t kAllLegal = 0x20;  ///< Every level in the number is shown in digits.
  static constexpr uint16_t kLettersInStep =
      0x40;  ///< Past z come aa, bb, cc: one letter repeated.

  NumberKind kind = NumberKind::kNone;
  uint16_t variant = 0;

  /// Kind in the low half, variant in the high half. 0 is no numbering at all.
  constexpr uint32_t word() const { return static_cast<uint32_t>(kind) | uint32_t{variant} << 16; }
};

enum class LevelFlag : uint32_t {
  kValueIsIndex = 0x10,  ///< A stated counter value counts steps from the start.
  kRestartOnNewList = 0x20,
  kKeepsCounting = 0x40,  ///< A change of own numbering does not restart it.
};

struct LISTLEVELSTYLE {
  Flags<LevelFlag> flags;
  uint32_t start = 1;
  uint32_t step = 1;
  uint32_t firstPosition = 0;
  uint32_t secondPosition = 0;
  ChangeId numberText = kNoId;  ///< Of the tag `TagId::kNumberText`.
  NUMBERFORMAT format;
};

enum class Numbered : uint32_t { kNo = 0, kYes = 1, kUnstated = 0xFFFFFFFF };

struct HTMLTABSTOP {
  int32_t position = 0;  ///< From the paragraph's left indent.
};

struct PAGEGEOMETRY {
  int32_t width = 0, height = 0;
  int32_t leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
};

struct HTMLPARAFMT {
  // What the framework states.
  ParaAttrs stated;
  StyleId styleId = kNoId;
  Alignment alignment = Alignment::kUnstated;
  bool rightToLeft = false;
  uint32_t lineSpacing = 0;
  int32_t spaceBefore = 0, spaceAfter = 0;
  int16_t leftIndent = 0, rightIndent = 0, firstIndent = 0;
  uint16_t tabInterval = 0;               ///< Of the default stops; 0 for half an inch.
  std::span<const HTMLTABSTOP> tabStops;  ///< Ascending. Those of the style too.
  SHADING shading;
  BORDERS borders;
  PAGEGEOMETRY page;

  Numbered numbered = Numbered::kNo;
  uint32_t list = 0;       ///< From 1; 0 for none.
  uint32_t listLevel = 0;  ///< From 1; 0 and `kNoId` for none.
  uint32_t statedCounter = 0;
  bool ownNumbering = false;  ///< `levelStyle` is the paragraph's own, not the list's.
  LISTLEVELSTYLE levelStyle;

  // What the filter gathers. The framework leaves these alone.
  ItemId firstItem = 0;
  uint32_t headingLevel = 0;
  uint32_t counter = 0;  ///< The paragraph's number; for a bullet, its character.
  uint32_t largestHeight = 0;
  int32_t extraLeftIndent = 0, extraRightIndent = 0;
  uint32_t tabCount = 0;  ///< Tab characters in the paragraph.
  bool hasContent = false;
  bool onlyBreaks = false;
  bool hasFrames = false;
};

/// The formatting in force at an item.
struct EXDTSTATE {
  HTMLPARAFMT paragraph;
  HTMLCHARFMT characters;
};

enum class ValueKind : uint32_t { kText = 0, kNumber = 2 };

/// A cell of a table or grid, as the table writer takes it.
struct HTMLCELLINFO {
  ValueKind valueKind = ValueKind::kText;
  bool hidden = false;
  Alignment alignment = Alignment::kLeft;
  VerticalAlignment verticalAlignment = VerticalAlignment::kTop;
  bool wraps = true;
  SHADING shading;
};

enum class RowHeight : uint32_t {
  kUnstated = 0,
  kAutomatic = 1,
  kAtLeast = 2,
  kExact = 3,  ///< With a height of 0, a hidden row.
};

enum class StyleKind : uint32_t { kCharacter = 0, kParagraph = 1 };

/// From `kHeading1` up, the nine heading levels.
enum class PredefinedStyle : uint32_t { kNone = 0, kHeading1 = 2, kHeading6 = 7, kHeading9 = 10 };

/// From 1; 0 for what is no heading.
constexpr uint32_t HeadingLevelOf(PredefinedStyle style) {
  if (style < PredefinedStyle::kHeading1 || style > PredefinedStyle::kHeading9) return 0;
  return static_cast<uint32_t>(style) - static_cast<uint32_t>(PredefinedStyle::kHeading1) + 1;
}

struct HTMLSTYLEINFO {
  StyleId id = kNoId;
  StyleId basedOn = kNoId;
  StyleKind kind = StyleKind::kParagraph;
  PredefinedStyle predefined = PredefinedStyle::kNone;
  StringId name = kNoId;
};

/// What a style states itself, without its ancestors.
struct STYLEBLOCK {
  HTMLCELLINFO cell;
  HTMLPARAFMT paraFmt;
  HTMLCHARFMT charFmt;
};

}  // namespace pagewright
