// The document description. Until the patch-up a section's headings are one flat list, in the
// order in which the pre-scan met them.
#include "framework/description.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host/chunker/limits.h"

namespace pagewright {
namespace {

/// Headings that would lie deeper stand side by side.
constexpr size_t kMaxHeadingDepth = 32;

struct NoteLists {
  NoteKind kind;
  std::vector<NOTERECORD> SECTIONRECORD::*ofSection;
  std::vector<uint32_t> HEADINGRECORD::*ofHeading;
};
constexpr NoteLists kNoteLists[] = {
    {NoteKind::kFootnote, &SECTIONRECORD::footnotes, &HEADINGRECORD::footnotes},
    {NoteKind::kEndnote, &SECTIONRECORD::endnotes, &HEADINGRECORD::endnotes},
    {NoteKind::kAnnotation, &SECTIONRECORD::annotations, &HEADINGRECORD::annotations},
};

/// Null before the first section, which in an archive is added only behind the first record.
SECTIONRECORD* LastSection(EXDTDOCUMENT& description) {
  return description.sections.empty() ? nullptr : &description.sections.back();
}

ROWRECORD* RowOfLastSection(EXDTDOCUMENT& description, uint32_t row) {
  SECTIONRECORD* section = LastSection(description);
  // The bound comes before the resize, since the row number alone decides how much is allocated.
  // Row 4 as the first row makes records 0 to 4, the earlier ones with default values.
  if (section == nullptr || row >= host::kMaxSheetRows) return nullptr;
  if (row >= section->rowRecords.size()) section->rowRecords.resize(row + 1);
  return &section->rowRecords[row];
}

ItemId FirstItem(const HEADINGRECORD& heading) { return heading.body.title.items.first; }

bool BeginsTag(HCHUNKER chunker, ItemId id, TagId tag) {
  CHUNKITEM item;
  return CHGetItem(chunker, id, item) && item.kind == ItemKind::kTagBegin && TagId{item.a} == tag;
}

ItemId LastItemOfDocument(HCHUNKER chunker, uint32_t fromSection) {
  ItemId last = kNoId;
  while (const SECTIONINFO* info = CHGetSectionInfo(chunker, fromSection++)) {
    last = info->items.last;
  }
  return last;
}

/// The outermost tables and asides of a section: what no range may begin or end in.
class Enclosures {
 public:
  // One pass gathers ranges that ascend and do not overlap, as the binary search in EndAround
  // needs. Tables within tables are only counted.
  Enclosures(HCHUNKER chunker, ItemRange section) {
    uint32_t tableDepth = 0;
    CHUNKITEM item;
    for (ItemId id = section.first; id <= section.last && CHGetItem(chunker, id, item); ++id) {
      if (item.kind == ItemKind::kTableBegin && tableDepth++ == 0) {
        // Until its end turns up, the table counts as reaching to the section's end. Nothing is
        // added while a table is open, so back() is still this table when it closes.
        ranges_.push_back({id, section.last});
      } else if (item.kind == ItemKind::kTableEnd && tableDepth > 0 && --tableDepth == 0) {
        ranges_.back().last = id;
      } else if (item.kind == ItemKind::kTagBegin && Encloses(TagId{item.a})) {
        const ItemId begin = std::exchange(id, CUFindTagEndId(chunker, id));
        if (tableDepth == 0) ranges_.push_back({begin, id});
      }
    }
  }

  /// The last item of the enclosure that holds `id` behind its first item.
  std::optional<ItemId> EndAround(ItemId id) const {
    // Finds the first range that ends at `id` or later. With 10 to 20 and 30 to 40, id 15 gives
    // 20; 10 gives none, as a heading may start with the enclosure's first item; 25 gives none, as
    // the range found starts behind it.
    const auto around = std::ranges::lower_bound(ranges_, id, {}, &ItemRange::last);
    if (around == ranges_.end() || around->first >= id) return std::nullopt;
    return around->last;
  }

 private:
  /// An outline aside is not in the way of a heading: it is one.
  static bool Encloses(TagId tag) { return IsAside(tag) && tag != TagId::kOutlineAside; }

