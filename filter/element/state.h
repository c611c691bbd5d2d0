// What the pre-scan found, and the element tree.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filter/common.h"
#include "filter/element/id_set.h"
#include "filter/element/path.h"
#include "filter/element/prescan.h"
#include "framework/description.h"
#include "framework/utility.h"

namespace pagewright {

struct ELEMENTNODE;

/// Where the headings come from. A later source takes the place of an earlier one.
enum class HeadingSource {
  kNone,
  kOutlineAsides,  ///< Their titles are for tables of contents, and no part of the text.
  kOutlineTags,
  kStyles,
};

/// The hash and the equality of names whose letter case does not count.
struct WithoutCase {
  using is_transparent = void;
  size_t operator()(std::u16string_view name) const { return UTHashWithoutCase(name); }
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    return UTwstrcmpi(a, b) == 0;
  }
};

struct BookmarkPlace {
  ItemId tag = kNoId;
  /// The first item inside the innermost tag around it that the content loop passes over, or 0.
  /// A range that begins before it does not write the bookmark.
  ItemId shelter = 0;
  ReferenceId id = kNoId;
};

/// An archive's record. A folder has no names.
struct ArchiveItem {
  std::u16string_view fullName, baseName;
  uint32_t member = 0;  ///< Its number in `sections`.
};

struct ArchiveState {
  Memory* memory;
  std::pmr::vector<ArchiveItem> items{memory};  ///< By record.
  /// For each member of `sections`, from 0, the number of the one that takes its place.
  std::pmr::vector<uint32_t> byBaseName{memory}, byFullName{memory};
  SortOrder order = SortOrder::kNone;
};

struct ElementState {
  template <typename Value>
  using Index = std::pmr::unordered_map<uint32_t, Value>;

  Memory* memory;
  /// For the many small things that last as long as the export.
  std::pmr::monotonic_buffer_resource arena{memory};

  EXDTDOCUMENT description;
  bool tabsFound = false;
  /// The lists that have a number that no list item can show, and so show all theirs as text.
  std::pmr::unordered_set<uint32_t> textNumberedLists{&arena};
  int32_t smallestLeftMargin = 0, smallestRightMargin = 0;
  HeadingSource headingSource = HeadingSource::kNone;
  /// The least that the pages take, in characters: those of the text, and the markup of each place
  /// of a grid.
  uint64_t leastPageCharacters = 0;

  Index<ReferenceId> notes{&arena}, bookmarks{&arena};  ///< By change id.
  std::pmr::unordered_map<WideString, ReferenceId, WithoutCase, WithoutCase> bookmarkNames{&arena};
  std::pmr::vector<BookmarkPlace> bookmarkPlaces{memory};                  ///< By item.
  Index<uint32_t> tables{&arena}, indexEntries{&arena}, graphics{&arena};  ///< Marker numbers.
  Index<ReferenceText> drawnObjectTexts{&arena}, objectTexts{&arena};
  Index<MeasuredSize> frameSizes{&arena};  ///< By anchor.

  const ELEMENTNODE* root = nullptr;
  /// For each member of `sections`, its position in the description. The folders of an archive
  /// have a record there and are no members.
  std::pmr::vector<uint32_t> sectionOfMember{memory};
  ArchiveState archive{memory};
  IdSet inserted{memory}, linked{memory};
};

}  // namespace pagewright
