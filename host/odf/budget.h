// Bounds the work that a small file can ask for by repeating and multiplying, and keeps the first
// failure of a reading.
#pragma once

#include <cstdint>

#include "framework/status.h"

namespace pagewright::host::odf {

/// What one of each thing takes from the budget.
enum class Cost : uint32_t {
  kCharacter = 1,
  kSheetCell = 8,
  kTableCell = 64,
  kStyleName = 64,
  kFormat = 256,
  kList = 256,
  kStyle = 512,
  kPicture = 2048,
  kSheet = 2048,
};

class Budget {
 public:
  /// Pays for `count` things, `times` over. False once the reading has failed.
  bool Spend(Cost cost, uint64_t count = 1, uint64_t times = 1) {
    const auto each = static_cast<uint64_t>(cost);
    if (times != 0 && count > left_ / each / times) {
      Keep(Status::kTooLarge);
    } else {
      left_ -= each * count * times;
    }
    return !Failed(status_);
  }

  void Keep(Status status) {
    if (!Failed(status_)) status_ = status;
  }
  Status status() const { return status_; }
  uint64_t spent() const { return kTotal - left_; }

 private:
  static constexpr uint64_t kTotal = 64 << 20;

  uint64_t left_ = kTotal;
  Status status_ = Status::kOk;
};

}  // namespace pagewright::host::odf
