// Markup is written late. A change of formatting only says what is wanted; just before the next
// content, what is open is made to agree with that.
#pragma once

#include "filter/common.h"
#include "framework/status.h"

namespace pagewright {

/// Writes all that must stand before content: the cell, the list item, the block, inline markup.
Status HtmlExportWritePendingTags(HTMLINSTANCE& instance);

/// Closes all inline markup. What is still wanted is opened again with the next content.
void HtmlExportTurnOffAttribs(HTMLINSTANCE& instance);

}  // namespace pagewright
