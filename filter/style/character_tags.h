// Character formatting without CSS: the font tag, and inside it one tag for each attribute.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/style/state.h"

namespace pagewright {

/// Whether the font tag that is open, or that none is, differs from what is wanted.
bool HtmlExportFontChange(const HTMLINSTANCE& instance);
void HtmlExportWriteFont(HTMLINSTANCE& instance);
void CloseFont(HTMLINSTANCE& instance);

void OpenAttributeTags(HTMLINSTANCE& instance);
/// A tag is outdated when it is no longer wanted, or when one outside it comes or goes.
void CloseAttributeTags(Closing closing, HTMLINSTANCE& instance);

/// The height of a blank line in twips. Never 0.
uint32_t LineHeight(const HTMLINSTANCE& instance);

}  // namespace pagewright
