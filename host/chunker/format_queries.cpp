// The queries for formatting, styles and lists.
#include <algorithm>

#include "framework/chunker.h"
#include "host/chunker/changes.h"
#include "host/chunker/store.h"

namespace pagewright {

using host::ApplyChange;
using host::Ask;
using host::ElementAt;
using host::MergeCharacters;

namespace {

// Takes nothing if `record` states a height already, so of several calls the first style with a
// height wins.
void TakeHeightOfStyle(const Chunker& store, StyleId id, HTMLCHARFMT& record) {
  const host::StoredStyle* style = ElementAt(store.styles, id);
  if (style != nullptr) {
    MergeCharacters(style->characters, CharAttrs(CharAttr::kHeight) - record.stated, record);
  }
}

}  // namespace

// Applies the item at `id` whatever its kind, then the character changes directly behind it. With
// changes at 6 and 7 and text at 8, a call for 5 returns 8, the first item not yet taken in.
ItemId CUGatherTextInfo(HCHUNKER chunker, ItemId id, HTMLCHARFMT& record) {
  const Chunker& store = Ask(chunker);
  record.stated = {};
  if (id >= store.items.size()) return id;
  do {
    ApplyChange(store, store.items[id++], record);
  } while (id < store.items.size() && kCharacterChanges.Has(store.items[id].kind));
  return id;
}

void CUGatherChangeInfo(HCHUNKER chunker, const CHUNKITEM& change, HTMLPARAFMT& paragraph,
                        HTMLCHARFMT& characters) {
  const Chunker& store = Ask(chunker);
  const CharAttrs before = characters.stated;
  ApplyChange(store, change, paragraph);
  ApplyChange(store, change, characters);
  if (host::IsReset(change)) {
    // The character style is asked first, so its height goes before that of the paragraph style.
    // Both ids are read after the change has been applied.
    TakeHeightOfStyle(store, characters.styleId, characters);
    TakeHeightOfStyle(store, paragraph.styleId, characters);
  }
  // What was stated before the call stays marked as stated, next to what the change adds.
  characters.stated.Set(before);
}

void CUGatherParaFontInfo(HCHUNKER chunker, ItemRange range, HTMLCHARFMT& record) {
  const Chunker& store = Ask(chunker);
  const ItemId start = store.Find(
      range, [](const CHUNKITEM& item) { return item.kind == ItemKind::kParagraphStyle; });
  // A range without a paragraph item is treated as if it began with a plain one.
  ApplyChange(store, start != kNoId ? store.items[start] : CHUNKITEM{ItemKind::kParagraphStyle},
              record);
}

EXDTSTATE CUGatherChunkStateInfo(HCHUNKER chunker, ItemId id) {
  const Chunker& store = Ask(chunker);
  EXDTSTATE state{.characters = {.charset = Charset::kUnicode}};
  // Finds the first section that ends at or behind `id`, which relies on the sections being in
  // item order. Behind the last one the default state is returned.
  const auto section = std::ranges::partition_point(
      store.sections, [id](const host::StoredSection& each) { return each.info.items.last < id; });
  if (section == store.sections.end()) return state;
  for (ItemId at = section->info.items.first; at <= id;) {
    ApplyChange(store, store.items[at], state.paragraph);
    ApplyChange(store, store.items[at], state.characters);
    // Only an aside that holds the item counts.
    const ItemId behind = store.StepOver(at);
    // If stepping over item 10 leads to 21, a query for 25 jumps there, while one for 15 goes on
    // to 11 and takes in what lies inside.
    at = behind <= id ? behind : at + 1;
  }
  return state;
}

// The entry belongs to the store, so the pointer is good only as long as the document.
const STYLEENTRY* CULoadStyle(HCHUNKER chunker, StyleId id) {
  const host::StoredStyle* style = ElementAt(Ask(chunker).styles, id);
  return style != nullptr ? &style->entry : nullptr;
}

const LISTLEVELSTYLE* CULoadListLevelStyle(HCHUNKER chunker, uint32_t list, uint32_t level) {
  return Ask(chunker).ListLevel(list, level);
}

}  // namespace pagewright