  std::vector<ItemRange> ranges_;
};

// Keeps the headings whose starts strictly ascend, lie before the section's last item and are not
// inside an enclosure. In a section from 5 to 20, starts 5, 9, 7, 9, 12 leave 5, 9, 12. The steps
// after this rely on that order.
void DropMisplaced(std::vector<HEADINGRECORD>& headings, ItemRange section,
                   const Enclosures& enclosures) {
  ItemId free = section.first;
  std::erase_if(headings, [&](const HEADINGRECORD& heading) {
    const ItemId first = FirstItem(heading);
    if (first < free || first >= section.last || enclosures.EndAround(first)) return true;
    free = first + 1;
    return false;
  });
}

/// Parts the items from the heading's first up to `last` into its title and its preface.
void CloseRanges(HEADINGBODY& body, ItemId last, ItemId sectionEnd, const Enclosures& enclosures,
                 HCHUNKER chunker) {
  ItemRange& title = body.title.items;
  // An outline aside right before the title's first item sets the title's end itself, whatever
  // paragraph end was noted, and the preface takes over the title's state.
  if (BeginsTag(chunker, CHPrevItemId(title.first), TagId::kOutlineAside)) {
    title.last = CUFindTagEndId(chunker, CHPrevItemId(title.first));
    body.preface.state = body.title.state;
  }
  // A title that ends within an enclosure grows to its end, but not past `last`. One whose
  // paragraph never ended still has kNoId and is cut to `last`.
  title.last = std::clamp(enclosures.EndAround(title.last).value_or(title.last), title.first, last);
  // The section's end alone is no preface.
  if (CHNextItemId(title.last) == sectionEnd) title.last = last;
  if (title.last < last) body.preface.items = {CHNextItemId(title.last), last};
}

void AssignNotes(const SECTIONRECORD& section, std::vector<HEADINGRECORD>& headings) {
  for (const NoteLists& lists : kNoteLists) {
    const std::vector<NOTERECORD>& notes = section.*lists.ofSection;
    for (uint32_t position = 0; position < notes.size(); ++position) {
      // The search finds the first heading behind the mark, so the note goes to the one before it.
      // With headings at 10 and 40, a mark at 25 goes to the first; one at 5 stays with the
      // section alone.
      const auto behind =
          std::ranges::upper_bound(headings, notes[position].mark.first, {}, FirstItem);
      if (behind != headings.begin()) (behind[-1].*lists.ofHeading).push_back(position);
    }
  }
}

void Nest(std::vector<HEADINGRECORD>& flat, HEADINGBODY& top) {
  std::vector<HEADINGRECORD*> open;
  for (HEADINGRECORD& heading : flat) {
    // `open` is the path from the top to the latest heading. Levels 1, 3, 2, 1 put 3 and then 2
    // under the first 1, and the last 1 beside it.
    while (!open.empty() &&
           (open.back()->level >= heading.level || open.size() == kMaxHeadingDepth)) {
      open.pop_back();
    }
    HEADINGBODY& parent = open.empty() ? top : open.back()->body;
    // Growing this list can move only headings that are already off `open`, so its pointers hold.
    open.push_back(&parent.headings.emplace_back(std::move(heading)));
  }
}

void PatchHeadings(SECTIONRECORD& section, HCHUNKER chunker) {
  section.body.preface = {section.items, EXDTInitState()};
  if (section.body.headings.empty()) return;

  std::vector<HEADINGRECORD> flat = std::exchange(section.body.headings, {});
  const Enclosures enclosures(chunker, section.items);
  DropMisplaced(flat, section.items, enclosures);
  ItemId behind = CHNextItemId(section.items.last);
  // From the back, since each heading ends right before the next one kept. In a section from 0 to
  // 99 with headings at 10 and 40, the second gets 40 to 99, the first 10 to 39 and the section's
  // preface 0 to 9.
  for (auto heading = flat.rbegin(); heading != flat.rend(); ++heading) {
    CloseRanges(heading->body, CHPrevItemId(behind), section.items.last, enclosures, chunker);
    behind = FirstItem(*heading);
  }
  ItemRange& preface = section.body.preface.items;
  preface = behind > preface.first ? ItemRange{preface.first, CHPrevItemId(behind)} : ItemRange{};
  // Has to precede Nest, which moves the headings out of the flat order that the search needs.
  AssignNotes(section, flat);
  Nest(flat, section.body);
}

}  // namespace

EXDTSTATE EXDTInitState() { return {}; }

void EXDTAddSection(EXDTDOCUMENT& description, uint32_t source, ItemRange items, SectionType type,
                    bool skipped) {
  description.sections.push_back(
      {.type = type, .source = source, .skipped = skipped, .items = items});
  // The flag speaks of the newest section's last heading, and the new section has none yet.
  description.awaitsParagraphEnd = false;
}

void EXDTAddHeadingLevel(EXDTDOCUMENT& description, ItemId first, const EXDTSTATE& state,
                         uint32_t level) {
  SECTIONRECORD* section = LastSection(description);
  if (section == nullptr) return;
  section->body.headings.push_back({.level = level, .body = {.title = {{first, kNoId}, state}}});
  description.awaitsParagraphEnd = true;
}

void EXDTRestartHeadings(EXDTDOCUMENT& description) {
  for (SECTIONRECORD& section : description.sections) section.body.headings.clear();
  description.awaitsParagraphEnd = false;
}

void EXDTEndParagraph(EXDTDOCUMENT& description, const EXDTSTATE& state, ItemId paragraphEnd) {
  // Only the first paragraph end after a heading counts. The set flag also vouches that a last
  // section with a last heading exists, which the next line takes for granted.
  if (!std::exchange(description.awaitsParagraphEnd, false)) return;
  HEADINGBODY& body = description.sections.back().body.headings.back().body;
  body.title.items.last = paragraphEnd;
  body.preface.state = state;
}

// A title is either items or a property string; whichever is set last drops the other.
void EXDTSetSectionTitle(EXDTDOCUMENT& description, const EXDTSTATE& state, ItemRange items) {
  if (SECTIONRECORD* section = LastSection(description)) {
    section->body.title = {items, state};
    section->titleProperty = kNoId;
  }
}

void EXDTSetSectionTitlePropertyString(EXDTDOCUMENT& description, StringId title) {
  if (SECTIONRECORD* section = LastSection(description)) {
    section->body.title.items = {};
    section->titleProperty = title;
  }
}

void EXDTAddNote(EXDTDOCUMENT& description, NoteKind kind, const NOTERECORD& note) {
  SECTIONRECORD* section = LastSection(description);
  const NoteLists* lists = std::ranges::find(kNoteLists, kind, &NoteLists::kind);
  if (section != nullptr && lists != std::end(kNoteLists)) {
    (section->*lists->ofSection).push_back(note);
  }
}

void EXDTAddBookmark(EXDTDOCUMENT& description, const BOOKMARKRECORD& bookmark) {
  if (SECTIONRECORD* section = LastSection(description)) section->bookmarks.push_back(bookmark);
}

void EXDTAddProperty(EXDTDOCUMENT& description, const PROPERTYRECORD& property) {
  description.properties.push_back(property);
}

void EXDTAddSubdoc(EXDTDOCUMENT& description, SubdocumentKind kind, ItemRange items) {
  if (SECTIONRECORD* section = LastSection(description)) {
    (kind == SubdocumentKind::kHeader ? section->headers : section->footers).push_back(items);
  }
}

void EXDTAddPalette(EXDTDOCUMENT& description, ItemId palette) {
  if (SECTIONRECORD* section = LastSection(description)) section->palette = palette;
}

void EXDTAddRowHeight(EXDTDOCUMENT& description, uint32_t row, RowHeight mode, uint32_t height) {
  if (ROWRECORD* record = RowOfLastSection(description, row)) {
    record->heightMode = mode;
    record->height = height;
  }
}

void EXDTAddSpreadSheetDimension(EXDTDOCUMENT& description, uint32_t rows, uint32_t columns) {
  if (SECTIONRECORD* section = LastSection(description)) {
    section->rows = rows;
    section->columns = columns;
  }
}

void EXDTAddCellFrame(EXDTDOCUMENT& description, const CELLFRAME& frame) {
  if (ROWRECORD* record = RowOfLastSection(description, frame.row)) {
    record->frames.push_back(frame);
  }
}

// Goes once over the finished description: a second call would stretch prefaces over the nested
// headings. On an error the sections before the bad one stay patched.
Status EXDTPatchup(EXDTDOCUMENT& description, HCHUNKER chunker) {
  description.awaitsParagraphEnd = false;
  for (SECTIONRECORD& section : description.sections) {
    const SECTIONINFO* source = CHGetSectionInfo(chunker, section.source);
    if (source == nullptr) return Status::kNotFound;
    ItemId& last = section.items.last;
    // An open range runs on through later sections to the document's end; any other is cut to its
    // source section, so 500 becomes 320 when the source ends there.
    last = last == kNoId ? LastItemOfDocument(chunker, section.source)
                         : std::min(last, source->items.last);
    if (section.items.first > last) return Status::kBadRange;
    PatchHeadings(section, chunker);
  }
  return Status::kOk;
}

}  // namespace pagewright
