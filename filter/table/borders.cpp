/*
 * Draws the lines of a table in one of two ways. Where the flavour can state borders in CSS, a
 * border attribute and a style share the work. Elsewhere the weights of the frame and the inner
 * lines choose a line type, which is reduced to what the flavour can draw and then played as a
 * list of moves that write nested tables and empty rows or cells. The type is kept in the open
 * table's record, because the end of the table has to play the list that matches its start.
 */
#include "filter/table/borders.h"

#include <array>

#include "filter/instance.h"
#include "filter/style/css.h"
#include "filter/writer/lines.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr uint32_t kThinLine = 1, kUsualLine = 2, kThickLine = 4;

struct TableLines {
  explicit TableLines(const TABLEFORMAT& format)
      : outer(HtmlExportDegradeSOBorder(format.outerBorder.style)),
        horizontal(HtmlExportDegradeSOBorder(format.innerHorizontalBorder.style)),
        vertical(HtmlExportDegradeSOBorder(format.innerVerticalBorder.style)) {}

  BorderLine outer, horizontal, vertical;
};

// The three weights are the indices. A single frame (1) with no lines between rows (0) and double
// ones between columns (2) gives kTypes[1][0][2], which is kDoubleColumns. A double frame differs
// from a single one just where both inner lines are double: kAllDouble instead of kDoubleInner.
LineType HtmlExportDegradeTableLines(const TableLines& lines) {
  using enum LineType;
  // By the weights of the frame, the lines between rows and the lines between columns.
  constexpr LineType kTypes[3][3][3] = {
      {{kNone, kInnerOnly, kDoubleColumns},
       {kInnerOnly, kInnerOnly, kDoubleColumnsSingleRows},
       {kDoubleRows, kDoubleRowsSingleColumns, kDoubleInnerOnly}},
      {{kPlain, kPlain, kDoubleColumns},
       {kPlain, kPlain, kDoubleColumns},
       {kDoubleRows, kDoubleRows, kDoubleInner}},
      {{kPlain, kPlain, kDoubleColumns},
       {kPlain, kPlain, kDoubleColumns},
       {kDoubleRows, kDoubleRows, kAllDouble}},
  };
  const auto index = [](BorderLine line) { return static_cast<size_t>(line.weight); };
  return kTypes[index(lines.outer)][index(lines.horizontal)][index(lines.vertical)];
}

/// The nearest type that the flavour can draw.
LineType HtmlExportDegradeTableType(LineType type, const TableLines& lines,
                                    const HTMLINSTANCE& instance) {
  using enum LineType;
  if (!instance.Allows(Tag::kTableBorder)) return kNone;
  const bool nests = instance.Has(Feature::kNestedTableLines);
  const bool rows = instance.Has(Feature::kEmptyRowLines);
  const bool columns = instance.Has(Feature::kEmptyColumnLines);
  const bool bothWays =
      lines.horizontal.weight != LineWeight::kNone && lines.vertical.weight != LineWeight::kNone;
  // Without nested tables, inner lines cannot be had without a frame. With lines both ways the
  // full grid comes closest; with lines one way or none, the table goes without.
  const LineType innerOnly = nests ? kInnerOnly : bothWays ? kPlain : kNone;
  switch (type) {
    case kInnerOnly: return innerOnly;
    case kDoubleInnerOnly:
    case kDoubleInner:
    case kAllDouble: return nests ? type : kPlain;
    case kDoubleColumns: return columns ? type : kPlain;
    case kDoubleRows: return rows ? type : kPlain;
    // Needs both means at once. With lines both ways but no nested tables, `innerOnly` makes this
    // kPlain.
    case kDoubleColumnsSingleRows: return columns && nests ? type : innerOnly;
    case kDoubleRowsSingleColumns: return rows && nests ? type : innerOnly;
    default: return type;
  }
}

// The steps of an imitation. kNothing has to stay the first, with the value 0, since it fills the
// unused rest of each list.
enum class Move : uint8_t {
  kNothing,
  kNoPadding,
  kBorder,
  kEndTag,
  kNewLine,
  kOpenRow,
  kEmptyCell,
  kOpenCell,
  kStartTable,
  kCloseTable,
  kCloseCell,
  kCloseRow,
};

/// The markup of a line type: from within the table's start tag up to its rows, and from behind
/// them up to its end tag.
struct Imitation {
  // A label for the reader of the table; the lookup goes by position and does not check it.
  LineType type;
  std::array<Move, 16> start, end;
};

