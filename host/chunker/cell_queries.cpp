// The queries for tables in text, and for the cells of sheets, databases and archives.
#include <algorithm>

#include "framework/chunker.h"
#include "host/chunker/store.h"

namespace pagewright {

using host::Ask;
using host::ElementAt;
using host::StoredGrid;
using host::StoredTable;

namespace {

// Queries that return a reference give one of these when a lookup finds nothing, so the reference
// outlives the call and the caller has no null to test.
constexpr TABLEROWINFO kNoRow;
constexpr TABLECELLINFO kNoCell;
constexpr StoredGrid::Column kNoColumn;

// Finds the table by its id alone and ignores the counts in `table`. Null when either the table or
// the row is not there.
const StoredTable::Row* RowOf(HCHUNKER chunker, const TABLEINFO& table, uint32_t row) {
  const StoredTable* found = ElementAt(Ask(chunker).tables, table.id);
  return found != nullptr ? ElementAt(found->rows, row) : nullptr;
}

/// One without columns for a section that there is not.
const StoredGrid& GridOf(HCHUNKER chunker, uint32_t section) {
  static const StoredGrid kNoGrid;
  const host::StoredSection* found = ElementAt(Ask(chunker).sections, section);
  return found != nullptr ? found->grid : kNoGrid;
}

// A section that is not there comes through `GridOf` as a grid without columns, and so ends at
// `kNoColumn` as well.
const StoredGrid::Column& ColumnOf(HCHUNKER chunker, uint32_t section, uint32_t column) {
  const StoredGrid::Column* found = ElementAt(GridOf(chunker, section).columns, column);
  return found != nullptr ? *found : kNoColumn;
}

// Lays `format` over what `cell` already holds. Most attributes replace only if the format states
// them; `hidden` can be turned on but not off, and `wraps` is taken over in any case.
void MergeCell(const HTMLCELLINFO& format, HTMLCELLINFO& cell) {
  if (format.alignment != Alignment::kUnstated) cell.alignment = format.alignment;
  if (format.verticalAlignment != VerticalAlignment::kUnstated) {
    cell.verticalAlignment = format.verticalAlignment;
  }
  if (format.shading.pattern != ShadingPattern::kNone) cell.shading = format.shading;
  if (format.valueKind == ValueKind::kNumber) cell.valueKind = format.valueKind;
  cell.hidden = cell.hidden || format.hidden;
  cell.wraps = format.wraps;
}

/// The first item that `matches` in the cell that begins at `id`.
template <typename Predicate>
ItemId FindInCell(const Chunker& store, ItemId id, Predicate matches) {
  // With this check `id + 1` is at most one past the last item.
  if (id >= store.items.size()) return kNoId;
  // The search begins behind the cell's own item, which would otherwise stop it at once. It also
  // stops at the next cell or section, so that it does not run on through the document.
  const ItemId found = store.Find({id + 1, kNoId}, [&](const CHUNKITEM& item) {
    return matches(item) || kCellItems.Has(item.kind) || item.kind == ItemKind::kSectionChange;
  });
  // The stop may have been a boundary rather than a match, so the item is tested once more.
  return found != kNoId && matches(store.items[found]) ? found : kNoId;
}

}  // namespace

// The item's `a` is the table's index, as `TableRows::BeginCell` wrote it.
std::optional<TABLEINFO> CUGetTableInfo(HCHUNKER chunker, ItemId tableBegin) {
  const CHUNKITEM* item = Ask(chunker).ItemOfKind(tableBegin, ItemKind::kTableBegin);
  const StoredTable* table = item != nullptr ? ElementAt(chunker->tables, item->a) : nullptr;
  if (table == nullptr) return std::nullopt;
  return TABLEINFO{item->a, static_cast<uint32_t>(table->rows.size()), table->columns};
}

const TABLEROWINFO& CUGetRowInfo(HCHUNKER chunker, const TABLEINFO& table, uint32_t row) {
  const StoredTable::Row* found = RowOf(chunker, table, row);
  return found != nullptr ? found->info : kNoRow;
}

const TABLECELLINFO& CUGetCellInfo(HCHUNKER chunker, const TABLEINFO& table, uint32_t row,
                                   uint32_t cell) {
  const StoredTable::Row* found = RowOf(chunker, table, row);
  // The cells of all rows lie in one vector, so this bound keeps a query within its row. With
  // `firstCell` 4 and `cellCount` 3 the row has cells 4 to 6, and cell 3 would already be the next
  // row's first.
  if (found == nullptr || cell >= found->info.cellCount) return kNoCell;
  return chunker->tables[table.id].cells[found->firstCell + cell];
}

ItemRange CUGetSSCellRange(HCHUNKER chunker, uint32_t section, uint32_t row, uint32_t column) {
  const StoredGrid& grid = GridOf(chunker, section);
  if (row >= grid.rowEnds.size()) return {};
  // `rowEnds` holds for each row the index one past its last cell: with ends 3 and 5, row 1 has
  // cells 3 and 4.
  const auto first = grid.cells.begin() + (row == 0 ? 0 : grid.rowEnds[row - 1]);
  const auto end = grid.cells.begin() + grid.rowEnds[row];
  // In a row without empty cells each stands at its column.
  if (column < end - first && first[column].column == column) return first[column].items;
  // The cells of a row stand in rising column order, as the search needs. With cells at columns 0,
  // 2 and 5, column 2 is found here, while column 3 lands on the cell at 5 and gives an empty
  // range.
  const auto cell = std::lower_bound(
      first, end, column,
      [](const StoredGrid::Cell& each, uint32_t wanted) { return each.column < wanted; });
  return cell != end && cell->column == column ? cell->items : ItemRange{};
}

bool CUGetSSNoSpill(HCHUNKER chunker, uint32_t section) { return GridOf(chunker, section).noSpill; }

// The span looks into the grid's own vector, so it is good only as long as that vector is
// unchanged.
std::span<const MERGEDBLOCK> CUGetSSCellMergeInfo(HCHUNKER chunker, uint32_t section) {
  return GridOf(chunker, section).merges;
}

uint32_t CUGetSSDBCellWidth(HCHUNKER chunker, uint32_t section, uint32_t column) {
  return ColumnOf(chunker, section, column).width;
}

StringId CUFindSSDBCellNameId(HCHUNKER chunker, uint32_t section, uint32_t column) {
  return ColumnOf(chunker, section, column).name;
}

void CUGatherSSDBCellInfo(HCHUNKER chunker, ItemId id, HTMLCELLINFO& cell) {
  const Chunker& store = Ask(chunker);
  const CHUNKITEM* item = ElementAt(store.items, id);
  if (item == nullptr) return;
  const auto isValue = [](const CHUNKITEM& each) { return each.kind == ItemKind::kValue; };
  // A field cell counts as a number once it holds a value item, whatever its format says.
  if (item->kind == ItemKind::kFieldCell && FindInCell(store, id, isValue) != kNoId) {
    cell.valueKind = ValueKind::kNumber;
  }
  // Without this flag the cell's `c` is not looked up as a format change, and `cell` keeps what
  // the caller put there.
  if (!Flags<CellFlag>::FromWord(item->a).Has(CellFlag::kFormatByChangeId)) return;
  const host::CellFormatData* format =
      store.CellFormatAt(store.FindTag(item->c, TagId::kCellFormat).first);
  // Index 0 means no cell format. Merging it would still overwrite `wraps`, so it is passed over.
  if (format != nullptr && format->cell.index != 0) {
    MergeCell(store.cellFormats[format->cell.index].cell, cell);
  }
}

ItemId CUFindSSCellTagInLineId(HCHUNKER chunker, ItemId id) {
  return FindInCell(Ask(chunker), id, [](const CHUNKITEM& item) {
    return item.kind == ItemKind::kTagBegin && TagId{item.a} == TagId::kCellFormat;
  });
}

ItemId CUFindDBStartFieldInfoId(HCHUNKER chunker, uint32_t section) {
  return GridOf(chunker, section).fields;
}

ItemId CUGetDBCellFormatId(HCHUNKER chunker, uint32_t section, uint32_t column) {
  return chunker->FindTag(ColumnOf(chunker, section, column).format, TagId::kCellFormat).first;
}

// The columns are the same for every archive and so come from a constant; a section of another
// type gets an empty description.
ARCHIVECOLUMNINFO CUGetArchiveTreeRecordColInfo(HCHUNKER chunker, uint32_t section) {
  const SECTIONINFO* info = CHGetSectionInfo(chunker, section);
  const bool isArchive = info != nullptr && info->type == SectionType::kArchive;
  return isArchive ? host::kArchiveColumns : ARCHIVECOLUMNINFO{};
}

}  // namespace pagewright
