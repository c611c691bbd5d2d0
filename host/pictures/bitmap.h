// Decoding, scaling and encoding pictures. It is a library of its own, loaded at the first picture:
// libgd brings some fifty others with it, and loading them takes longer than most conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/file.h"
#include "host/util/picture_header.h"

namespace pagewright::host {

/// An image file to make of a bitmap.
struct Rendering {
  FileType type{};
  uint32_t left = 0, top = 0;  ///< Where the part that is shown begins.
  PixelSize part;
  PixelSize size;
  uint32_t dpiAcross = 0, dpiDown = 0;  ///< 0 for the usual resolution.
  uint32_t quality = 0;                 ///< Of a JPEG, in percent.
  bool smooth = false;
  bool interlaced = false;  ///< Of a GIF.
};

class Bitmap {
 public:
  virtual ~Bitmap() = default;

  virtual PixelSize size() const = 0;
  /// Transparency is kept where the type has it, and is white elsewhere. Empty when memory ran out.
  virtual std::string Encode(const Rendering& rendering) const = 0;
};

/// The caller owns the bitmap, and has checked the size that the picture claims. Null when the
/// picture cannot be decoded.
using DecodeRoutine = Bitmap* (*)(FileType type, std::string_view bytes);

inline constexpr char kPictureLibrary[] = "libpagewright_pictures.so";
inline constexpr char kPictureEntry[] = "DecodePicture";

}  // namespace pagewright::host
