// The framework's allocator.
#include "host/util/memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "framework/utility.h"
#include "host/util/faults.h"

namespace pagewright {
namespace host {
namespace {

/// So many bytes are allocated between two looks at the process, each of which reads a file.
constexpr uint64_t kBytesBetweenLooks = 4 << 20;

/// The bytes allocated since the last look, and what the process had then.
std::atomic<uint64_t> gSinceLook = kBytesBetweenLooks;
std::atomic<uint64_t> gAtLook = 0;

}  // namespace

uint64_t ResidentBytes() {
  FILE* file = std::fopen("/proc/self/statm", "re");
  if (file == nullptr) return 0;
  unsigned long long pages = 0, resident = 0;
  const bool read = std::fscanf(file, "%llu %llu", &pages, &resident) == 2;
  std::fclose(file);
  return read ? resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

bool HasRoomFor(size_t bytes) {
  const uint64_t since = gSinceLook.fetch_add(bytes) + bytes;
  if (since >= kBytesBetweenLooks) {
    gSinceLook = 0;
    gAtLook = ResidentBytes();
    return gAtLook + bytes <= kMaxProcessBytes;
  }
  return gAtLook + since <= kMaxProcessBytes;
}

}  // namespace host

void* UTGlobalAllocFunction(size_t size) {
  if (host::MustFail(host::Fault::kAllocation) || !host::HasRoomFor(size)) return nullptr;
  // A size of 0 may give null, which would pass for a failure.
  return std::malloc(std::max<size_t>(size, 1));
}

}  // namespace pagewright
