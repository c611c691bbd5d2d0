#include "host/pictures/bitmap.h"

#include <gd.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <type_traits>

namespace pagewright::host {
namespace {

struct ImageReleaser {
  void operator()(gdImage* image) const { gdImageDestroy(image); }
};
using Image = std::unique_ptr<gdImage, ImageReleaser>;

constexpr int kNoTransparentColour = -1;
constexpr int kFullChannel = 0xFF;
constexpr int kWhite = gdTrueColor(kFullChannel, kFullChannel, kFullChannel);

Image NewImage(PixelSize size) {
  return Image(gdImageCreateTrueColor(static_cast<int>(size.width), static_cast<int>(size.height)));
}

std::span<int> Row(const gdImage& image, int y) {
  return {image.tpixels[y], static_cast<size_t>(image.sx)};
}

/// libgd would leave libpng to print its warnings, of which ordinary files cause plenty.
Image DecodePng(std::string_view bytes) {
  struct Pixel {
    uint8_t red, green, blue, opacity;
  };
  png_image png{.version = PNG_IMAGE_VERSION};
  const std::unique_ptr<png_image, decltype(&png_image_free)> release(&png, png_image_free);
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return nullptr;
  png.format = PNG_FORMAT_RGBA;
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const auto pixels = std::make_unique_for_overwrite<Pixel[]>(size_t{png.width} * png.height);
  if (!png_image_finish_read(&png, nullptr, pixels.get(), 0, nullptr)) return nullptr;

  Image image = NewImage({png.width, png.height});
  const Pixel* next = pixels.get();
  for (int y = 0; image && y < image->sy; ++y) {
    for (int& colour : Row(*image, y)) {
      const Pixel pixel = *next++;
      colour = gdTrueColorAlpha(pixel.red, pixel.green, pixel.blue, gdAlphaMax - pixel.opacity / 2);
    }
  }
  return image;
}

Image Decode(FileType type, std::string_view bytes) {
  const auto size = static_cast<int>(bytes.size());
  char* data = const_cast<char*>(bytes.data());
  switch (type) {
    case FileType::kPng: return DecodePng(bytes);
    case FileType::kJpeg: return Image(gdImageCreateFromJpegPtr(size, data));
    case FileType::kGif: return Image(gdImageCreateFromGifPtr(size, data));
    case FileType::kBmp: return Image(gdImageCreateFromBmpPtr(size, data));
    default: return nullptr;
  }
}

/// Smooth scaling looks at every pixel of the part that is shown for each pixel of the image.
/// Past this many pixels of the part to each, a quick scaling first brings it down to so many.
constexpr uint64_t kSmoothPixelsPerPixel = 16;

Image Sized(gdImage& source, const Rendering& rendering) {
  Image image = NewImage(rendering.size);
  if (!image) return nullptr;
  gdImageAlphaBlending(image.get(), gdEffectReplace);
  const bool smooth = rendering.smooth && rendering.size != rendering.part;
  gdImage* from = &source;
  int left = static_cast<int>(rendering.left), top = static_cast<int>(rendering.top);
  PixelSize part = rendering.part;
  Image reduced;
  if (smooth && part.area() > kSmoothPixelsPerPixel * rendering.size.area()) {
    const auto side = [](uint32_t length) {
      return static_cast<uint32_t>(std::sqrt(kSmoothPixelsPerPixel) * length);
    };
    const PixelSize between{std::min(side(rendering.size.width), part.width),
                            std::min(side(rendering.size.height), part.height)};
    reduced = NewImage(between);
    if (!reduced) return nullptr;
    gdImageAlphaBlending(reduced.get(), gdEffectReplace);
    gdImageCopyResized(reduced.get(), &source, 0, 0, left, top, reduced->sx, reduced->sy,
                       static_cast<int>(part.width), static_cast<int>(part.height));
    from = reduced.get();
    left = top = 0;
    part = between;
  }
  (smooth ? gdImageCopyResampled : gdImageCopyResized)(
      image.get(), from, 0, 0, left, top, image->sx, image->sy, static_cast<int>(part.width),
      static_cast<int>(part.height));
  gdImageSetResolution(image.get(), rendering.dpiAcross, rendering.dpiDown);
  return image;
}

bool HasTransparency(const gdImage& image) {
  for (int y = 0; y < image.sy; ++y) {
    if (std::ranges::any_of(Row(image, y), [](int pixel) { return gdTrueColorGetAlpha(pixel); })) {
      return true;
    }
  }
  return false;
}

/// Blends every pixel with white. It keeps its alpha, for the types that can use it.
void LayOnWhite(gdImage& image) {
  for (int y = 0; y < image.sy; ++y) {
    for (int& pixel : Row(image, y)) {
      const int alpha = gdTrueColorGetAlpha(pixel);
      if (alpha != gdAlphaOpaque)
        pixel = gdAlphaBlend(kWhite, pixel) | gdTrueColorAlpha(0, 0, 0, alpha);
    }
  }
}

/// A GIF has a palette, one colour of which stands for all that is more than half transparent.
void* EncodeGif(gdImage& image, bool interlaced, int& size) {
  const Image gif(gdImageCreatePaletteFromTrueColor(&image, 0, gdMaxColors - 1));
  if (!gif) return nullptr;
  // Choosing the palette rounds the colours, white among them; this brings them back.
  gdImageColorMatch(&image, gif.get());
  const int clear = gdImageColorAllocate(gif.get(), kFullChannel, kFullChannel, kFullChannel);
  gdImageColorTransparent(gif.get(), clear);
  for (int y = 0; y < image.sy; ++y) {
    for (int x = 0; x < image.sx; ++x) {
      if (gdTrueColorGetAlpha(image.tpixels[y][x]) > gdAlphaMax / 2) gif->pixels[y][x] = clear;
    }
  }
  gdImageInterlace(gif.get(), interlaced);
  return gdImageGifPtr(gif.get(), &size);
}

/// A block to release with `gdFree`.
void* EncodeAs(gdImage& image, const Rendering& rendering, int& size) {
  if (rendering.type == FileType::kPng) {
    gdImageSaveAlpha(&image, HasTransparency(image));
    return gdImagePngPtr(&image, &size);
  }
  LayOnWhite(image);
  switch (rendering.type) {
    case FileType::kGif: return EncodeGif(image, rendering.interlaced, size);
    case FileType::kJpeg: return gdImageJpegPtr(&image, &size, static_cast<int>(rendering.quality));
    default: return gdImageBmpPtr(&image, &size, 0);
  }
}

class GdBitmap final : public Bitmap {
 public:
  explicit GdBitmap(Image image) : image_(std::move(image)) {}

  PixelSize size() const override {
    return {static_cast<uint32_t>(image_->sx), static_cast<uint32_t>(image_->sy)};
  }

  std::string Encode(const Rendering& rendering) const override {
    const Image image = Sized(*image_, rendering);
    if (!image) return {};
    int size = 0;
    const std::unique_ptr<void, decltype(&gdFree)> bytes(EncodeAs(*image, rendering, size), gdFree);
    return bytes ? std::string(static_cast<const char*>(bytes.get()), size) : std::string();
  }

 private:
  Image image_;
};

/// Failures travel as results, so libgd need not print them. Set when the library is loaded.
const bool kSilenced = (gdSetErrorMethod([](int, const char*, va_list) {}), true);

}  // namespace

extern "C" Bitmap* DecodePicture(FileType type, std::string_view bytes) {
  Image image = Decode(type, bytes);
  if (!image || !gdImagePaletteToTrueColor(image.get())) return nullptr;
  // The transparent colour has become alpha. Left set, its pixels would be passed over in copying.
  gdImageColorTransparent(image.get(), kNoTransparentColour);
  return new GdBitmap(std::move(image));
}
static_assert(std::is_same_v<decltype(&DecodePicture), DecodeRoutine>);

}  // namespace pagewright::host
