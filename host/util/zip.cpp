#include "host/util/zip.h"

#include <zip.h>

#include <algorithm>
#include <ctime>

#include "host/util/large_pages.h"
#include "host/util/zip_layout.h"

namespace pagewright::host {
namespace {

constexpr std::string_view kFirstEntry = "PK\x03\x04";
constexpr std::string_view kNoEntries = "PK\x05\x06";

/// Deflating cannot do better than this, so no claim beyond it is worth memory.
constexpr size_t kBestRatio = 1032;

Status StatusOf(const zip_error_t* error) {
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return Status::kEncrypted;
    case ZIP_ER_MEMORY: return Status::kOutOfMemory;
    default: return Status::kDamaged;
  }
}

/// libzip reads an entry's date as one of this machine's time zone; this undoes that.
int64_t OnOwnClock(time_t moment) {
  tm date = {};
  return localtime_r(&moment, &date) != nullptr ? timegm(&date) : 0;
}

zip_stat_t StatOf(zip* archive, size_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat);
  return stat;
}

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

}  // namespace

bool ZipArchive::HasSignature(std::string_view bytes) {
  return bytes.starts_with(kFirstEntry) || bytes.starts_with(kNoEntries);
}

Status ZipArchive::Open(std::string bytes, std::unique_ptr<ZipArchive>& archive) {
  RETURN_IF_FAILED(CheckZipLayout(bytes));
  std::unique_ptr<ZipArchive> opened(new ZipArchive);
  opened->bytes_ = std::move(bytes);
  zip_source_t* source =
      zip_source_buffer_create(opened->bytes_.data(), opened->bytes_.size(), 0, nullptr);
  if (source == nullptr) return Status::kOutOfMemory;
  opened->zip_ = zip_open_from_source(source, ZIP_RDONLY, nullptr);
  if (opened->zip_ == nullptr) {
    zip_source_free(source);
    return Status::kDamaged;
  }
  archive = std::move(opened);
  return Status::kOk;
}

ZipArchive::~ZipArchive() {
  if (zip_ != nullptr) zip_discard(zip_);
}

size_t ZipArchive::size() const { return zip_get_num_entries(zip_, 0); }

ZipArchive::Entry ZipArchive::At(size_t index) const {
  const zip_stat_t stat = StatOf(zip_, index);
  return {stat.name != nullptr ? stat.name : "", stat.size, OnOwnClock(stat.mtime)};
}

std::optional<size_t> ZipArchive::Find(const std::string& name) const {
  const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) return std::nullopt;
  return index;
}

Status ZipArchive::Read(size_t index, size_t limit, std::string& content) {
  const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip_, index, 0));
  if (!entry) return StatusOf(zip_get_error(zip_));
  const uint64_t claimed = StatOf(zip_, index).size;
  if (claimed > limit) return Status::kTooLarge;

  // One byte of room beyond the entry shows its end without growing.
  size_t room = std::min<uint64_t>(claimed, bytes_.size() * kBestRatio) + 1;
  content.clear();
  ReserveInLargePages(content, room);
  for (size_t size = 0;; room = std::min(size, limit - size) + 1) {
    content.resize(size + room);
    inflated_ += room;
    const zip_int64_t count = zip_fread(entry.get(), &content[size], room);
    if (count < 0) return StatusOf(zip_file_get_error(entry.get()));
    size += count;
    if (size > limit) return Status::kTooLarge;
    if (static_cast<size_t>(count) < room) {
      content.resize(size);
      // A wrong checksum shows only in the read behind the last bytes.
      char beyond = 0;
      return zip_fread(entry.get(), &beyond, 1) == 0 ? Status::kOk : Status::kDamaged;
    }
  }
}

}  // namespace pagewright::host