using enum Move;
// The entries have to stand in the order of LineType, whose values must begin at 1 for the lookup.
// Each start list contains kEndTag for the table's own start tag, so attributes have to be written
// before the list is played. Each end list closes as many tables as its start list opened, and
// leaves the document's own table to the caller. For kDoubleRows, the start puts an empty row
// above the table's rows and the end puts another below them.
constexpr Imitation kImitations[] = {
    {LineType::kNone, {kEndTag}},
    {LineType::kInnerOnly,
     {kEndTag, kNewLine, kOpenRow, kOpenCell, kStartTable, kEndTag},
     {kCloseTable, kCloseRow}},
    {LineType::kDoubleInnerOnly,
     {kEndTag, kNewLine, kOpenRow, kOpenCell, kNewLine, kStartTable, kBorder, kEndTag, kNewLine,
      kOpenRow, kOpenCell, kNewLine, kStartTable, kEndTag},
     {kCloseTable, kCloseRow, kCloseTable, kCloseRow}},
    {LineType::kPlain, {kEndTag}},
    {LineType::kDoubleInner,
     {kEndTag, kNewLine, kOpenRow, kOpenCell, kNewLine, kStartTable, kBorder, kEndTag},
     {kCloseTable, kCloseRow}},
    {LineType::kAllDouble,
     {kNoPadding, kEndTag, kNewLine, kOpenRow, kOpenCell, kNewLine, kStartTable, kNoPadding,
      kEndTag},
     {kCloseTable, kCloseRow}},
    {LineType::kDoubleColumns, {kEndTag}},
    {LineType::kDoubleRows,
     {kEndTag, kNewLine, kOpenRow, kOpenCell, kCloseRow},
     {kOpenRow, kOpenCell, kCloseRow}},
    {LineType::kDoubleColumnsSingleRows,
     {kEndTag, kNewLine, kOpenRow, kEmptyCell, kOpenCell, kNewLine, kStartTable, kEndTag},
     {kCloseTable, kCloseCell, kEmptyCell, kCloseRow}},
    {LineType::kDoubleRowsSingleColumns,
     {kEndTag, kNewLine, kOpenRow, kOpenCell, kCloseRow, kOpenRow, kOpenCell, kStartTable, kEndTag},
     {kCloseTable, kCloseRow, kOpenRow, kOpenCell, kCloseRow}},
};

const Imitation& ImitationOf(LineType type) { return kImitations[static_cast<size_t>(type) - 1]; }

void NoSpacing(HTMLINSTANCE& instance) { HtmlExportTryTagNum(Tag::kCellSpacing, 0, instance); }

// Carries out one step. The width matters to kBorder alone, which no end list contains, so the end
// of a table can pass 0.
void Make(Move move, uint32_t borderWidth, HTMLINSTANCE& instance) {
  switch (move) {
    case kNothing: break;
    case kNoPadding: HtmlExportTryTagNum(Tag::kCellPadding, 0, instance); break;
    case kBorder: HtmlExportTryTagNum(Tag::kTableBorder, borderWidth, instance); break;
    case kEndTag: EndStartTag(instance); break;
    case kNewLine: HtmlExportNewLine(instance); break;
    case kOpenRow: HtmlExportTryTag(Tag::kRow, TagForm::kStartTag, instance); break;
    case kEmptyCell: HtmlExportEmptyColTrick(instance); break;
    case kOpenCell: HtmlExportTryTag(Tag::kCell, TagForm::kStartTag, instance); break;
    case kCloseCell: CloseElement(Tag::kCell, instance); break;
    // Leaves the start tag open, so that a kBorder or kNoPadding that follows can still add its
    // attribute before kEndTag.
    case kStartTable:
      HtmlExportTryTag(Tag::kTable, TagForm::kStart, instance);
      NoSpacing(instance);
      break;
    case kCloseTable:
    case kCloseRow:
      CloseElement(move == kCloseTable ? Tag::kTable : Tag::kRow, instance);
      HtmlExportNewLine(instance);
      break;
  }
}

