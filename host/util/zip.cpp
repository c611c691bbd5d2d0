/*
 * Lists and inflates the entries of a ZIP file held in memory, by way of libzip. Open puts the
 * bytes through CheckZipLayout before libzip sees them and then keeps them, since libzip goes on
 * reading from that buffer. Read first tries InflateWhole, which hands the packed bytes to
 * libdeflate in one call, and falls back to a libzip stream when that declines. Both add to
 * inflated_ before they inflate, so that reads which fail are counted too.
 */
#include "host/util/zip.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <ctime>

#include "host/util/large_pages.h"
#include "host/util/zip_layout.h"

namespace pagewright::host {
namespace {

constexpr std::string_view kFirstEntry = "PK\x03\x04";
// An archive without entries starts at once with its end record.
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
  // Splits the moment into local date fields and reads those as UTC. An entry stamped 10:00 thus
  // comes out as 10:00 UTC whatever zone the machine is in. A moment that cannot be split gives 0.
  return localtime_r(&moment, &date) != nullptr ? timegm(&date) : 0;
}

zip_stat_t StatOf(zip* archive, size_t index) {
  zip_stat_t stat;
  // Clears the valid flags and the name first, so a failed lookup shows as nothing valid and a
  // null name. At and IsPlainlyDeflated test for these.
  zip_stat_init(&stat);
  zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat);
  return stat;
}

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using OpenEntry = std::unique_ptr<zip_file_t, EntryCloser>;

bool IsPlainlyDeflated(const zip_stat_t& stat) {
  constexpr zip_uint64_t kNeeded =
      ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  const bool plain =
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || stat.encryption_method == ZIP_EM_NONE;
  return (stat.valid & kNeeded) == kNeeded && plain && stat.comp_method == ZIP_CM_DEFLATE;
}

}  // namespace

bool ZipArchive::HasSignature(std::string_view bytes) {
  return bytes.starts_with(kFirstEntry) || bytes.starts_with(kNoEntries);
}

Status ZipArchive::Open(std::string bytes, std::unique_ptr<ZipArchive>& archive) {
  RETURN_IF_FAILED(CheckZipLayout(bytes));
  std::unique_ptr<ZipArchive> opened(new ZipArchive);
  // The bytes move to their final place before libzip gets a pointer to them: it borrows the
  // buffer, as the 0 for its third argument says, and neither copies nor frees it.
  opened->bytes_ = std::move(bytes);
  zip_source_t* source =
      zip_source_buffer_create(opened->bytes_.data(), opened->bytes_.size(), 0, nullptr);
  if (source == nullptr) return Status::kOutOfMemory;
  opened->zip_ = zip_open_from_source(source, ZIP_RDONLY, nullptr);
  if (opened->zip_ == nullptr) {
    // libzip takes over the source only when opening succeeds, so after a failure it must be freed
    // here.
    zip_source_free(source);
    return Status::kDamaged;
  }
  archive = std::move(opened);
  return Status::kOk;
}

ZipArchive::ZipArchive() = default;

void ZipArchive::DecompressorReleaser::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

ZipArchive::~ZipArchive() {
  // Runs before bytes_ is destroyed, while libzip's buffer still exists. The pointer is null when
  // Open gave up half way.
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

/// Inflates the whole entry in one call, which takes a fraction of the time of a stream. False
/// when the entry is not plainly deflated or not as it claims to be: the stream then reads it, and
/// tells what is wrong.
bool ZipArchive::InflateWhole(size_t index, const zip_stat_t& stat, std::string& content) {
  // Bounds the claims by the archive's own length before memory is taken: an archive of 1000 bytes
  // cannot make this reserve more than 1,032,000.
  if (!IsPlainlyDeflated(stat) || stat.size > bytes_.size() * kBestRatio ||
      stat.comp_size > bytes_.size()) {
    return false;
  }
  const OpenEntry entry(zip_fopen_index(zip_, index, ZIP_FL_COMPRESSED));
  if (!entry) return false;
  std::string deflated(stat.comp_size, '\0');
  if (zip_fread(entry.get(), deflated.data(), deflated.size()) !=
      static_cast<zip_int64_t>(deflated.size())) {
    return false;
  }
  // Made at the first need and kept for later reads of the same archive.
  if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
  if (!decompressor_) return false;

  content.clear();
  ReserveInLargePages(content, stat.size);
  content.resize(stat.size);
  inflated_ += stat.size;
  size_t size = 0;
  const libdeflate_result result = libdeflate_deflate_decompress(
      decompressor_.get(), deflated.data(), deflated.size(), content.data(), content.size(), &size);
  // The output must fill the claimed size exactly and match the checksum. Otherwise content holds
  // leftovers, which Read clears before it streams.
  return result == LIBDEFLATE_SUCCESS && size == stat.size &&
         libdeflate_crc32(0, content.data(), size) == stat.crc;
}

Status ZipArchive::Read(size_t index, size_t limit, std::string& content) {
  // Opened before the fast path is tried, so that an entry libzip refuses, such as an encrypted
  // one, is reported with its own status.
  const OpenEntry entry(zip_fopen_index(zip_, index, 0));
  if (!entry) return StatusOf(zip_get_error(zip_));
  const zip_stat_t stat = StatOf(zip_, index);
  const uint64_t claimed = stat.size;
  if (claimed > limit) return Status::kTooLarge;
  if (InflateWhole(index, stat, content)) return Status::kOk;

  // One byte of room beyond the entry shows its end without growing.
  size_t room = std::min<uint64_t>(claimed, bytes_.size() * kBestRatio) + 1;
  content.clear();
  ReserveInLargePages(content, room);
  // Later rounds about double the buffer but allow at most one byte beyond the limit, which is
  // enough to notice an excess. With a limit of 1000 and 101 bytes read, the next room is min(101,
  // 899) + 1 = 102. The subtraction cannot wrap, because a size above the limit has already
  // returned.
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
