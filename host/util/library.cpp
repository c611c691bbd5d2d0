#include "host/util/library.h"

#include <dlfcn.h>

#include <filesystem>

namespace pagewright::host {
namespace {

constexpr char kInsideTheHost = 0;

}  // namespace

void* LoadSymbol(const char* library, const char* symbol) {
  // A search path would not do: under a sanitizer it is the sanitizer's that counts.
  Dl_info host = {};
  if (dladdr(&kInsideTheHost, &host) == 0) return nullptr;
  const auto path = std::filesystem::path(host.dli_fname).replace_filename(library);
  void* loaded = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  return loaded != nullptr ? dlsym(loaded, symbol) : nullptr;
}

}  // namespace pagewright::host
