/*
 * Accepts a ZIP file only if its end records, its directory and its local headers tell the same
 * story, so that different readers find the same members. CheckZipLayout locates the directory
 * from the end of the file, walks it into a list of members, and then compares each with its local
 * header and claims its names. Bytes does the bounded reading for all of these steps, and a
 * contradiction or a record cut short at any of them ends in Status::kDamaged. Names are views
 * into the content, which must outlive the check.
 */
#include "host/util/zip_layout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pagewright::host {
namespace {

constexpr std::string_view kLocalHeader = "PK\x03\x04";
constexpr std::string_view kDirectoryHeader = "PK\x01\x02";
constexpr std::string_view kDirectoryEnd = "PK\x05\x06";
constexpr std::string_view kWideEndLocator = "PK\x06\x07";
constexpr std::string_view kWideDirectoryEnd = "PK\x06\x06";

constexpr size_t kLocalHeaderBytes = 30;
constexpr size_t kDirectoryHeaderBytes = 46;
constexpr size_t kDirectoryEndBytes = 22;
constexpr size_t kWideEndLocatorBytes = 20;
constexpr size_t kWideDirectoryEndBytes = 56;
// The comment behind the end record has a 16-bit length, which limits how far from the end of the
// file that record can start.
constexpr size_t kLongestComment = 0xFFFF;

constexpr uint16_t kWideSizesField = 0x0001;
constexpr uint16_t kUnicodePathField = 0x7075;
constexpr size_t kUnicodePathHead = 5;  ///< Its version and the checksum of the plain name.

// A plain field filled with ones says that the true figure stands in a 64-bit record or field.
constexpr uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr uint16_t kSaturated16 = 0xFFFF;

/// Little-endian numbers at places of a byte string; a place beyond its end reads as absent.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string_view> At(uint64_t place, uint64_t length) const {
    // Compares by subtraction, since place + length could wrap for a 64-bit place taken from the
    // file. The first test keeps the subtraction from going below zero.
    if (place > bytes_.size() || length > bytes_.size() - place) return std::nullopt;
    return bytes_.substr(place, length);
  }
  bool Holds(uint64_t place, std::string_view signature) const {
    // An absent piece compares unequal to the signature, so a place beyond the end simply gives
    // false.
    return At(place, signature.size()) == signature;
  }
  template <typename Number>
  std::optional<Number> Read(uint64_t place) const {
    const auto bytes = At(place, sizeof(Number));
    if (!bytes) return std::nullopt;
    uint64_t value = 0;
    // Goes from the last byte to the first, as the last is the most significant: 34 12 gives 0x12,
    // then 0x1234.
    for (size_t i = sizeof(Number); i-- > 0;)
      value = value << 8 | static_cast<uint8_t>((*bytes)[i]);
    return static_cast<Number>(value);
  }
  size_t size() const { return bytes_.size(); }
  std::string_view view() const { return bytes_; }

 private:
  std::string_view bytes_;
};

/// Where the directory stands, by the record that ends the file.
struct Directory {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint64_t entries = 0;
  uint64_t end = 0;  ///< Where the records that end the file begin.
};

/// The last end record, as most readers take it.
std::optional<uint64_t> FindDirectoryEnd(const Bytes& bytes) {
  if (bytes.size() < kDirectoryEndBytes) return std::nullopt;
  // At most 22 + 65535 = 65557 bytes, or the whole file if it is shorter.
  const std::string_view tail = bytes.view().substr(
      bytes.size() - std::min(bytes.size(), kDirectoryEndBytes + kLongestComment));
  const size_t found = tail.rfind(kDirectoryEnd);
  // A last signature without room for a whole record fails the search; no earlier one is tried.
  // Callers may therefore read all 22 bytes at the place returned.
  if (found == std::string_view::npos || tail.size() - found < kDirectoryEndBytes)
    return std::nullopt;
  return bytes.size() - tail.size() + found;
}

/// A 64-bit figure replaces its 32-bit one only where that one is saturated; anything else would
/// give two readings.
bool Agree(uint64_t& narrow, uint64_t saturated, uint64_t wide) {
  // With 0xFFFF as the saturated value, a narrow 0xFFFF and a wide 70000 give 70000. A narrow 5
  // agrees with a wide 5 but not with a wide 6.
  if (narrow == saturated) narrow = wide;
  return narrow == wide;
}

