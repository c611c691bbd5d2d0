// List levels. A deeper list is a sibling of the item before it, and with numbers as text the
// levels are kept track of and not written.
#pragma once

#include "filter/common.h"

namespace pagewright {

/// Opens, closes and restarts levels until the pending number has one of its kind. Returns whether
/// that level is a new one inside an old one.
bool AdjustListLevels(HTMLINSTANCE& instance);

/// Ends the item that is open, if one is.
void HtmlExportLiEnd(HTMLINSTANCE& instance);
/// Closes all levels and the margins around them.
void EndLists(HTMLINSTANCE& instance);

}  // namespace pagewright
