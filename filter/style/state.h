// The styles of an export, and the character formatting that is wanted and written.
#pragma once

#include <string_view>

#include "filter/common.h"

namespace pagewright {

struct StyleState {
  Memory* memory;
  std::u16string_view face;  ///< The last one set, which decides what a generic charset means.
};

}  // namespace pagewright
