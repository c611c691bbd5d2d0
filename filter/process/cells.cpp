/*
 * Turns the items of sheet and database cells into cells, character formatting and numbers for the
 * writer. HtmlProcessHandleTextCell comes first: it notes the cell's kind and format in run.cell,
 * begins the cell where one is due, and sends the formatting. HandleCellValue later writes the
 * number by that kind and format and clears the kind, so a further value is passed over until the
 * next cell item. For cells of text only the formatting is set here.
 */
#include "filter/process/cells.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/process/text.h"
#include "filter/table/table.h"
#include "filter/writer/content.h"
#include "framework/numbers.h"

namespace pagewright {
namespace {

// The alignment of a plain cell lies in the upper half of its word c, the spill of a spilling cell
// in the upper half of its word a.
constexpr uint32_t kAlignmentShift = 16;
constexpr uint32_t kSpillShift = 16;

constexpr std::pair<PlainCellFlag, CharAttr> kPlainCellSwitches[] = {
    {PlainCellFlag::kBold, CharAttr::kBold},
    {PlainCellFlag::kItalic, CharAttr::kItalic},
    {PlainCellFlag::kUnderline, CharAttr::kUnderline},
    {PlainCellFlag::kStrikeout, CharAttr::kStrikeout},
};

bool IsPlain(ItemKind kind) {
  return kind == ItemKind::kPlainValueCell || kind == ItemKind::kPlainTextCell;
}

/// A spilling cell is a text cell that may run over its empty neighbours, and looks as it would
/// if it stayed in its own place.
bool HoldsText(ItemKind kind) {
  return kind == ItemKind::kTextCell || kind == ItemKind::kSpillCell;
}

bool HoldsValue(ItemKind kind) {
  return kind == ItemKind::kPlainValueCell || kind == ItemKind::kValueCell ||
         kind == ItemKind::kFieldCell;
}

const STYLEENTRY* StyleOf(const CHUNKITEM& item, const HTMLINSTANCE& instance) {
  // These kinds name no style, and their word a is not read as cell flags.
  if (IsPlain(item.kind) || item.kind == ItemKind::kFieldCell) return nullptr;
  const HCHUNKER chunker = instance.session.chunker;
  const bool styled = Flags<CellFlag>::FromWord(item.a).Has(CellFlag::kHasStyle);
  return styled ? CULoadStyle(chunker, item.b) : nullptr;
}

ItemId FormatOf(const CHUNKITEM& item, const Run& run, const HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  switch (item.kind) {
    // A plain value cell is its own format, so the item's id stands for it.
    case ItemKind::kPlainValueCell: return run.item;
    case ItemKind::kValueCell:
    case ItemKind::kTextCell:
    case ItemKind::kSpillCell:
      return Flags<CellFlag>::FromWord(item.a).Has(CellFlag::kFormatByChangeId)
                 ? CUGetTagListChangeId(chunker, item.c, TagId::kCellFormat).first
                 : CUFindSSCellTagInLineId(chunker, run.item);
    case ItemKind::kFieldCell: {
      if (!run.cell.inGrid) return kNoId;
      const uint32_t source = instance.elements.description.sections[instance.section.index].source;
      return CUGetDBCellFormatId(chunker, source, run.cell.column);
    }
    default: return kNoId;
  }
}

HTMLCELLINFO Describe(const CHUNKITEM& item, ItemId id, const STYLEENTRY* style, HCHUNKER chunker) {
  HTMLCELLINFO cell{.alignment = Alignment::kGeneral,
                    .verticalAlignment = VerticalAlignment::kBottom,
                    .wraps = false};
  // Later steps win over earlier ones: the style replaces the defaults, the item's own alignment
  // and the gathered settings follow, and the value kind comes last. A field cell keeps the value
  // kind that the steps before left.
  if (style) cell = style->block.cell;
  if (IsPlain(item.kind)) cell.alignment = static_cast<Alignment>(item.c >> kAlignmentShift);
  if (item.kind != ItemKind::kPlainValueCell) {
    CUGatherSSDBCellInfo(chunker, id, cell);
  }
  if (item.kind != ItemKind::kFieldCell) {
    cell.valueKind = HoldsValue(item.kind) ? ValueKind::kNumber : ValueKind::kText;
  }
  return cell;
}

HTMLCHARFMT CharactersOf(const STYLEENTRY& style) {
  // Names the style instead of copying its attributes; the charset alone is taken out, if the
  // style states one.
  HTMLCHARFMT record{.stated = CharAttr::kStyle, .styleId = style.info.id};
  if (style.block.charFmt.stated.Has(CharAttr::kCharset)) {
    record.stated.Set(CharAttr::kCharset);
    record.charset = style.block.charFmt.charset;
  }
  return record;
}

/// Makes `record` state what a cell's format changed.
void TakeLook(const CELLLOOK& look, HTMLCHARFMT& record) {
  // The comparisons must come before the assignments below, which make both sides equal.
  if (look.colour != record.colour) record.stated.Set(CharAttr::kColour);
  if (look.charset != record.charset) record.stated.Set(CharAttr::kCharset);
  record.colour = look.colour;
  record.charset = look.charset;
}

/// A format may tell a negative number by its colour alone.
bool ShowsColours(const HTMLINSTANCE& instance) {
  return instance.writer.insert.hardLimit == 0 &&
         (instance.Allows(Tag::kFontColour) || instance.Allows(Tag::kCssColour));
}

}  // namespace

Status HtmlProcessHandleTextCell(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  const STYLEENTRY* style = StyleOf(item, instance);
  run.cell.kind = item.kind;
  run.cell.format = FormatOf(item, run, instance);
  // A spill of 0 counts as 1: a word of 0x00030000 gives 3, and 0x00000005 gives 1.
  if (item.kind == ItemKind::kSpillCell) run.cell.spill = std::max(item.a >> kSpillShift, 1U);
  // Outside a grid a value's cell only formats, and any other begins the open table's cell.
  const bool beginsCell =
      run.cell.inGrid || (item.kind != ItemKind::kValueCell && !instance.tables.open.empty());
  if (beginsCell) {
    RETURN_IF_FAILED(HtmlExportBeginCell(Describe(item, run.item, style, chunker), instance));
  }

  HTMLCHARFMT& record = run.characters.record;
  // Without a style only the stated marks go; colour and charset stay as they were, and are what
  // TakeLook compares with.
  record.stated = {};
  if (style) record = CharactersOf(*style);
  if (item.kind == ItemKind::kPlainTextCell) {
    for (const auto& [flag, attribute] : kPlainCellSwitches) {
      if (Flags<PlainCellFlag>::FromWord(item.c).Has(flag)) record.Switch(attribute);
    }
  } else if (HoldsText(item.kind)) {
    CELLLOOK look{record.colour, record.charset};
    FUFormatTextCell(chunker, run.cell.format, look);
    TakeLook(look, record);
  }
  return SendCharacters(run.characters, instance);
}

Status HandleCellValue(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  if (item.c == kNoValue || !run.cell.kind || !HoldsValue(*run.cell.kind)) return Status::kOk;
  const HCHUNKER chunker = instance.session.chunker;
  // Taking the kind out makes a second value of the same cell return at the check above.
  const ItemKind kind = *std::exchange(run.cell.kind, std::nullopt);
  const double value = FMTDataVal(chunker, run.item);
  // Where the format's colours cannot be shown, a negative number gets its minus here and the
  // format sees only the magnitude: -12.5 becomes a minus and the format of 12.5. Otherwise a
  // number that is told by colour alone would look positive. The other kinds leave the sign to the
  // format.
  const bool ownSign = kind == ItemKind::kValueCell && value < 0 && !ShowsColours(instance);

  const std::span<char16_t> buffer = instance.process.generatedText;
  size_t length = 0;
  if (ownSign) buffer[length++] = u'-';
  HTMLCHARFMT& record = run.characters.record;
  CELLLOOK look{record.colour, record.charset};
  // The number goes behind the sign in the shared buffer, and only its size is taken from the
  // result.
  length += FMTFormatNumber(chunker, run.cell.format, ownSign ? -value : value,
                            run.cell.numberSystem, look, buffer.subspan(length))
                .size();

  // What the cell's item stated was sent already, so only the changes that the number's format
  // made go out now.
  record.stated = {};
  TakeLook(look, record);
  RETURN_IF_FAILED(SendCharacters(run.characters, instance));
  return length == 0 ? Status::kOk : HtmlExportText({buffer.data(), length}, instance);
}

}  // namespace pagewright
