/*
 * Turns the records of an archive into element nodes and keeps the tables through which its files
 * can be reached in sorted order. `Build` takes the records one by one in their order, because it
 * counts the rows itself, and leaves an entry for each in the archive state that the instance
 * holds. `Sort` comes after the last record and derives from those entries one table by base name
 * and one by full name. The functions at the end only read that state, apart from the one that
 * selects the order in force.
 */
#include "filter/element/archive.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "filter/element/reference_id.h"
#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/services/encoding.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

constexpr std::u16string_view kUsualSeparators = u":\\/";
// The length is given because a view made from the bare literal would end at the zero and be
// empty.
constexpr std::u16string_view kZeroSeparator{u"\0", 1};
constexpr char16_t kShownForZero = u'\\';

constexpr int kSeparatorModeShift = 26;
// As an example, a property whose `b` is 0x0C000000 has the mode 3 once it is shifted by 26.
constexpr uint32_t kZeroSeparatorMode = 3;  ///< The last of the modes, which count from 1.

/// The characters that part the names in the column `nameColumn`.
std::u16string_view HtmlElementGetArchiveSepPathFlags(HCHUNKER chunker, ItemId fieldsBegin,
                                                      uint32_t nameColumn) {
  uint32_t fields = 0;
  CHUNKITEM item;
  for (ItemId id = fieldsBegin; CHGetItem(chunker, id, item) && item.kind != ItemKind::kFieldsEnd;
       id = CHNextItemId(id)) {
    if (item.kind == ItemKind::kField) ++fields;
    // A property belongs to the field counted last, hence `fields - 1`. Ahead of the first field
    // this wraps to the largest number, which is no index of a real column.
    if (item.kind != ItemKind::kFieldProperty || fields - 1 != nameColumn) continue;
    const uint32_t mode = item.b >> kSeparatorModeShift;
    if (mode == kZeroSeparatorMode) return kZeroSeparator;
    // Modes 1 and 2 settle on the usual separators. With 0 or a mode past the last one the search
    // goes on to the next property.
    if (mode != 0 && mode < kZeroSeparatorMode) break;
  }
  return kUsualSeparators;
}

/// Fills `places` so that the files take each other's places in the order of `name`. Of two equal
/// names the later one comes first.
void SortBy(std::u16string_view ArchiveItem::*name, std::pmr::vector<uint32_t>& places,
            HTMLINSTANCE& instance) {
  const ElementState& elements = instance.elements;
  std::pmr::vector<const ArchiveItem*> files(&instance.memory);
  for (const ArchiveItem& item : elements.archive.items) {
    // Records that are no files have the member 0 and take no part in the sorting.
    if (item.member != 0) files.push_back(&item);
  }
  if (files.empty()) return;

  std::pmr::vector<const ArchiveItem*> sorted(files, &instance.memory);
  std::ranges::sort(sorted, [name](const ArchiveItem* a, const ArchiveItem* b) {
    const int order = UTwstrcmpi(a->*name, b->*name);
    // The sort is not stable, so the member number decides between equal names and makes the
    // result the same each time.
    return order != 0 ? order < 0 : a->member > b->member;
  });
  places.resize(elements.sectionOfMember.size());
  // Starts with each member at its own place, so members that are no files of an archive stay
  // where they are.
  std::iota(places.begin(), places.end(), 1);
  // Members 1, 2 and 3 named c, a and b give the places 2, 3, 1: the first place now leads to
  // member 2. The files share out only the places that they held before.
  for (size_t i = 0; i < files.size(); ++i) places[files[i]->member - 1] = sorted[i]->member;
}

ArchiveItem ItemOf(uint32_t record, const HTMLINSTANCE& instance) {
  const std::pmr::vector<ArchiveItem>& items = instance.elements.archive.items;
  return record < items.size() ? items[record] : ArchiveItem{};
}

}  // namespace

ArchiveBuilder::ArchiveBuilder(NodeFactory& factory, HTMLINSTANCE& instance)
    : factory_(factory), instance_(instance), links_(instance) {}

Nodes ArchiveBuilder::Build(const SECTIONRECORD& section, uint32_t number) {
  // Records of one archive must follow each other, since a change of source starts again at row 0.
  if (section.source == source_) {
    ++row_;
  } else {
    BeginArchive(section.source);
  }
  std::pmr::vector<ArchiveItem>& items = instance_.elements.archive.items;
  // Added before the checks, so that the index in `items` matches the record even where it is no
  // file. The reference holds only until `items` grows again.
  ArchiveItem& item = items.emplace_back();
  if (columns_.count == 0 || !Cell(columns_.count - 1).exists()) return {};

  WideString name = ReadName();
  const size_t separator = name.find_last_of(separators_);
  const size_t baseStart = separator == WideString::npos ? 0 : separator + 1;
  // A name that is empty or ends in a separator, such as `docs/`, has no base name and yields no
  // nodes.
  if (baseStart == name.size()) return {};

  // Has to follow the search above, which still needs the zeros to find the base name.
  if (separators_ == kZeroSeparator) std::ranges::replace(name, u'\0', kShownForZero);
  factory_.Fail(
      HtmlExportMapDBText(name, instance_.charset.document, Charset::kUnicode, instance_));
  const std::u16string_view fullName = factory_.Keep(name);
  item = {fullName, fullName.substr(baseStart), number};
  // The item number counts all records, while `number` counts members, so the two can differ.
  return Fields(item.fullName, item.baseName, static_cast<uint32_t>(items.size()));
}

