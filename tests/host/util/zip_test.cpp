#include "host/util/zip.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using host::ZipArchive;

TEST(Zip, GivesAnEntryItsOwnDateInAnyTimeZone) {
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
    file.replace(file.rfind("PK\x01\x02") + place, bytes.size(), bytes);
    std::unique_ptr<ZipArchive> zip;
    ASSERT_EQ(ZipArchive::Open(file, zip), Status::kOk) << what;
    std::string content;
    EXPECT_EQ(zip->Read(0, limit, content), status) << what;
    EXPECT_TRUE(Failed(status) || content == std::string(kBytes, 'a')) << what;
  }
}

}  // namespace
}  // namespace pagewright::test
