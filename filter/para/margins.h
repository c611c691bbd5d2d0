// A paragraph's margins and borders where there is no CSS for them: as nesting and as space.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/para/state.h"

namespace pagewright {

uint32_t MarginLevel(int32_t indent, int32_t extraIndent);

/// Opens the elements that stand for `levels`, unless the flavour has `property`.
void HtmlExportParaMargins(MarginLevels levels, Tag property, HTMLINSTANCE& instance);

/// Adds the space around the borders between the last block and the next to the pending space.
void HtmlExportParaBorders(HTMLINSTANCE& instance);

}  // namespace pagewright