void ArchiveBuilder::Sort() {
  ArchiveState& archive = instance_.elements.archive;
  SortBy(&ArchiveItem::baseName, archive.byBaseName, instance_);
  SortBy(&ArchiveItem::fullName, archive.byFullName, instance_);
}

void ArchiveBuilder::BeginArchive(uint32_t source) {
  const HCHUNKER chunker = instance_.session.chunker;
  source_ = source;
  row_ = 0;
  columns_ = CUGetArchiveTreeRecordColInfo(chunker, source);
  // Needs `columns_` from the line above, as the separators are looked up for the name column.
  separators_ = HtmlElementGetArchiveSepPathFlags(
      chunker, CUFindDBStartFieldInfoId(chunker, source), columns_.name);
}

ItemRange ArchiveBuilder::Cell(uint32_t column) const {
  if (column >= columns_.count) return {};
  return CUGetSSCellRange(instance_.session.chunker, source_, row_, column);
}

WideString ArchiveBuilder::ReadName() const {
  const HCHUNKER chunker = instance_.session.chunker;
  const ItemRange cell = Cell(columns_.name);
  WideString name(&instance_.memory);
  CHUNKITEM item;
  for (ItemId id = cell.first; id <= cell.last && CHGetItem(chunker, id, item);
       id = CHNextItemId(id)) {
    // A name may be spread over several text items, which are joined here.
    if (item.kind == ItemKind::kText) name += CHGetText(chunker, item);
  }
  return name;
}

ELEMENTNODE ArchiveBuilder::Field(Step code, uint32_t column) {
  const ItemRange cell = Cell(column);
  if (!cell.exists()) return {};
  const ItemId format = CUGetDBCellFormatId(instance_.session.chunker, source_, column);
  return factory_.Target(code, node::ArchiveField{cell, format});
}

Nodes ArchiveBuilder::Fields(std::u16string_view fullName, std::u16string_view baseName,
                             uint32_t itemNumber) {
  const size_t baseStart = fullName.size() - baseName.size();
  // Leaves out the separator: `a/b.txt` has its base name at 2 and the path `a`. The test for 0
  // keeps the subtraction from wrapping.
  const std::u16string_view path = fullName.substr(0, baseStart == 0 ? 0 : baseStart - 1);
  const std::u16string_view link =
      factory_.Keep(links_.HtmlElementGetRefLink(itemNumber, fullName));
  const std::u16string_view digits =
      factory_.Keep(EUStrToWCS(std::to_string(itemNumber), &instance_.memory));
  const ReferenceId file = MakeReference(ReferenceClass::kArchiveItem, itemNumber);

  const ELEMENTNODE name = factory_.Target(Step::kFullName, node::Text{fullName});
  ELEMENTNODE body = factory_.Target(Step::kBody, node::Text{fullName});
  body.children = factory_.Keep({factory_.Target(Step::kTitle, node::Text{fullName})});
  return factory_.Keep({
      name,
      body,
      factory_.Target(Step::kRefLink, node::Literal{link}),
      factory_.Target(Step::kItemNumber, node::Literal{digits}),
      factory_.Target(Step::kBaseName, node::Text{baseName}),
      path.empty() ? ELEMENTNODE{} : factory_.Target(Step::kPath, node::Text{path}),
      {Step::kDecompressedFile, file, node::Empty{}, {}, NodeRole::kPointer},
      Field(Step::kSize, columns_.size),
      Field(Step::kDate, columns_.date),
  });
}

uint32_t HtmlElementResolveSectionNum(uint32_t number, const HTMLINSTANCE& instance) {
  const ArchiveState& archive = instance.elements.archive;
  if (archive.order == SortOrder::kNone) return number;
  const std::pmr::vector<uint32_t>& places =
      archive.order == SortOrder::kBaseName ? archive.byBaseName : archive.byFullName;
  // Places count from 1. The number 0 and numbers past the table, as when no files were sorted,
  // come back unchanged.
  return number != 0 && number <= places.size() ? places[number - 1] : number;
}

void HtmlElementSetSortType(SortOrder order, HTMLINSTANCE& instance) {
  instance.elements.archive.order = order;
}

SortOrder HtmlElementGetSortType(const HTMLINSTANCE& instance) {
  return instance.elements.archive.order;
}

// `record` counts from 0, unlike the item number in the nodes. A record out of range gives an
// empty name.
std::u16string_view HtmlElementGetItemBaseName(uint32_t record, const HTMLINSTANCE& instance) {
  return ItemOf(record, instance).baseName;
}

std::u16string_view HtmlElementGetItemFullName(uint32_t record, const HTMLINSTANCE& instance) {
  return ItemOf(record, instance).fullName;
}

}  // namespace pagewright
