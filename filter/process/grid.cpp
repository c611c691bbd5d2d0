// A sheet or a database, or one grid of it, as a table with a title row and a title column.

#include <algorithm>
#include <charconv>
#include <compare>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>

#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/process/frames.h"
#include "filter/process/merged_blocks.h"
#include "filter/process/paragraphs.h"
#include "filter/process/run.h"
#include "filter/process/tables.h"
#include "filter/process/text.h"
#include "filter/services/charsets.h"
#include "filter/table/table.h"
#include "filter/writer/content.h"

namespace pagewright {
namespace {

constexpr uint32_t kTitleColumnWidth = 360;
constexpr BORDERSIDE kGridLine{.width = 10, .style = {}};

/// The ends lie just outside it.
struct GridArea {
  uint32_t firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;

  bool HasColumn(uint32_t column) const { return column >= firstColumn && column < endColumn; }
  bool Holds(uint32_t row, uint32_t column) const {
    return row >= firstRow && row < endRow && HasColumn(column);
  }
};

std::optional<GridArea> HtmlProcessGetGridFirstCellInfo(const SECTIONRECORD& section, uint32_t grid,
                                                        GridAdvance advance) {
  if (section.rows == 0 || section.columns == 0) return std::nullopt;
  if (grid == kNoId) return GridArea{0, section.rows, 0, section.columns};
  if (section.rowsPerGrid == 0 || section.columnsPerGrid == 0) return std::nullopt;

  const uint32_t across = (section.columns - 1) / section.columnsPerGrid + 1;
  const uint32_t down = (section.rows - 1) / section.rowsPerGrid + 1;
  const uint32_t index = grid - 1;
  if (index >= uint64_t{across} * down) return std::nullopt;
  const bool downFirst = advance != GridAdvance::kAcross;
  const uint32_t row = (downFirst ? index % down : index / across) * section.rowsPerGrid;
  const uint32_t column = (downFirst ? index / down : index % across) * section.columnsPerGrid;
  return GridArea{row, row + std::min(section.rowsPerGrid, section.rows - row), column,
                  column + std::min(section.columnsPerGrid, section.columns - column)};
}

/// Made when a grid of the sheet is first written, and kept for the others.
const SheetBlocks& MergedBlocksOf(const SECTIONRECORD& section, HTMLINSTANCE& instance) {
  return instance.process.mergedBlocks
      .try_emplace(section.source, section, instance.session.chunker, &instance.memory)
      .first->second;
}

struct CellPlace {
  uint32_t row = kNoId, column = kNoId;

  friend auto operator<=>(const CellPlace&, const CellPlace&) = default;
};

/// How far a block that begins at `first` reaches beyond it, up to `end`.
uint32_t Extent(uint32_t first, uint32_t last, uint32_t end) {
  return std::clamp(last, first, end - 1) - first;
}

class GridWriter {
 public:
  GridWriter(const SECTIONRECORD& section, const GridArea& area, HTMLINSTANCE& instance)
      : section_(section),
        area_(area),
        instance_(instance),
        chunker_(instance.session.chunker),
        blocks_(MergedBlocksOf(section, instance)),
        noSpill_(CUGetSSNoSpill(chunker_, section.source)),
        plain_{instance.process.initialCharacters, instance.process.initialCharacters.stated} {}

  Status Write() {
    if (!blocks_.empty()) {
      CountHiddenRows();
      MoveBlocksToShownPlaces();
    }
    if (IsBlank()) return Status::kOk;
    RETURN_IF_FAILED(RestoreCharacters(plain_, instance_));
    RETURN_IF_FAILED(BeginTable());
    RETURN_IF_FAILED(WriteTitleRow());
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) RETURN_IF_FAILED(WriteRow(row));
    return IgnoreCellLimit(HtmlExportEndTable(instance_));
  }

 private:
  const ROWRECORD* RecordOf(uint32_t row) const {
    return row < section_.rowRecords.size() ? &section_.rowRecords[row] : nullptr;
  }

