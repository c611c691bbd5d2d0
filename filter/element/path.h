// The steps of an element path.
#pragma once

#include <cstdint>
#include <span>

#include "framework/flags.h"

namespace pagewright {

/// A named element's code, an index code, or a member's number from 1.
enum class Step : uint32_t {
  kCurrent = 0x40000001,
  kFirst = 0x40000002,
  kPrevious = 0x40000003,
  kNext = 0x40000004,
  kLast = 0x40000005,
  kEvery = 0x40000006,
  kUp = 0x40000007,
  kDown = 0x40000008,
  kLeft = 0x40000009,
  kRight = 0x4000000A,

  // The endings of a path that asks for a number.
  kCountFrom0 = 0x40000010,
  kCount = 0x40000020,
  kValueFrom0 = 0x40000030,
  kValue = 0x40000040,

  kDocuments = 0x80000001,
  kSections = 0x80000002,
  kProperty = 0x81000000,
  kAuthor = 0x81000001,
  kPropertyTitle = 0x81000002,
  kKeywords = 0x81000003,
  kComment = 0x81000004,
  kAnnotators = 0x81000005,
  kSubject = 0x81000006,
  kFrames = 0x82000001,
  kTables = 0x82000002,
  kGraphics = 0x82000003,
  kTableOfContents = 0x82000004,
  kIndex = 0x82000005,
  kTableOfAuthorities = 0x82000006,
  kTableOfFigures = 0x82000007,
  kFootnotes = 0x83000001,
  kEndnotes = 0x83000002,
  kAnnotations = 0x83000003,
  kComments = 0x83000004,
  kOtherNotes = 0x83000005,
  kHeaders = 0x83000006,
  kFooters = 0x83000007,
  kWatermarks = 0x83000008,
  kSeparator = 0x83000009,
  kIndexEntries = 0x84000002,
  kCaption = 0x84000003,
  kFootnoteReference = 0x84000004,
  kEndnoteReference = 0x84000005,
  kAnnotationReference = 0x84000006,
  kBookmarks = 0x84000007,
  kPragma = 0x85000000,
  kCharset = 0x85000001,
  kType = 0x85000002,
  kSourceFileName = 0x85000003,
  kCssFile = 0x85000004,
  kJsFile = 0x85000005,
  kHeadings = 0x86000000,  ///< Plus the level of the headings that it holds.
  kFullName = 0x87000001,
  kBaseName = 0x87000002,
  kPath = 0x87000003,
  kRefLink = 0x87000004,
  kItemNumber = 0x87000005,
  kDecompressedFile = 0x87000006,
  kSize = 0x87000007,
  kDate = 0x87000008,
  kGrids = 0x88000000,

  kBodyOrImage = 0xFFFFFFF7,
  kBody = 0xFFFFFFF8,
  kImage = 0xFFFFFFF9,
  kPreface = 0xFFFFFFFA,
  kName = 0xFFFFFFFB,
  kOthers = 0xFFFFFFFC,
  kContents = 0xFFFFFFFD,
  kTitle = 0xFFFFFFFE,
  kAll = 0xFFFFFFFF,
};

using Steps = std::span<const Step>;

constexpr Step Member(uint32_t number) { return static_cast<Step>(number); }
constexpr uint32_t NumberOf(Step step) { return static_cast<uint32_t>(step); }
constexpr Step HeadingsOfLevel(uint32_t level) { return Member(NumberOf(Step::kHeadings) + level); }

/// What an insert statement asks of its element.
enum class InsertFlag : uint32_t {
  kProperty = 0x10000000,
  kXmlName = 0x20000000,  ///< Characters that cannot stand in an XML name are dropped.
  kNoBookmarks = 0x40000000,
  kNoTags = 0x80000000,
};
using InsertFlags = Flags<InsertFlag>;

/// The size asked of a section's image, in pixels; 0 when it is not asked.
struct ImageSize {
  uint32_t width = 0, height = 0;
};

enum class SortOrder : uint32_t { kNone = 0, kBaseName = 1, kFullName = 2 };

}  // namespace pagewright
