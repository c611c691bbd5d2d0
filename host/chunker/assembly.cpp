/*
 * Keeps a stack of open levels, from the section at the bottom to the innermost cell or aside, and
 * writes the matching items, tags and breaks to the draft's body. Content goes to the flow of the
 * top level; where that has none, OpenFlow first begins a default section or cell. Push and its
 * variants add levels, while ReturnTo and Pop close them from the top, each with its own ending.
 * The rows of a sheet or database are in grid_, which is reset when the section ends.
 */
#include "host/chunker/assembly.h"

#include <algorithm>
#include <utility>

#include "framework/numbers.h"

namespace pagewright::host {
namespace {

/// Behind the first section's `kSectionChange` and `kCharset`.
constexpr ItemId kPlaceOfDefinitions = 2;
constexpr NUMBERFORMAT kColumnLetters{NumberKind::kLetters, NUMBERFORMAT::kUpperCase};
constexpr size_t kLongestColumnName = 3;

constexpr TagId ReferenceTo(NoteKind kind) {
  switch (kind) {
    case NoteKind::kEndnote: return TagId::kEndnoteReference;
    case NoteKind::kAnnotation: return TagId::kAnnotationReference;
    default: return TagId::kFootnoteReference;
  }
}

constexpr CHUNKITEM PairItem(ItemKind kind, int32_t first, int32_t second) {
  return {kind, static_cast<uint32_t>(first), static_cast<uint32_t>(second)};
}

}  // namespace

// A document without content still gets an empty text section. Once finished_ is set, further
// calls return the same chunks.
Chunks Assembly::Finish() {
  if (takesMore()) {
    if (levels_.empty()) OpenFlow();
    EndSection();
    finished_ = draft.Finish(kPlaceOfDefinitions);
  }
  return finished_;
}

Stream& Assembly::Unseen() {
  if (levels_.empty()) OpenFlow();
  const Level& level = levels_.back();
  // Settled before flow() is called, as that may push a level and so leave the reference `level`
  // dangling.
  const bool needsNoParagraph = level.place == Enclosure::kGrid ||
                                (level.place == Enclosure::kTextSection && !level.flow->begun());
  if (!needsNoParagraph) flow().Open();
  return draft.body();
}

void Assembly::End(Enclosure place) {
  if (ReturnTo(place)) Pop();
}

void Assembly::EndTag(std::optional<TagId> tag) {
  if (!levels_.empty() && levels_.back().flow) levels_.back().flow->EndTag(tag);
}

void Assembly::TextSection(const SECTIONINFO& info, Picture picture) {
  BeginSection(info).picture = std::move(picture);
  PushFlow(Enclosure::kTextSection);
}

void Assembly::Sheet(std::u16string_view name, std::span<const SheetColumn> columns, bool hidden) {
  // A refusal leaves the section before it open, and no sheet is begun.
  if (!draft.Admit(columns.size(), kMaxSheetColumns)) return;
  StoredSection& section = BeginSection({.type = SectionType::kSpreadsheet, .hidden = hidden});
  for (uint32_t index = 0; index < columns.size(); ++index) {
    section.grid.columns.push_back({columns[index].width, ColumnName(index)});
  }
  BeginGrid(section, ItemKind::kColumnsBegin, ItemKind::kColumn, ItemKind::kColumnsEnd);
  SectionTitle(name);
}

void Assembly::Database(SectionType type, std::u16string_view name, std::span<const Field> fields) {
  if (!draft.Admit(fields.size(), kMaxSheetColumns)) return;
  StoredSection& section = BeginSection({.type = type});
  for (const Field& field : fields) {
    section.grid.columns.push_back(
        {field.width, draft.AddString(field.name), formats.CellFormatTag({}, field.format)});
  }
  // Taken before BeginGrid adds its items, so this is the id at which the list of fields starts.
  section.grid.fields = draft.body().nextId();
  BeginGrid(section, ItemKind::kFieldsBegin, ItemKind::kField, ItemKind::kFieldsEnd);
  SectionTitle(name);
}

void Assembly::SectionTitle(std::u16string_view title) {
  if (title.empty()) return;
  Unseen().Add({ItemKind::kSectionProperty, draft.AddString(title), kTitleProperty});
}

void Assembly::Page(const PAGEGEOMETRY& page) {
  // Behind content, the new geometry waits for the next paragraph of a text section; a second call
  // before that replaces it.
  if (!levels_.empty() && levels_.back().flow && levels_.back().flow->hasContent()) {
    nextPage_ = page;
  } else {
    AddPage(page);
  }
}

void Assembly::Paragraph(ParaFormat format, const ListItem& item) {
  flow().Paragraph(formats.Known(format), lists.AddItem(item));
  // Inside a table cell or an aside the page stays pending, since only a paragraph directly in the
  // section may apply it.
  if (nextPage_ && levels_.back().place == Enclosure::kTextSection) AddPage(*nextPage_);
}

void Assembly::Item(const CHUNKITEM& item) {
  if (kCharacterChanges.Has(item.kind)) return flow().Amend(item);
  // In a grid, such an item is a cell of its own, so the cell before it is ended first. Elsewhere
  // it is ordinary content of the flow.
  GridRows* grid = kCellItems.Has(item.kind) ? BetweenCells() : nullptr;
  if (grid == nullptr) return flow().Add(item);
  grid->BeginCell(item);
  PushFlow(Enclosure::kGridCell).MakeSheetCell({}, kNoId);
}

void Assembly::BeginNote(NoteKind kind, std::u16string_view mark, CharFormat format) {
  const TagId reference = ReferenceTo(kind);
  Flow& text = flow();
  text.Add({ItemKind::kNote, static_cast<uint32_t>(kind), draft.body().nextChange()});
  const ChangeId note = text.Mark(reference, kNoId, mark, format);
  // The push may move the levels in memory, so `text` must not be used from here on.
  PushAside(Enclosure::kNote, TagId::kSubdocument, note)
      .BeginNoteText(reference, note, mark, format);
}

void Assembly::BeginSubdocument(SubdocumentKind kind) {
  Stream& body = Unseen();
  // Read once, ahead of both items, so that they carry the same number.
  const ChangeId change = body.nextChange();
  body.Add({ItemKind::kSubdocumentUse, 0, static_cast<uint32_t>(kind), change});
  body.Add({ItemKind::kSubdocumentBody, 0, change, change});
  PushAside(Enclosure::kSubdocument, TagId::kSubdocument);
}

void Assembly::BeginFrame(FRAMEDATA frame) {
  Flow& text = flow();
  // Comes after flow(), which begins a cell if none is open, so the grid has a current cell to
  // take the position from.
  if (grid_) {
    frame.row = grid_->row();
    frame.column = grid_->column();
  }
  const bool stacked = frame.stackingOrder != 0;
  text.Add({stacked ? ItemKind::kStackedFrameAnchor : ItemKind::kFrameAnchor, 0,
            draft.body().nextChange(), draft.AddRecord(frame)});
  PushAside(Enclosure::kFrame, stacked ? TagId::kStackedFrame : TagId::kFrame);
}

uint32_t Assembly::AddReferenceText(TagId tag, std::u16string_view text) {
  if (text.empty()) return kNoId;
  flow().BeginContent();
  // Read just before the tag begins; a change added in between could take this number, and the key
  // would name something else.
  const ChangeId key = draft.body().nextChange();
  PushAside(Enclosure::kReferenceText, tag).Text(text);
  Pop();
  return key;
}

void Assembly::BeginTable() {
  // Called for its effect: a table needs a level with a flow right below it, which Cell reaches as
  // levels_[size - 2]. For a table directly inside another, this opens a cell of the outer one.
  flow();
  Push(Enclosure::kTable).table.emplace(draft);
}

void Assembly::Row(const TABLEROWINFO& row) {
  if (ReturnTo(Enclosure::kTable)) levels_.back().table->Row(row);
}

void Assembly::Cell(const TABLECELLINFO& cell) {
  if (!ReturnTo(Enclosure::kTable)) return;
  TableRows& table = *levels_.back().table;
  if (!table.begun()) levels_[levels_.size() - 2].flow->HoldTable();
  table.BeginCell(cell);
  PushFlow(Enclosure::kTableCell).Open();
}

GridRows* Assembly::BetweenCells() { return ReturnTo(Enclosure::kGrid) ? &*grid_ : nullptr; }

bool Assembly::BeginGridCell(ItemKind kind, CellFormat format, const ValueFormat& valueFormat,
                             uint32_t spill) {
  GridRows* grid = BetweenCells();
  if (grid == nullptr) return false;
  format = formats.Known(format);
  const StoredCellFormat& stored = draft.store().cellFormats[format.index];
  Flags<CellFlag> flags = CellFlag::kFormatByChangeId;
  flags.Set(CellFlag::kHasStyle, stored.style != kNoId);
  // In a database, every cell but a spill cell becomes a field cell, whatever kind was asked for.
  const bool keepsKind = grid->type() == SectionType::kSpreadsheet || kind == ItemKind::kSpillCell;
  grid->BeginCell({keepsKind ? kind : ItemKind::kFieldCell,
                   flags.word() | std::min<uint32_t>(spill, kMaxSheetColumns) << kSpillShift,
                   stored.style, formats.CellFormatTag(format, valueFormat)});
  PushFlow(Enclosure::kGridCell).MakeSheetCell(stored.characters, stored.style);
  return true;
}

void Assembly::Merge(const MERGEDBLOCK& block) {
  if (grid_) grid_->Merge(block);
}

// Leaves a level with a flow on top, which flow() relies on when it dereferences. It is called
// only when the stack is empty or its top is a table or a grid, so the last branch means a grid.
void Assembly::OpenFlow() {
  if (levels_.empty()) {
    TextSection({.type = SectionType::kWordProcessor, .unitsPerInch = kTwipsPerInch});
  } else if (levels_.back().place == Enclosure::kTable) {
    Cell({.width = kTwipsPerInch});
  } else {
    BeginGridCell(ItemKind::kTextCell, {}, {});
  }
}

Assembly::Level& Assembly::Push(Enclosure place) {
  // The answer is not used: the level is pushed even beyond the limit, because callers go on to
  // fill the one returned.
  draft.Admit(levels_.size(), kMaxNesting, Status::kNestedTooDeep);
  return levels_.emplace_back(Level{place});
}

Flow& Assembly::PushFlow(Enclosure place) { return Push(place).flow.emplace(draft, formats); }

Flow& Assembly::PushAside(Enclosure place, TagId tag, ChangeId shared) {
  Flow& aside = PushFlow(place);
  // Kept in the level so that Pop can end this very tag. It begins before the flow opens, which
  // puts the aside's content inside it.
  levels_.back().aside = draft.body().BeginTag(tag, kNoId, shared);
  aside.Open();
  return aside;
}

// Looks before it pops, so a call for a place that is not open changes nothing. With section,
// table, cell and note open, asking for the table ends the note, then the cell.
bool Assembly::ReturnTo(Enclosure place) {
  const auto isPlace = [place](const Level& level) { return level.place == place; };
  if (std::none_of(levels_.rbegin(), levels_.rend(), isPlace)) return false;
  while (!isPlace(levels_.back())) Pop();
  return true;
}

void Assembly::Pop() {
  Level& level = levels_.back();
  switch (level.place) {
    case Enclosure::kTextSection: level.flow->EndWithBreak(); break;
    case Enclosure::kGrid: grid_->End(); break;
    case Enclosure::kTable: level.table->End(); break;
    case Enclosure::kGridCell:
      level.flow->EndOpen();
      grid_->EndCell();
      break;
    case Enclosure::kTableCell:
      level.flow->EndOpen();
      draft.body().AddBreak(BreakType::kCell);
      break;
    // The asides made by PushAside: their paragraph ends before the tag around it.
    default: level.flow->EndOpen(); draft.body().EndTag(level.aside);
  }
  levels_.pop_back();
}

StoredSection& Assembly::BeginSection(const SECTIONINFO& info) {
  EndSection();
  draft.CountSections(1);
  std::vector<StoredSection>& sections = draft.store().sections;
  const auto index = static_cast<uint32_t>(sections.size());
  StoredSection& section = sections.emplace_back(StoredSection{info});
  // This item and the next are the two that kPlaceOfDefinitions counts, so adding another here
  // means changing that constant. The returned reference holds until the next section is added.
  section.info.items.first = draft.body().Add({ItemKind::kSectionChange, index});
  draft.body().Add({ItemKind::kCharset, static_cast<uint32_t>(Charset::kUnicode)});
  return section;
}

void Assembly::EndSection() {
  if (levels_.empty()) return;
  while (!levels_.empty()) Pop();
  // Only after the loop, since popping a grid or its cell still uses grid_.
  grid_.reset();
  draft.store().sections.back().info.items.last = draft.body().nextId();
  draft.body().AddBreak(BreakType::kSectionEnd);
}

void Assembly::BeginGrid(StoredSection& section, ItemKind begin, ItemKind column, ItemKind end) {
  Stream& body = draft.body();
  body.Add({begin});
  for (size_t count = section.grid.columns.size(); count > 0; --count) body.Add({column});
  body.Add({end});
  // Has to exist before the level is pushed, as a kGrid level implies a grid_ to whoever finds it.
  grid_.emplace(draft, section);
  Push(Enclosure::kGrid);
}

// Names are made once and shared by all sheets: after one of 3 columns, one of 5 adds only the
// last 2. Columns must be asked for in order from 0, as a gap would index past the end.
StringId Assembly::ColumnName(uint32_t column) {
  if (column == columnNames_.size()) {
    char16_t letters[kLongestColumnName];
    columnNames_.push_back(
        draft.AddString(FMTGenerateCounterNumber(kColumnLetters, column + 1, letters)));
  }
  return columnNames_[column];
}

void Assembly::AddPage(const PAGEGEOMETRY& page) {
  Stream& body = Unseen();
  body.Add(PairItem(ItemKind::kPageSize, page.width, page.height));
  body.Add(PairItem(ItemKind::kSideMargins, page.leftMargin, page.rightMargin));
  body.Add(PairItem(ItemKind::kVerticalMargins, page.topMargin, page.bottomMargin));
  // Must stay last: Paragraph passes *nextPage_ itself, so `page` may refer to the value cleared
  // here.
  nextPage_.reset();
}

}  // namespace pagewright::host