  /// A grid shows nothing when none of its cells has items or frames, and no block from outside
  /// it shows a cell that has them.
  bool IsBlank() {
    for (const MovedBlock& moved : moved_) {
      const MERGEDBLOCK& block = moved.block;
      if (area_.Holds(block.firstRow, block.firstColumn)) continue;
      if (CUGetSSCellRange(chunker_, section_.source, block.firstRow, block.firstColumn).exists())
        return false;
      const ROWRECORD* record = RecordOf(block.firstRow);
      if (record && std::ranges::count(record->frames, block.firstColumn, &CELLFRAME::column) != 0)
        return false;
    }
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) {
      for (uint32_t column = area_.firstColumn; column < area_.endColumn; ++column) {
        if (CUGetSSCellRange(chunker_, section_.source, row, column).exists()) return false;
      }
      if (RecordOf(row)) {
        CollectFrames(row);
        if (!frames_.empty()) return false;
      }
    }
    return true;
  }

  Status BeginTable() {
    slots_.push_back({kTitleColumnWidth});
    for (uint32_t column = area_.firstColumn; column < area_.endColumn; ++column) {
      slots_.push_back({CUGetSSDBCellWidth(chunker_, section_.source, column)});
    }
    std::pmr::vector<uint64_t> edges(&instance_.memory);
    uint64_t edge = 0;
    for (const CELLFORMAT& slot : slots_) edges.push_back(edge += slot.width);
    return HtmlExportBeginTable({.innerHorizontalBorder = kGridLine,
                                 .innerVerticalBorder = kGridLine,
                                 .outerBorder = kGridLine,
                                 .textWraps = section_.type != SectionType::kDatabase,
                                 .verticalAlignment = VerticalAlignment::kBottom,
                                 .columnCount = static_cast<uint32_t>(slots_.size()),
                                 .boundaries = edges},
                                instance_);
  }

  Status WriteTitleRow() {
    RETURN_IF_FAILED(HtmlExportBeginRow({.cells = slots_}, instance_));
    RETURN_IF_FAILED(WriteTitleCell({}));
    for (uint32_t column = area_.firstColumn; column < area_.endColumn; ++column) {
      const StringId name = CUFindSSDBCellNameId(chunker_, section_.source, column);
      RETURN_IF_FAILED(WriteTitleCell(HtmlProcessGetPropertyString(name, instance_)));
    }
    return End(BreakType::kRow);
  }

