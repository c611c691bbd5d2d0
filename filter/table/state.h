// The open tables.
#pragma once

#include "filter/common.h"

namespace pagewright {

struct TableState {
  Memory* memory;
};

}  // namespace pagewright
