/*
 * Looks pictures up by a hash of their bytes and keeps with each one the images made of it.
 * KeepDecodable must have added a picture before Keep can attach an image to it. Pictures and
 * images draw on one total, bytes_, and nothing is evicted.
 */
#include "host/export/picture_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace pagewright::host {
namespace {

size_t DigestOf(const std::string& bytes) { return std::hash<std::string_view>{}(bytes); }

}  // namespace

const PictureCache::Entry* PictureCache::Known(const Bytes& picture) const {
  const auto [first, last] = entries_.equal_range(DigestOf(*picture));
  for (auto entry = first; entry != last; ++entry) {
    const Bytes& known = entry->second.picture;
    if (known == picture || *known == *picture) return &entry->second;
  }
  return nullptr;
}

void PictureCache::KeepDecodable(const Bytes& picture) {
  // bytes_ never passes kMaxBytes, so this subtraction cannot wrap.
  if (Known(picture) != nullptr || picture->size() > kMaxBytes - bytes_) return;
  bytes_ += picture->size();
  entries_.emplace(DigestOf(*picture), Entry{.picture = picture});
}

const MadeImage* PictureCache::Find(const Bytes& picture, const ImageSettings& settings) const {
  const Entry* entry = Known(picture);
  if (entry == nullptr) return nullptr;
  const auto made = std::ranges::find(entry->made, settings, &Made::settings);
  // The image lies in a vector that a later Keep for the same picture may move, so the pointer
  // must not be held across one.
  return made != entry->made.end() ? &made->image : nullptr;
}

void PictureCache::Keep(const Bytes& picture, const ImageSettings& settings, MadeImage image) {
  Entry* entry = Known(picture);
  if (entry == nullptr || image.bytes.size() > kMaxBytes - bytes_) return;
  bytes_ += image.bytes.size();
  entry->made.push_back({settings, std::move(image)});
}

}  // namespace pagewright::host
