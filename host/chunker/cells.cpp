/*
 * Turns rows and cells, as they arrive, into items in the draft's stream and into records of where
 * each row and cell lies. A text table comes into being with its first cell, while a grid tracks
 * the places filled in its row and begins a new row when that is full. Empty grid places are only
 * summed up, and reach the stream as one count before the next item that needs its place known.
 * Beginning a row closes the one before it, so `End` has to be called to close the last.
 */
#include "host/chunker/cells.h"

#include <algorithm>

namespace pagewright::host {
namespace {

constexpr uint32_t kSpillFlagsMask = (1U << kSpillShift) - 1;
// A count of places up to the column limit thus fits into the 16 bits above the flags.
static_assert(kMaxSheetColumns <= kSpillFlagsMask);
/// What a copy of a cell may hold: nothing that has a record of its own, as a tag has.
constexpr ItemKinds kCopyable{7, 8, 9, 24, 25, 28, 70, 71, 72, 73, 74, 84, 86, 87, 95, 224};

/// The filter carries a cell's character formatting into the next one, so each ends with this.
constexpr CHUNKITEM kNoFormatting{ItemKind::kCharStyle, kRunStyle, kNoId};

}  // namespace

void TableRows::Row(const TABLEROWINFO& row) {
  EndRow();
  nextRow_ = row;
  // `BeginCell` counts the cells itself, so a count from the caller must not be added to.
  nextRow_.cellCount = 0;
}

void TableRows::BeginCell(const TABLECELLINFO& cell) {
  std::vector<StoredTable>& tables = draft_.store().tables;
  if (!begun()) {
    table_ = draft_.Append(tables, {}, kMaxRecords);
    draft_.body().Add({ItemKind::kTableBegin, table_});
  }
  StoredTable& table = tables[table_];
  // The size before the cell is added is the index of the row's first cell.
  if (!inRow_) table.rows.push_back({nextRow_, static_cast<uint32_t>(table.cells.size())});
  inRow_ = true;
  draft_.CountTableCell();
  table.cells.push_back(cell);
  // Counts the cell and keeps the widest row: rows of 2 and 3 cells leave `columns` at 3.
  table.columns = std::max(table.columns, ++table.rows.back().info.cellCount);
}

void TableRows::End() {
  EndRow();
  if (begun()) draft_.body().Add({ItemKind::kTableEnd});
}

void TableRows::EndRow() {
  if (inRow_) draft_.body().AddBreak(BreakType::kRow);
  inRow_ = false;
}

GridRows::GridRows(Draft& draft, StoredSection& section)
    : draft_(draft),
      grid_(section.grid),
      type_(section.info.type),
      columns_(static_cast<uint32_t>(section.grid.columns.size())) {}

void GridRows::Row(RowHeight mode, uint32_t height) {
  EndRow();
  draft_.Admit(++rows_, kMaxSheetRows);
  filled_ = 0;
  // The height waits for `EndRow`, which writes it behind the row's cells.
  if (mode == RowHeight::kAtLeast || mode == RowHeight::kExact) {
    height_ = {ItemKind::kRowHeight, static_cast<uint32_t>(mode), height};
  }
}

void GridRows::BeginCell(const CHUNKITEM& cell) {
  // Comes before `CountEmpty`, since it may end a row and so add to the empty places.
  const uint32_t room = MakeRoom();
  if (!draft_.CountSheetCells(1)) return;
  CountEmpty();
  CHUNKITEM item = cell;
  uint32_t places = 1;
  if (cell.kind == ItemKind::kSpillCell) {
    // A cell that asks for 5 places where 3 are left gets 3, and one that asks for 0 gets 1.
    places = std::clamp(cell.a >> kSpillShift, 1U, room);
    item.a = (cell.a & kSpillFlagsMask) | places << kSpillShift;
  }
  const ItemId first = draft_.body().Add(item);
  // The last item is provisional until `EndCell` sets it.
  grid_.cells.push_back({filled_, {first, first}});
  filled_ += places;
}

void GridRows::EndCell() { grid_.cells.back().items.last = draft_.body().Add(kNoFormatting); }

void GridRows::EmptyCells(uint64_t count) {
  // With 10 columns, 4 of them filled, 9 empty cells take 6 places here and 3 in the next row.
  // Without columns `inRow` would stay 0 and the loop would not end.
  while (count > 0 && columns_ > 0 && !Failed(draft_.status())) {
    const uint32_t inRow = static_cast<uint32_t>(std::min<uint64_t>(count, MakeRoom()));
    filled_ += inRow;
    empty_ += inRow;
    count -= inRow;
  }
}

bool GridRows::RepeatRow(RowHeight mode, uint32_t height) {
  if (rows_ == 0) return false;
  // The open row has no entry in `rowEnds` yet, so its cells run from the previous row's end to
  // the last cell.
  const size_t first = rows_ == 1 ? 0 : grid_.rowEnds[rows_ - 2];
  const size_t end = grid_.cells.size();
  Stream& body = draft_.body();
  // All items are checked before the new row begins, so a refusal leaves nothing half copied.
  for (size_t index = first; index < end; ++index) {
    const ItemRange items = grid_.cells[index].items;
    for (ItemId id = items.first; id <= items.last; ++id) {
      if (!kCopyable.Has(body[id].kind)) return false;
    }
  }
  Row(mode, height);
  for (size_t index = first; index < end && !Failed(draft_.status()); ++index) {
    const StoredGrid::Cell cell = grid_.cells[index];
    // Restores the gap before the cell: after a cell at column 0, one at column 3 adds 2 empty
    // places.
    empty_ += cell.column - filled_;
    filled_ = cell.column;
    if (!draft_.CountSheetCells(1)) break;
    CountEmpty();
    const ItemId copy = body.nextId();
    for (ItemId id = cell.items.first; id <= cell.items.last; ++id) {
      const CHUNKITEM item = body[id];
      body.Add(item);
    }
    grid_.cells.push_back({cell.column, {copy, body.nextId() - 1}});
    const CHUNKITEM& head = body[copy];
    filled_ += head.kind == ItemKind::kSpillCell ? std::max(head.a >> kSpillShift, 1U) : 1;
  }
  return true;
}

void GridRows::Merge(const MERGEDBLOCK& block) { draft_.Append(grid_.merges, block, kMaxRecords); }

void GridRows::End() {
  EndRow();
  CountEmpty();
  std::erase_if(grid_.merges, [this](const MERGEDBLOCK& block) {
    return block.firstRow >= rows_ || block.firstColumn >= columns_ ||
           block.firstRow > block.lastRow || block.firstColumn > block.lastColumn;
  });
  // The blocks left begin inside the grid, so there is at least one row and one column and neither
  // subtraction can wrap.
  for (MERGEDBLOCK& block : grid_.merges) {
    block.lastRow = std::min(block.lastRow, rows_ - 1);
    block.lastColumn = std::min(block.lastColumn, columns_ - 1);
  }
}

uint32_t GridRows::MakeRoom() {
  if (rows_ == 0 || filled_ >= columns_) Row(RowHeight::kAutomatic, 0);
  return columns_ - filled_;
}

void GridRows::CountEmpty() {
  if (empty_ == 0) return;
  // The 64-bit count is split over two words, the low one first.
  draft_.body().Add(
      {ItemKind::kEmptyCells, static_cast<uint32_t>(empty_), static_cast<uint32_t>(empty_ >> 32)});
  empty_ = 0;
}

void GridRows::EndRow() {
  if (rows_ == 0) return;
  empty_ += columns_ - filled_;
  filled_ = columns_;
  grid_.rowEnds.push_back(static_cast<uint32_t>(grid_.cells.size()));
  // The empty places go first so that the height falls behind its whole row. Without a height they
  // stay in `empty_`, and one count may span several rows.
  if (height_ && columns_ > 0) {
    CountEmpty();
    draft_.body().Add(*height_);
  }
  height_.reset();
  if (type_ == SectionType::kArchive) draft_.body().AddBreak(BreakType::kRecord);
}

}  // namespace pagewright::host
