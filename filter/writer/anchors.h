// Writing the anchors and the link that wait for content. No `a` element stands inside another: a
// link is closed where it is interrupted, and opened again for the rest of its text.
#pragma once

#include "filter/common.h"

namespace pagewright {

void HtmlExportWriteBookmarks(HTMLINSTANCE& instance);

/// Whether a link has to be closed or opened before the next content.
bool LinkChanges(const HTMLINSTANCE& instance);
void HtmlExportWriteHypertextBegins(HTMLINSTANCE& instance);
void HtmlExportWriteHypertextEnds(HTMLINSTANCE& instance);

}  // namespace pagewright
