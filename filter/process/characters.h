// Handing the document's character formatting to the writers.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

/// Sets the attributes that `record` states, for the text to come.
Status HtmlMarkupSendTextInfo(const HTMLCHARFMT& record, HTMLINSTANCE& instance);

/// Writes `text` in the fonts that `record` has for its scripts.
Status HtmlMarkupAltFontText(std::u16string_view text, const HTMLCHARFMT& record,
                             HTMLINSTANCE& instance);

}  // namespace pagewright
