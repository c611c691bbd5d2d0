// Whether a ZIP file holds one set of members for every reader. Readers that start from the
// central directory and readers that walk the local headers from the front, or that prefer a
// member's Unicode path to its name, may otherwise each see a document of their own.
#pragma once

#include <string_view>

#include "framework/status.h"

namespace pagewright::host {

/// `Status::kDamaged` when a name stands for two members, when a local header disagrees with the
/// directory, or when any bytes lie before the first member or between the directory and its end.
Status CheckZipLayout(std::string_view bytes);

}  // namespace pagewright::host
