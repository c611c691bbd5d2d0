/*
 * Turns an object or a section into an image by running a nested export that writes to the
 * caller's open file. One of the two setup functions builds the request, in pixels and
 * percentages, and `EUDoConversion` carries it out: it opens the source, hands on the graphic
 * options, opens the sub-export, describes the image and runs it. What was written comes back
 * through `GraphicCallback`, which fills the caller's `IMAGEINFO`. If the sub-export cannot be
 * opened and the picture is at fault, the application or a placeholder supplies the content.
 */
#include "filter/services/graphics.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <span>

#include "filter/data/placeholders.h"
#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/files.h"
#include "framework/export.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// The sub-exports of the whole process run one at a time.
CriticalSection gGRAPHCritSect;

constexpr int64_t kWhole = 100;

// Clamps while the value still has 64 bits, so that narrowing cannot wrap around.
template <typename Number>
Number Saturate(int64_t value) {
  using Limits = std::numeric_limits<Number>;
  return static_cast<Number>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

// Truncates towards zero and keeps the sign: 300 of 1200 gives 25, and -60 of 1200 gives -5. An
// unknown whole of 0 gives no crop. `kWhole` makes the product 64 bits wide.
int32_t Percentage(int32_t part, uint32_t whole) {
  return whole == 0 ? 0 : Saturate<int32_t>(part * kWhole / whole);
}

/// A negative crop is a margin, which the image does not show: the image shrinks instead.
void TakeOffMargins(int32_t& before, int32_t& after, uint32_t& pixels) {
  // Both margins are taken from the original size, not one from what the other left. With 200
  // pixels and crops of -10 and 20, the size becomes 180 and the crops 0 and 20.
  int64_t rest = pixels;
  for (int32_t* crop : {&before, &after}) {
    if (*crop >= 0) continue;
    rest += int64_t{pixels} * *crop / kWhole;
    *crop = 0;
  }
  // At least one pixel remains, since a size of 0 would leave the choice to the picture. A size
  // that was 0 already stays so for the same reason.
  if (pixels != 0) pixels = static_cast<uint32_t>(std::max<int64_t>(rest, 1));
}

/// What a sub-export's callbacks need.
struct Listener {
  IMAGEINFO& image;
  HTMLINSTANCE& instance;
};

// Passes a failure on to the application and copies the record of a written image over the size
// that `EUDoConversion` assumed.
Status GraphicCallback(HEXPORT, void* data, Callback code, void* record) {
  const Listener& listener = *static_cast<Listener*>(data);
  if (code == Callback::kGraphicFailed) return RaiseCallback(code, record, listener.instance);
  if (code != Callback::kImageWritten) return Status::kNotHandled;
  listener.image = *static_cast<const IMAGEINFO*>(record);
  return Status::kOk;
}

/// The failures of a picture's conversion that lie with the export: a want of memory or disk.
constexpr Status kFailuresOfTheExport[] = {
    Status::kOutOfMemory,      Status::kWriteFailed,    Status::kCreateFailed, Status::kAborted,
    Status::kMadeFileReplaced, Status::kFolderReplaced, Status::kRootIsDevice,
};

/// A picture that will not convert costs only its image. A want of memory or disk costs the export.
Status KeepUnlessPictureIsAtFault(Status status, HTMLINSTANCE& instance) {
  const bool ours = std::ranges::count(kFailuresOfTheExport, status) != 0;
  return ours ? instance.Keep(status) : status;
}

// A section is converted from a clone of the export's own document, an embedded object from a
// document of its own.
Status OpenSource(const EUCONVERTREQ& request, OwnedDocument& source, HTMLINSTANCE& instance) {
  const HEXPORT handle = instance.session.handle;
  return request.objectItem == kNoId ? DACloneDocHandle(handle, source)
                                     : DAOpenDocument(handle, request.objectItem, source);
}

Status OpenSubExport(const EUCONVERTREQ& request, Listener& listener, OwnedDocument& source,
                     OwnedExport& subExport, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(OpenSource(request, source, instance));
  // The options go on the source document, so this has to follow `OpenSource` and precede the
  // opening of the sub-export.
  HandOnGraphicOptions(source.get(), instance);
  const FileSpec output{.kind = SpecKind::kFileObject, .file = request.file};
  return EXOpenExport({.source = source.get(),
                       .outputId = instance.graphics.type,
                       .output = &output,
                       .parent = instance.session.handle,
                       .section = request.section,
                       .callback = GraphicCallback,
                       .callbackData = &listener},
                      subExport);
}

// Sets what belongs to this one image on the sub-export's handle, so it runs between opening and
// running. The crop travels as the raw bytes of one `CROP`.
void DescribeImage(const EUCONVERTREQ& request, HEXPORT subExport, const HTMLINSTANCE& instance) {
  DASetOption(subExport, Option::kGraphicWidth, request.width);
  DASetOption(subExport, Option::kGraphicHeight, request.height);
  DASetBlockOption(subExport, Option::kGraphicCrop, std::as_bytes(std::span(&request.crop, 1)));
  DASetOption(subExport, Option::kGraphicObjectValue, request.objectValue);
  DASetOption(subExport, Option::kImageBytes, instance.writer.insert.imageSizeLimit);
  DASetOption(subExport, Option::kGraphicDpiAcross, request.dotsPerInch);
  DASetOption(subExport, Option::kGraphicDpiDown, request.dotsPerInch);
  DASetOption(subExport, Option::kGraphicReportSize, true);
}

// A type without a placeholder of its own gets the first in the table.
std::string_view PlaceholderOf(FileType type) {
  const Placeholder* row = std::ranges::find(kPlaceholders, type, &Placeholder::type);
  return (row == std::end(kPlaceholders) ? kPlaceholders[0] : *row).bytes;
}

/// Lets the application stand in for an object, or else writes the placeholder if it fits.
Status EUHandleConversionFailure(const EUCONVERTREQ& request, IMAGEINFO& image,
                                 HTMLINSTANCE& instance) {
  uint32_t width = 1, height = 1, sizeLimit = instance.writer.insert.imageSizeLimit;
  GRAPHICFAILUREINFO record{request.file,         &width,    &height, instance.graphics.type,
                            Status::kCannotStart, &sizeLimit};
  // The application is asked only about objects; a section goes straight to the placeholder.
  if (request.objectItem != kNoId &&
      RaiseCallback(Callback::kGraphicFailed, &record, instance) != Status::kNotHandled) {
    return Status::kOk;
  }

  const std::string_view placeholder = PlaceholderOf(instance.graphics.type);
  // A limit of 0 is no limit. Otherwise the placeholder must be smaller than the limit: one of
  // exactly that size is left out. The limit is read after the callback, which got a pointer to
  // it.
  if (sizeLimit != 0 && sizeLimit <= placeholder.size()) return Status::kOk;
  image = {.width = 1, .height = 1, .bytes = static_cast<uint32_t>(placeholder.size())};
  // The placeholder has to begin the file, wherever the failed attempt left the position.
  RETURN_IF_FAILED(instance.Keep(request.file->Seek(SeekFrom::kStart, 0)));
  return WriteBytes(*request.file, placeholder, instance);
}

}  // namespace

