// The bound on what one export holds in memory: the filter's allocations for it, and the host's
// store of the document that it converts. An application may hold memory of its own and run
// several exports at once; each export is bounded by what it holds, whatever the others do.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pagewright::host {

/// What one export, with those that serve it, may hold. The rest of a gigabyte is margin for what
/// is not counted: the process itself, the allocator's own, and pictures being decoded.
inline constexpr uint64_t kMaxExportBytes = uint64_t{896} << 20;

class MemoryBound {
 public:
  explicit MemoryBound(uint64_t bytes = kMaxExportBytes) : bound_(bytes) {}

  /// Counts `bytes` more, unless they would take the export past its bound.
  bool Take(uint64_t bytes);
  /// Counts what the export holds already, as the store of its document.
  void Charge(uint64_t bytes) { held_ += bytes; }
  void Give(uint64_t bytes) { held_ -= bytes; }
  uint64_t held() const { return held_; }
  /// How many bytes more it may take.
  uint64_t room() const {
    const uint64_t held = held_;
    return held < bound_ ? bound_ - held : 0;
  }

 private:
  const uint64_t bound_;
  std::atomic<uint64_t> held_ = 0;
};

}  // namespace pagewright::host
