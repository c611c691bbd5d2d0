/*
 * Converts one table of a document into builder calls, row by row. The rows are first copied out
 * to their repeat counts, then each cell takes the places that its spans cover, which settles how
 * many columns the table has. Widths and border lines depend on that grid, so they are worked out
 * only once the cells are placed. The budget is charged before the grid grows, and a refusal ends
 * the work before the builder hears of the table.
 */
#include "host/odf/tables.h"

#include <algorithm>
#include <vector>

#include "host/odf/blocks.h"
#include "host/odf/grid.h"

namespace pagewright::host::odf {
namespace {

/// Where a row and a column meet.
struct Place {
  Element content;                        ///< Null where a span covers the place.
  const GridProperties* style = nullptr;  ///< Null while no cell has taken the place.
  Flags<CellMerge> merge;
};

struct Row {
  Element element;
  std::vector<Place> places;
};

class Table {
 public:
  Table(Element table, Reading& reading)
      : reading_(reading), grid_(table), style_(StyleOf(Family::kTable, table)) {
    for (const Repeated& column : grid_.columns) declaredColumns_ += column.count;
  }

  void Read() {
    // `columns_` is final only after PlaceCells. A table in which no cell found a place has no
    // columns and is not drawn at all.
    if (!PlaceCells() || columns_ == 0) return;
    const std::vector<uint32_t> widths = ColumnWidths();
    const TABLECELLINFO lines = Lines();
    reading_.builder.BeginTable();
    for (const Row& row : rows_) ReadRow(row, widths, lines);
    reading_.builder.EndTable();
  }

 private:
  // The places keep pointers to what this returns, so the styles must stay where they are until
  // the last row is read.
  const GridProperties& StyleOf(Family family, Element element) const {
    return reading_.styles.Find(family, element["table:style-name"_name]).properties.grid;
  }

  bool PlaceCells() {
    for (const auto& [row, count] : grid_.rows) {
      if (!reading_.budget.Spend(Cost::kTableCell, count)) return false;
      if (!SpendOnRepeats(row, count, reading_.budget)) return false;
      rows_.insert(rows_.end(), count, {row});
    }
    // All rows must exist before the first cell is placed, because a row span writes into the rows
    // below and is cut off at `rows_.size()`.
    for (size_t row = 0; row < rows_.size(); ++row) {
      if (!PlaceRow(row)) return false;
    }
    return true;
  }

  /// A cell passes the places that spans have taken, whether the file lists them or not.
  bool PlaceRow(size_t row) {
    // After a cell that spans columns 0 and 1, `column` is 1. A covered cell in the file moves it
    // to 2; without one, the next cell finds place 1 taken and steps to 2 itself.
    size_t column = 0;
    for (const Element cell : rows_[row].element) {
      const uint32_t count = CellCount(cell);
      if (IsCovered(cell)) {
        column += count;
        continue;
      }
      if (!SpendOnRepeats(cell, count, reading_.budget)) return false;
      for (uint32_t i = 0; i < count; ++i, ++column) {
        while (IsTaken(row, column)) ++column;
        if (!PlaceCell(cell, row, column)) return false;
      }
    }
    return true;
  }

  bool IsTaken(size_t row, size_t column) const {
    return column < rows_[row].places.size() && rows_[row].places[column].style != nullptr;
  }

  /// A span ends where the table ends or another span stands.
  bool PlaceCell(Element cell, size_t top, size_t left) {
    const size_t bottom = std::min<size_t>(top + RowSpan(cell), rows_.size());
    size_t right = left + ColumnSpan(cell);
    // With 5 declared columns, a span of 4 from column 3 ends at 5 instead of 7. A cell that
    // starts beyond the declared columns keeps its span, since the cut would leave `right` no
    // greater than `left`.
    if (left < declaredColumns_) right = std::min(right, declaredColumns_);
    // Testing the top row is enough. Rows are placed from the top down, so an earlier span that
    // reaches a lower row also holds the same columns here.
    for (size_t column = left + 1; column < std::min(right, columns_); ++column) {
      if (IsTaken(top, column)) right = column;
    }
    if (!WidenTo(right)) return false;

    const GridProperties& style = StyleOf(Family::kCell, cell);
    for (size_t row = top; row < bottom; ++row) {
      std::vector<Place>& places = rows_[row].places;
      // Never shrinks the row: a span from above may already hold places further right.
      places.resize(std::max(places.size(), right));
      for (size_t column = left; column < right; ++column) {
        Place& place = places[column];
        place.style = &style;
        // In a span of two by two, the top left place joins right and below, and the bottom right
        // one joins left and above. A cell without spans joins nothing.
        place.merge.Set(CellMerge::kWithLeft, column > left);
        place.merge.Set(CellMerge::kWithRight, column + 1 < right);
        place.merge.Set(CellMerge::kWithAbove, row > top);
        place.merge.Set(CellMerge::kWithBelow, row + 1 < bottom);
      }
    }
    rows_[top].places[left].content = cell;
    return true;
  }

