// File systems that a test mounts for itself, for what only they show.
#pragma once

#include <filesystem>
#include <string>

namespace pagewright::test {

/// A file system mounted at `at` while it lives, in a mount namespace of the process's own: no
/// other process sees it, and it goes with the process however the test ends.
class TestMount {
 public:
  TestMount(const std::string& type, const std::filesystem::path& at,
            const std::string& options = "");
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  /// False where the process may not mount it, which a test takes as a reason to skip.
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

/// The layers of an overlay in `folder`: what `lower` holds when it is mounted at `merged` is its
/// lower layer, and what is written there goes to `upper`.
struct OverlayLayers {
  explicit OverlayLayers(const std::filesystem::path& folder);
  /// The options that mount them.
  std::string Options() const;

  std::filesystem::path lower, upper, work, merged;
};

}  // namespace pagewright::test
