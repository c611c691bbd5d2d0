// Finding the charset in which the document's text is to be read.
#include "filter/element/prescan.h"
#include "filter/instance.h"
#include "framework/charset.h"
#include "framework/chunker.h"

namespace pagewright {
namespace {

// Limits the search by item id, so the items of a skipped aside count towards it as well.
constexpr ItemId kItemsSearched = 0x20000;
constexpr Charset kFallbackCharset = Charset::kGenericAnsi;
constexpr uint32_t kOtherRunStyle = kRunStyle + 1;

Charset CharsetOfStyle(HCHUNKER chunker, StyleId id) {
  const STYLEENTRY* style = id == kNoId ? nullptr : CULoadStyle(chunker, id);
  return style ? style->block.charFmt.charset : Charset::kUnset;
}

Charset CharsetNamedBy(HCHUNKER chunker, const CHUNKITEM& item) {
  switch (item.kind) {
    case ItemKind::kCharset:
    case ItemKind::kDocumentCharset: return static_cast<Charset>(item.a);
    case ItemKind::kParagraphStyle: return CharsetOfStyle(chunker, item.b);
    case ItemKind::kCharStyle:
      // Character styles of other types say nothing about the charset here, even if their style
      // has one.
      if (item.a != kRunStyle && item.a != kOtherRunStyle) return Charset::kUnset;
      return CharsetOfStyle(chunker, item.b);
    default: return Charset::kUnset;
  }
}

/// The first multi-byte charset that the document names early on, or `Charset::kUnset`. The first
/// change of charset on the way is the description's default.
Charset FindDecisiveCharset(HCHUNKER chunker, EXDTDOCUMENT& description) {
  bool defaultFound = false;
  CHUNKITEM item;
  for (ItemId id = 0; id < kItemsSearched && CHGetItem(chunker, id, item); id = CHNextItemId(id)) {
    if (item.kind == ItemKind::kTagBegin && IsAside(static_cast<TagId>(item.a))) {
      // Continues from the end tag, so nothing inside the aside can decide the charset or set the
      // default.
      id = CUFindTagEndId(chunker, id);
      continue;
    }
    const Charset named = CharsetNamedBy(chunker, item);
    // Only a change of charset in the text sets the default; a document charset or a style does
    // not.
    if (item.kind == ItemKind::kCharset && !defaultFound) {
      description.defaultCharset = named;
      defaultFound = true;
    }
    // Unicode and single-byte charsets do not end the search, since a multi-byte one may still
    // follow.
    if (named != Charset::kUnset && named != Charset::kUnicode && !IsSingleByte(named))
      return named;
  }
  return Charset::kUnset;
}

Charset CharsetOfFirstText(HCHUNKER chunker) {
  const ItemId text = CUCheckForText(chunker, {0, kNoId}, Content::kText);
  return text == kNoId ? Charset::kUnset : CUGatherChunkStateInfo(chunker, text).characters.charset;
}

}  // namespace

// Tries three sources in turn: a multi-byte charset named early, the charset in force at the first
// text, and the fallback. The default charset is set first because the search may replace it.
Status HtmlPreviewHandleDocumentCharset(HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  instance.elements.description.defaultCharset = kFallbackCharset;
  Charset charset = FindDecisiveCharset(chunker, instance.elements.description);
  if (charset == Charset::kUnset) {
    instance.process.initialCharacters = CUGatherChunkStateInfo(chunker, 0).characters;
    // Reached only without a multi-byte charset, so here a single-byte one can become the
    // document's.
    charset = CharsetOfFirstText(chunker);
  }
  instance.charset.document = charset == Charset::kUnset ? kFallbackCharset : charset;
  return Status::kOk;
}

}  // namespace pagewright
