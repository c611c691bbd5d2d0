// Files that tests convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/chunker/picture.h"

namespace pagewright::test {

/// Every entry is dated 17 May 2021, 14:30.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries);

/// A PNG file of one colour, 0xRRGGBB.
std::string PngOf(int width, int height, uint32_t colour = 0x3366CC);
host::Picture PictureOf(int width, int height);

}  // namespace pagewright::test
