#include "host/odf/sheets.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/odf/frames.h"
#include "host/odf/grid.h"
#include "host/odf/line.h"

namespace pagewright::host::odf {
namespace {

constexpr Name kValueAttributes[] = {"office:string-value"_name, "office:value"_name,
                                     "office:date-value"_name, "office:time-value"_name,
                                     "office:boolean-value"_name};

/// What a cell shows when the file stores no text for it.
std::string_view BareValue(Element cell) {
  for (const Name attribute : kValueAttributes) {
    if (const std::string_view value = cell[attribute]; !value.empty()) return value;
  }
  return {};
}

bool HasContent(Element cell) {
  if (IsCovered(cell)) return false;
  for (const Element child : cell) {
    if (IsDrawing(child.name()) ? ShowsAnything(child) : !child.IsEmpty()) return true;
  }
  return !cell.Child("text:p"_name) && !BareValue(cell).empty();
}

ValueKind KindOf(Element cell) {
  const std::string_view type = cell["office:value-type"_name];
  return type.empty() || type == "string" ? ValueKind::kText : ValueKind::kNumber;
}

bool IsHidden(Element rowOrColumn) {
  const std::string_view visibility = rowOrColumn["table:visibility"_name];
  return visibility == "collapse" || visibility == "filter";
}

class Sheet {
 public:
  Sheet(Element table, Reading& reading) : reading_(reading), table_(table), grid_(table) {}

  void Read() {
    FindUsedRange();
    const std::vector<Element> drawings = LooseDrawings();
    if (!drawings.empty()) columns_ = std::max<uint64_t>(columns_, 1);
    if (!reading_.budget.Spend(Cost::kSheetCell, rows_, columns_)) return;
    reading_.builder.Sheet(Widen(table_["table:name"_name]), ReadColumns());
    for (const auto& [row, count] : grid_.rows) {
      const uint64_t used = std::min<uint64_t>(count, rows_ - row_);
      if (!SpendOnRepeats(row, used, reading_.budget)) return;
      for (uint64_t i = 0; i < used && !reading_.failed(); ++i, ++row_) ReadRow(row);
    }
    if (!drawings.empty()) {
      reading_.builder.SheetRow().TextCell();
      ReadFrames(drawings, reading_);
    }
  }

 private:
  struct Column {
    const DocumentStyle* cellStyle = nullptr;
    uint32_t mergedUntil = 0;  ///< The first row below its last merged block.
  };

  void FindUsedRange() {
    uint64_t bottom = 0;
    for (const auto& [row, count] : grid_.rows) {
      bottom += count;
      uint64_t right = 0;
      for (const Element cell : row) {
        const uint32_t cells = CellCount(cell);
        right += cells;
        if (cells == 0 || (rows_ == bottom && columns_ >= right) || !HasContent(cell)) continue;
        rows_ = bottom;
        columns_ = std::max(columns_, right);
      }
    }
  }

  /// Those that are anchored to the sheet and not to a cell. They get a row below the others.
  std::vector<Element> LooseDrawings() const {
    std::vector<Element> drawings;
    for (const Element drawing : table_.Child("table:shapes"_name)) {
      if (IsDrawing(drawing.name()) && ShowsAnything(drawing)) drawings.push_back(drawing);
    }
    return drawings;
  }

  const GridProperties& StyleOf(Family family, Element element) const {
    return reading_.styles.Find(family, element["table:style-name"_name]).properties.grid;
  }

  const DocumentStyle* CellStyle(std::string_view name, const DocumentStyle* otherwise) const {
    return name.empty() ? otherwise : &reading_.styles.Find(Family::kCell, name);
  }

