// Makes one chosen operation of the host fail, so that every way of failing can be tried.
#pragma once

#include <cstdint>

namespace pagewright::host {

enum class Fault {
  kAllocation,
  kWrite,
  kCreation,
  kChunkerCall,
  kFileStatus,    ///< The status of a file just made cannot be read.
  kRenameFlags,   ///< The file system moves a root into place only by a plain rename.
  kBareIdentity,  ///< The file system tells a file by its number alone.
  kNoDescriptor,  ///< The process has no descriptor left for a file that the host opens.
};

/// While it lives, operation number `nth` of its kind, from 0, fails, and when it is `lasting`
/// every later one too. One at a time in a process.
class PlannedFault {
 public:
  PlannedFault(Fault fault, uint64_t nth, bool lasting = false);
  ~PlannedFault();
  PlannedFault(const PlannedFault&) = delete;
  PlannedFault& operator=(const PlannedFault&) = delete;

  bool happened() const;

  /// The fault that is waiting, if any.
  static inline PlannedFault* planned = nullptr;
  bool Strikes(Fault fault);

 private:
  Fault fault_;
  uint64_t remaining_;
  bool lasting_;
  bool happened_ = false;
};

/// Whether the operation that is about to be done must fail.
inline bool MustFail(Fault fault) {
  return PlannedFault::planned != nullptr && PlannedFault::planned->Strikes(fault);
}

}  // namespace pagewright::host
