// Text that the writers add themselves.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "framework/status.h"

namespace pagewright {

/// Unicode text inside a tag.
void HtmlExportTagText(std::u16string_view text, HTMLINSTANCE& instance);
/// A link's address inside a tag. A control, and outside Unicode output every character beyond
/// ASCII, is percent-encoded as UTF-8, as a browser would send it from a UTF-8 page, so that the
/// link leads where it leads from a UTF-8 page; the rest, percent signs too, is written as text.
void HtmlExportTagUrl(std::u16string_view url, HTMLINSTANCE& instance);

/// ASCII text that counts as the document's. The markup around it has been written.
void WriteGeneratedText(std::string_view text, HTMLINSTANCE& instance);
/// A space or a no-break space, likewise.
void WriteWhiteSpace(char16_t space, HTMLINSTANCE& instance);

}  // namespace pagewright
