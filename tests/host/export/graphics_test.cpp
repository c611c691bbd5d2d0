/*
 * Exports single pictures from one bitmap format to another and checks size, colours,
 * transparency, byte limits and resistance to bad input. ExportPicture is the path that the tests
 * share: it wraps the picture in a one-section document, exports that to a file object and returns
 * the opening status, the reported image data and the bytes. Decoded reads those bytes back with
 * gd, and Shows compares a pixel. Painted makes sources whose colour depends on the column, or is
 * random.
 */
#include <gd.h>
#include <gtest/gtest.h>

#include <random>

#include "framework/export.h"
#include "host/access/open.h"
#include "host/util/files.h"
#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using Image = std::unique_ptr<gdImage, decltype(&gdImageDestroy)>;
using Options = std::map<Option, uint32_t>;

constexpr FileType kTypes[] = {FileType::kPng, FileType::kJpeg, FileType::kGif, FileType::kBmp};
// In gd the alpha takes seven bits, with 0 opaque and 127 fully clear. Red and white are thus
// opaque as written, and kClear, 127 << 24, serves both as a colour and as the mask for the alpha
// bits.
constexpr int kRed = 0xFF0000, kWhite = 0xFFFFFF, kClear = gdAlphaTransparent << 24;

// If opened is a failure, the other two fields keep their initial values.
struct Exported {
  Status opened = Status::kOk;
  IMAGEINFO reported;
  std::string bytes;
};

Exported ExportPicture(std::string picture, FileType type, const Options& options = {},
                       CROP crop = {}) {
  DocumentBuilder builder;
  builder.GraphicSection(SectionType::kBitmap, {std::make_shared<std::string>(std::move(picture))});
  const OwnedDocument document = host::AdoptDocument(builder.Finish(), "");
  FileHandle file;
  EXPECT_EQ(IOCreate(file), Status::kOk);
  const FileSpec output{.kind = SpecKind::kFileObject, .file = file.get()};
  const auto report = [](HEXPORT, void* data, Callback, void* record) {
    *static_cast<IMAGEINFO*>(data) = *static_cast<IMAGEINFO*>(record);
    return Status::kOk;
  };
  // Declared before the handle, because the export holds a pointer to reported and must be gone
  // first.
  Exported result;
  OwnedExport handle;
  result.opened = EXOpenExport({.source = document.get(),
                                .outputId = type,
                                .output = &output,
                                .callback = report,
                                .callbackData = &result.reported},
                               handle);
  // A refused picture is a valid outcome for some tests, so it is returned, not flagged. Once the
  // export has opened, though, the run has to succeed, and each caller relies on that check.
  if (Failed(result.opened)) return result;
  for (const auto& [option, value] : options) DASetOption(handle.get(), option, value);
  // The crop is passed as the raw bytes of one CROP, so the structure's layout is part of the
  // option.
  DASetBlockOption(handle.get(), Option::kGraphicCrop, std::as_bytes(std::span(&crop, 1)));
  EXPECT_EQ(EXRunExport(handle.get()), Status::kOk);
  EXPECT_EQ(host::ReadWholeFile(*file, SIZE_MAX, result.bytes), Status::kOk);
  EXPECT_EQ(result.reported.bytes, result.bytes.size());
  return result;
}

// The bytes come by value because gd's decoders take a pointer to data that is not const. Data
// that cannot be decoded gives a null image.
Image Decoded(std::string bytes, FileType type) {
  const auto decode = type == FileType::kPng    ? gdImageCreateFromPngPtr
                      : type == FileType::kJpeg ? gdImageCreateFromJpegPtr
                      : type == FileType::kGif  ? gdImageCreateFromGifPtr
                                                : gdImageCreateFromBmpPtr;
  return {decode(static_cast<int>(bytes.size()), bytes.data()), gdImageDestroy};
}

/// A PNG of 64 by 32 pixels.
std::string Painted(const std::function<int(int x)>& colourAt) {
  const Image image(gdImageCreateTrueColor(64, 32), gdImageDestroy);
  for (int y = 0; y < image->sy; ++y) {
    // Pixels are stored directly because gd's drawing calls blend by default, and a clear colour
    // blended in would leave the pixel unchanged.
    for (int x = 0; x < image->sx; ++x) image->tpixels[y][x] = colourAt(x);
  }
  // Without this gd writes the PNG without its alpha channel, and the clear half would come back
  // opaque.
  gdImageSaveAlpha(image.get(), 1);
  int size = 0;
  const std::unique_ptr<void, decltype(&gdFree)> bytes(gdImagePngPtr(image.get(), &size), gdFree);
  return {static_cast<const char*>(bytes.get()), static_cast<size_t>(size)};
}

