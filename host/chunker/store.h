// What the chunker holds of a document: the items, one array of text, and the records that items
// name by index. The builder fills it; after that it is only read, by any number of threads.
//
// Beyond what framework/chunker.h tells of the items:
//
//   kParagraphStyle              a: paragraph format, c: list item or 0
//   kCharStyle, kCharAttributes  c: character format
//   kTableBegin                  a: table
//   kValue                       a, b: the low and the high half of the number's bits
#pragma once

#include <bit>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "framework/chunker.h"
#include "framework/utility.h"
#include "host/chunker/document_builder.h"
#include "host/chunker/picture.h"
#include "host/util/faults.h"
#include "host/util/stop.h"

namespace pagewright {
namespace host {

/// A change id is the index of the first tag that bears it.
struct StoredTag {
  ItemRange items;
  uint32_t next = kNoId;  ///< Another tag with the same change id. A note has three in all.
};

struct StoredString {
  uint32_t first = 0, length = 0;
};

struct StoredStyle {
  STYLEENTRY entry;
  // With what it inherits.
  HTMLCHARFMT characters;
  std::span<const HTMLTABSTOP> tabStops;
  uint16_t tabInterval = 0;
};

struct StoredParaFormat {
  HTMLPARAFMT paragraph;
  CharFormat characters;
};

struct StoredCellFormat {
  HTMLCELLINFO cell;
  CharFormat characters;
  StyleId style = kNoId;
};

/// The data of a `TagId::kCellFormat`.
struct CellFormatData {
  CellFormat cell;
  ValueFormat value;
};

struct StoredTable {
  struct Row {
    TABLEROWINFO info;
    uint32_t firstCell = 0;
  };
  std::vector<Row> rows;
  std::vector<TABLECELLINFO> cells;
  uint32_t columns = 0;
};

struct StoredGrid {
  struct Column {
    uint32_t width = 0;
    StringId name = kNoId;
    ChangeId format = kNoId;
  };
  struct Cell {
    uint32_t column = 0;
    ItemRange items;
  };
  std::vector<Column> columns;
  std::vector<Cell> cells;        ///< Those that have items, in reading order.
  std::vector<uint32_t> rowEnds;  ///< By row: where its cells end in `cells`.
  std::vector<MERGEDBLOCK> merges;
  ItemId fields = kNoId;
  bool noSpill = false;
};

struct StoredSection {
  SECTIONINFO info;
  Picture picture;
  StoredGrid grid;
};

inline constexpr ARCHIVECOLUMNINFO kArchiveColumns{.name = 0, .size = 1, .date = 2, .count = 3};

/// The day that a date's value 0 stands for, in days from 1 January 1970.
inline constexpr int32_t kDayOfValueZero = -25569;
inline constexpr int32_t kSecondsPerDay = 86400;

constexpr CHUNKITEM ValueItem(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  return {ItemKind::kValue, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
}
constexpr double ValueOf(const CHUNKITEM& item) {
  return std::bit_cast<double>(uint64_t{item.b} << 32 | item.a);
}

/// Null when `index` is past the end.
template <typename Element>
const Element* ElementAt(const std::vector<Element>& elements, size_t index) {
  return index < elements.size() ? &elements[index] : nullptr;
}

}  // namespace host

class Chunker {
 public:
  std::vector<CHUNKITEM> items;
  std::u16string text;
  std::vector<host::StoredSection> sections;
  std::vector<host::StoredTag> tags;
  std::vector<host::StoredTable> tables;
  std::vector<host::Picture> pictures;  ///< By object record.
  std::vector<Colour> colours;

  std::vector<host::StoredString> strings;
  std::u16string stringText;

  // The first format of each kind, and the first list item, state nothing.
  std::vector<host::StoredStyle> styles;
  std::vector<HTMLCHARFMT> charFormats{1};
  std::vector<host::StoredParaFormat> paraFormats{1};
  std::vector<host::StoredCellFormat> cellFormats{1};
  std::vector<host::ListItem> listItems{1};
  std::vector<std::vector<LISTLEVELSTYLE>> listLooks;
  std::vector<uint32_t> lookOfList;  ///< From list 1 on.

  // What the formats point to. These never move their elements.
  std::unordered_set<std::u16string> names;
  std::deque<std::vector<HTMLTABSTOP>> tabStops;
  std::deque<SCRIPTFONTS> scriptFonts;

  std::tuple<std::vector<OUTLINEDATA>, std::vector<BOOKMARKDATA>, std::vector<HYPERLINKDATA>,
             std::vector<PROPERTYDATA>, std::vector<FRAMEDATA>, std::vector<LOCATOR>,
             std::vector<OBJECTINFO>, std::vector<DRAWNOBJECT>, std::vector<TRANSFORM>,
             std::vector<host::CellFormatData>>
      records;

  template <typename Record>
  const Record* RecordAt(uint32_t id) const {
    return host::ElementAt(std::get<std::vector<Record>>(records), id);
  }
  /// Null unless the item exists and is of that kind.
  const CHUNKITEM* ItemOfKind(ItemId id, ItemKind kind) const {
    return id < items.size() && items[id].kind == kind ? &items[id] : nullptr;
  }

  /// About what the store holds in memory, for the bound of the exports that read it.
  size_t HeldBytes() const;

  /// The end item of the tag that begins at `begin`; `begin` itself when none does.
  ItemId TagEnd(ItemId begin) const;
  ItemRange FindTag(ChangeId change, TagId tag) const;
  /// The item behind `id`, or behind the aside that begins there.
  ItemId StepOver(ItemId id) const {
    const CHUNKITEM& item = items[id];
    return (item.kind == ItemKind::kTagBegin && IsAside(TagId{item.a}) ? TagEnd(id) : id) + 1;
  }
  /// The first item of `range` outside asides that `matches`, or `kNoId`.
  template <typename Predicate>
  ItemId Find(ItemRange range, Predicate matches) const {
    for (ItemId id = range.first; id <= range.last && id < items.size(); id = StepOver(id)) {
      if (matches(items[id])) return id;
    }
    return kNoId;
  }

  /// `level` counts from 0.
  const LISTLEVELSTYLE* ListLevel(uint32_t list, uint32_t level) const;
  /// Null unless a format tag with data begins at `tag`.
  const host::CellFormatData* CellFormatAt(ItemId tag) const;
};

namespace host {

/// Every query begins here, so that each can be made to bail out, as each does once the exports
/// have been asked to stop.
inline const Chunker& Ask(HCHUNKER chunker) {
  if (MustFail(Fault::kChunkerCall) || StopRequested()) [[unlikely]]
    throw BailOut{};
  return *chunker;
}

}  // namespace host
}  // namespace pagewright
