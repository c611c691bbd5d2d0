// ZIP files, read from memory. No size that a file claims is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/status.h"

struct zip;
struct zip_stat;
struct libdeflate_decompressor;

namespace pagewright::host {

class ZipArchive {
 public:
  struct Entry {
    std::string name;  ///< UTF-8.
    uint64_t size = 0;
    int64_t modified = 0;  ///< Seconds since 1970 on the archive's own clock.
  };

  static bool HasSignature(std::string_view bytes);
  static Status Open(std::string bytes, std::unique_ptr<ZipArchive>& archive);
  ~ZipArchive();

  size_t size() const;
  Entry At(size_t index) const;
  std::optional<size_t> Find(const std::string& name) const;

  /// `Status::kTooLarge` as soon as the entry inflates to more than `limit` bytes.
  Status Read(size_t index, size_t limit, std::string& content);
  /// The bytes that all reads have cost, whether they succeeded or not.
  uint64_t inflated() const { return inflated_; }

 private:
  struct DecompressorReleaser {
    void operator()(libdeflate_decompressor* decompressor) const;
  };

  ZipArchive();
  bool InflateWhole(size_t index, const zip_stat& stat, std::string& content);

  std::string bytes_;
  zip* zip_ = nullptr;
  std::unique_ptr<libdeflate_decompressor, DecompressorReleaser> decompressor_;
  uint64_t inflated_ = 0;
};

}  // namespace pagewright::host
