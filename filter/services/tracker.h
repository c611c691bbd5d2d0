// The memory tracker: every allocation of an export, so that close can release all of it.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace pagewright {

class EUBUFLIST final : public std::pmr::memory_resource {
 public:
  ~EUBUFLIST() override;

 private:
  void* do_allocate(size_t size, size_t alignment) override;
  void do_deallocate(void* block, size_t size, size_t alignment) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace pagewright
