/*
 * Gathers items, text and records into one store and settles their ids at the end. The body stream
 * appends straight to the store's items, while the definitions stream fills a vector of its own,
 * with ids from a high base. Both share the store's text and tags, so they can be used in turn. A
 * passed limit only sets the status, which makes `Finish` return null. `Finish` puts the
 * definitions into the body and rewrites the stored ids, so it has to come last and once.
 */
#include "host/chunker/draft.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "host/util/large_pages.h"

namespace pagewright::host {
namespace {

/// Until they have their place, the definitions count from here.
constexpr ItemId kFirstDefinitionId = 0x80000000;
// Body ids stay well below the base, so one comparison in `Finish` tells which stream an id came
// from.
static_assert(kMaxItems < kFirstDefinitionId / 2);

/// In a sheet of short cells. Room that is never used costs no memory.
constexpr size_t kCharactersPerItem = 2;

// `Finish` shifts ids through this, so a new record that stores an item id has to be visited here
// too, and exactly once: a second visit would shift it twice.
template <typename Function>
void ForEachItemId(Chunker& store, Function visit) {
  const auto visitRange = [&](ItemRange& range) {
    visit(range.first);
    visit(range.last);
  };
  for (StoredTag& tag : store.tags) visitRange(tag.items);
  for (StoredSection& section : store.sections) {
    visitRange(section.info.items);
    if (section.grid.fields != kNoId) visit(section.grid.fields);
    for (StoredGrid::Cell& cell : section.grid.cells) visitRange(cell.items);
  }
}

}  // namespace

ChangeId Stream::nextChange() const { return static_cast<ChangeId>(draft_.store().tags.size()); }

// The other stream may have added text since, so an item is extended only if it ends where the
// store's text ends. With an item at 10 of length 5 and 15 characters stored, three more make its
// length 8; had a definition put text at 15, a new item would begin.
void Stream::AddText(std::u16string_view text) {
  std::u16string& all = draft_.store().text;
  if (text.empty() || !draft_.Admit(all.size() + text.size(), kMaxCharacters)) return;
  const auto first = static_cast<uint32_t>(all.size());
  const bool joins = !items_.empty() && items_.back().kind == ItemKind::kText &&
                     items_.back().a + items_.back().b == first;
  if (!joins) Add({ItemKind::kText, first});
  items_.back().b += static_cast<uint32_t>(text.size());
  all.append(text);
}

Stream::OpenTag Stream::BeginTag(TagId id, uint32_t data, ChangeId shared) {
  std::vector<StoredTag>& tags = draft_.store().tags;
  const uint32_t index = draft_.Append(tags, {.items = {nextId(), nextId()}}, kMaxTags);
  // Puts the new tag directly behind `shared` in its chain: after tags 7 and 9 have shared tag 4,
  // the chain runs 4, 9, 7.
  if (shared != kNoId) tags[index].next = std::exchange(tags[shared].next, index);
  const ChangeId change = shared != kNoId ? shared : index;
  Add({ItemKind::kTagBegin, static_cast<uint32_t>(id), change, data});
  return {id, change, index};
}

void Stream::EndTag(const OpenTag& tag) {
  const ItemId end = Add({ItemKind::kTagEnd, static_cast<uint32_t>(tag.id), tag.change});
  // Goes by the index, since `change` may be that of an earlier tag.
  draft_.store().tags[tag.index].items.last = end;
}

ChangeId Stream::AddTag(TagId id, uint32_t data, std::u16string_view text) {
  const OpenTag tag = BeginTag(id, data);
  AddText(text);
  EndTag(tag);
  return tag.change;
}

// The streams keep references to the two vectors, so `store_` and `definitionItems_` must stay
// declared before them.
Draft::Draft()
    : store_(std::make_shared<Chunker>()),
      body_(*this, store_->items, 0),
      definitions_(*this, definitionItems_, kFirstDefinitionId) {}

void Draft::Reserve(size_t characters) {
  ReserveInLargePages(store_->text, std::min(characters, kMaxCharacters));
  ReserveInLargePages(store_->items, std::min(characters / kCharactersPerItem, kMaxItems));
}

StringId Draft::AddString(std::u16string_view text) {
  // The total is shared with `Keep`. Text beyond the limit is not stored and gets `kNoId`, as
  // empty text does.
  if (text.empty() || !Admit(stringCharacters_ += text.size(), kMaxStringCharacters)) return kNoId;
  const StoredString string{static_cast<uint32_t>(store_->stringText.size()),
                            static_cast<uint32_t>(text.size())};
  store_->stringText.append(text);
  return Append(store_->strings, string, kMaxItems);
}

std::u16string_view Draft::Keep(std::u16string_view text) {
  if (text.empty()) return {};
  const auto [kept, isNew] = store_->names.emplace(text);
  // A name that is kept again is neither stored nor counted twice.
  if (isNew) Admit(stringCharacters_ += text.size(), kMaxStringCharacters);
  return *kept;
}

Chunks Draft::Finish(ItemId place) {
  std::vector<CHUNKITEM>& items = store_->items;
  const auto count = static_cast<ItemId>(definitionItems_.size());
  Admit(items.size() + count, kMaxItems);
  if (Failed(status_)) return nullptr;
  items.insert(items.begin() + place, definitionItems_.begin(), definitionItems_.end());
  ForEachItemId(*store_, [=](ItemId& id) {
    // With `place` 10 and three definitions, body id 9 stays, body id 12 becomes 15, and the
    // second definition becomes 11.
    if (id >= kFirstDefinitionId) {
      id = id - kFirstDefinitionId + place;
    } else if (id >= place) {
      id += count;
    }
  });
  return store_;
}

}  // namespace pagewright::host
