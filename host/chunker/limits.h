// How much a document may hold. One at these limits still converts in seconds and within a
// gigabyte; one beyond them is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagewright::host {

inline constexpr size_t kMaxItems = 16'000'000;
inline constexpr size_t kMaxCharacters = 100'000'000;
/// Of names, link targets and the like, in all.
inline constexpr size_t kMaxStringCharacters = 32'000'000;
inline constexpr size_t kMaxTags = 2'000'000;
/// Of one kind.
inline constexpr size_t kMaxRecords = 1'000'000;
inline constexpr size_t kMaxObjects = 20'000;
inline constexpr size_t kMaxHeadings = 200'000;
/// An archive's records count as sections.
inline constexpr size_t kMaxSections = 100'000;

inline constexpr size_t kMaxTableCells = 1'000'000;
/// Of those that have items. An empty cell takes no room.
inline constexpr size_t kMaxSheetCells = 8'000'000;
inline constexpr size_t kMaxSheetRows = 1'048'576;
inline constexpr size_t kMaxSheetColumns = 16'384;

inline constexpr size_t kMaxStyles = 100'000;
/// Of characters, of paragraphs and of cells, each.
inline constexpr size_t kMaxFormats = 250'000;
inline constexpr size_t kMaxTabStops = 1'000'000;
inline constexpr size_t kMaxLists = 1'000'000;
inline constexpr size_t kMaxListLevels = 250'000;
/// A deeper list item counts as one of this level.
inline constexpr uint32_t kDeepestListLevel = 32;

/// Of tables, their cells and asides in each other, and of tags in each other.
inline constexpr size_t kMaxNesting = 256;

}  // namespace pagewright::host
