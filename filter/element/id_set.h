// A set of reference ids. Their numbers are dense within each class, so it is one bit for each.
#pragma once

#include <bit>
#include <cstddef>
#include <vector>

#include "filter/common.h"
#include "filter/element/reference_id.h"

namespace pagewright {

class IdSet {
 public:
  explicit IdSet(Memory* memory) : bits_(memory) {}

  void Add(ReferenceId id) {
    const size_t slot = SlotOf(id);
    if (slot >= bits_.size()) bits_.resize(2 * slot + 1);
    bits_[slot] = true;
  }

  bool Has(ReferenceId id) const {
    const size_t slot = SlotOf(id);
    return slot < bits_.size() && bits_[slot];
  }

 private:
  /// One for each bit that an id has above its number, and one for plain ids.
  static constexpr size_t kClasses = std::countl_zero(kMaxReferenceNumber) + 1;

  static size_t SlotOf(ReferenceId id) {
    return ReferenceNumber(id) * kClasses + std::bit_width(id / (kMaxReferenceNumber + 1));
  }

  std::pmr::vector<bool> bits_;
};

}  // namespace pagewright