void HtmlExportStartTableBorder(const TableLines& lines, HTMLINSTANCE& instance) {
  HTMLTABLE& table = instance.tables.open.back();
  const LineType type =
      HtmlExportDegradeTableType(HtmlExportDegradeTableLines(lines), lines, instance);
  // Recorded here for the rest of the table: the end picks its moves by this type.
  table.borderType = type;
  table.leadingEmptyCell =
      type == LineType::kDoubleColumns || type == LineType::kDoubleColumnsSingleRows;
  // The width comes from the inner lines; that of the frame is not used.
  const uint32_t width = CommonWidth(lines.horizontal, lines.vertical);
  if (type != LineType::kNone) {
    Make(kBorder, width, instance);
    NoSpacing(instance);
  }
  for (Move move : ImitationOf(type).start) Make(move, width, instance);
}

}  // namespace

BorderLine HtmlExportDegradeSOBorder(Flags<LineStyle> style) {
  using enum LineStyle;
  // The compound styles come first, because each group fixes weight and width together. Below them
  // the two are chosen separately, so a line of weight kNone still has a width. A style without
  // any flag is a single line of width 2.
  if (style.Has({kThinThick, kThickThin})) return {LineWeight::kDouble, kThinLine};
  if (style.Has({kTriple, kWideThinThick, kWideThickThin}))
    return {LineWeight::kDouble, kThickLine};
  return {style.Has(kNone)     ? LineWeight::kNone
          : style.Has(kDouble) ? LineWeight::kDouble
                               : LineWeight::kSingle,
          style.Has(kHairline) ? kThinLine
          : style.Has(kThick)  ? kThickLine
                               : kUsualLine};
}

uint32_t CommonWidth(BorderLine a, BorderLine b) {
  // Widths 4 and 4 give 4, while 1 and 4 give the usual 2.
  return a.width == b.width ? a.width : kUsualLine;
}

void HtmlExportCSSTableBorder(const TABLEFORMAT& format, HTMLPARAFMT& css) {
  const LineWeight frame = HtmlExportDegradeSOBorder(format.outerBorder.style).weight;
  const auto side = [frame](const BORDERSIDE& inner) {
    BORDERSIDE line{inner.width, inner.colour, inner.style};
    const bool doubled = HtmlExportDegradeSOBorder(inner.style).weight == LineWeight::kDouble;
    // With a frame, the border attribute is written too and draws inner lines by itself. In a
    // single frame, a double inner line then gets a further line from CSS, stated without style
    // flags; other sides are set to kNone. Without a frame no such attribute is written, so the
    // inner lines keep their own style.
    if (frame != LineWeight::kNone)
      line.style = frame == LineWeight::kSingle && doubled ? Flags<LineStyle>{} : LineStyle::kNone;
    return line;
  };
  // Lines between rows become the top and bottom borders, those between columns the left and right
  // ones. Borders that `css` held before are replaced.
  css.borders.top = css.borders.bottom = side(format.innerHorizontalBorder);
  css.borders.left = css.borders.right = side(format.innerVerticalBorder);
  css.stated.Set(ParaAttr::kBorders, css.borders.top.IsSet() || css.borders.left.IsSet());
}

void HtmlExportTableBorder(const TABLEFORMAT& format, HTMLPARAFMT css, HTMLINSTANCE& instance) {
  const TableLines lines(format);
  if (instance.Allows(Tag::kCssBorderStyle)) {
    if (lines.outer.weight != LineWeight::kNone)
      HtmlExportTryTagNum(Tag::kTableBorder, 1, instance);
    // Without spacing, the borders of neighbouring cells meet and look like one line. A double
    // frame keeps the spacing, which sets them apart.
    if (lines.outer.weight == LineWeight::kSingle) NoSpacing(instance);
    HtmlExportCSSTableBorder(format, css);
    WriteStyleAttribute(Tag::kTableStyle, &css, nullptr, instance);
    EndStartTag(instance);
  } else {
    // The style has to come first, since starting the imitation ends the table's start tag.
    WriteStyleAttribute(Tag::kTableStyle, &css, nullptr, instance);
    HtmlExportStartTableBorder(lines, instance);
  }
  HtmlExportNewLine(instance);
}

void HtmlExportEndTableBorder(HTMLINSTANCE& instance) {
  // Has to run while the table is still the innermost open one, as its record holds the type.
  for (Move move : ImitationOf(instance.tables.open.back().borderType).end) Make(move, 0, instance);
}

void HtmlExportEmptyColTrick(HTMLINSTANCE& instance) {
  if (instance.Has(Feature::kEmptyCells) &&
      HtmlExportTryTag(Tag::kCell, TagForm::kStartTag, instance)) {
    CloseElement(Tag::kCell, instance);
  }
}

}  // namespace pagewright
