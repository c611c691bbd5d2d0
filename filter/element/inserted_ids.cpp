// Which reference ids the output will hold, and which of them links lead to. An id counts as
// inserted only when writing the element writes its anchor.
#include <algorithm>
#include <variant>

#include "filter/element/node.h"
#include "filter/element/reference_id.h"
#include "filter/element/tree.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

using Ids = std::pmr::vector<ReferenceId>;

ItemRange ItemsOf(const ELEMENTNODE& element) {
  if (const auto* range = std::get_if<node::Range>(&element.value)) return range->items;
  if (const auto* range = std::get_if<node::StateRange>(&element.value)) return range->range->items;
  return {};
}

// Pointers are skipped because NodeWriter writes no anchor for them.
void AddOwnId(const ELEMENTNODE& element, Ids& ids) {
  if (element.id != kNoId && element.role != NodeRole::kPointer) ids.push_back(element.id);
}

void AddBookmarks(ItemRange items, const ElementState& elements, Ids& ids) {
  const std::pmr::vector<BookmarkPlace>& places = elements.bookmarkPlaces;
  // The binary search needs the places sorted by tag, which Inventory::Finish sees to.
  for (auto place = std::ranges::lower_bound(places, items.first, {}, &BookmarkPlace::tag);
       place != places.end() && place->tag <= items.last; ++place) {
    // A bookmark whose shelter starts after the range does is in content that the range passes
    // over. With shelter 50, a range from 10 to 100 skips it, while one that starts at 50 takes
    // it.
    if (place->shelter <= items.first) ids.push_back(place->id);
  }
}

}  // namespace

Status HtmlElementGetElementIDs(Steps path, Ids& ids, HTMLINSTANCE& instance) {
  ids.clear();
  const ELEMENTNODE* element = FindElement(path, instance).node;
  if (!element) return Status::kNothingThere;

  const auto collect = [&](const ELEMENTNODE& part) {
    AddOwnId(part, ids);
    // A part that is left out writes its anchor but none of its content, so it adds its id and no
    // bookmarks. The element asked for is itself written whatever its role, hence the comparison
    // of addresses.
    const bool isWritten = &part == element || part.role != NodeRole::kLeftOut;
    if (isWritten) AddBookmarks(ItemsOf(part), instance.elements, ids);
    return Status::kOk;
  };
  return element->IsComposite() ? VisitParts(*element, collect) : collect(*element);
}

Status HtmlElementAddInsertedId(Steps path, HTMLINSTANCE& instance) {
  Ids ids(&instance.memory);
  RETURN_IF_FAILED(HtmlElementGetElementIDs(path, ids, instance));
  for (ReferenceId id : ids) {
    instance.elements.inserted.Add(id);
    // The text links to notes and bookmarks by itself, without a link statement.
    if (ClassOf(id) != ReferenceClass::kPlain) instance.elements.linked.Add(id);
  }
  return Status::kOk;
}

// No value means that there is no such element; kNoId means that there is one without an id.
// Asking also marks the id as linked, and that is what makes WriteAnchor write its anchor, so it
// must happen before the element is written.
std::optional<ReferenceId> HtmlElementGetId(Steps path, HTMLINSTANCE& instance) {
  const ELEMENTNODE* element = FindElement(path, instance).node;
  if (!element) return std::nullopt;
  if (element->id != kNoId) instance.elements.linked.Add(element->id);
  return element->id;
}

bool HtmlProcessCheckElementInserted(ReferenceId id, const HTMLINSTANCE& instance) {
  return instance.elements.inserted.Has(id);
}

bool HtmlProcessCheckElementLinked(ReferenceId id, const HTMLINSTANCE& instance) {
  return instance.elements.linked.Has(id);
}

}  // namespace pagewright
