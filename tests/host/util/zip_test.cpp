/*
 * Checks how ZipArchive opens, finds and reads entries, and which files it refuses. Sound archives
 * come from ZipOf; for the damaged ones a test overwrites bytes of such a file, or StoredZip puts
 * the records together by hand. False claims about an entry's content surface in Read, while
 * members that are ambiguous must already fail in Open.
 */
#include "host/util/zip.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using host::ZipArchive;

TEST(Zip, GivesAnEntryItsOwnDateInAnyTimeZone) {
  // Nine hours ahead of UTC, and set before ZipOf calls mktime. The expected 1621261800 is 14:30
  // read as UTC; taken as local time it would be 32,400 seconds less.
  setenv("TZ", "XST-9", 1);
  std::unique_ptr<ZipArchive> zip;
  ASSERT_EQ(ZipArchive::Open(ZipOf({{"a", ""}, {"é.txt", "text"}}), zip), Status::kOk);
  ASSERT_EQ(zip->Find("é.txt"), 1U);
  EXPECT_EQ(zip->At(1).size, 4U);
  EXPECT_EQ(zip->At(1).modified, 1621261800);
  unsetenv("TZ");
}

TEST(Zip, TrustsNothingThatAnEntryClaims) {
  // Places in an entry's record of the directory.
  constexpr size_t kFlags = 8, kChecksum = 16, kSize = 24;
  // 197,379 bytes. With the third byte of the size set to 1, the entry claims 0x10303, or 66,307,
  // which is below the limit of 197,378, so only the content itself can show that it is too large.
  constexpr size_t kBytes = 0x30303;
  const struct {
    const char* what;
    size_t place;
    std::string bytes;
    size_t limit;
    Status status;
  } kCases[] = {
      {"as large as the limit", kSize, "", kBytes, Status::kOk},
      {"larger than the limit", kSize, "", kBytes - 1, Status::kTooLarge},
      {"larger than it claims", kSize + 2, "\x01", kBytes - 1, Status::kTooLarge},
      {"a wrong checksum", kChecksum, "oops", kBytes, Status::kDamaged},
      {"encrypted", kFlags, "\x01", kBytes, Status::kEncrypted},
  };
  for (const auto& [what, place, bytes, limit, status] : kCases) {
    std::string file = ZipOf({{"a", std::string(kBytes, 'a')}});
    // The last such signature is the record of the only entry. Replacing as many bytes as are put
    // in keeps the offsets valid, and empty `bytes` change nothing.
    file.replace(file.rfind("PK\x01\x02") + place, bytes.size(), bytes);
    std::unique_ptr<ZipArchive> zip;
    ASSERT_EQ(ZipArchive::Open(file, zip), Status::kOk) << what;
    std::string content;
    EXPECT_EQ(zip->Read(0, limit, content), status) << what;
    EXPECT_TRUE(Failed(status) || content == std::string(kBytes, 'a')) << what;
  }
}

// Lowest byte first: 0x7075 in two bytes gives 0x75, 0x70.
std::string LittleEndian(uint64_t value, size_t bytes) {
  std::string out;
  for (; bytes > 0; --bytes, value >>= 8) out += static_cast<char>(value & 0xFF);
  return out;
}

struct StoredMember {
  std::string name, data, extra;
};

/// A file of members stored as they are, with whatever lies `before` them counted in its offsets.
std::string StoredZip(const std::vector<StoredMember>& members, const std::string& before = "") {
  std::string file = before, directory;
  for (const auto& [name, data, extra] : members) {
    // The part that both headers share. The 14 zero bytes run from the version needed to the
    // checksum, with a method of 0, which means stored.
    const auto common = [&] {
      return LittleEndian(0, 14) + LittleEndian(data.size(), 4) + LittleEndian(data.size(), 4) +
             LittleEndian(name.size(), 2) + LittleEndian(extra.size(), 2);
    };
    // Goes before the member is added to `file`, whose size is still the offset of its local
    // header.
    directory += "PK\x01\x02" + LittleEndian(20, 2) + common() + LittleEndian(0, 10) +
                 LittleEndian(file.size(), 4) + name + extra;
    file += "PK\x03\x04" + common() + name + extra + data;
  }
  return file + directory + "PK\x05\x06" + LittleEndian(0, 4) + LittleEndian(members.size(), 2) +
         LittleEndian(members.size(), 2) + LittleEndian(directory.size(), 4) +
         LittleEndian(file.size(), 4) + LittleEndian(0, 2);
}

// The 5 counts the version byte and the four bytes of checksum before the name, so "b" gives a
// size of 6.
std::string UnicodePath(const std::string& name) {
  return LittleEndian(0x7075, 2) + LittleEndian(5 + name.size(), 2) + "\x01" + LittleEndian(0, 4) +
         name;
}

TEST(Zip, IsRefusedWhereReadersCouldSeeDifferentMembers) {
  const struct {
    const char* what;
    std::string file;
    Status status;
  } kCases[] = {
      {"plain", StoredZip({{"a", "1"}, {"b", "2"}}), Status::kOk},
      {"no members", ZipOf({}), Status::kOk},
      {"a Unicode path of its own name", StoredZip({{"é", "1", UnicodePath("é")}}), Status::kOk},
      {"a name twice", StoredZip({{"a", "1"}, {"a", "2"}}), Status::kDamaged},
      {"a Unicode path naming another member",
       StoredZip({{"a", "1", UnicodePath("b")}, {"b", "2"}}), Status::kDamaged},
      {"a local header naming another member",
       [] {
         std::string file = StoredZip({{"a", "1"}, {"b", "2"}});
         // A local header has 30 fixed bytes, so this is the first member's name, which the
         // directory still gives as "a".
         file[30] = 'b';
         return file;
       }(),
       Status::kDamaged},
      {"a package before the first member", StoredZip({{"a", "1"}}, ZipOf({{"b", "2"}})),
       Status::kDamaged},
      {"a package before all offsets", ZipOf({{"b", "2"}}) + ZipOf({{"a", "1"}}), Status::kDamaged},
  };
  for (const auto& [what, file, status] : kCases) {
    std::unique_ptr<ZipArchive> zip;
    EXPECT_EQ(ZipArchive::Open(file, zip), status) << what;
  }
}

}  // namespace
}  // namespace pagewright::test