// Reads the plain end record and, if a 64-bit locator stands right before it, merges in the 64-bit
// record. Without a locator the plain figures hold as they are, even saturated ones.
std::optional<Directory> ReadDirectoryEnd(const Bytes& bytes) {
  const auto end = FindDirectoryEnd(bytes);
  if (!end) return std::nullopt;
  Directory directory{.offset = *bytes.Read<uint32_t>(*end + 16),
                      .size = *bytes.Read<uint32_t>(*end + 12),
                      .entries = *bytes.Read<uint16_t>(*end + 10),
                      .end = *end};
  if (*end < kWideEndLocatorBytes || !bytes.Holds(*end - kWideEndLocatorBytes, kWideEndLocator))
    return directory;

  const auto wide = bytes.Read<uint64_t>(*end - kWideEndLocatorBytes + 8);
  // The 64-bit record must begin before its locator and be there in full, which is what allows the
  // unchecked reads below.
  if (!wide || *wide >= *end - kWideEndLocatorBytes || !bytes.Holds(*wide, kWideDirectoryEnd) ||
      !bytes.At(*wide, kWideDirectoryEndBytes)) {
    return std::nullopt;
  }
  // The directory now has to stop at the 64-bit record, as that is the first of the closing
  // records.
  directory.end = *wide;
  if (!Agree(directory.entries, kSaturated16, *bytes.Read<uint64_t>(*wide + 32)) ||
      !Agree(directory.size, kSaturated32, *bytes.Read<uint64_t>(*wide + 40)) ||
      !Agree(directory.offset, kSaturated32, *bytes.Read<uint64_t>(*wide + 48))) {
    return std::nullopt;
  }
  return directory;
}

/// The extra fields of a header, by their ids.
class ExtraFields {
 public:
  explicit ExtraFields(std::string_view fields) : fields_(fields) {}

  // Walks the fields, each an id and a length of two bytes and then the data, and returns the
  // first with this id. A field that runs past the end stops the search with nothing.
  std::optional<std::string_view> Find(uint16_t id) const {
    const Bytes bytes(fields_);
    for (uint64_t place = 0; place + 4 <= fields_.size();) {
      const uint16_t length = *bytes.Read<uint16_t>(place + 2);
      const auto data = bytes.At(place + 4, length);
      if (!data) return std::nullopt;
      if (*bytes.Read<uint16_t>(place) == id) return data;
      place += 4 + length;
    }
    return std::nullopt;
  }

  std::optional<std::string_view> UnicodePath() const {
    const auto field = Find(kUnicodePathField);
    // A field of exactly five bytes still counts and gives an empty path, not an absent one.
    if (!field || field->size() < kUnicodePathHead) return std::nullopt;
    return field->substr(kUnicodePathHead);
  }

 private:
  std::string_view fields_;
};

// What the directory says of one member. Both names view the file's bytes, and localHeader is
// untested until MatchesLocalHeader looks there.
struct Member {
  std::string_view name;
  std::optional<std::string_view> unicodePath;
  uint64_t localHeader = 0;
};

/// The local header's place, from the 64-bit sizes field where the plain one is saturated.
std::optional<uint64_t> LocalHeaderOf(const Bytes& bytes, uint64_t entry,
                                      const ExtraFields& extra) {
  // The dereference relies on ReadDirectory having checked that all 46 bytes of the entry are
  // there.
  uint64_t place = *bytes.Read<uint32_t>(entry + 42);
  if (place != kSaturated32) return place;
  const auto field = extra.Find(kWideSizesField);
  if (!field) return std::nullopt;
  // The field holds, in this order, only those of the three figures that are saturated.
  size_t skipped = 0;
  // The uncompressed and the compressed size come before the place. With both saturated the place
  // is read at byte 16 of the field, with one at 8, with none at 0. If the field is too short for
  // that, Read gives nothing and the directory is refused.
  for (const uint64_t figure : {entry + 24, entry + 20}) {
    if (*bytes.Read<uint32_t>(figure) == kSaturated32) skipped += sizeof(uint64_t);
  }
  return Bytes(*field).Read<uint64_t>(skipped);
}

