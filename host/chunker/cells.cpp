#include "host/chunker/cells.h"

#include <algorithm>

namespace pagewright::host {
namespace {

constexpr int kRunCountShift = 16;
constexpr uint32_t kRunFlagsMask = (1U << kRunCountShift) - 1;
static_assert(kMaxSheetColumns <= kRunFlagsMask);

constexpr CHUNKITEM kEmptyRun{ItemKind::kCellRun, 0, kNoId};
/// The filter carries a cell's character formatting into the next one, so each ends with this.
constexpr CHUNKITEM kNoFormatting{ItemKind::kCharStyle, kRunStyle, kNoId};

}  // namespace

void TableRows::Row(const TABLEROWINFO& row) {
  EndRow();
  nextRow_ = row;
  nextRow_.cellCount = 0;
}

void TableRows::BeginCell(const TABLECELLINFO& cell) {
  std::vector<StoredTable>& tables = draft_.store().tables;
  if (!begun()) {
    table_ = draft_.Append(tables, {}, kMaxRecords);
    draft_.body().Add({ItemKind::kTableBegin, table_});
  }
  StoredTable& table = tables[table_];
  if (!inRow_) table.rows.push_back({nextRow_, static_cast<uint32_t>(table.cells.size())});
  inRow_ = true;
  draft_.CountTableCell();
  table.cells.push_back(cell);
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
  draft_.CountSheetCells(columns_);
  filled_ = 0;
  if (mode == RowHeight::kAtLeast || mode == RowHeight::kExact) {
    height_ = {ItemKind::kRowHeight, static_cast<uint32_t>(mode), height};
  }
}

void GridRows::BeginCell(const CHUNKITEM& cell) {
  MakeRoom();
  const ItemId first = draft_.body().Add(cell);
  grid_.cells.push_back({first, first});
  ++filled_;
}

void GridRows::EndCell() { grid_.cells.back().last = draft_.body().Add(kNoFormatting); }

void GridRows::EmptyCells(uint32_t count) {
  while (count > 0 && columns_ > 0 && !Failed(draft_.status())) {
    const uint32_t inRow = std::min(count, MakeRoom());
    AddRun(kEmptyRun, inRow);
    count -= inRow;
  }
}

void GridRows::StatedRun(const CHUNKITEM& run) {
  if (columns_ == 0) return;
  AddRun(run, std::clamp(run.a >> kRunCountShift, 1U, MakeRoom()));
}

void GridRows::Merge(const MERGEDBLOCK& block) { draft_.Append(grid_.merges, block, kMaxRecords); }

void GridRows::End() {
  EndRow();
  std::erase_if(grid_.merges, [this](const MERGEDBLOCK& block) {
    return block.firstRow >= rows_ || block.firstColumn >= columns_ ||
           block.firstRow > block.lastRow || block.firstColumn > block.lastColumn;
  });
  for (MERGEDBLOCK& block : grid_.merges) {
    block.lastRow = std::min(block.lastRow, rows_ - 1);
    block.lastColumn = std::min(block.lastColumn, columns_ - 1);
  }
}

uint32_t GridRows::MakeRoom() {
  if (rows_ == 0 || filled_ >= columns_) Row(RowHeight::kAutomatic, 0);
  return columns_ - filled_;
}

void GridRows::AddRun(CHUNKITEM run, uint32_t count) {
  run.a = (run.a & kRunFlagsMask) | count << kRunCountShift;
  const ItemId id = draft_.body().Add(run);
  grid_.cells.insert(grid_.cells.end(), count, {id, id});
  filled_ += count;
}

void GridRows::EndRow() {
  if (rows_ == 0) return;
  if (filled_ < columns_) AddRun(kEmptyRun, columns_ - filled_);
  if (height_ && columns_ > 0) draft_.body().Add(*height_);
  height_.reset();
  if (type_ == SectionType::kArchive) draft_.body().AddBreak(BreakType::kRecord);
}

}  // namespace pagewright::host
