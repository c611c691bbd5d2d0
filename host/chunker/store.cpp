#include "host/chunker/store.h"

#include <algorithm>

namespace pagewright {

ItemId Chunker::TagEnd(ItemId begin) const {
  const CHUNKITEM* item = ItemOfKind(begin, ItemKind::kTagBegin);
  if (item == nullptr) return begin;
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
  return &levels[std::min<size_t>(level, levels.size() - 1)];
}

const host::CellFormatData* Chunker::CellFormatAt(ItemId tag) const {
  const CHUNKITEM* item = ItemOfKind(tag, ItemKind::kTagBegin);
  if (item == nullptr || TagId{item->a} != TagId::kCellFormat) return nullptr;
  return RecordAt<host::CellFormatData>(item->c);
}

}  // namespace pagewright
