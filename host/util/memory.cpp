// The framework's allocator.
#include <algorithm>
#include <cstdlib>

#include "framework/utility.h"
#include "host/util/faults.h"

namespace pagewright {

void* UTGlobalAllocFunction(size_t size) {
  if (host::MustFail(host::Fault::kAllocation)) return nullptr;
  // A size of 0 may give null, which would pass for a failure.
  return std::malloc(std::max<size_t>(size, 1));
}

}  // namespace pagewright
