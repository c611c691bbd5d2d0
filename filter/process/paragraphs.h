// Where paragraphs begin and end among the items, and handing each to the writer.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Whether the item puts something on its paragraph's line.
constexpr bool IsContent(ItemKind kind) {
  return kind == ItemKind::kText || kind == ItemKind::kSpecial || kind == ItemKind::kObject ||
         kind == ItemKind::kValue;
}

bool EndsParagraph(const CHUNKITEM& item);

/// The item behind `item`, which stands at `id`, and behind its content if that is not shown.
ItemId NextInParagraph(ItemId id, const CHUNKITEM& item, HCHUNKER chunker);

/// Starts the paragraph that a run begins with, or the rest of one that it begins in.
Status StartFirstParagraph(Run& run, HTMLINSTANCE& instance);
/// Starts the paragraph at the cursor, if there is one: its frames, its formatting, its number.
Status StartParagraph(Run& run, HTMLINSTANCE& instance);
/// Gives what follows a nested run a block in the formatting of the paragraph that it belongs to.
Status ResumeParagraph(Run& run, HTMLINSTANCE& instance);

Status HandleParagraphEnd(Run& run, HTMLINSTANCE& instance);
/// The end of a number that the document gives as text.
Status HandleNumberEnd(HTMLINSTANCE& instance);
Status HandleSpanBegin(Run& run, HTMLINSTANCE& instance);

}  // namespace pagewright
