#include "host/util/library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <filesystem>

namespace pagewright::host {
namespace {

constexpr char kInsideTheHost = 0;

/// Whether the loader could not open the library for want of a descriptor. It does not keep the
/// error number, but ends its message with the system's text for it.
bool OpenedNoDescriptor(const char* message) {
  if (message == nullptr) return false;
  const std::string_view said = message;
  return said.ends_with(std::strerror(EMFILE)) || said.ends_with(std::strerror(ENFILE));
}

}  // namespace

LoadedSymbol LoadSymbol(const char* library, const char* symbol) {
  // A search path would not do: under a sanitizer it is the sanitizer's that counts.
  Dl_info host = {};
  if (dladdr(&kInsideTheHost, &host) == 0) return {.failure = Status::kNoFilter};
  const auto path = std::filesystem::path(host.dli_fname).replace_filename(library);
  void* loaded = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (loaded == nullptr) {
    return {.failure =
                OpenedNoDescriptor(dlerror()) ? Status::kTooManyOpenFiles : Status::kNoFilter};
  }
  void* address = dlsym(loaded, symbol);
  return {address, address != nullptr ? Status::kOk : Status::kNoFilter};
}

}  // namespace pagewright::host
