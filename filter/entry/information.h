// What the filter tells the framework about itself.
#pragma once

#include <cstdint>

namespace pagewright {

/// Writes the answer to the question in the low half of `id` and returns 1, or returns 0.
int VwGetInfo(void* answer, uint32_t id);

}  // namespace pagewright