  std::vector<SheetColumn> ReadColumns() {
    const DocumentStyle* plain = &reading_.styles.Find(Family::kCell, "Default");
    std::vector<SheetColumn> widths;
    for (const auto& [column, count] : grid_.columns) {
      const size_t end = std::min<uint64_t>(widths.size() + count, columns_);
      const uint32_t width = StyleOf(Family::kColumn, column).width;
      const SheetColumn shown = width != 0 ? SheetColumn{width} : SheetColumn{};
      widths.resize(end, IsHidden(column) ? SheetColumn{0} : shown);
      byColumn_.resize(end, {CellStyle(column["table:default-cell-style-name"_name], plain)});
    }
    widths.resize(columns_);
    byColumn_.resize(columns_, {plain});
    return widths;
  }

  void ReadRow(Element row) {
    const uint32_t height = StyleOf(Family::kRow, row).height;
    if (IsHidden(row)) {
      reading_.builder.SheetRow(RowHeight::kExact, 0);
    } else {
      reading_.builder.SheetRow(height != 0 ? RowHeight::kAtLeast : RowHeight::kAutomatic, height);
    }

    const DocumentStyle* rowStyle = CellStyle(row["table:default-cell-style-name"_name], nullptr);
    uint32_t column = 0;
    for (const Element cell : row) {
      const uint64_t count = std::min<uint64_t>(CellCount(cell), columns_ - column);
      if (count == 0) continue;
      const bool hasContent = HasContent(cell);
      if (hasContent && !SpendOnRepeats(cell, count, reading_.budget)) return;
      const DocumentStyle* style = CellStyle(cell["table:style-name"_name], rowStyle);
      const ValueKind kind = KindOf(cell);
      const uint32_t columnSpan = ColumnSpan(cell), rowSpan = RowSpan(cell);
      for (uint64_t i = 0; i < count; ++i, ++column) {
        const auto& block = reading_.formatting.OfCell(
            style != nullptr ? *style : *byColumn_[column].cellStyle, kind);
        if (hasContent) {
          ReadCell(cell, block);
        } else {
          reading_.builder.EmptyCells(1, block.format);
        }
        if (columnSpan > 1 || rowSpan > 1) Merge(column, columnSpan, rowSpan);
      }
    }
  }

  void ReadCell(Element cell, const Block<CellFormat>& block) {
    reading_.builder.TextCell(block.format);
    Line line(cell, block.text, reading_);
    std::vector<Element> drawings;
    bool hasText = false;
    for (const Element child : cell) {
      if (IsDrawing(child.name())) {
        drawings.push_back(child);
        continue;
      }
      const bool isParagraph = child.name() == "text:p"_name || child.name() == "text:h"_name;
      if (isParagraph && std::exchange(hasText, true)) line.Break();
      line.Add(child);
    }
    if (!hasText) line.Add(BareValue(cell));
    line.Finish();
    if (!drawings.empty()) ReadFrames(drawings, reading_);
  }

  /// A block ends where the used range ends or another block stands.
  void Merge(uint32_t left, uint32_t columnSpan, uint32_t rowSpan) {
    const auto bottom = static_cast<uint32_t>(std::min(uint64_t{row_} + rowSpan, rows_));
    const uint64_t limit = std::min(uint64_t{left} + columnSpan, columns_);
    uint32_t right = left;
    while (right < limit && byColumn_[right].mergedUntil <= row_)
      byColumn_[right++].mergedUntil = bottom;
    if (uint64_t{right - left} * (bottom - row_) > 1) {
      reading_.builder.Merge({left, right - 1, row_, bottom - 1});
    }
  }

  Reading& reading_;
  const Element table_;
  const Grid grid_;
  uint64_t rows_ = 0, columns_ = 0;  ///< The used range.
  uint32_t row_ = 0;                 ///< The one being read.
  std::vector<Column> byColumn_;
};

}  // namespace

void ReadSheets(Element spreadsheet, Reading& reading) {
  for (const Element table : spreadsheet) {
    if (table.name() == "table:table"_name && reading.budget.Spend(Cost::kSheet)) {
      Sheet(table, reading).Read();
    }
  }
}

}  // namespace pagewright::host::odf
