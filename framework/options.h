// The options of an export, by their numbers. docs/options.md gives their defaults.
#pragma once

#include <cstdint>

namespace pagewright {

enum class Option : uint32_t {
  kOutputCharset = 1,
  kTemplate = 3,  ///< A file specification.
  kGraphicWidth = 4,
  kGraphicHeight = 5,
  kGraphicType = 6,
  kFlavour = 7,
  kGraphicCrop = 8,  ///< A `CROP` block.
  kTestFlags = 15,
  kGifInterlaced = 17,
  kJpegQuality = 18,
  kGraphicObjectValue = 19,
  kGraphicDpiAcross = 25,
  kGraphicDpiDown = 26,
  kStrictness = 27,
  kGraphicReportSize = 29,
  kGraphicSizeMethod = 30,
  kByteOrder = 31,
  kWideCallbacks = 32,
  kNoNewlines = 33,
  kGraphicDpi = 34,
  kDefaultFont = 35,  ///< A `TEXTOPTION` block.
  kSimpleClassNames = 36,
  kGraphicSizeLimit = 38,  ///< In pixels, width times height.
  kGraphicWidthLimit = 39,
  kGraphicHeightLimit = 40,
  kTextNumbers = 41,
  kImageBytes = 48,  ///< For each piece of an export; for the one image of a graphics sub-export.
  kTabStops = 49,
  kPieceCharacters = 50,
  kCompactText = 51,
  kSeparateImageBudget = 53,
  kCallbackGates = 54,
  kGridRows = 55,
  kGridColumns = 56,
  kGridAdvance = 57,
  kGridWrap = 58,
  kAlignImages = 59,
  kFontFlags = 60,
  kShowHidden = 79,
  kLinkedDocuments = 94,
  kReplacementCharacter = 98,
  kGifSupport = 273246,           ///< 2 takes GIF away.
  kJpegSupport = 273247,          ///< 4 takes JPEG away.
  kGraphicSettings = 337783,      ///< A block that the filter only passes on.
  kMoreGraphicSettings = 337797,  ///< Likewise.
  kInternational = 338681,        ///< An `INTERNATIONAL` block.
};

/// The bit of `Option::kTestFlags` that makes date and time fields show a fixed moment.
inline constexpr uint32_t kFixedMoment = 0x100;

/// Percentages of a picture to cut off.
struct CROP {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/// A zero-terminated text that the application owns.
struct TEXTOPTION {
  const void* text = nullptr;
  bool wide = false;
};

enum class DateOrder : uint16_t { kMonthFirst = 0, kDayFirst = 1, kYearFirst = 2 };

struct INTERNATIONAL {
  char dateSeparator = '/';
  char timeSeparator = ':';
  DateOrder dateOrder = DateOrder::kMonthFirst;
};

}  // namespace pagewright
