// The content conversion, as the pre-scan and the element tree use it. `section` counts the
// sections of the document description from 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "filter/element/path.h"
#include "framework/chunker.h"
#include "framework/flags.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

/// How deep frames, tables and tags may lie in each other. Deeper fails the export.
inline constexpr uint32_t kMaxContentNesting = 64;

enum class ProcessFlag : uint32_t {
  kNoPictures = 0x2,  ///< The section is shown as one image anyway.
  kSkipFootnotes = 0x40,
  kSkipEndnotes = 0x80,
  kSkipAnnotations = 0x100,
  kPlainText = 0x80000000,  ///< No links and no images.
};
using ProcessFlags = Flags<ProcessFlag>;

/// Writes the anchor of `id`, if a link needs it, and the items of `range`, if it exists.
Status HtmlProcessChunkerRangeAsText(ItemRange range, ReferenceId id, const EXDTSTATE* state,
                                     ProcessFlags flags, HTMLINSTANCE& instance);
Status HtmlProcessArchiveRecordChunkerRangeAsText(ItemRange range, ItemId format,
                                                  HTMLINSTANCE& instance);
Status HtmlProcessHandleSlideSectionFunc(uint32_t section, ReferenceId id, ImageSize size,
                                         HTMLINSTANCE& instance);
/// `grid` counts from 1 in the order of the templates; `kNoId` is the whole section.
Status HtmlProcessHandleCellSectionFunc(uint32_t grid, uint32_t section, ReferenceId id,
                                        HTMLINSTANCE& instance);

/// From now on character heights are in the units of the chunker's section `source`.
void TakeSectionUnits(uint32_t source, HTMLINSTANCE& instance);

/// Whether a paragraph begins at `id`.
bool HtmlProcessCheckForParagraph(ItemId id, ItemId last, const HTMLINSTANCE& instance);

/// What the gatherer met on its way to the paragraph's end.
struct ParagraphSurroundings {
  bool skipsGeneratedText = false;  ///< In: a generated contents or index is passed over.
  bool endsAtTable = false;
  bool foundParagraph = false;   ///< Else only what stands between paragraphs lay on the way.
  bool inGeneratedText = false;  ///< In and out: inside a generated contents or index.
};

/// Brings `record` to the formatting of the paragraph that begins `range`.
void HtmlProcessGatherParaInfo(HTMLPARAFMT& record, ItemRange range,
                               ParagraphSurroundings& surroundings, const HTMLINSTANCE& instance);

/// A frame's place on the page of `page`, from its position words and its size.
void HtmlProcessAdjustOffset(FRAMEDATA& frame, const PAGEGEOMETRY& page);

/// Whether a bookmark is of use: the author's own, or one that applications link to.
bool HtmlProcessHandleAppGeneratedBookmark(const BOOKMARKDATA& bookmark, HTMLINSTANCE& instance);

/// A string of the document in Unicode; empty when it cannot be mapped.
WideString HtmlProcessGetPropertyString(StringId id, HTMLINSTANCE& instance);

/// Adds a style to the export's table, under a made-up name if it has none.
void HtmlMarkupSendStyleInfo(const STYLEENTRY& style, HTMLINSTANCE& instance);

}  // namespace pagewright