  Status WriteTitleCell(std::u16string_view title) {
    RETURN_IF_FAILED(HtmlExportBeginTitleCell(instance_));
    if (!title.empty()) {
      RETURN_IF_FAILED(HtmlExportSetCharset(Charset::kUnicode, instance_));
      RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportText(title, instance_)));
      RETURN_IF_FAILED(HtmlExportSetCharset(plain_.record.charset, instance_));
    }
    return End(BreakType::kCell);
  }

  Status WriteRowNumber(uint32_t number) {
    char digits[std::numeric_limits<uint32_t>::digits10 + 1];
    char16_t wide[std::size(digits)];
    char* const end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    return WriteTitleCell({wide, std::copy(digits, end, wide)});
  }

  Status WriteRow(uint32_t row) {
    HtmlProcessSetupCellMergeInfo(row);
    CollectFrames(row);
    RETURN_IF_FAILED(HtmlExportBeginRow(HtmlProcessSetRowInfo(row), instance_));
    RETURN_IF_FAILED(WriteRowNumber(row + 1));
    for (uint32_t column = area_.firstColumn; column < area_.endColumn;) {
      uint32_t places = 1;
      RETURN_IF_FAILED(WriteCell(row, column, places));
      column += places;
    }
    return End(BreakType::kRow);
  }

  ROWFORMAT HtmlProcessSetRowInfo(uint32_t row) const {
    const ROWRECORD* record = RecordOf(row);
    if (!record || record->heightMode == RowHeight::kUnstated) return {.cells = slots_};
    return {record->height, record->heightMode, slots_};
  }

  /// The blocks of the grid that begin in `row`, in the order of their columns.
  std::span<const SheetBlock> BlocksBeginningIn(uint32_t row) const {
    return blocks_.BeginningIn(row, area_.firstColumn, area_.endColumn);
  }

  /// Blocks are cut at the edges of the grid. One that begins in a hidden row shows in the first
  /// of its rows that is shown, with the text of its first cell, and so does one that comes into
  /// the grid from outside where its first shown row and column are.
  void HtmlProcessSetupCellMergeInfo(uint32_t row) {
    for (CELLFORMAT& slot : slots_) slot.mergedRight = slot.mergedDown = 0;
    textCells_.clear();
    mergedRow_ = !blocks_.BeginningIn(row, 0, std::numeric_limits<uint32_t>::max()).empty();
    const bool hidden = IsHidden(row);
    for (const SheetBlock& block : BlocksBeginningIn(row)) {
      if (hidden && block.shownRow < area_.endRow) {
        textCells_.push_back({block.firstColumn, {}});
      } else {
        Merge(block, row, block.firstColumn);
      }
    }
    const auto from = std::ranges::lower_bound(moved_, row, {}, &MovedBlock::row);
    const auto to = std::ranges::upper_bound(from, moved_.end(), row, {}, &MovedBlock::row);
    for (const MovedBlock& moved : std::span(from, to)) {
      Merge(moved.block, row, moved.column);
      textCells_.push_back({moved.column, {moved.block.firstRow, moved.block.firstColumn}});
      mergedRow_ = true;
    }
    std::ranges::sort(textCells_, {}, &TextCell::column);
    bySource_.assign(textCells_.begin(), textCells_.end());
    std::ranges::sort(bySource_, {}, &TextCell::source);
  }

  void Merge(const MERGEDBLOCK& block, uint32_t row, uint32_t column) {
    CELLFORMAT& slot = slots_[1 + column - area_.firstColumn];
    slot.mergedRight = Extent(column, block.lastColumn, area_.endColumn);
    slot.mergedDown = Extent(row, block.lastRow, area_.endRow);
    slot.hiddenDown = hiddenBefore_[row + 1 + slot.mergedDown - area_.firstRow] -
                      hiddenBefore_[row + 1 - area_.firstRow];
  }

  bool IsHidden(uint32_t row) const {
    const ROWRECORD* record = RecordOf(row);
    return record && IsHiddenRow(record->heightMode, record->height);
  }

  /// Where the blocks show that do not show in their first cell: a block that begins in a hidden
  /// row of the grid in its first shown row, when the grid has it, and a block that begins outside
  /// the grid where its first shown row and column are, when they are in the grid. A block that
  /// begins in a hidden column of the grid is left to the table, which gives its cell's place to
  /// the first of its columns that has a width.
  void MoveBlocksToShownPlaces() {
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) {
      if (IsHidden(row)) {
        for (const SheetBlock& block : BlocksBeginningIn(row)) {
          if (block.shownRow < area_.endRow)
            moved_.push_back({block.shownRow, block.firstColumn, block});
        }
      }
      for (const SheetBlock* block : blocks_.ShownIn(row, area_.firstColumn, area_.endColumn)) {
        if (!area_.Holds(block->firstRow, block->firstColumn))
          moved_.push_back({row, block->shownColumn, *block});
      }
    }
    std::ranges::stable_sort(
        moved_, {}, [](const MovedBlock& moved) { return std::pair(moved.row, moved.column); });
  }

  /// The cell whose items a place of the row in hand shows: its own, that of a block's first cell
  /// moved into it, or none when that cell's text shows in a row below.
  CellPlace TextCellOf(uint32_t row, uint32_t column) const {
    const auto moved = std::ranges::lower_bound(textCells_, column, {}, &TextCell::column);
    return moved == textCells_.end() || moved->column != column ? CellPlace{row, column}
                                                                : moved->source;
  }

  /// The place of the row in hand that shows the frames of a cell, if any does.
  std::optional<uint32_t> FramePlaceOf(uint32_t row, CellPlace cell) const {
    const auto moved = std::ranges::lower_bound(bySource_, cell, {}, &TextCell::source);
    if (moved != bySource_.end() && moved->source == cell) return moved->column;
    const bool own =
        cell.row == row && area_.HasColumn(cell.column) && TextCellOf(row, cell.column) == cell;
    return own ? std::optional(cell.column) : std::nullopt;
  }

  /// So that a block's row span need not look at each row that it crosses.
  void CountHiddenRows() {
    hiddenBefore_.assign(1, 0);
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) {
      hiddenBefore_.push_back(hiddenBefore_.back() + (IsHidden(row) ? 1 : 0));
    }
  }

  /// Leaves the row's frames in `frames_`, by the column of the place where they show and then in
  /// the order of the document. A cell's frames go with its text.
  void CollectFrames(uint32_t row) {
    frames_.clear();
    const auto add = [&](uint32_t from) {
      const ROWRECORD* record = RecordOf(from);
      if (!record) return;
      for (const CELLFRAME& frame : record->frames) {
        if (const std::optional<uint32_t> place = FramePlaceOf(row, {from, frame.column})) {
          frames_.push_back(frame);
          frames_.back().column = *place;
        }
      }
    };
    add(row);
    // Each row whose frames may show here is looked at once, however many blocks it gives.
    for (auto moved = bySource_.begin(); moved != bySource_.end(); ++moved) {
      const uint32_t from = moved->source.row;
      if (from != kNoId && from != row &&
          (moved == bySource_.begin() || from != std::prev(moved)->source.row))
        add(from);
    }
    std::ranges::sort(frames_, {}, [](const CELLFRAME& frame) {
      return std::pair(frame.column, frame.tag.first);
    });
  }

  /// Gives the places that the cell takes: more than one when its text spills over the next.
  Status WriteCell(uint32_t row, uint32_t column, uint32_t& places) {
    Run run{&instance_.memory, range_};
    run.characters.record = plain_.record;
    run.cell = {.inGrid = true, .column = column};
    RETURN_IF_FAILED(IgnoreCellLimit(HtmlProcessHandleCellFunc(row, run)));
    // Neither the paragraphs of its frames nor its characters may show in the next cell.
    if (run.interrupted) RETURN_IF_FAILED(IgnoreCellLimit(ResumeParagraph(run, instance_)));
    places = PlacesOf(column, run.cell.spill);
    RETURN_IF_FAILED(EndSpillCell(places > 1 && !HasFrames(column)));
    if (!LeftPlain(run.characters)) RETURN_IF_FAILED(RestoreCharacters(plain_, instance_));
    for (uint32_t next = column + 1; next < column + places; ++next) {
      RETURN_IF_FAILED(IgnoreCellLimit(HtmlExportBeginCell({}, instance_)));
      run.cell.column = next;
      if (HasFrames(next)) RETURN_IF_FAILED(HtmlProcessCellHandleFrames({}, next, run));
      RETURN_IF_FAILED(EndSpillCell(!HasFrames(next)));
    }
    return Status::kOk;
  }

  /// Text spills only where no block begins in its row, and not once a text of the grid would
  /// have spilt past its last column.
  uint32_t PlacesOf(uint32_t column, uint32_t spill) {
    if (uint64_t{column} + spill > area_.endColumn) pastEnd_ = true;
    return spill > 1 && !pastEnd_ && !mergedRow_ && !noSpill_ ? spill : 1;
  }

  Status EndSpillCell(bool spills) {
    instance_.section.spillCell = spills;
    const Status status = End(BreakType::kCell);
    instance_.section.spillCell = false;
    return status;
  }

  bool HasFrames(uint32_t column) const {
    return std::ranges::binary_search(frames_, column, {}, &CELLFRAME::column);
  }

  /// Whether a cell has set no formatting, or has taken it back itself.
  bool LeftPlain(const CharacterState& cell) const {
    constexpr CharAttrs kReset{CharAttr::kStyle, CharAttr::kCharset};
    return cell.inForce.empty() || (((cell.inForce | plain_.inForce) - kReset).empty() &&
                                    cell.record.styleId == plain_.record.styleId &&
                                    cell.record.charset == plain_.record.charset);
  }

  /// The cell's items are converted as those of the column that they come from.
  Status HtmlProcessHandleCellFunc(uint32_t row, Run& run) {
    const uint32_t place = run.cell.column;
    const CellPlace from = TextCellOf(row, place);
    const ItemRange items =
        from.row == kNoId ? ItemRange{}
                          : CUGetSSCellRange(chunker_, section_.source, from.row, from.column);
    if (items.exists()) run.cell.column = from.column;
    RETURN_IF_FAILED(items.exists() ? HtmlProcessHandleTextFunc(items, false, run, instance_)
                                    : HtmlExportBeginCell({}, instance_));
    run.cell.column = place;
    return frames_.empty() ? Status::kOk : HtmlProcessCellHandleFrames(items, place, run);
  }

  /// A frame's text begins on a line of its own.
  Status HtmlProcessCellHandleFrames(ItemRange items, uint32_t place, Run& run) {
    ItemRange before = items;
    for (const CELLFRAME& frame :
         std::span(std::ranges::lower_bound(frames_, place, {}, &CELLFRAME::column),
                   std::ranges::upper_bound(frames_, place, {}, &CELLFRAME::column))) {
      if (before.exists() && CUCheckForText(chunker_, before, Content::kText) != kNoId) {
        RETURN_IF_FAILED(HtmlExportBreak(BreakType::kLine, instance_));
      }
      RETURN_IF_FAILED(WriteFrame(frame.tag, run, instance_));
      before = {CHNextItemId(frame.tag.first), frame.tag.last};
    }
    return Status::kOk;
  }

  Status End(BreakType part) { return IgnoreCellLimit(HtmlExportBreak(part, instance_)); }

  const SECTIONRECORD& section_;
  const GridArea area_;
  HTMLINSTANCE& instance_;
  const HCHUNKER chunker_;
  const SheetBlocks& blocks_;
  const bool noSpill_;
  bool mergedRow_ = false;  ///< A block begins in the row in hand.
  bool pastEnd_ = false;
  CharacterState plain_;  ///< What every cell begins in.
  RangeState range_{&instance_.memory};
  std::pmr::vector<CELLFORMAT> slots_{&instance_.memory};  ///< The title column first.
  std::pmr::vector<CELLFRAME> frames_{&instance_.memory};
  /// By row of the grid from its first: how many before it are hidden.
  std::pmr::vector<uint32_t> hiddenBefore_{&instance_.memory};
  struct MovedBlock {
    uint32_t row = 0, column = 0;  ///< Where it shows.
    MERGEDBLOCK block;             ///< As the sheet has it.
  };
  std::pmr::vector<MovedBlock> moved_{&instance_.memory};  ///< By the place where they show.
  /// A place of the row in hand that does not show its own cell.
  struct TextCell {
    uint32_t column = 0;
    CellPlace source;  ///< No row when it shows nothing.
  };
  std::pmr::vector<TextCell> textCells_{&instance_.memory};  ///< By column.
  std::pmr::vector<TextCell> bySource_{&instance_.memory};   ///< The same, by source.
};

}  // namespace

Status HtmlProcessHandleCellSectionFunc(uint32_t grid, uint32_t section, ReferenceId id,
                                        HTMLINSTANCE& instance) {
  const auto& sections = instance.elements.description.sections;
  if (section >= sections.size()) return Status::kNothingThere;
  const SECTIONRECORD& record = sections[section];
  const std::optional<GridArea> area =
      HtmlProcessGetGridFirstCellInfo(record, grid, instance.options.gridAdvance);

  instance.section.writingGrid = true;
  const Status status = WriteInContext(
      [&] {
        if (id != kNoId) HtmlExportIBookmarkBegin(id, instance);
        return area ? GridWriter(record, *area, instance).Write() : Status::kOk;
      },
      instance);
  instance.section.writingGrid = false;
  return status;
}

}  // namespace pagewright
