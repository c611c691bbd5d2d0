/*
 * Counts down the operations of one kind until the planned one fails; `MustFail` reaches the count
 * through a static pointer.
 */
#include "host/util/faults.h"

namespace pagewright::host {

PlannedFault::PlannedFault(Fault fault, uint64_t nth, bool lasting)
    : fault_(fault), remaining_(nth), lasting_(lasting) {
  planned = this;
}

PlannedFault::~PlannedFault() { planned = nullptr; }

bool PlannedFault::happened() const { return happened_; }

bool PlannedFault::Strikes(Fault fault) {
  if (fault != fault_) return false;
  if (happened_) return lasting_;
  // With `nth` 2, two matching calls pass and the third strikes.
  happened_ = remaining_-- == 0;
  return happened_;
}

}  // namespace pagewright::host
