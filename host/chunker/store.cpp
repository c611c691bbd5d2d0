/*
 * Measures the store and follows its links from one record to another, without changing anything.
 * Tags with the same change id form a chain: the id is the index of the first, and `next` leads on
 * until it runs past the end. TagEnd and FindTag both walk that chain, one in search of a begin
 * item, the other of a tag id. ListLevel goes from a list to its look and on to a level's style.
 */
#include "host/chunker/store.h"

#include <algorithm>

namespace pagewright {

namespace {

template <typename Container>
size_t BytesOf(const Container& container) {
  // Vectors and strings count what they have reserved. A deque or a set has no capacity, so its
  // elements are counted, without the nodes around them.
  if constexpr (requires { container.capacity(); }) {
    return container.capacity() * sizeof(typename Container::value_type);
  } else {
    return container.size() * sizeof(typename Container::value_type);
  }
}

size_t BytesOf(const host::StoredSection& section) {
  const host::StoredGrid& grid = section.grid;
  const size_t picture = section.picture.bytes ? section.picture.bytes->capacity() : 0;
  return picture + BytesOf(grid.columns) + BytesOf(grid.cells) + BytesOf(grid.rowEnds) +
         BytesOf(grid.merges);
}

size_t BytesOf(const host::StoredTable& table) {
  return BytesOf(table.rows) + BytesOf(table.cells);
}

/// The containers themselves, and what each of their elements holds besides.
template <typename Container, typename Inner>
size_t BytesWithin(const Container& container, Inner inner) {
  size_t bytes = BytesOf(container);
  for (const auto& element : container) bytes += inner(element);
  return bytes;
}

}  // namespace

size_t Chunker::HeldBytes() const {
  const auto nested = [](const auto& element) { return BytesOf(element); };
  size_t bytes = BytesOf(items) + BytesOf(text) + BytesOf(tags) + BytesOf(colours) +
                 BytesOf(strings) + BytesOf(stringText) + BytesOf(styles) + BytesOf(charFormats) +
                 BytesOf(paraFormats) + BytesOf(cellFormats) + BytesOf(listItems) +
                 BytesOf(lookOfList) + BytesOf(scriptFonts) + BytesOf(pictures);
  bytes += BytesWithin(sections, nested) + BytesWithin(tables, nested) +
           BytesWithin(listLooks, nested) + BytesWithin(tabStops, nested) +
           BytesWithin(names, nested);
  std::apply([&](const auto&... kinds) { bytes += (BytesOf(kinds) + ...); }, records);
  return bytes;
}

ItemId Chunker::TagEnd(ItemId begin) const {
  const CHUNKITEM* item = ItemOfKind(begin, ItemKind::kTagBegin);
  if (item == nullptr) return begin;
  // A begin item carries its change id in `b`. Other tags may share it, so the chain is searched
  // for the one that starts at this very item.
  for (uint32_t index = item->b; index < tags.size(); index = tags[index].next) {
    if (tags[index].items.first == begin) return tags[index].items.last;
  }
  return begin;
}

ItemRange Chunker::FindTag(ChangeId change, TagId tag) const {
  for (uint32_t index = change; index < tags.size(); index = tags[index].next) {
    if (TagId{items[tags[index].items.first].a} == tag) return tags[index].items;
  }
  return {};
}

const LISTLEVELSTYLE* Chunker::ListLevel(uint32_t list, uint32_t level) const {
  if (list == 0 || list > lookOfList.size()) return nullptr;
  const std::vector<LISTLEVELSTYLE>& levels = listLooks[lookOfList[list - 1]];
  // A level past the last takes the last one's style: level 7 of a three-level look gives index 2.
  // This needs a look with at least one level, which Lists::Add sees to.
  return &levels[std::min<size_t>(level, levels.size() - 1)];
}

const host::CellFormatData* Chunker::CellFormatAt(ItemId tag) const {
  const CHUNKITEM* item = ItemOfKind(tag, ItemKind::kTagBegin);
  if (item == nullptr || TagId{item->a} != TagId::kCellFormat) return nullptr;
  return RecordAt<host::CellFormatData>(item->c);
}

}  // namespace pagewright
