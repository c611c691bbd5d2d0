// What the content conversion and the element tree hand to the writer.
//
// A call that writes returns the export's failure, if there is one, and `Status::kInsertLimit` or
// `Status::kCellLimit` once the insert or the grid's cell has been cut.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "framework/callbacks.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Builds the escape tables and the continuation text, once the output's encoding is fixed.
void BeginWriting(HTMLINSTANCE& instance);

/// The outermost context starts from a clean state, under the flags of `WriterState::insertFlags`.
void HtmlExportEnterContext(HTMLINSTANCE& instance);
/// Leaving the outermost context closes everything that is open, tables too. It never reports a
/// limit.
Status HtmlExportLeaveContext(HTMLINSTANCE& instance);

/// Text of the document, in the charset last given to `HtmlExportSetCharset`.
Status HtmlExportText(std::u16string_view text, HTMLINSTANCE& instance);
/// Text that needs no markup around it. Only `counted` text adds to the size of a piece and can be
/// cut by a truncation.
Status HtmlExportUnicodeText(std::u16string_view text, bool counted, HTMLINSTANCE& instance);
Status HtmlExportSpecialText(SpecialChar character, HTMLINSTANCE& instance);
/// Ends a table's row or cell, or a line.
Status HtmlExportBreak(BreakType type, HTMLINSTANCE& instance);

// Anchors and links are written with the next content. An anchor has no content, and so no end.
void HtmlExportEBookmarkBegin(std::u16string_view name, HTMLINSTANCE& instance);
void HtmlExportIBookmarkBegin(ReferenceId id, HTMLINSTANCE& instance);
/// A target that would run a script makes no link, but takes its end like any other.
void HtmlExportEHypertextBegin(std::u16string_view url, std::u16string_view title,
                               HTMLINSTANCE& instance);
void HtmlExportEHypertextEnd(HTMLINSTANCE& instance);
void HtmlExportIHypertextBegin(ReferenceId target, std::u16string_view title,
                               HTMLINSTANCE& instance);
void HtmlExportIHypertextEnd(HTMLINSTANCE& instance);

/// In twips.
struct FrameBox {
  int32_t left = 0, top = 0;
  uint32_t width = 0, height = 0;
  uint32_t stackingOrder = 0;
};

Status HtmlExportStartPosFrameGroup(uint32_t width, uint32_t height, HTMLINSTANCE& instance);
Status HtmlExportEndPosFrameGroup(HTMLINSTANCE& instance);
/// `box` is measured from the group's corner.
Status HtmlExportStartFrame(const FrameBox& box, HTMLINSTANCE& instance);
Status HtmlExportEndFrame(HTMLINSTANCE& instance);

struct ImageReference {
  IMAGEINFO image;
  std::u16string_view source;
  std::u16string_view alternativeText;
  Flags<LinkFlag> flags = {LinkFlag::kBorder, LinkFlag::kSize};
};

Status HtmlExportEmbeddedObject(const ImageReference& reference, const OBJECTINFO& object,
                                HTMLINSTANCE& instance);
/// The image of a whole section.
Status HtmlExportGraphicObject(const ImageReference& reference, HTMLINSTANCE& instance);
/// Whether an image would be dropped here, so that converting it is in vain.
bool HtmlExportSuppressGraphic(const HTMLINSTANCE& instance);

}  // namespace pagewright
