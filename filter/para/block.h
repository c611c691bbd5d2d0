// The blocks of paragraphs. A block is started at its first content and ended by what comes next.
#pragma once

#include "filter/common.h"
#include "filter/data/tags.h"
#include "framework/formats.h"

namespace pagewright {

/// If a plain paragraph is pending, ends the one before and starts its block.
void HtmlExportParaChange(HTMLINSTANCE& instance);
/// Starts a default paragraph for content that would stand outside all blocks.
void HtmlExportForcePara(HTMLINSTANCE& instance);

enum class ParaEnding {
  kNextFollows,  ///< A list stays open if the next paragraph belongs to one.
  kShutdown,
};
void HtmlExportParaEnd(ParaEnding ending, HTMLINSTANCE& instance);
/// Ends all that belongs to paragraphs, before something that cannot stand in one.
void HtmlExportParaShutdown(HTMLINSTANCE& instance);
/// Ends the last paragraph of a context.
void EndLastParagraph(HTMLINSTANCE& instance);

/// The pending paragraph, if there is one, has had no content and will be a blank line.
void CountEmptyParagraph(HTMLINSTANCE& instance);

/// `p` or a heading, for the paragraph that was taken in.
Tag BlockTag(const HTMLINSTANCE& instance);
/// Writes the block's start tag, and what must be first in it. It also states `number`, if any.
void StartBlock(const HTMLCHARFMT* number, HTMLINSTANCE& instance);

}  // namespace pagewright
