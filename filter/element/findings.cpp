// Looking up what the pre-scan found.
#include <algorithm>

#include "filter/element/note_kinds.h"
#include "filter/element/prescan.h"
#include "filter/element/reference_id.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

template <typename Value>
const Value* Find(const ElementState::Index<Value>& index, uint32_t key) {
  // The result points into the index itself, and an unknown key gives null without adding an
  // entry.
  const auto entry = index.find(key);
  return entry == index.end() ? nullptr : &entry->second;
}

}  // namespace

// The change alone does not settle the match. The tag must be the reference tag of a note kind,
// and the id found must belong to that kind's class; otherwise the result is kNoId, as it is for a
// change without a note.
ReferenceId FindNote(TagId reference, ChangeId change, const HTMLINSTANCE& instance) {
  const ReferenceId* id = Find(instance.elements.notes, change);
  const auto traits = std::ranges::find(kNoteKinds, reference, &NoteTraits::referenceTag);
  return id && traits != kNoteKinds.end() && ClassOf(*id) == traits->idClass ? *id : kNoId;
}

ReferenceId FindBookmark(ChangeId change, const HTMLINSTANCE& instance) {
  const ReferenceId* id = Find(instance.elements.bookmarks, change);
  return id ? *id : kNoId;
}

ReferenceId HtmlElementGetBookmarkIdByName(std::u16string_view name, const HTMLINSTANCE& instance) {
  const auto entry = instance.elements.bookmarkNames.find(name);
  return entry == instance.elements.bookmarkNames.end() ? kNoId : entry->second;
}

uint32_t MarkerNumber(MarkerKind kind, ItemId item, HTMLINSTANCE& instance) {
  ElementState& elements = instance.elements;
  ElementState::Index<uint32_t>& numbers = kind == MarkerKind::kTable     ? elements.tables
                                           : kind == MarkerKind::kGraphic ? elements.graphics
                                                                          : elements.indexEntries;
  // The size is read before the insertion, so numbers start at 1 and have no gaps. With two items
  // known, a third gets 3, and asking for it again returns 3 without using up a number.
  return numbers.try_emplace(item, numbers.size() + 1).first->second;
}

const ReferenceText* FindReferenceText(TagId tag, uint32_t key, const HTMLINSTANCE& instance) {
  const ElementState& elements = instance.elements;
  if (tag == TagId::kObjectText) return Find(elements.objectTexts, key);
  // Tags other than kObjectText end up here. The key is masked just as Inventory masks it when it
  // stores the text, or the lookup would miss.
  return Find(elements.drawnObjectTexts, key & kDrawnObjectKeyBits);
}

std::optional<MeasuredSize> FindFrameSize(ItemId anchor, const HTMLINSTANCE& instance) {
  const MeasuredSize* size = Find(instance.elements.frameSizes, anchor);
  return size ? std::optional(*size) : std::nullopt;
}

}  // namespace pagewright
