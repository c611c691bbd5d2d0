// Documents that the source links to, converted or copied beside the output.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// Gives the name that links to the document use, and brings it when it is first asked for. The
/// name is empty when the options leave such documents alone, or when this one cannot be had.
Status BringLinkedDocument(const LOCATOR& locator, std::u16string_view& linkName,
                           HTMLINSTANCE& instance);

}  // namespace pagewright
