/*
 * Makes input for tests in memory: archives through libzip, by way of a temporary file, and
 * pictures of one colour through gd.
 */
#include "tests/support/fixtures.h"

#include <gd.h>
#include <zip.h>

#include <ctime>

#include "tests/support/conversion.h"

namespace pagewright::test {

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  // libzip makes no file for an archive without entries.
  constexpr size_t kEmptyArchiveBytes = 22;
  if (entries.empty()) return std::string("PK\x05\x06").append(kEmptyArchiveBytes - 4, '\0');

  // Months count from 0 and years from 1900. The -1 lets mktime work out daylight saving, so the
  // archive shows 14:30 in any zone.
  tm date{.tm_min = 30, .tm_hour = 14, .tm_mday = 17, .tm_mon = 4, .tm_year = 121, .tm_isdst = -1};
  const TemporaryFolder folder;
  const std::filesystem::path path = folder.path() / "made.zip";
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
  for (const auto& [name, bytes] : entries) {
    // libzip neither copies nor frees these bytes, so `entries` must live until zip_close, which
    // writes the file.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    zip_file_set_mtime(archive, index, mktime(&date), 0);
  }
  zip_close(archive);
  return ReadFile(path);
}

std::string PngOf(int width, int height, uint32_t colour) {
  gdImage* image = gdImageCreateTrueColor(width, height);
  // Both corners are included, hence the - 1.
  gdImageFilledRectangle(image, 0, 0, width - 1, height - 1, static_cast<int>(colour));
  int size = 0;
  void* block = gdImagePngPtr(image, &size);
  std::string bytes(static_cast<const char*>(block), size);
  // The block belongs to gd's allocator and is freed once `bytes` has its copy.
  gdFree(block);
  gdImageDestroy(image);
  return bytes;
}

host::Picture PictureOf(int width, int height) {
  return {.bytes = std::make_shared<const std::string>(PngOf(width, height))};
}

}  // namespace pagewright::test
