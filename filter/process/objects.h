// Embedded objects as images or as the texts that stand for them, graphic sections as one image,
// and the markers of elements.
#pragma once

#include "filter/common.h"
#include "filter/element/prescan.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

Status HandleObject(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);
Status HandleDrawnObject(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);

/// Writes the anchor of the table, index entry or object at `item`, as in "table0A".
void HtmlMarkupCreateElementMarker(MarkerKind kind, ItemId item, HTMLINSTANCE& instance);

}  // namespace pagewright
