// The application's request that every export stop, as from a signal handler. An export that sees
// it fails as one that was aborted, and leaves what it wrote as any failed export does.
#pragma once

#include <atomic>

namespace pagewright::host {

inline std::atomic<bool> gStopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free, "it is set from signal handlers");

inline bool StopRequested() { return gStopRequested.load(std::memory_order_relaxed); }

}  // namespace pagewright::host