uint32_t TwipsToPixels(uint32_t twips, uint32_t dotsPerInch) {
  // Adding half an inch's twips before dividing does the rounding: 100 twips at 96 dots per inch
  // are 6.67 pixels and give 7. The 64-bit product cannot overflow.
  const uint64_t pixels = (uint64_t{twips} * dotsPerInch + kTwipsPerInch / 2) / kTwipsPerInch;
  return Saturate<uint32_t>(static_cast<int64_t>(pixels));
}

EUCONVERTREQ EUSetupObjectConversion(ItemId objectItem, const OBJECTINFO& object, IOFILE& file,
                                     const HTMLINSTANCE& instance) {
  const uint32_t dotsPerInch =
      instance.graphics.dotsPerInch != 0 ? instance.graphics.dotsPerInch : kDefaultDotsPerInch;
  EUCONVERTREQ request{
      .file = &file,
      .objectItem = objectItem,
      .width = TwipsToPixels(object.width, dotsPerInch),
      .height = TwipsToPixels(object.height, dotsPerInch),
      .crop = {.left = Percentage(object.cropLeft, object.nativeWidth),
               .top = Percentage(object.cropTop, object.nativeHeight),
               .right = Percentage(object.cropRight, object.nativeWidth),
               .bottom = Percentage(object.cropBottom, object.nativeHeight)},
      .objectValue = object.exportValue,
      .dotsPerInch = dotsPerInch,
  };
  // The native size steps in only when both sides are 0. A single 0 is left for the picture to
  // decide.
  if (request.width == 0 && request.height == 0) {
    request.width = TwipsToPixels(object.nativeWidth, dotsPerInch);
    request.height = TwipsToPixels(object.nativeHeight, dotsPerInch);
  }
  // Follows the choice of size, so that margins shrink the native size as well.
  TakeOffMargins(request.crop.left, request.crop.right, request.width);
  TakeOffMargins(request.crop.top, request.crop.bottom, request.height);
  return request;
}

EUCONVERTREQ EUSetupSelectionConversion(uint32_t section, uint32_t width, uint32_t height,
                                        IOFILE& file, const HTMLINSTANCE& instance) {
  // `objectItem` keeps its default `kNoId`, which is what makes `OpenSource` clone the document.
  return {.file = &file,
          .section = section,
          .width = width,
          .height = height,
          .dotsPerInch = instance.graphics.dotsPerInch};
}

Status EUDoConversion(const EUCONVERTREQ& request, IMAGEINFO& image, HTMLINSTANCE& instance) {
  const std::lock_guard lock(gGRAPHCritSect);
  image = {};
  // Declared before `subExport` and so destroyed after it, because the sub-export holds a pointer
  // to it.
  Listener listener{image, instance};
  OwnedDocument source;
  OwnedExport subExport;
  const Status opened = OpenSubExport(request, listener, source, subExport, instance);
  if (Failed(KeepUnlessPictureIsAtFault(opened, instance))) {
    // A failure kept as the export's ends here; only a picture's own fault goes on to the
    // placeholder.
    RETURN_IF_FAILED(instance.failure);
    RETURN_IF_FAILED(EUHandleConversionFailure(request, image, instance));
    return Status::kCannotStart;
  }

  DescribeImage(request, subExport.get(), instance);
  // The requested size stands until the callback reports the real one, so it must be set before
  // the run.
  image = {.width = request.width, .height = request.height};
  const Status status = KeepUnlessPictureIsAtFault(EXRunExport(subExport.get()), instance);
  // The sub-export is closed even after a failed run. `release` gives up ownership, so that
  // `subExport` does not close it a second time, and a failed close takes precedence over the
  // run's status.
  RETURN_IF_FAILED(instance.Keep(EXCloseExport(subExport.release())));
  return status;
}

}  // namespace pagewright
