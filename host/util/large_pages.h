// Room for the few arrays that are as large as the document.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <memory>

namespace pagewright::host {

/// Taking memory page by page costs more than filling it, so this asks for large pages.
template <typename Array>
void ReserveInLargePages(Array& array, size_t count) {
  constexpr size_t kLargePage = 2 << 20;
  array.reserve(count);
  void* start = array.data();
  size_t bytes = array.capacity() * sizeof(*array.data());
  if (std::align(kLargePage, kLargePage, start, bytes) != nullptr) {
    madvise(start, bytes - bytes % kLargePage, MADV_HUGEPAGE);
  }
}

}  // namespace pagewright::host
