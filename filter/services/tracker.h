// The memory tracker: every allocation of an export, so that close can release all of it.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>

#include "framework/access.h"

namespace pagewright {

/// What the containers of one export may hold at a time. Beyond it the export is out of memory,
/// before the machine is.
inline constexpr size_t kMaxContainerBytes = size_t{768} << 20;

/// What the tracker throws when a bound of the export's own refuses a block, not the machine: the
/// bound on what the containers hold, or the host's on all that the export holds.
struct OverMemoryBound : std::bad_alloc {
  const char* what() const noexcept override { return "over the export's memory bound"; }
};

class EUBUFLIST final : public std::pmr::memory_resource {
 public:
  EUBUFLIST() = default;
  EUBUFLIST(const EUBUFLIST&) = delete;
  EUBUFLIST& operator=(const EUBUFLIST&) = delete;
  /// Releases every block that is still held.
  ~EUBUFLIST() override;

  /// From now on every block counts against the memory bound of the export of `owner`.
  void Bind(HEXPORT owner) { owner_ = owner; }

  /// A block that is not cleared. Throws `std::bad_alloc`, or `OverMemoryBound`.
  void* EUmalloc(size_t size);
  /// Releases a block of this tracker in constant time. Null is ignored.
  void EUfree(void* block);

 private:
  /// Stands before each block, and ties all of them into a ring.
  struct alignas(std::max_align_t) Link {
    Link* previous;
    Link* next;
    HEXPORT owner;  ///< Whose bound the block counts against, if any.
    size_t size;    ///< With the link.
  };

  static void Release(Link* link);

  void* do_allocate(size_t size, size_t alignment) override;
  void do_deallocate(void* block, size_t size, size_t) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  Link ring_{&ring_, &ring_, nullptr, 0};
  HEXPORT owner_ = nullptr;
  size_t containerBytes_ = 0;
};

}  // namespace pagewright
