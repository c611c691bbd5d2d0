// The state of paragraphs, lists and tab stops.
#pragma once

#include "filter/common.h"

namespace pagewright {

struct HTMLPARASTATE {
  Memory* memory;
};

struct TabState {
  Memory* memory;
};

}  // namespace pagewright