std::optional<std::vector<Member>> ReadDirectory(const Bytes& bytes, const Directory& directory) {
  // The directory must reach exactly from its offset to the closing records, with no gap. Testing
  // the order first keeps the unsigned subtraction from wrapping.
  if (directory.offset > directory.end || directory.end - directory.offset != directory.size)
    return std::nullopt;
  std::vector<Member> members;
  uint64_t place = directory.offset;
  while (place < directory.end) {
    if (!bytes.Holds(place, kDirectoryHeader) || !bytes.At(place, kDirectoryHeaderBytes))
      return std::nullopt;
    const uint16_t nameLength = *bytes.Read<uint16_t>(place + 28);
    const uint16_t extraLength = *bytes.Read<uint16_t>(place + 30);
    const uint16_t commentLength = *bytes.Read<uint16_t>(place + 32);
    const auto name = bytes.At(place + kDirectoryHeaderBytes, nameLength);
    const auto extra = bytes.At(place + kDirectoryHeaderBytes + nameLength, extraLength);
    if (!name || !extra) return std::nullopt;
    const ExtraFields fields(*extra);
    const auto localHeader = LocalHeaderOf(bytes, place, fields);
    if (!localHeader) return std::nullopt;
    members.push_back({*name, fields.UnicodePath(), *localHeader});
    // An entry with a name of 5 bytes and neither extra fields nor comment takes 46 + 5 = 51. The
    // comment itself is not fetched; one that overshoots is caught by the test behind the loop.
    place += kDirectoryHeaderBytes + nameLength + extraLength + commentLength;
  }
  // Entries must end exactly where the directory does, and be as many as the end record says.
  if (place != directory.end || members.size() != directory.entries) return std::nullopt;
  return members;
}

/// The local header must name the member as the directory does.
bool MatchesLocalHeader(const Bytes& bytes, const Member& member,
                        std::optional<std::string_view>& localPath) {
  const uint64_t place = member.localHeader;
  if (!bytes.Holds(place, kLocalHeader) || !bytes.At(place, kLocalHeaderBytes)) return false;
  const uint16_t nameLength = *bytes.Read<uint16_t>(place + 26);
  const uint16_t extraLength = *bytes.Read<uint16_t>(place + 28);
  const auto name = bytes.At(place + kLocalHeaderBytes, nameLength);
  const auto extra = bytes.At(place + kLocalHeaderBytes + nameLength, extraLength);
  // An absent name is unequal to any name, so this also refuses a local name that runs past the
  // end of the file.
  if (name != member.name || !extra) return false;
  localPath = ExtraFields(*extra).UnicodePath();
  return true;
}

}  // namespace

Status CheckZipLayout(std::string_view content) {
  const Bytes bytes(content);
  const auto directory = ReadDirectoryEnd(bytes);
  if (!directory) return Status::kDamaged;
  const auto members = ReadDirectory(bytes, *directory);
  if (!members) return Status::kDamaged;

  // Every name by which some reader may know a member must belong to that member alone.
  std::unordered_map<std::string_view, size_t> owners;
  const auto claim = [&](std::optional<std::string_view> name, size_t member) {
    // The first member to claim a name keeps it. Member 0 may claim "a.txt" both as its plain and
    // its Unicode name, but the same claim by member 1 fails, and so do two entries of one name.
    // An absent name claims nothing.
    return !name || owners.try_emplace(*name, member).first->second == member;
  };
  // Starts at the directory, so the minimum settles on the foremost local header, wherever in the
  // directory its entry stands.
  uint64_t first = directory->offset;
  for (size_t i = 0; i < members->size(); ++i) {
    const Member& member = (*members)[i];
    std::optional<std::string_view> localPath;
    if (!MatchesLocalHeader(bytes, member, localPath)) return Status::kDamaged;
    if (!claim(member.name, i) || !claim(member.unicodePath, i) || !claim(localPath, i))
      return Status::kDamaged;
    first = std::min(first, member.localHeader);
  }
  // What stands before the first member would be read first by a reader from the front.
  return members->empty() || first == 0 ? Status::kOk : Status::kDamaged;
}

}  // namespace pagewright::host
