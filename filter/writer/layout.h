// Space, indents and alignment for the flavours that cannot state them in CSS.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "framework/formats.h"

namespace pagewright {

/// Writes the pending vertical space, unless a CSS margin will take it, and an indent in twips.
void HtmlExportIndent(uint32_t indent, HTMLINSTANCE& instance);
/// Writes the blank lines that are owed, or turns them into pending space.
void HtmlExportBlankLines(HTMLINSTANCE& instance);
void HtmlExportSpacer(uint64_t height, uint64_t width, HTMLINSTANCE& instance);

/// The attribute for an alignment other than the default, if the flavour has one.
void WriteAlignAttribute(Alignment alignment, Tag attribute, Tag justified, HTMLINSTANCE& instance);

enum class Aligned { kTable, kImage };
/// Returns what `HtmlExportEndAlign` needs.
uint32_t HtmlExportBeginAlign(Alignment alignment, Aligned what, HTMLINSTANCE& instance);
void HtmlExportEndAlign(uint32_t outerDepth, HTMLINSTANCE& instance);

}  // namespace pagewright