std::string RedThenClear() {
  return Painted([](int x) { return x < 32 ? kRed : kClear; });
}

/// Allows for what JPEG loses.
bool Shows(const Image& image, int x, int colour) {
  const int pixel = gdImageGetTrueColorPixel(image.get(), x, 0);
  // If either side is clear, only the alpha counts, since the colour beneath a clear pixel cannot
  // be seen. Clear against clear passes; clear against red fails, whichever side it is on.
  if ((pixel & kClear) == kClear || colour == kClear) return (pixel & kClear) == colour;
  // Compares the three colours and the alpha one by one, so a red of 253 still passes for 255, but
  // 252 does not.
  return std::ranges::all_of(std::array{0, 8, 16, 24}, [=](int shift) {
    return std::abs((pixel >> shift & 0xFF) - (colour >> shift & 0xFF)) <= 2;
  });
}

TEST(Graphics, ConvertsEveryTypeToEveryTypeAndKeepsTransparencyWhereItCan) {
  const auto hasTransparency = [](FileType type) {
    return type == FileType::kPng || type == FileType::kGif;
  };
  for (const FileType from : kTypes) {
    // The source itself goes through the first type, so a JPEG or BMP source has already lost its
    // clear half to white.
    const std::string source = ExportPicture(RedThenClear(), from).bytes;
    for (const FileType to : kTypes) {
      for (const uint32_t smooth : {0, 1}) {
        SCOPED_TRACE(testing::Message() << int(from) << " to " << int(to) << ", " << smooth);
        const Options options = {{Option::kGraphicWidth, 48},
                                 {Option::kGraphicHeight, 10},
                                 {Option::kGraphicSizeMethod, smooth}};
        const Image image = Decoded(ExportPicture(source, to, options).bytes, to);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::pair(image->sx, image->sy), std::pair(48, 10));
        // At 48 pixels wide the colours meet at column 24. Columns 2 and 45 are far enough from it
        // that smoothing does not mix them.
        EXPECT_TRUE(Shows(image, 2, kRed));
        EXPECT_TRUE(
            Shows(image, 45, hasTransparency(from) && hasTransparency(to) ? kClear : kWhite));
      }
    }
  }
}

// Given one side, the other follows the proportions of 64 by 32. A size limit bounds the area: 20
// × 10 is just 200. Crops are percentages, so 25 off both left and right leaves 32 of 64 columns.
// An image never shrinks below one pixel, and absurd requests are cut down, not refused: one side
// to 32768, and a square to 4096 × 4096.
TEST(Graphics, SizesTheImageAsTheOptionsSay) {
  const struct {
    const char* what;
    Options options;
    CROP crop;
    uint32_t width, height;
  } kCases[] = {
      {"its own size", {}, {}, 64, 32},
      {"a width alone", {{Option::kGraphicWidth, 10}}, {}, 10, 5},
      {"a height alone", {{Option::kGraphicHeight, 64}}, {}, 128, 64},
      {"a width limit", {{Option::kGraphicWidthLimit, 22}}, {}, 22, 11},
      {"a height limit", {{Option::kGraphicHeightLimit, 8}}, {}, 16, 8},
      {"a size limit", {{Option::kGraphicSizeLimit, 200}}, {}, 20, 10},
      {"a limit that is not reached", {{Option::kGraphicWidthLimit, 100}}, {}, 64, 32},
      {"a crop", {}, {25, 50, 25, 0}, 32, 16},
      {"a crop that leaves nothing", {}, {INT32_MAX, 80, INT32_MIN, 80}, 1, 1},
      {"an absurd width",
       {{Option::kGraphicWidth, UINT32_MAX}, {Option::kGraphicHeight, 1}},
       {},
       32768,
       1},
      {"an absurd size",
       {{Option::kGraphicWidth, 60000}, {Option::kGraphicHeight, 60000}},
       {},
       4096,
       4096},
  };
  for (const auto& [what, options, crop, width, height] : kCases) {
    const IMAGEINFO image = ExportPicture(PngOf(64, 32), FileType::kPng, options, crop).reported;
    EXPECT_EQ(std::pair(image.width, image.height), std::pair(width, height)) << what;
  }
  // Shows which side the crop takes: with the left half gone, the first column is a clear one.
  const Exported right = ExportPicture(RedThenClear(), FileType::kPng, {}, {.left = 50});
  EXPECT_TRUE(Shows(Decoded(right.bytes, FileType::kPng), 0, kClear));
}

