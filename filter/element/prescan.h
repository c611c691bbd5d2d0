// The pass over the whole document before any template runs, and what can be asked of it later.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "filter/common.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

Status HtmlPreviewHandleDocumentCharset(HTMLINSTANCE& instance);
Status HtmlPreviewHandleDocument(HTMLINSTANCE& instance);

// Each of these gives `kNoId` for what the pre-scan did not meet.
ReferenceId FindNote(TagId reference, ChangeId change, const HTMLINSTANCE& instance);
ReferenceId FindBookmark(ChangeId change, const HTMLINSTANCE& instance);
/// The first bookmark of that name, in any letter case.
ReferenceId HtmlElementGetBookmarkIdByName(std::u16string_view name, const HTMLINSTANCE& instance);

enum class MarkerKind { kTable, kIndexEntry, kGraphic };
/// The number, from 1, of the table, index entry or object that begins at `item`. One that the
/// pre-scan did not meet gets the next free number.
uint32_t MarkerNumber(MarkerKind kind, ItemId item, HTMLINSTANCE& instance);

/// The text that can stand for an inline object.
struct ReferenceText {
  ItemRange items;
  bool holdsObject = false;
};
/// The part of a drawn object's key that counts.
inline constexpr uint32_t kDrawnObjectKeyBits = 0x0FFFFFFF;
/// `tag` is `TagId::kDrawnObjectText` or `TagId::kObjectText`.
const ReferenceText* FindReferenceText(TagId tag, uint32_t key, const HTMLINSTANCE& instance);

struct MeasuredSize {
  uint32_t width = 0, height = 0;
};
/// The size estimated for a frame that leaves its own open.
std::optional<MeasuredSize> FindFrameSize(ItemId anchor, const HTMLINSTANCE& instance);

}  // namespace pagewright