  bool WidenTo(size_t columns) {
    if (columns <= columns_) return true;
    if (!reading_.budget.Spend(Cost::kTableCell, columns - columns_, rows_.size())) return false;
    columns_ = columns;
    return true;
  }

  /// Columns without a width share the table's, equally unless they say how.
  std::vector<uint32_t> ColumnWidths() const {
    std::vector<const GridProperties*> styles;
    for (const auto& [column, count] : grid_.columns) {
      // Cut to the columns in use, so a last column repeated 1000 times in a table of 3 adds no
      // more than 3 entries.
      styles.insert(styles.end(), std::min<size_t>(count, columns_ - styles.size()),
                    &StyleOf(Family::kColumn, column));
    }
    styles.resize(columns_, &StyleOf(Family::kColumn, {}));

    const auto share = [](const GridProperties* style) {
      return std::max(style->relativeWidth, 1U);
    };
    uint64_t shares = 0;
    for (const GridProperties* style : styles) shares += share(style);
    const uint64_t total = style_.width != 0 ? style_.width : reading_.textWidth;
    std::vector<uint32_t> widths;
    widths.reserve(styles.size());
    for (const GridProperties* style : styles) {
      // With 9000 twips and relative widths of 1 and 2, the columns get 3000 and 6000. `shares`
      // cannot be zero, as a share is at least 1, and the product is taken in 64 bits.
      widths.push_back(style->width != 0 ? style->width : total * share(style) / shares);
    }
    return widths;
  }

  /// The filter draws a table with three lines, which it takes from the first cell: its top
  /// between the rows, its left between the columns, its bottom around the table.
  TABLECELLINFO Lines() const {
    BORDERSIDE betweenRows, betweenColumns, around, any;
    const auto offer = [&](BORDERSIDE& line, const BORDERSIDE& side) {
      if (!line.IsSet()) line = side;
      if (!any.IsSet()) any = side;
    };
    for (size_t row = 0; row < rows_.size(); ++row) {
      for (size_t column = 0; column < rows_[row].places.size(); ++column) {
        if (!IsTaken(row, column)) continue;
        const BORDERS& borders = rows_[row].places[column].style->borders;
        offer(row == 0 ? around : betweenRows, borders.top);
        offer(column == 0 ? around : betweenColumns, borders.left);
        offer(row + 1 == rows_.size() ? around : betweenRows, borders.bottom);
        offer(column + 1 == columns_ ? around : betweenColumns, borders.right);
      }
    }
    // A kind of line that no cell sets falls back to the first line found anywhere in the table.
    for (BORDERSIDE* line : {&betweenRows, &betweenColumns, &around}) offer(*line, any);
    return {.top = betweenRows, .left = betweenColumns, .bottom = around, .right = around};
  }

  void ReadRow(const Row& row, const std::vector<uint32_t>& widths, TABLECELLINFO cell) {
    const GridProperties& style = StyleOf(Family::kRow, row.element);
    reading_.builder.Row(
        {.leftOffset = ClampIndent(std::max(style_.leftMargin, 0)),
         .height = style.height,
         .heightMode = style.height != 0 ? RowHeight::kAtLeast : RowHeight::kAutomatic,
         .alignment = style_.alignment});
    // Runs to `columns_` and not to the end of `places`, so that a short row is filled up with
    // empty cells.
    for (size_t column = 0; column < columns_ && !reading_.failed(); ++column) {
      const Place place = column < row.places.size() ? row.places[column] : Place{};
      cell.width = widths[column];
      cell.merge = place.merge;
      cell.shading = style_.shading;
      // The cell's shading wins over the row's, and the row's over the table's; a default SHADING
      // counts as none.
      for (const GridProperties* nearer : {&style, place.style}) {
        if (nearer != nullptr && nearer->shading != SHADING{}) cell.shading = nearer->shading;
      }
      reading_.builder.Cell(cell);
      ReadBlocks(place.content, reading_);
    }
  }

  // Must stay ahead of `style_`, whose initializer calls StyleOf and so needs this reference.
  // Members are initialized in the order of their declaration.
  Reading& reading_;
  const Grid grid_;
  const GridProperties& style_;
  size_t declaredColumns_ = 0;
  size_t columns_ = 0;
  std::vector<Row> rows_;
};

}  // namespace

void ReadTable(Element table, Reading& reading) { Table(table, reading).Read(); }

}  // namespace pagewright::host::odf
