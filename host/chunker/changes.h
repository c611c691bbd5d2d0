// What the formatting items of the stream do to the records of a paragraph and of its text.
#pragma once

#include "framework/chunker.h"
#include "framework/formats.h"

namespace pagewright::host {

inline constexpr CharAttrs kAllCharAttrs = CharAttrs::FromWord(~0U);

/// Takes over the attributes of `change` that are among `wanted` and that it states.
void MergeCharacters(const HTMLCHARFMT& change, CharAttrs wanted, HTMLCHARFMT& record);

/// Whether the item sets all character formatting anew.
constexpr bool IsReset(const CHUNKITEM& item) {
  return item.kind == ItemKind::kParagraphStyle || item.kind == ItemKind::kCharStyle;
}

// Both leave the record as it is when the item means nothing to it.
void ApplyChange(const Chunker& store, const CHUNKITEM& item, HTMLCHARFMT& record);
void ApplyChange(const Chunker& store, const CHUNKITEM& item, HTMLPARAFMT& record);

}  // namespace pagewright::host
