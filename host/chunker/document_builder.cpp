/*
 * Offers the calls with which a document is written, one after another, and passes each on to an
 * `Assembly` that holds the draft, formats, lists and the current flow. Calls that add content run
 * through `Do`, which skips them once the assembly takes no more, so a caller can chain calls and
 * look at `status` afterwards. Texts, links, pictures and other data are stored as records first,
 * and the stream then gets an item or tag with their index. What is begun, such as a note, link,
 * table or frame, is ended by its matching call, and `Finish` hands over the result.
 */
#include "host/chunker/document_builder.h"

#include <utility>

#include "host/chunker/assembly.h"

namespace pagewright::host {
namespace {

// The order must be that in which `Archive` adds the cells of a record.
constexpr Field kArchiveFields[] = {
    {.name = u"Name"},
    {.name = u"Size", .format = {.kind = ValueFormat::kFixed}},
    {.name = u"Date", .format = {.kind = ValueFormat::kDateAndTime}},
};
// Queries describe archives by `kArchiveColumns`, so both must agree on the number of columns.
static_assert(std::size(kArchiveFields) == kArchiveColumns.count);

LOCATOR LocatorOf(const Link& link, Draft& draft) {
  LOCATOR locator{.url = draft.AddString(link.url),
                  .file = draft.AddString(link.file),
                  .fragment = draft.AddString(link.fragment),
                  .linkedDocument = draft.AddString(link.linkedDocument)};
  // Each flag follows from whether its string received an id, so the flags and the ids cannot
  // disagree.
  locator.flags.Set(LocatorFlag::kUrl, locator.url != kNoId);
  locator.flags.Set(LocatorFlag::kFile, locator.file != kNoId);
  locator.flags.Set(LocatorFlag::kFragment, locator.fragment != kNoId);
  locator.flags.Set(LocatorFlag::kLinkedDocument, locator.linkedDocument != kNoId);
  return locator;
}

/// `kNoId` for an object that is neither linked nor has a text.
uint32_t AddLocator(const Object& object, Assembly& assembly) {
  const std::u16string_view target = object.picture.link;
  // A target with `://` in it is stored as a URL and any other as a file. An empty link takes the
  // file branch too.
  const bool isUrl = target.find(u"://") != std::u16string_view::npos;
  LOCATOR locator = LocatorOf(isUrl ? Link{.url = target} : Link{.file = target}, assembly.draft);
  locator.textKey = assembly.AddReferenceText(TagId::kObjectText, object.referenceText);
  locator.flags.Set(LocatorFlag::kInlineText, locator.textKey != kNoId);
  // With neither a target nor a text no flag is set, and no record is spent on the object.
  return locator.flags.empty() ? kNoId : assembly.draft.AddRecord(locator);
}

void AddProperty(PropertyId id, std::u16string_view name, std::u16string_view value, Draft& draft) {
  Stream& stream = draft.definitions();
  // The tag encloses both name and value. The name goes in as a tag of its own ahead of the
  // value's text, so that a reader can tell the two apart.
  const Stream::OpenTag tag = stream.BeginTag(TagId::kProperty, draft.AddRecord(PROPERTYDATA{id}));
  if (!name.empty()) stream.AddTag(TagId::kPropertyName, kNoId, name);
  stream.AddText(value);
  stream.EndTag(tag);
}

}  // namespace

// Constructor and destructor are defined here because `unique_ptr` can delete an `Assembly` only
// where that type is complete.
DocumentBuilder::DocumentBuilder() : assembly_(std::make_unique<Assembly>()) {}
DocumentBuilder::~DocumentBuilder() = default;

// Runs the step at once, which is why the lambdas may capture arguments by reference. The check is
// made anew on each call, so steps that call other builder methods stop as soon as the assembly
// takes no more.
template <typename Step>
DocumentBuilder& DocumentBuilder::Do(Step step) {
  if (assembly_->takesMore()) step();
  return *this;
}

Status DocumentBuilder::status() const { return assembly_->draft.status(); }

// Does not go through `Do`: it has to give a result even when the assembly takes no more.
Chunks DocumentBuilder::Finish() { return assembly_->Finish(); }

void DocumentBuilder::ReserveText(size_t characters) {
  Do([&] { assembly_->draft.Reserve(characters); });
}

// Methods that return a handle cannot use `Do`, which returns the builder. They make the same
// check themselves and give a neutral value when nothing more is taken.
StyleId DocumentBuilder::AddStyle(const Style& style) {
  return assembly_->takesMore() ? assembly_->formats.AddStyle(style) : kNoId;
}

CharFormat DocumentBuilder::AddFormat(const HTMLCHARFMT& direct) {
  return assembly_->takesMore() ? assembly_->formats.Add(direct) : CharFormat{};
}

ParaFormat DocumentBuilder::AddFormat(const HTMLPARAFMT& direct, CharFormat characters) {
  return assembly_->takesMore() ? assembly_->formats.Add(direct, characters) : ParaFormat{};
}

CellFormat DocumentBuilder::AddFormat(const HTMLCELLINFO& cell, CharFormat characters,
                                      StyleId style) {
  return assembly_->takesMore() ? assembly_->formats.Add(cell, characters, style) : CellFormat{};
}

// Gives 0 when nothing more is taken.
uint32_t DocumentBuilder::AddList(std::span<const ListLevel> levels) {
  return assembly_->takesMore() ? assembly_->lists.Add(levels) : 0;
}

uint32_t DocumentBuilder::AddListLike(uint32_t list) {
  return assembly_->takesMore() ? assembly_->lists.AddLike(list) : 0;
}

DocumentBuilder& DocumentBuilder::Property(PropertyId id, std::u16string_view value) {
  return Do([&] { AddProperty(id, {}, value, assembly_->draft); });
}

// Named properties share one id, so it is the name that tells them apart.
DocumentBuilder& DocumentBuilder::Property(std::u16string_view name, std::u16string_view value) {
  return Do([&] { AddProperty(PropertyId::kFirstNamed, name, value, assembly_->draft); });
}

DocumentBuilder& DocumentBuilder::TextSection(uint32_t unitsPerInch) {
  return Do([&] {
    assembly_->TextSection({.type = SectionType::kWordProcessor, .unitsPerInch = unitsPerInch});
  });
}

DocumentBuilder& DocumentBuilder::Sheet(std::u16string_view name,
                                        std::span<const SheetColumn> columns, bool hidden) {
  return Do([&] { assembly_->Sheet(name, columns, hidden); });
}

DocumentBuilder& DocumentBuilder::Database(std::u16string_view name,
                                           std::span<const Field> fields) {
  return Do([&] { assembly_->Database(SectionType::kDatabase, name, fields); });
}

// The picture is taken by value and moved on, so a caller that is done with it can avoid a copy of
// its data.
DocumentBuilder& DocumentBuilder::GraphicSection(SectionType type, Picture picture, bool skipped) {
  return Do(
      [&] { assembly_->TextSection({.type = type, .skipped = skipped}, std::move(picture)); });
}

DocumentBuilder& DocumentBuilder::Archive(std::span<const ArchiveRecord> records) {
  return Do([&] {
    assembly_->Database(SectionType::kArchive, {}, kArchiveFields);
    // The records are counted before the first cell is written, so a refusal leaves the archive
    // without rows rather than with some of them.
    if (!assembly_->draft.CountSections(records.size())) return;
    // No call begins a row. The three cells fill the three columns of a record, and `GridRows`
    // begins the next row when the next cell finds the last one full.
    for (const ArchiveRecord& record : records) {
      TextCell().Text(record.name);
      ValueCell(static_cast<double>(record.size));
      // Turns seconds into days and moves them to the day from which values count. The cast comes
      // before the division so that the time of day survives: one and a half days of seconds give
      // 1.5, less `kDayOfValueZero`.
      ValueCell(static_cast<double>(record.modified) / kSecondsPerDay - kDayOfValueZero);
    }
  });
}

DocumentBuilder& DocumentBuilder::SectionTitle(std::u16string_view title) {
  return Do([&] { assembly_->SectionTitle(title); });
}

DocumentBuilder& DocumentBuilder::Page(const PAGEGEOMETRY& page) {
  return Do([&] { assembly_->Page(page); });
}

DocumentBuilder& DocumentBuilder::Palette(std::span<const Colour> colours) {
  return Do([&] {
    std::vector<Colour>& all = assembly_->draft.store().colours;
    // The limit holds for the colours of all palettes together, as they share one vector.
    if (!assembly_->draft.Admit(all.size() + colours.size(), kMaxRecords)) return;
    // The item names where the palette begins and how many colours it has: with 16 stored and 8
    // new ones it holds 16 and 8. It must be made before the insertion, which changes the size.
    assembly_->Unseen().Add({ItemKind::kPalette, static_cast<uint32_t>(all.size()),
                             static_cast<uint32_t>(colours.size())});
    all.insert(all.end(), colours.begin(), colours.end());
  });
}

DocumentBuilder& DocumentBuilder::Paragraph(ParaFormat format, const ListItem& item) {
  return Do([&] { assembly_->Paragraph(format, item); });
}

DocumentBuilder& DocumentBuilder::Paragraph(std::u16string_view text) {
  return Paragraph().Text(text);
}

// The heading's format is looked up inside the step, so a builder that takes no more does not ask
// for it.
DocumentBuilder& DocumentBuilder::Heading(uint32_t level, std::u16string_view text) {
  return Do([&] { Paragraph(assembly_->formats.Heading(level)).Text(text); });
}

// The handle comes from the caller and goes through `Known` before the flow sees it.
DocumentBuilder& DocumentBuilder::Format(CharFormat format) {
  return Do([&] { assembly_->flow().Format(assembly_->formats.Known(format)); });
}

// Stores the change as a format and names it in the item's `c`, where `ApplyChange` looks for it.
// Only the attributes that `change` states take effect; the rest of the current formatting stays.
DocumentBuilder& DocumentBuilder::Amend(const HTMLCHARFMT& change) {
  return Item({ItemKind::kCharAttributes, 0, 0, AddFormat(change).index});
}

DocumentBuilder& DocumentBuilder::Text(std::u16string_view text) {
  return Do([&] { assembly_->flow().Text(text); });
}

DocumentBuilder& DocumentBuilder::Text(std::u16string_view text, CharFormat format) {
  return Do([&] { assembly_->flow().Text(text, assembly_->formats.Known(format)); });
}

DocumentBuilder& DocumentBuilder::Special(SpecialChar character) {
  return Item({ItemKind::kSpecial, static_cast<uint32_t>(character)});
}

DocumentBuilder& DocumentBuilder::NumberEnd() {
  return Item({ItemKind::kBreak, static_cast<uint32_t>(BreakType::kNumberEnd)});
}

DocumentBuilder& DocumentBuilder::Bookmark(std::u16string_view name, bool generated) {
  return Do([&] {
    Draft& draft = assembly_->draft;
    // The tag is written straight to the body, past the flow, so the flow has to be opened first.
    assembly_->flow().Open();
    draft.body().AddTag(TagId::kBookmark,
                        draft.AddRecord(BOOKMARKDATA{generated, draft.AddString(name)}));
  });
}

DocumentBuilder& DocumentBuilder::IndexEntry(std::u16string_view text) {
  return Do([&] {
    // As for a bookmark, the flow is opened before the body is written to directly.
    assembly_->flow().Open();
    assembly_->draft.body().AddTag(TagId::kIndexEntry, kNoId, text);
  });
}

DocumentBuilder& DocumentBuilder::BeginLink(const Link& link) {
  return Do([&] {
    Draft& draft = assembly_->draft;
    // The locator is stored first, because the link's own record holds its index.
    const HYPERLINKDATA data{draft.AddRecord(LocatorOf(link, draft)), draft.AddString(link.title)};
    assembly_->flow().BeginTag(TagId::kHyperlink, draft.AddRecord(data));
  });
}

DocumentBuilder& DocumentBuilder::EndLink() {
  // Names the tag that it ends, unlike `EndTag`, which leaves the choice to the assembly.
  return Do([&] { assembly_->EndTag(TagId::kHyperlink); });
}

DocumentBuilder& DocumentBuilder::Embed(const Object& object) {
  return Do([&] {
    Draft& draft = assembly_->draft;
    // Works on a copy, since the caller's record is constant and its locator and name must become
    // indices of this draft.
    OBJECTINFO info = object.info;
    info.locator = AddLocator(object, *assembly_);
    info.name = draft.AddString(object.alternativeText);
    // The picture and the object's record are added in the same call, so the two lists grow
    // together here.
    draft.Append(draft.store().pictures, object.picture, kMaxObjects);
    assembly_->flow().Add({ItemKind::kObject, draft.AddRecord(info)});
  });
}

DocumentBuilder& DocumentBuilder::BeginNote(NoteKind kind, std::u16string_view mark,
                                            CharFormat markFormat) {
  return Do([&] { assembly_->BeginNote(kind, mark, assembly_->formats.Known(markFormat)); });
}

DocumentBuilder& DocumentBuilder::EndNote() {
  // Says which kind of enclosure it means to end, as do the calls that end a subdocument, a frame
  // or a table.
  return Do([&] { assembly_->End(Enclosure::kNote); });
}

DocumentBuilder& DocumentBuilder::BeginSubdocument(SubdocumentKind kind) {
  return Do([&] { assembly_->BeginSubdocument(kind); });
}

DocumentBuilder& DocumentBuilder::EndSubdocument() {
  return Do([&] { assembly_->End(Enclosure::kSubdocument); });
}

DocumentBuilder& DocumentBuilder::BeginFrame(const FRAMEDATA& frame) {
  return Do([&] { assembly_->BeginFrame(frame); });
}

DocumentBuilder& DocumentBuilder::EndFrame() {
  return Do([&] { assembly_->End(Enclosure::kFrame); });
}

DocumentBuilder& DocumentBuilder::BeginTable() {
  return Do([&] { assembly_->BeginTable(); });
}

DocumentBuilder& DocumentBuilder::Row(const TABLEROWINFO& row) {
  return Do([&] { assembly_->Row(row); });
}

DocumentBuilder& DocumentBuilder::Cell(const TABLECELLINFO& cell) {
  return Do([&] { assembly_->Cell(cell); });
}

DocumentBuilder& DocumentBuilder::EndTable() {
  return Do([&] { assembly_->End(Enclosure::kTable); });
}

DocumentBuilder& DocumentBuilder::SheetRow(RowHeight mode, uint32_t height) {
  return Do([&] {
    // The grid may be null, for instance when the call does not fit where the document stands; the
    // row is then passed over.
    if (GridRows* grid = assembly_->BetweenCells()) grid->Row(mode, height);
  });
}

// Only begins the cell. Its text follows in later calls, as `Archive` does with `Text`.
DocumentBuilder& DocumentBuilder::TextCell(CellFormat format, const ValueFormat& valueFormat) {
  return Do([&] { assembly_->BeginGridCell(ItemKind::kTextCell, format, valueFormat); });
}

DocumentBuilder& DocumentBuilder::ValueCell(double value, const ValueFormat& valueFormat,
                                            CellFormat format) {
  return Do([&] {
    // The value is added only if the cell was begun, or it would end up in whatever comes before.
    if (assembly_->BeginGridCell(ItemKind::kValueCell, format, valueFormat)) Value(value);
  });
}

// Returns whether the row was repeated rather than the builder. After false the caller still has
// to write the row out itself.
bool DocumentBuilder::RepeatRow(RowHeight mode, uint32_t height) {
  if (!assembly_->takesMore()) return false;
  GridRows* grid = assembly_->BetweenCells();
  return grid != nullptr && grid->RepeatRow(mode, height);
}

// `places` is a wish: `GridRows::BeginCell` cuts it to what is left of the row.
DocumentBuilder& DocumentBuilder::SpillCell(uint32_t places, CellFormat format) {
  return Do([&] { assembly_->BeginGridCell(ItemKind::kSpillCell, format, {}, places); });
}

DocumentBuilder& DocumentBuilder::EmptyCells(uint32_t count, CellFormat format) {
  return Do([&] {
    GridRows* grid = assembly_->BetweenCells();
    if (grid == nullptr) return;
    // Cells without a format need no items of their own, so they are just counted, however many
    // there are.
    if (format.index == 0) return grid->EmptyCells(count);
    // An empty place cannot carry a format, so each of these becomes a text cell without text. The
    // check in the loop ends a large count early once nothing more is taken.
    for (; count > 0 && assembly_->takesMore(); --count) TextCell(format);
  });
}

DocumentBuilder& DocumentBuilder::Merge(const MERGEDBLOCK& block) {
  return Do([&] { assembly_->Merge(block); });
}

DocumentBuilder& DocumentBuilder::NoSpill() {
  return Do([&] {
    if (GridRows* grid = assembly_->BetweenCells()) grid->NoSpill();
  });
}

DocumentBuilder& DocumentBuilder::Item(const CHUNKITEM& item) {
  return Do([&] { assembly_->Item(item); });
}

DocumentBuilder& DocumentBuilder::BeginTag(TagId tag) {
  return Do([&] { assembly_->flow().BeginTag(tag); });
}

DocumentBuilder& DocumentBuilder::BeginOutline(uint32_t level, TagId tag) {
  return Do([&] {
    // Counted here because an outline tag makes a heading without going through `Heading`.
    assembly_->draft.CountHeading();
    assembly_->flow().BeginTag(tag, assembly_->draft.AddRecord(OUTLINEDATA{level}));
  });
}

DocumentBuilder& DocumentBuilder::EndTag() {
  // Passes no tag id, so the caller does not say which tag it means to end.
  return Do([&] { assembly_->EndTag(std::nullopt); });
}

DocumentBuilder& DocumentBuilder::Value(double value) { return Item(ValueItem(value)); }

DocumentBuilder& DocumentBuilder::Transform(const TRANSFORM& transform) {
  // The item holds only the index of the stored transform. `Item` checks again after the record is
  // added, so a failure there can still keep the item out.
  return Do([&] { Item({ItemKind::kTransform, assembly_->draft.AddRecord(transform)}); });
}

DocumentBuilder& DocumentBuilder::DrawnObject(bool isTitle, std::u16string_view referenceText) {
  return Do([&] {
    // The text comes first, because the object's record holds its key.
    const uint32_t key = assembly_->AddReferenceText(TagId::kDrawnObjectText, referenceText);
    Item({ItemKind::kDrawnObject, assembly_->draft.AddRecord(DRAWNOBJECT{isTitle, key})});
  });
}

}  // namespace pagewright::host
