// Loading the shared libraries that lie beside the host's own.
#pragma once

namespace pagewright::host {

/// The address of `symbol` in the library of that file name, or null. The library stays loaded.
void* LoadSymbol(const char* library, const char* symbol);

}  // namespace pagewright::host
