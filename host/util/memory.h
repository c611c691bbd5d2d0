// The bound on what the whole process holds in memory. The filter's allocations are refused past
// it, so that the host's store of the document and the filter's own memory are bounded together.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagewright::host {

/// What the process may have in memory. The rest of a gigabyte is margin for what is allocated
/// between two looks.
inline constexpr uint64_t kMaxProcessBytes = uint64_t{960} << 20;

/// The memory that the process has now.
uint64_t ResidentBytes();

/// Whether the process stays within its bound with `bytes` more.
bool HasRoomFor(size_t bytes);

}  // namespace pagewright::host
