// The queries for items, their records and tags, and the searches through a range.
#include <algorithm>

#include "framework/chunker.h"
#include "host/chunker/picture.h"
#include "host/chunker/store.h"

namespace pagewright {

using host::Ask;
using host::ElementAt;

namespace {

// Of the special characters, page numbers, dates and times count as text; a range whose only items
// are other special characters passes for one without text.
bool IsText(const CHUNKITEM& item) {
  if (item.kind == ItemKind::kSpecial) {
    const auto character = static_cast<SpecialChar>(item.a);
    return character == SpecialChar::kPageNumber || character == SpecialChar::kDate ||
           character == SpecialChar::kTime;
  }
  return item.kind == ItemKind::kText || item.kind == ItemKind::kValue ||
         item.kind == ItemKind::kWordString;
}

bool IsTextOrObject(const CHUNKITEM& item) {
  return IsText(item) || item.kind == ItemKind::kObject || item.kind == ItemKind::kDrawnObject ||
         item.kind == ItemKind::kFrameAnchor || item.kind == ItemKind::kStackedFrameAnchor;
}

/// The `item.b` elements from `item.a` on; nothing when they are not all there.
template <typename View>
View Slice(View all, const CHUNKITEM& item) {
  // The sum of a and b could wrap, so b is held against what is left behind a, and only once a is
  // known not to lie past the end. With 10 elements, a = 8 and b = 3 give nothing, since 3 > 2; b
  // = 2 gives the last two.
  if (item.a > all.size() || item.b > all.size() - item.a) return {};
  return {all.data() + item.a, item.b};
}

}  // namespace

bool CHGetItem(HCHUNKER chunker, ItemId id, CHUNKITEM& item) {
  const CHUNKITEM* found = ElementAt(Ask(chunker).items, id);
  if (found != nullptr) item = *found;
  return found != nullptr;
}

// Null past the last section, which is how a walk over the sections learns where to stop.
const SECTIONINFO* CHGetSectionInfo(HCHUNKER chunker, uint32_t section) {
  const host::StoredSection* found = ElementAt(Ask(chunker).sections, section);
  return found != nullptr ? &found->info : nullptr;
}

std::u16string_view CHGetText(HCHUNKER chunker, const CHUNKITEM& text) {
  return Slice<std::u16string_view>(Ask(chunker).text, text);
}

std::span<const Colour> CHGetPalette(HCHUNKER chunker, const CHUNKITEM& palette) {
  return Slice<std::span<const Colour>>(Ask(chunker).colours, palette);
}

PROPERTYSTRING CUGetPropertyString(HCHUNKER chunker, StringId id) {
  const host::StoredString* found = ElementAt(Ask(chunker).strings, id);
  if (found == nullptr) return {};
  // The view is made before substr, which then yields a view of the stored text; substr on the
  // string itself would make a temporary copy that dies here.
  return {std::u16string_view(chunker->stringText).substr(found->first, found->length)};
}

template <typename Record>
const Record* CHGetRecord(HCHUNKER chunker, uint32_t id) {
  return Ask(chunker).RecordAt<Record>(id);
}

// The template's body is in this source file alone, so a caller elsewhere links only for the kinds
// listed here; a new kind of record needs its own line and a vector in Chunker::records.
template const OUTLINEDATA* CHGetRecord(HCHUNKER, uint32_t);
template const BOOKMARKDATA* CHGetRecord(HCHUNKER, uint32_t);
template const HYPERLINKDATA* CHGetRecord(HCHUNKER, uint32_t);
template const PROPERTYDATA* CHGetRecord(HCHUNKER, uint32_t);
template const FRAMEDATA* CHGetRecord(HCHUNKER, uint32_t);
template const LOCATOR* CHGetRecord(HCHUNKER, uint32_t);
template const OBJECTINFO* CHGetRecord(HCHUNKER, uint32_t);
template const DRAWNOBJECT* CHGetRecord(HCHUNKER, uint32_t);
template const TRANSFORM* CHGetRecord(HCHUNKER, uint32_t);

ItemId CUFindTagEndId(HCHUNKER chunker, ItemId begin) { return Ask(chunker).TagEnd(begin); }

ItemRange CUGetTagListChangeId(HCHUNKER chunker, ChangeId change, TagId tag) {
  return Ask(chunker).FindTag(change, tag);
}

// Find tests an item before it steps over it, so the start of an aside can be found, but no tag
// within that aside.
ItemId CUFindTagBeginId(HCHUNKER chunker, ItemRange range, TagId tag) {
  return Ask(chunker).Find(range, [tag](const CHUNKITEM& item) {
    return item.kind == ItemKind::kTagBegin && TagId{item.a} == tag;
  });
}

ItemId CUFindBreakEndId(HCHUNKER chunker, ItemRange range, std::span<const BreakType> types) {
  const ItemId found = Ask(chunker).Find(range, [types](const CHUNKITEM& item) {
    return item.kind == ItemKind::kBreak && std::ranges::count(types, BreakType{item.a}) != 0;
  });
  // Without such a break the range's last item stands in, cut to the document's last: a range up
  // to 500 in a store of 120 items gives 119.
  return found != kNoId ? found : std::min<ItemId>(range.last, chunker->items.size() - 1);
}

ItemId CUCheckForText(HCHUNKER chunker, ItemRange range, Content content) {
  return Ask(chunker).Find(range, content == Content::kText ? IsText : IsTextOrObject);
}

// Drawn objects and frame anchors do not count here, and what lies in an aside goes unseen.
bool CUCheckForEmbeddedObject(HCHUNKER chunker, ItemRange range) {
  const auto isObject = [](const CHUNKITEM& item) { return item.kind == ItemKind::kObject; };
  return Ask(chunker).Find(range, isObject) != kNoId;
}

namespace host {

const Picture* ObjectPicture(HCHUNKER chunker, ItemId item) {
  const CHUNKITEM* object = chunker->ItemOfKind(item, ItemKind::kObject);
  return object != nullptr ? ElementAt(chunker->pictures, object->a) : nullptr;
}

const Picture* SectionPicture(HCHUNKER chunker, uint32_t section) {
  const StoredSection* found = ElementAt(chunker->sections, section);
  if (found == nullptr) return nullptr;
  // Every stored section has a picture member, filled or not, so the type decides whether it is
  // handed out.
  switch (found->info.type) {
    case SectionType::kBitmap:
    case SectionType::kVectorGraphic:
    case SectionType::kPresentation:
    case SectionType::kChart: return &found->picture;
    default: return nullptr;
  }
}

}  // namespace host
}  // namespace pagewright
