// The images that the graphics sub-exports of one export have made. A picture that is shown again
// in the same way is written again, not decoded, scaled and encoded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/file.h"

namespace pagewright::host {

/// Everything besides the picture's bytes that decides the image made of it.
struct ImageSettings {
  FileType type{};
  uint32_t width = 0, height = 0;
  int32_t cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
  uint32_t dpiAcross = 0, dpiDown = 0;
  uint32_t widthLimit = 0, heightLimit = 0, sizeLimit = 0;
  uint32_t byteLimit = 0;  ///< Of the image file; 0 for none.
  uint32_t quality = 0, sizeMethod = 0, interlaced = 0;

  bool operator==(const ImageSettings&) const = default;
};

struct MadeImage {
  std::string bytes;
  uint32_t width = 0, height = 0;
};

/// Shared by an export and every sub-export that serves it, on the export's thread. It holds the
/// pictures it has met, so that a picture is known by its bytes alone.
class PictureCache {
 public:
  using Bytes = std::shared_ptr<const std::string>;

  /// Whether these bytes were decoded before.
  bool Decodes(const Bytes& picture) const { return Known(picture) != nullptr; }
  void KeepDecodable(const Bytes& picture);

  /// Null when no image was made of the picture with these settings.
  const MadeImage* Find(const Bytes& picture, const ImageSettings& settings) const;
  /// Past its bound the cache keeps nothing more, and every image is made anew.
  void Keep(const Bytes& picture, const ImageSettings& settings, MadeImage image);

 private:
  static constexpr size_t kMaxBytes = size_t{128} << 20;

  struct Made {
    ImageSettings settings;
    MadeImage image;
  };
  struct Entry {
    Bytes picture;
    std::vector<Made> made;
  };

  const Entry* Known(const Bytes& picture) const;
  Entry* Known(const Bytes& picture) {
    return const_cast<Entry*>(static_cast<const PictureCache&>(*this).Known(picture));
  }

  /// By a digest of the bytes; pictures that share one are told apart by their bytes.
  std::unordered_multimap<size_t, Entry> entries_;
  size_t bytes_ = 0;
};

}  // namespace pagewright::host
