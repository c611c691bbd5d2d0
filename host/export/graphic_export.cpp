// The graphics sub-export: one picture, cropped and sized as the options say, into one image file.
#include <algorithm>
#include <cmath>

#include "host/access/links.h"
#include "host/export/export.h"
#include "host/pictures/bitmap.h"
#include "host/util/library.h"

namespace pagewright::host {
namespace {

/// A picture that claims more is not decoded.
constexpr uint64_t kMaxDecodedPixels = 64 << 20;
constexpr uint32_t kMaxDecodedSide = 1 << 16;
/// An image that would be larger is scaled down.
constexpr uint32_t kMaxShownPixels = 16 << 20;
constexpr uint32_t kMaxShownSide = 1 << 15;
/// So many decoded pixels take a byte from the allowance.
constexpr uint64_t kDecodedPixelsPerByte = 2;
/// A pixel that is shown is resampled and compressed, which takes longer.
constexpr uint64_t kBytesPerShownPixel = 2;

constexpr int64_t kWholePercent = 100;
constexpr uint32_t kQuickSizing = 0;
constexpr uint32_t kSmoothSizing = 1;
constexpr uint32_t kBestQuality = 100;
/// Bytes do not fall in step with pixels, so each try at a byte limit aims below it.
constexpr double kShrinkMargin = 0.9;

DecodeRoutine Decoder() {
  static const auto kDecoder =
      reinterpret_cast<DecodeRoutine>(LoadSymbol(kPictureLibrary, kPictureEntry));
  return kDecoder;
}

bool IsDecodable(PixelSize size) {
  return size.area() != 0 && size.area() <= kMaxDecodedPixels &&
         std::max(size.width, size.height) <= kMaxDecodedSide;
}

struct Extent {
  uint32_t start, length;
};

/// What is left of `length` pixels when percentages are cut off both ends: at least one.
Extent Cropped(uint32_t length, int64_t before, int64_t after) {
  const int64_t start = std::clamp<int64_t>(length * before / kWholePercent, 0, length - 1);
  const int64_t end =
      std::clamp<int64_t>(length - length * after / kWholePercent, start + 1, length);
  return {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)};
}

PixelSize Scaled(double width, double height, double factor) {
  // Without it, a side scaled to exactly its limit could fall short by one.
  constexpr double kRoundingSlack = 1e-6;
  const auto pixels = [=](double length) {
    return static_cast<uint32_t>(std::max(length * factor + kRoundingSlack, 1.0));
  };
  return {pixels(width), pixels(height)};
}

class GraphicExport final : public Export {
 public:
  Status Open(const EXPORTREQUEST& request) override {
    if (request.output == nullptr) return Status::kNoFileSpec;
    type_ = request.outputId;
    RETURN_IF_FAILED(Decode(SectionPicture(DAGetHChunker(this), request.section)));
    return EXCreate(this, *request.output, CreateMode::kReplace, file_);
  }

  Status Run() override {
    Rendering rendering = Plan();
    std::string bytes;
    RETURN_IF_FAILED(
        EncodeWithin(DAGetOption(this, Option::kImageBytes).value_or(0), rendering, bytes));
    RETURN_IF_FAILED(file_->Write(bytes));
    RETURN_IF_FAILED(file_->Close());
    IMAGEINFO image{rendering.size.width, rendering.size.height,
                    static_cast<uint32_t>(bytes.size())};
    EXDoCallback(this, Callback::kImageWritten, &image);
    return Status::kOk;
  }

 private:
  Status Decode(const Picture* picture) {
    std::shared_ptr<const std::string> bytes;
    RETURN_IF_FAILED(LoadPicture(document->origin, picture, bytes));
    const PictureHeader header = ReadPictureHeader(*bytes);
    if (header.type == FileType::kNotIdentified) return Status::kUnknownFormat;
    if (!IsDecodable(header.size)) {
      return header.size.area() == 0 ? Status::kDamaged : Status::kTooLarge;
    }
    // A broken installation must not pass for a broken picture, which only gets a placeholder.
    if (Decoder() == nullptr) return failures->Keep(Status::kNoFilter);
    RETURN_IF_FAILED(Pay(header.size.area() / kDecodedPixelsPerByte));
    bitmap_.reset(Decoder()(header.type, *bytes));
    return bitmap_ ? Status::kOk : Status::kDamaged;
  }

