// The framework's allocator.
#include <algorithm>
#include <cstdlib>

#include "framework/utility.h"
#include "host/util/faults.h"

namespace pagewright {

void* UTGlobalAllocFunction(size_t size) { return UTGlobalReAllocFunction(nullptr, size); }

void* UTGlobalReAllocFunction(void* block, size_t size) {
  if (host::MustFail(host::Fault::kAllocation)) return nullptr;
  // A size of 0 would release the block.
  return std::realloc(block, std::max<size_t>(size, 1));
}

}  // namespace pagewright
