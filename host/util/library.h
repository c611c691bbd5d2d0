// Loading the shared libraries that lie beside the host's own.
#pragma once

#include "framework/status.h"

namespace pagewright::host {

/// The address of `symbol` in a library that lies beside the host's own.
struct LoadedSymbol {
  void* address = nullptr;  ///< Null where it cannot be had, and then `failure` says why.
  Status failure = Status::kOk;
};

/// Finds `symbol` in the library of that file name, which stays loaded. A library that cannot be
/// opened for want of a descriptor fails as any file would.
LoadedSymbol LoadSymbol(const char* library, const char* symbol);

}  // namespace pagewright::host
