// Folders held open, so that the names in them are looked up where they were first found.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/util/files.h"

namespace pagewright::host {

std::shared_ptr<const Folder> Folder::Open(const Place& place) {
  namespace fs = std::filesystem;
  const int descriptor = openat(place.at(), place.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  std::error_code error;
  fs::path key = place.folder ? fs::path(place.folder->key()) / place.name
                              : fs::weakly_canonical(fs::absolute(place.name, error), error);
  if (error) key = fs::absolute(place.name, error);
  key = key.lexically_normal();
  if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
  return std::make_shared<const Folder>(descriptor, key.string());
}

Folder::~Folder() { close(descriptor_); }

}  // namespace pagewright::host