  /// Running out fails the whole export: no picture from here on could be shown.
  Status Pay(uint64_t bytes) const {
    Allowance& allowance = *document->origin.allowance;
    if (allowance.left() == 0) return failures->Keep(Status::kTooLarge);
    allowance.Spend(bytes);
    return Status::kOk;
  }

  /// An option may be set on the source too, even after the export has been opened.
  uint32_t Setting(Option option, uint32_t absent = 0) {
    return DAGetOption(this, option).value_or(DAGetOption(source, option).value_or(absent));
  }

  /// The smaller of the option, when it is set, and the host's own limit.
  double Limit(Option option, uint32_t own) {
    const uint32_t asked = Setting(option);
    return asked != 0 ? std::min(asked, own) : own;
  }

  /// A side that is not asked for follows the picture's proportions, and the limits keep them.
  PixelSize ShownSize(PixelSize natural) {
    double width = Setting(Option::kGraphicWidth), height = Setting(Option::kGraphicHeight);
    if (width == 0 && height == 0) width = natural.width;
    if (width == 0) width = std::max(std::round(height * natural.width / natural.height), 1.0);
    if (height == 0) height = std::max(std::round(width * natural.height / natural.width), 1.0);
    const double factor = std::min({
        1.0,
        Limit(Option::kGraphicWidthLimit, kMaxShownSide) / width,
        Limit(Option::kGraphicHeightLimit, kMaxShownSide) / height,
        std::sqrt(Limit(Option::kGraphicSizeLimit, kMaxShownPixels) / (width * height)),
    });
    return Scaled(width, height, factor);
  }

  Rendering Plan() {
    const CROP crop = DAGetRecordOption<CROP>(this, Option::kGraphicCrop).value_or(CROP{});
    const Extent across = Cropped(bitmap_->size().width, crop.left, crop.right);
    const Extent down = Cropped(bitmap_->size().height, crop.top, crop.bottom);
    return {
        .type = type_,
        .left = across.start,
        .top = down.start,
        .part = {across.length, down.length},
        .size = ShownSize({across.length, down.length}),
        .dpiAcross = Setting(Option::kGraphicDpiAcross),
        .dpiDown = Setting(Option::kGraphicDpiDown),
        .quality = std::clamp(Setting(Option::kJpegQuality, kBestQuality), 1U, kBestQuality),
        .smooth = Setting(Option::kGraphicSizeMethod, kSmoothSizing) != kQuickSizing,
        .interlaced = Setting(Option::kGifInterlaced) != 0,
    };
  }

  /// Shrinks the image until it has at most `limit` bytes, or one pixel. 0 is no limit.
  Status EncodeWithin(uint32_t limit, Rendering& rendering, std::string& bytes) const {
    while (true) {
      RETURN_IF_FAILED(Pay(rendering.size.area() * kBytesPerShownPixel));
      bytes = bitmap_->Encode(rendering);
      if (bytes.empty()) return Status::kOutOfMemory;
      if (limit == 0 || bytes.size() <= limit || rendering.size.area() == 1) return Status::kOk;
      const double factor = kShrinkMargin * std::sqrt(limit / static_cast<double>(bytes.size()));
      rendering.size = Scaled(rendering.size.width, rendering.size.height, factor);
    }
  }

  FileType type_{};
  std::unique_ptr<Bitmap> bitmap_;
  FileHandle file_;
};

}  // namespace

std::unique_ptr<Export> NewGraphicExport() { return std::make_unique<GraphicExport>(); }

}  // namespace pagewright::host
