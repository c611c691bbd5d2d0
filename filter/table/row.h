// Rows, and the places of their cells.
#pragma once

#include "filter/common.h"

namespace pagewright {

/// Ends the open row of the innermost table, if it has one.
void EndRow(HTMLINSTANCE& instance);

}  // namespace pagewright
