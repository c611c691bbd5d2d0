// List levels. A deeper list is a sibling of the item before it, and with numbers as text the
// levels are kept track of and not written.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "filter/para/state.h"
#include "framework/formats.h"

namespace pagewright {

/// Whether a list item can show the number `text`, of `value` in `format`, at `level` of the list
/// that `shown` is of. Where items cannot state their values, they count on from the one before at
/// their level; `shown` learns what this one shows.
bool ItemCanShow(NUMBERFORMAT format, uint32_t level, uint32_t value, std::u16string_view text,
                 ShownNumbers& shown, const HTMLINSTANCE& instance);

/// Opens, closes and restarts levels until the pending number has one of its kind. Returns whether
/// that level is a new one inside an old one.
bool AdjustListLevels(HTMLINSTANCE& instance);

/// Ends the item that is open, if one is.
void HtmlExportLiEnd(HTMLINSTANCE& instance);
/// Closes all levels and the margins around them.
void EndLists(HTMLINSTANCE& instance);

}  // namespace pagewright
