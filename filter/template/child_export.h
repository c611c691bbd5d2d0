// Converts archive items and linked documents by further exports of this filter. Where a child
// fails for want of memory or of a place to write, that is kept as the parent's failure.
#pragma once

#include <cstdint>
#include <optional>

#include "filter/common.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// Converts the archive's record, counted from 0, and gives the URL of its root file. All items
/// that are no documents share one error page.
Status BIGetArchivedFileURL(uint32_t record, const std::optional<FileSpec>& itemTemplate,
                            WideString& url, HTMLINSTANCE& instance);

}  // namespace pagewright
