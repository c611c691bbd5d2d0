// What a picture file says about itself, read without decoding it.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/file.h"

namespace pagewright::host {

struct PixelSize {
  uint32_t width = 0, height = 0;

  uint64_t area() const { return uint64_t{width} * height; }
  bool operator==(const PixelSize&) const = default;
};

/// In dots to the inch; 0 when the file does not say.
struct Resolution {
  double across = 0, down = 0;
};

struct PictureHeader {
  FileType type = FileType::kNotIdentified;
  PixelSize size;  ///< Empty when the header is cut short.
  Resolution resolution;
};

PictureHeader ReadPictureHeader(std::string_view bytes);

}  // namespace pagewright::host
