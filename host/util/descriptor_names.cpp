// Names that lead to a descriptor that a process holds open, rather than to a file in a folder.
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/util/files.h"

namespace pagewright::host {
namespace {

/// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

/// A folder of the descriptors of a process or of one of its threads, as the system shows them.
bool IsDescriptorFolder(const std::filesystem::path& folder) {
  struct statfs system = {};
  return folder.filename() == "fd" && statfs(folder.c_str(), &system) == 0 &&
         system.f_type == PROC_SUPER_MAGIC;
}

/// The folder of `path`, with every link on the way to it followed; empty where it cannot be.
std::filesystem::path CanonicalFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::unique_ptr<char, decltype(&std::free)> whole(realpath(folder.c_str(), nullptr),
                                                          &std::free);
  return whole ? std::filesystem::path(whole.get()) : std::filesystem::path();
}

}  // namespace

Status RefuseDescriptorName(const std::string& path) {
  std::filesystem::path name = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    const std::filesystem::path folder = CanonicalFolder(name);
    if (folder.empty()) return Status::kOk;
    if (IsDescriptorFolder(folder)) {
      struct stat file = {};
      const bool isPipe =
          stat(path.c_str(), &file) == 0 && (S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode));
      return isPipe ? Status::kRootIsPipe : Status::kRootIsDescriptor;
    }
    std::array<char, PATH_MAX> target;
    const ssize_t size = readlink(name.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<size_t>(size) == target.size()) return Status::kOk;
    name = folder / std::filesystem::path(std::string(target.data(), size));
  }
  return Status::kOk;
}

}  // namespace pagewright::host
