// What lies behind the handle of a document or an export.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "framework/access.h"
#include "host/chunker/document_builder.h"
#include "host/util/zip.h"

namespace pagewright {
namespace host {

/// The work that an export may do on archives, links and pictures, however they nest and repeat.
/// It is counted in bytes read, and grows with the files that the export was given.
class Allowance {
 public:
  explicit Allowance(size_t sourceBytes)
      : total_(kBaseBytes + kBytesPerSourceByte * static_cast<int64_t>(sourceBytes)) {}

  size_t left() const { return std::max<int64_t>(total_ - spent_, 0); }
  void Spend(uint64_t bytes) { spent_ += static_cast<int64_t>(bytes); }
  void Earn(size_t sourceBytes) {
    spent_ -= kBytesPerSourceByte * static_cast<int64_t>(sourceBytes);
  }
  void Renew() { spent_ = 0; }

 private:
  static constexpr int64_t kBaseBytes = 256 << 20;
  static constexpr int64_t kBytesPerSourceByte = 50;

  int64_t total_;
  std::atomic<int64_t> spent_ = 0;
};

/// Where a document stands: on disk, and among the documents that opened it.
struct Origin {
  std::filesystem::path path;
  /// What the document that holds it or links to it calls it: an archive item's full name, or the
  /// text of the link. Empty for a document of the application's.
  std::string name;
  /// The folder that its links may not leave. Empty when it may follow none.
  std::filesystem::path boundary;
  MODULEDATA module;
  uint32_t depth = 0;
  std::shared_ptr<Allowance> allowance;
};

/// What all handles to a document share.
struct Document {
  Origin origin;
  FileHandle file;  ///< Good for its name alone.
  FileType type{};
  Chunks chunks;
  std::unique_ptr<ZipArchive> archive;
  std::mutex archiveLock;
};

}  // namespace host

class Handle {
 public:
  using Value = std::variant<uint32_t, std::vector<std::byte>, FileSpec>;

  virtual ~Handle() = default;

  std::shared_ptr<host::Document> document;
  std::map<Option, Value> options;
  HDOC source = this;  ///< Of an export, the handle that it was opened on.
};

}  // namespace pagewright
