#include "host/odf/sheets.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "host/chunker/limits.h"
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

/// The least that a page writes for a cell that a sheet shows, in bytes.
constexpr uint64_t kShownCellBytes = 16;
/// The most that an export of the smallest source may write. Sheets that would show more are
/// refused before they are read.
constexpr uint64_t kMaxShownBytes = uint64_t{1} << 30;

uint64_t Times(uint64_t a, uint64_t b) {
  return b != 0 && a > std::numeric_limits<uint64_t>::max() / b
             ? std::numeric_limits<uint64_t>::max()
             : a * b;
}

uint64_t Plus(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                      : a + b;
}

/// The characters of the text that a cell holds.
uint64_t TextSize(Element element) {
  uint64_t size = 0;
  element.Visit([&](std::string_view text) { size += text.size(); },
                [&](Element child) { size += TextSize(child); });
  return size;
}

/// How wide `text` shows, in ems, as an office program sets it in a common proportional font.
double WidthInEms(std::string_view text) {
  constexpr double kNarrow = 0.3, kAverage = 0.55, kWide = 1;
  double ems = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // Not the first byte of a character.
    if (byte >= 0xE3 && byte <= 0xED) {
      ems += kWide;  // Ideographs and syllables.
    } else if (c == ' ' || c == '.' || c == ',' || c == 'i' || c == 'l' || c == 'I' || c == '\'') {
      ems += kNarrow;
    } else {
      ems += kAverage;
    }
  }
  return ems;
}

/// The widest of a cell's lines, in ems.
double WidestLine(Element cell) {
  double widest = 0;
  for (const Element paragraph : cell) {
    if (paragraph.name() != "text:p"_name) continue;
    double line = 0;
    const auto add = [&](auto& self, Element element) -> void {
      element.Visit([&](std::string_view text) { line += WidthInEms(text); },
                    [&](Element child) { self(self, child); });
    };
    add(add, paragraph);
    widest = std::max(widest, line);
  }
  return widest;
}

bool IsHidden(Element rowOrColumn) {
  const std::string_view visibility = rowOrColumn["table:visibility"_name];
  return visibility == "collapse" || visibility == "filter";
}

/// A sheet's cost follows what it shows, however its rows and columns repeat in the file.
class Sheet {
 public:
  Sheet(Element table, Reading& reading)
      : reading_(reading), table_(table), grid_(table), drawings_(LooseDrawings()) {
    FindUsedRange();
    if (!drawings_.empty()) columns_ = std::max<uint64_t>(columns_, 1);
    // Every place is written, with the title row and the title column.
    shownBytes_ = Plus(shownBytes_, Times(Times(rows_ + 1, columns_ + 1), kShownCellBytes));
  }

  /// At the least, with the title row and the title column.
  uint64_t shownBytes() const { return shownBytes_; }
  /// The cells that have content, each as often as it shows.
  uint64_t filledCells() const { return filledCells_; }

  void Read() {
    reading_.builder.Sheet(Widen(table_["table:name"_name]), ReadColumns(),
                           StyleOf(Family::kTable, table_).hidden);
    for (const auto& [row, count] : grid_.rows) {
      const uint64_t used = std::min<uint64_t>(count, rows_ - row_);
      // A repeated row is read once: the builder copies what it made, and only the place of a
      // row that shows nothing. Only a row that it cannot copy is read again, and paid for.
      bool blank = false, copies = used > 1 && !HasMergedCells(row);
      for (uint64_t i = 0; i < used && !reading_.failed(); ++i, ++row_) {
        if (i == 0) {
          blank = !ReadRow(row);
        } else if (blank) {
          BeginRow(row);
        } else if (!(copies && reading_.builder.RepeatRow(ModeOf(row), HeightOf(row)))) {
          copies = false;
          if (reading_.budget.Spend(Cost::kCharacter, row.Weight())) ReadRow(row);
        }
      }
    }
    // Those that a block covers below the last that the file writes.
    for (; row_ < rows_ && !reading_.failed(); ++row_) BeginRow({});
    if (!drawings_.empty()) {
      reading_.builder.SheetRow().TextCell();
      ReadFrames(drawings_, reading_);
    }
  }

 private:
  struct Column {
    const DocumentStyle* cellStyle = nullptr;
    uint32_t mergedUntil = 0;  ///< The first row below its last merged block.
  };
  struct RowCell {
    Element element;
    const DocumentStyle* style = nullptr;  ///< Its own, if it names one.
    uint32_t places = 0;
    bool hasContent = false;
  };

