// What the pre-scan found, and the element tree.
#pragma once

#include "filter/common.h"
#include "framework/description.h"

namespace pagewright {

struct ElementState {
  Memory* memory;
  EXDTDOCUMENT description;
  bool tabsFound = false;
  int32_t smallestLeftMargin = 0, smallestRightMargin = 0;
};

}  // namespace pagewright
