// What an application may learn of the files that an export reads.
#pragma once

#include <string_view>

#include "framework/access.h"

namespace pagewright::host {

/// The path of the last file that the export, or one that it started, could not open to read:
/// what a failure for a missing template is about. Empty when there is none. It lasts as long as
/// the export.
std::string_view UnopenedInput(HEXPORT handle);

}  // namespace pagewright::host