  /// Finds the rows and columns up to the last cell with content, and what they show. A cell with
  /// content lies inside that range with all its repeats, so it counts as the file has it, and so
  /// do all the places that its merged block covers, where its text may be all that shows: a file
  /// may leave out the covered cells at the end of a row, and the rows at the end of the sheet.
  void FindUsedRange() {
    uint64_t bottom = 0;
    for (const auto& [row, count] : grid_.rows) {
      bottom += count;
      uint64_t right = 0;
      for (const Element cell : row) {
        const uint32_t cells = CellCount(cell);
        right += cells;
        if (cells == 0 || !HasContent(cell)) continue;
        // The last of the repeats reaches furthest down.
        rows_ = std::max(rows_, Reach(bottom - 1, RowSpan(cell), kMaxSheetRows));
        columns_ = std::max(columns_, Reach(right - 1, ColumnSpan(cell), kMaxSheetColumns));
        const uint64_t shown = Times(count, cells);
        filledCells_ = Plus(filledCells_, shown);
        shownBytes_ = Plus(shownBytes_, Times(shown, TextSize(cell)));
      }
    }
  }

  /// Just past the last place of a block that begins at `first` and spans `span`, which ends
  /// where a sheet ends.
  static uint64_t Reach(uint64_t first, uint32_t span, uint64_t end) {
    return std::max(first + 1, std::min(first + span, end));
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
    for (const SheetColumn& column : widths) widths_.push_back(column.width);
    return widths;
  }

  RowHeight ModeOf(Element row) const {
    if (IsHidden(row)) return RowHeight::kExact;
    return HeightOf(row) != 0 ? RowHeight::kAtLeast : RowHeight::kAutomatic;
  }
  uint32_t HeightOf(Element row) const {
    return IsHidden(row) ? 0 : StyleOf(Family::kRow, row).height;
  }
  void BeginRow(Element row) { reading_.builder.SheetRow(ModeOf(row), HeightOf(row)); }

  static bool HasMergedCells(Element row) {
    for (const Element cell : row) {
      if (CellCount(cell) != 0 && (ColumnSpan(cell) > 1 || RowSpan(cell) > 1)) return true;
    }
    return false;
  }

  /// Gives whether the row has anything to show but its place.
  bool ReadRow(Element row) {
    BeginRow(row);
    rowStyle_ = CellStyle(row["table:default-cell-style-name"_name], nullptr);
    cells_.clear();
    for (const Element cell : row) {
      if (const uint32_t count = CellCount(cell); count != 0) {
        cells_.push_back(
            {cell, CellStyle(cell["table:style-name"_name], nullptr), count, HasContent(cell)});
      }
    }
    bool shows = false;
    uint32_t column = 0;
    uint32_t empty = 0;  ///< Cells that show nothing, not yet given to the builder.
    uint32_t spilt = 0;  ///< Cells that the text before them runs over.
    for (size_t index = 0; index < cells_.size() && column < columns_; ++index) {
      const auto [cell, style, repeats, hasContent] = cells_[index];
      const uint64_t count = std::min<uint64_t>(repeats, columns_ - column);
      const ValueKind kind = KindOf(cell);
      const uint32_t columnSpan = ColumnSpan(cell), rowSpan = RowSpan(cell);
      for (uint64_t i = 0; i < count && !reading_.failed(); ++i, ++column) {
        if (spilt != 0) {
          --spilt;
          continue;
        }
        const DocumentStyle& look = StyleAt(cells_[index], column);
        const bool merged = columnSpan > 1 || rowSpan > 1;
        if (!hasContent && !merged && !ShowsWhenEmpty(look, kind)) {
          ++empty;
          continue;
        }
        if (empty != 0) reading_.builder.EmptyCells(std::exchange(empty, 0));
        shows = true;
        const auto& block = reading_.formatting.OfCell(look, kind);
        if (!hasContent) {
          reading_.builder.EmptyCells(1, block.format);
        } else if (const uint32_t places = SpillPlaces(cell, look, kind, index, column);
                   places > 1) {
          ReadCell(cell, block, places);
          spilt = places - 1;
        } else {
          ReadCell(cell, block);
        }
        if (merged) Merge(column, columnSpan, rowSpan);
      }
    }
    return shows;
  }

