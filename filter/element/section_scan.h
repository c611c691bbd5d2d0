// The pre-scan of one section: its headings and title, its frames, and the size of a sheet.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/element/inventory.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Adds the chunker's section `source` to the description; an archive, record by record.
Status HtmlPreviewHandleSection(uint32_t source, const SECTIONINFO& info, Inventory& inventory,
                                HTMLINSTANCE& instance);

}  // namespace pagewright
