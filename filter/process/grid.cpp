// A sheet or a database, or one grid of it, as a table with a title row and a title column.

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>

#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/process/frames.h"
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

auto FirstCellOf(const MERGEDBLOCK& block) { return std::pair(block.firstRow, block.firstColumn); }

std::span<const MERGEDBLOCK> MergedBlocksOf(uint32_t source, HTMLINSTANCE& instance) {
  auto [entry, isNew] = instance.process.mergedBlocks.try_emplace(source);
  std::pmr::vector<MERGEDBLOCK>& sorted = entry->second;
  if (isNew) {
    const auto blocks = CUGetSSCellMergeInfo(instance.session.chunker, source);
    sorted.assign(blocks.begin(), blocks.end());
    std::ranges::sort(sorted, {}, FirstCellOf);
  }
  return sorted;
}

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
        blocks_(MergedBlocksOf(section.source, instance)),
        noSpill_(CUGetSSNoSpill(chunker_, section.source)),
        plain_{instance.process.initialCharacters, instance.process.initialCharacters.stated} {}

  Status Write() {
    if (IsBlank()) return Status::kOk;
    RETURN_IF_FAILED(RestoreCharacters(plain_, instance_));
    if (!blocks_.empty()) {
      CountHiddenRows();
      MoveBlocksToShownRows();
    }
    RETURN_IF_FAILED(BeginTable());
    RETURN_IF_FAILED(WriteTitleRow());
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) RETURN_IF_FAILED(WriteRow(row));
    return IgnoreCellLimit(HtmlExportEndTable(instance_));
  }

 private:
  const ROWRECORD* RecordOf(uint32_t row) const {
    return row < section_.rowRecords.size() ? &section_.rowRecords[row] : nullptr;
  }

  /// A grid shows nothing when none of its cells has items or frames.
  bool IsBlank() {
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
  std::span<const MERGEDBLOCK> BlocksBeginningIn(uint32_t row) const {
    const auto first =
        std::ranges::lower_bound(blocks_, std::pair(row, area_.firstColumn), {}, FirstCellOf);
    const auto end = std::ranges::lower_bound(first, blocks_.end(), std::pair(row, area_.endColumn),
                                              {}, FirstCellOf);
    return {first, end};
  }

  /// Blocks are cut at the edges of the grid. One that begins in a hidden row shows in the first
  /// of its rows that is shown, with the text of its first cell.
  void HtmlProcessSetupCellMergeInfo(uint32_t row) {
    for (CELLFORMAT& slot : slots_) slot.mergedRight = slot.mergedDown = 0;
    textRows_.clear();
    const auto first = std::ranges::lower_bound(blocks_, std::pair(row, 0U), {}, FirstCellOf);
    mergedRow_ = first != blocks_.end() && first->firstRow == row;
    const bool hidden = IsHidden(row);
    for (const MERGEDBLOCK& block : BlocksBeginningIn(row)) {
      if (hidden && FirstShownRow(block)) {
        textRows_.push_back({block.firstColumn, kNoId});
      } else {
        Merge(block, row);
      }
    }
    const auto from = std::ranges::lower_bound(moved_, row, {}, &MovedBlock::shownRow);
    const auto to = std::ranges::upper_bound(from, moved_.end(), row, {}, &MovedBlock::shownRow);
    for (const MovedBlock& block : std::span(from, to)) {
      Merge(block.block, row);
      textRows_.push_back({block.block.firstColumn, block.block.firstRow});
      mergedRow_ = true;
    }
    std::ranges::sort(textRows_, {}, &TextRow::column);
  }

  void Merge(const MERGEDBLOCK& block, uint32_t row) {
    CELLFORMAT& slot = slots_[1 + block.firstColumn - area_.firstColumn];
    slot.mergedRight = Extent(block.firstColumn, block.lastColumn, area_.endColumn);
    slot.mergedDown = Extent(row, block.lastRow, area_.endRow);
    slot.hiddenDown = hiddenBefore_[row + 1 + slot.mergedDown - area_.firstRow] -
                      hiddenBefore_[row + 1 - area_.firstRow];
  }

  bool IsHidden(uint32_t row) const {
    const ROWRECORD* record = RecordOf(row);
    return record && IsHiddenRow(record->heightMode, record->height);
  }

  /// The first row of `block` in the grid that is shown, if it has one.
  std::optional<uint32_t> FirstShownRow(const MERGEDBLOCK& block) const {
    if (block.lastRow < area_.firstRow) return std::nullopt;
    const uint32_t top = std::max(block.firstRow, area_.firstRow);
    const uint32_t first = top - area_.firstRow;
    const uint32_t end = first + 1 + Extent(top, block.lastRow, area_.endRow);
    // The rows from the first that are shown only grow in number.
    const auto shownUntil = [&](uint32_t row) {
      return row + 1 - first - (hiddenBefore_[row + 1] - hiddenBefore_[first]);
    };
    uint32_t low = first, high = end;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      if (shownUntil(middle) < 1) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == end) return std::nullopt;
    return low + area_.firstRow;
  }

  /// Also a block that begins in the hidden rows just above the grid, which shows in no grid
  /// before it. Those rows are looked at only as far back as the grid is high, so that a grid
  /// costs what it shows.
  void MoveBlocksToShownRows() {
    const auto move = [this](uint32_t row) {
      for (const MERGEDBLOCK& block : BlocksBeginningIn(row)) {
        if (const std::optional<uint32_t> shown = FirstShownRow(block)) {
          moved_.push_back({*shown, block});
        }
      }
    };
    const uint32_t reach = area_.firstRow - std::min(area_.firstRow, area_.endRow - area_.firstRow);
    for (uint32_t row = area_.firstRow; row > reach && IsHidden(row - 1); --row) move(row - 1);
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) {
      if (IsHidden(row)) move(row);
    }
    std::ranges::stable_sort(moved_, {}, [](const MovedBlock& block) {
      return std::pair(block.shownRow, block.block.firstColumn);
    });
  }

  /// The row whose items a cell shows: its own, that of a block's text moved into it, or none
  /// when its text shows in a row below.
  uint32_t TextRowOf(uint32_t row, uint32_t column) const {
    const auto moved = std::ranges::lower_bound(textRows_, column, {}, &TextRow::column);
    return moved == textRows_.end() || moved->column != column ? row : moved->row;
  }

  /// So that a block's row span need not look at each row that it crosses.
  void CountHiddenRows() {
    hiddenBefore_.assign(1, 0);
    for (uint32_t row = area_.firstRow; row < area_.endRow; ++row) {
      hiddenBefore_.push_back(hiddenBefore_.back() + (IsHidden(row) ? 1 : 0));
    }
  }

  /// Leaves the row's frames in `frames_`, by column and then in the order of the document. A
  /// cell's frames go with its text.
  void CollectFrames(uint32_t row) {
    frames_.clear();
    const auto add = [&](uint32_t from, auto takes) {
      const ROWRECORD* record = RecordOf(from);
      if (!record) return;
      for (const CELLFRAME& frame : record->frames) {
        if (area_.HasColumn(frame.column) && takes(frame.column)) frames_.push_back(frame);
      }
    };
    sourceRows_.assign(1, row);
    for (const TextRow& moved : textRows_) {
      if (moved.row != kNoId) sourceRows_.push_back(moved.row);
    }
    std::ranges::sort(sourceRows_);
    sourceRows_.erase(std::unique(sourceRows_.begin(), sourceRows_.end()), sourceRows_.end());
    // Each row whose frames may show here is looked at once, however many blocks it gives.
    for (const uint32_t from : sourceRows_) {
      add(from, [&](uint32_t column) { return TextRowOf(row, column) == from; });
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
      if (HasFrames(next)) RETURN_IF_FAILED(HtmlProcessCellHandleFrames({}, run));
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

  Status HtmlProcessHandleCellFunc(uint32_t row, Run& run) {
    const uint32_t from = TextRowOf(row, run.cell.column);
    const ItemRange items =
        from == kNoId ? ItemRange{}
                      : CUGetSSCellRange(chunker_, section_.source, from, run.cell.column);
    RETURN_IF_FAILED(items.exists() ? HtmlProcessHandleTextFunc(items, false, run, instance_)
                                    : HtmlExportBeginCell({}, instance_));
    return frames_.empty() ? Status::kOk : HtmlProcessCellHandleFrames(items, run);
  }

  /// A frame's text begins on a line of its own.
  Status HtmlProcessCellHandleFrames(ItemRange items, Run& run) {
    ItemRange before = items;
    for (const CELLFRAME& frame :
         std::span(std::ranges::lower_bound(frames_, run.cell.column, {}, &CELLFRAME::column),
                   std::ranges::upper_bound(frames_, run.cell.column, {}, &CELLFRAME::column))) {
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
  const std::span<const MERGEDBLOCK> blocks_;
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
    uint32_t shownRow = 0;
    MERGEDBLOCK block;  ///< As the sheet has it.
  };
  std::pmr::vector<MovedBlock> moved_{&instance_.memory};  ///< By the row where they show.
  struct TextRow {
    uint32_t column = 0, row = kNoId;
  };
  std::pmr::vector<TextRow> textRows_{&instance_.memory};     ///< Of the row in hand, by column.
  std::pmr::vector<uint32_t> sourceRows_{&instance_.memory};  ///< Whose frames the row shows.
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
