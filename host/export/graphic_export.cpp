// The graphics sub-export: one picture, cropped and sized as the options say, into one image file.
#include <algorithm>
#include <cmath>

#include "host/access/links.h"
#include "host/export/export.h"
#include "host/export/picture_cache.h"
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

const LoadedSymbol& DecoderSymbol() {
  static const LoadedSymbol kDecoder = LoadSymbol(kPictureLibrary, kPictureEntry);
  return kDecoder;
}

DecodeRoutine Decoder() { return reinterpret_cast<DecodeRoutine>(DecoderSymbol().address); }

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
    RETURN_IF_FAILED(Load(SectionPicture(DAGetHChunker(this), request.section)));
    return EXCreate(this, *request.output, CreateMode::kReplace, file_);
  }

  bool MakesPages() const override { return false; }

  Status Run() override {
    const ImageSettings settings = Settings();
    MadeImage made;
    if (const MadeImage* known = pictures->Find(picture_, settings)) {
      made = *known;
    } else {
      RETURN_IF_FAILED(Make(settings, made));
    }
    RETURN_IF_FAILED(file_->Write(made.bytes));
    RETURN_IF_FAILED(file_->Close());
    IMAGEINFO image{made.width, made.height, static_cast<uint32_t>(made.bytes.size())};
    EXDoCallback(this, Callback::kImageWritten, &image);
    return Status::kOk;
  }

 private:
  /// A picture that decoded once is not decoded again until an image is to be made of it.
  Status Load(const Picture* picture) {
    RETURN_IF_FAILED(LoadPicture(this, picture, picture_));
    const PictureHeader header = ReadPictureHeader(*picture_);
    if (header.type == FileType::kNotIdentified) return Status::kUnknownFormat;
    if (!IsDecodable(header.size)) {
      return header.size.area() == 0 ? Status::kDamaged : Status::kTooLarge;
    }
    if (pictures->Decodes(picture_)) return Status::kOk;
    RETURN_IF_FAILED(Decode(header));
    pictures->KeepDecodable(picture_);
    return Status::kOk;
  }

  Status Decode(const PictureHeader& header) {
    // A broken installation must not pass for a broken picture, which only gets a placeholder.
    if (Decoder() == nullptr) return failures->Keep(DecoderSymbol().failure);
    RETURN_IF_FAILED(Pay(header.size.area() / kDecodedPixelsPerByte, Status::kTooLarge));
    bitmap_.reset(Decoder()(header.type, *picture_));
    return bitmap_ ? Status::kOk : Status::kDamaged;
  }

  Status Make(const ImageSettings& settings, MadeImage& made) {
    if (!bitmap_) {
      const Status decoded = Decode(ReadPictureHeader(*picture_));
      // It decoded before, so only a want of memory stops it now.
      if (Failed(decoded)) return decoded == Status::kDamaged ? Status::kOutOfMemory : decoded;
    }
    Rendering rendering = Plan(settings);
    RETURN_IF_FAILED(EncodeWithin(settings.byteLimit, rendering, made.bytes));
    made.width = rendering.size.width;
    made.height = rendering.size.height;
    pictures->Keep(picture_, settings, made);
    return Status::kOk;
  }

  /// Running out fails the whole export with `past`: no picture from here on could be shown. What
  /// would take more than is left is refused before the work is begun.
  Status Pay(uint64_t bytes, Status past) const {
    Allowance& allowance = *document->origin.allowance;
    if (allowance.left() == 0 || bytes > allowance.left()) return failures->Keep(past);
    allowance.Spend(bytes);
    return Status::kOk;
  }

  /// An option may be set on the source too, even after the export has been opened.
  uint32_t Setting(Option option, uint32_t absent = 0) {
    return DAGetOption(this, option).value_or(DAGetOption(source, option).value_or(absent));
  }

  ImageSettings Settings() {
    const CROP crop = DAGetRecordOption<CROP>(this, Option::kGraphicCrop).value_or(CROP{});
    return {
        .type = type_,
        .width = Setting(Option::kGraphicWidth),
        .height = Setting(Option::kGraphicHeight),
        .cropLeft = crop.left,
        .cropTop = crop.top,
        .cropRight = crop.right,
        .cropBottom = crop.bottom,
        .dpiAcross = Setting(Option::kGraphicDpiAcross),
        .dpiDown = Setting(Option::kGraphicDpiDown),
        .widthLimit = Setting(Option::kGraphicWidthLimit),
        .heightLimit = Setting(Option::kGraphicHeightLimit),
        .sizeLimit = Setting(Option::kGraphicSizeLimit),
        .byteLimit = DAGetOption(this, Option::kImageBytes).value_or(0),
        .quality = Setting(Option::kJpegQuality, kBestQuality),
        .sizeMethod = Setting(Option::kGraphicSizeMethod, kSmoothSizing),
        .interlaced = Setting(Option::kGifInterlaced),
    };
  }

  /// The smaller of the limit, when it is set, and the host's own.
  static double Limit(uint32_t asked, uint32_t own) {
    return asked != 0 ? std::min(asked, own) : own;
  }

  /// A side that is not asked for follows the picture's proportions, and the limits keep them.
  static PixelSize ShownSize(PixelSize natural, const ImageSettings& settings) {
    double width = settings.width, height = settings.height;
    if (width == 0 && height == 0) width = natural.width;
    if (width == 0) width = std::max(std::round(height * natural.width / natural.height), 1.0);
    if (height == 0) height = std::max(std::round(width * natural.height / natural.width), 1.0);
    const double factor = std::min({
        1.0,
        Limit(settings.widthLimit, kMaxShownSide) / width,
        Limit(settings.heightLimit, kMaxShownSide) / height,
        std::sqrt(Limit(settings.sizeLimit, kMaxShownPixels) / (width * height)),
    });
    return Scaled(width, height, factor);
  }

  Rendering Plan(const ImageSettings& settings) const {
    const Extent across = Cropped(bitmap_->size().width, settings.cropLeft, settings.cropRight);
    const Extent down = Cropped(bitmap_->size().height, settings.cropTop, settings.cropBottom);
    return {
        .type = settings.type,
        .left = across.start,
        .top = down.start,
        .part = {across.length, down.length},
        .size = ShownSize({across.length, down.length}, settings),
        .dpiAcross = settings.dpiAcross,
        .dpiDown = settings.dpiDown,
        .quality = std::clamp(settings.quality, 1U, kBestQuality),
        .smooth = settings.sizeMethod != kQuickSizing,
        .interlaced = settings.interlaced != 0,
    };
  }

  /// Shrinks the image until it has at most `limit` bytes, or one pixel. 0 is no limit.
  Status EncodeWithin(uint32_t limit, Rendering& rendering, std::string& bytes) const {
    while (true) {
      RETURN_IF_FAILED(Pay(rendering.size.area() * kBytesPerShownPixel, Status::kTooManyPixels));
      bytes = bitmap_->Encode(rendering);
      if (bytes.empty()) return Status::kOutOfMemory;
      if (limit == 0 || bytes.size() <= limit || rendering.size.area() == 1) return Status::kOk;
      const double factor = kShrinkMargin * std::sqrt(limit / static_cast<double>(bytes.size()));
      rendering.size = Scaled(rendering.size.width, rendering.size.height, factor);
    }
  }

  FileType type_{};
  PictureCache::Bytes picture_;
  std::unique_ptr<Bitmap> bitmap_;
  FileHandle file_;
};

}  // namespace

std::unique_ptr<Export> NewGraphicExport() { return std::make_unique<GraphicExport>(); }

}  // namespace pagewright::host
