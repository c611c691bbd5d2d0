/*
 * Counts bytes against the bound in one atomic step, so that exports' threads cannot together pass
 * it.
 */
#include "host/util/memory.h"

namespace pagewright::host {

bool MemoryBound::Take(uint64_t bytes) {
  uint64_t held = held_.load(std::memory_order_relaxed);
  do {
    // Testing `bytes` first keeps the subtraction from wrapping. With a bound of 100 and 90 held,
    // 20 is refused as 90 > 80, and 10 is taken.
    if (bytes > bound_ || held > bound_ - bytes) return false;
  } while (!held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
  return true;
}

}  // namespace pagewright::host
