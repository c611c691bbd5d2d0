/*
 * Mounts file systems for tests in a private mount namespace, entered at the first mount, and
 * detaches them on destruction.
 */
#include "tests/support/mounts.h"

#include <sched.h>
#include <sys/mount.h>

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

/// Once for the process: what it mounts from then on stays its own and its children's.
bool HasOwnMountNamespace() {
  // Mounts may inherit shared propagation; without the recursive private flag, later ones could
  // still reach the parent namespace.
  static const bool own =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own;
}

}  // namespace

TestMount::TestMount(const std::string& type, const fs::path& at, const std::string& options)
    : at_(at) {
  // If isolation fails, && skips the mount, so the host's namespace stays untouched.
  mounted_ = HasOwnMountNamespace() &&
             mount(type.c_str(), at.c_str(), type.c_str(), 0, options.c_str()) == 0;
}

TestMount::~TestMount() {
  // Detaches even while files are open, where a plain unmount fails with EBUSY.
  if (mounted_) umount2(at_.c_str(), MNT_DETACH);
}

OverlayLayers::OverlayLayers(const fs::path& folder)
    : lower(folder / "lower"),
      upper(folder / "upper"),
      work(folder / "work"),
      merged(folder / "merged") {
  for (const fs::path& layer : {lower, upper, work, merged}) fs::create_directories(layer);
}

std::string OverlayLayers::Options() const {
  // Overlayfs needs workdir on the same file system as upperdir.
  return "lowerdir=" + lower.string() + ",upperdir=" + upper.string() + ",workdir=" + work.string();
}

}  // namespace pagewright::test