TEST(Graphics, ObeysTheByteLimitTheQualityAndInterlacing) {
  std::minstd_rand random;
  // Noise hardly compresses: 64 × 32 pixels of three bytes are 6,144 bytes, so a limit of 1,000
  // can be met only by shrinking. The mask keeps the alpha at 0, which is opaque.
  const std::string noise = Painted([&](int) { return static_cast<int>(random() & kWhite); });
  const auto bytes = [&](FileType type, Option option, uint32_t value) {
    return ExportPicture(noise, type, {{option, value}}).bytes;
  };
  EXPECT_LE(bytes(FileType::kPng, Option::kImageBytes, 1000).size(), 1000U);
  // No PNG fits in one byte, so the shrinking has to end at a single pixel, and the export still
  // succeeds.
  EXPECT_EQ(Decoded(bytes(FileType::kPng, Option::kImageBytes, 1), FileType::kPng)->sx, 1);
  EXPECT_LT(bytes(FileType::kJpeg, Option::kJpegQuality, 10).size(),
            bytes(FileType::kJpeg, Option::kJpegQuality, 90).size());
  // A quality past either end of its range is that end.
  EXPECT_EQ(bytes(FileType::kJpeg, Option::kJpegQuality, 0),
            bytes(FileType::kJpeg, Option::kJpegQuality, 1));
  EXPECT_EQ(bytes(FileType::kJpeg, Option::kJpegQuality, 101),
            bytes(FileType::kJpeg, Option::kJpegQuality, 100));
  for (const uint32_t interlaced : {0, 1}) {
    const std::string gif = bytes(FileType::kGif, Option::kGifInterlaced, interlaced);
    EXPECT_EQ(Decoded(gif, FileType::kGif)->interlace != 0, interlaced != 0);
  }
}

TEST(Graphics, DoesNotDecodeAPictureThatClaimsTooMuch) {
  using namespace std::string_view_literals;
  // Each says 60,000 pixels square.
  const struct {
    FileType type;
    std::string_view after;
    size_t offset;
    std::string_view size;
  } kCases[] = {
      {FileType::kPng, "IHDR", 4, "\0\0\xEA\x60\0\0\xEA\x60"sv},
      {FileType::kJpeg, "\xFF\xC0", 5, "\xEA\x60\xEA\x60"},
      {FileType::kGif, "GIF", 6, "\x60\xEA\x60\xEA"},
      {FileType::kBmp, "BM", 18, "\x60\xEA\0\0\xA0\x15\xFF\xFF"sv},
  };
  for (const auto& [type, after, offset, size] : kCases) {
    std::string picture = ExportPicture(PngOf(4, 4), type).bytes;
    // The offset counts from the start of the mark that was found. The new bytes replace as many
    // old ones, so only the claimed size changes. A PNG's checksum is not brought up to date, yet
    // the answer must be kTooLarge. The literals with zero bytes need the sv suffix, or they would
    // end at the first zero.
    picture.replace(picture.find(after) + offset, size.size(), size);
    EXPECT_EQ(ExportPicture(picture, FileType::kPng).opened, Status::kTooLarge) << after;
  }
}

TEST(Graphics, SurvivesDamagedPicturesInSilence) {
  // Image libraries may print their warnings to stderr, so all output of the loops is caught and
  // must be empty.
  testing::internal::CaptureStderr();
  for (const FileType type : kTypes) {
    const std::string whole = ExportPicture(PngOf(4, 4), type).bytes;
    // Tries each byte with its lowest bit flipped and each possible cut, the empty file included.
    // The results are not compared, but ExportPicture still insists that a picture which opens
    // also exports.
    for (size_t i = 0; i < whole.size(); ++i) {
      std::string flipped = whole;
      flipped[i] ^= 1;
      ExportPicture(flipped, FileType::kBmp);
      ExportPicture(whole.substr(0, i), FileType::kBmp);
    }
    EXPECT_TRUE(Failed(ExportPicture(whole.substr(0, 12), FileType::kPng).opened));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace pagewright::test