  /// The style that a cell of the row being read shows in `column`: its own, else the row's
  /// default, else the column's. Whatever asks how a cell looks asks this.
  const DocumentStyle& StyleAt(const RowCell& cell, uint64_t column) const {
    if (cell.style != nullptr) return *cell.style;
    return rowStyle_ != nullptr ? *rowStyle_ : *byColumn_[column].cellStyle;
  }

  bool ShowsWhenEmpty(const DocumentStyle& style, ValueKind kind) {
    return reading_.formatting.LookOfCell(style, kind).shading.pattern != ShadingPattern::kNone;
  }

  /// The places that a text takes, its own among them, when it runs over the empty cells to its
  /// right as an office program shows it: not for text aligned right or wrapped, nor over a cell
  /// that holds anything or shows a colour. 1 for a text that stays in its cell.
  uint32_t SpillPlaces(Element cell, const DocumentStyle& look, ValueKind kind, size_t index,
                       uint32_t column) {
    // Most text has a neighbour.
    if (index + 1 == cells_.size() || cells_[index + 1].hasContent) return 1;
    const HTMLCELLINFO shown = reading_.formatting.LookOfCell(look, kind);
    if (kind != ValueKind::kText || CellCount(cell) != 1 || ColumnSpan(cell) > 1 ||
        RowSpan(cell) > 1 || shown.alignment == Alignment::kRight || shown.wraps ||
        shown.shading.pattern != ShadingPattern::kNone || IsCovered(cell)) {
      return 1;
    }
    const HTMLCHARFMT& characters = reading_.formatting.OfCell(look, kind).text.shown;
    const uint32_t height = characters.height != 0 ? characters.height : kDefaultHeight;
    const double bold = characters.IsOn(CharAttr::kBold) ? 1.1 : 1;
    const double width = WidestLine(cell) * height * bold;
    double room = widths_[column];
    uint32_t places = 1;
    for (size_t next = index + 1; next < cells_.size() && room < width; ++next) {
      const Element neighbour = cells_[next].element;
      if (cells_[next].hasContent || IsCovered(neighbour) || ColumnSpan(neighbour) > 1 ||
          RowSpan(neighbour) > 1) {
        break;
      }
      for (uint32_t i = 0; i < cells_[next].places && room < width; ++i) {
        const uint64_t at = uint64_t{column} + places;
        if (at >= columns_) return places;
        if (ShowsWhenEmpty(StyleAt(cells_[next], at), ValueKind::kText)) return places;
        room += widths_[at];
        ++places;
      }
    }
    return places;
  }

  void ReadCell(Element cell, const Block<CellFormat>& block, uint32_t places = 1) {
    if (places > 1) {
      reading_.builder.SpillCell(places, block.format);
    } else {
      reading_.builder.TextCell(block.format);
    }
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
  std::vector<uint32_t> widths_;  ///< Of the columns, in twips.
  std::vector<Element> drawings_;
  uint64_t shownBytes_ = 0, filledCells_ = 0;
  std::vector<RowCell> cells_;               ///< Of the row being read.
  const DocumentStyle* rowStyle_ = nullptr;  ///< The default of the row being read, if it has one.
};

/// An office program keeps a copy of each sheet of another file that a formula refers to, for the
/// values that it last had. It names the copy after the file and the sheet, as 'URL'#Sheet, and
/// shows it nowhere. A sheet that is linked to another file whole keeps a name of its own.
bool IsCacheOfLinkedSheet(Element table) {
  const std::string_view name = table["table:name"_name];
  return table.Child("table:table-source"_name) && name.starts_with('\'') &&
         name.find("'#") != name.npos;
}

}  // namespace

void ReadSheets(Element spreadsheet, Reading& reading) {
  std::deque<Sheet> sheets;
  uint64_t shownBytes = 0, filledCells = 0;
  for (const Element table : spreadsheet) {
    if (table.name() == "table:table"_name && !IsCacheOfLinkedSheet(table) &&
        reading.budget.Spend(Cost::kSheet)) {
      const Sheet& sheet = sheets.emplace_back(table, reading);
      shownBytes = Plus(shownBytes, sheet.shownBytes());
      filledCells = Plus(filledCells, sheet.filledCells());
    }
  }
  // What the pages would write could not be written, and what the store would hold is paid for
  // before it is read.
  if (shownBytes > kMaxShownBytes) reading.budget.Keep(Status::kTooLarge);
  if (!reading.budget.Spend(Cost::kSheetCell, filledCells)) return;
  for (Sheet& sheet : sheets) sheet.Read();
}

}  // namespace pagewright::host::odf
