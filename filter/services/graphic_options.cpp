// The options that steer images, from the export's options and from the template.
#include <algorithm>

#include "filter/instance.h"
#include "filter/services/graphics.h"

namespace pagewright {
namespace {

// Caps the resolution from either source, since the export's options and the template's both pass
// through `EUSetGraphicOption`.
constexpr uint32_t kMaxDotsPerInch = 2400;

// The values of `Option::kGifSupport` and `Option::kJpegSupport` that take the type away.
constexpr uint32_t kNoGif = 2;
constexpr uint32_t kNoJpeg = 4;

// Ties an option to the field that holds it, so that reading, setting and handing on share one
// table.
struct GraphicOption {
  Option option;
  uint32_t GraphicsState::*value;
};

// `Option::kGraphicType` has no row, because its value has to be checked against `kImageTypes`
// first.
constexpr GraphicOption kNumericOptions[] = {
    {Option::kGraphicDpi, &GraphicsState::dotsPerInch},
    {Option::kGraphicSizeMethod, &GraphicsState::sizeMethod},
    {Option::kGraphicSizeLimit, &GraphicsState::sizeLimit},
    {Option::kGraphicWidthLimit, &GraphicsState::widthLimit},
    {Option::kGraphicHeightLimit, &GraphicsState::heightLimit},
    {Option::kGifInterlaced, &GraphicsState::gifInterlaced},
    {Option::kJpegQuality, &GraphicsState::jpegQuality},
    {Option::kGifSupport, &GraphicsState::gifSupport},
    {Option::kJpegSupport, &GraphicsState::jpegSupport},
};

// These have no field in `GraphicsState`; `HandOnGraphicOptions` copies them straight from the
// export's handle.
constexpr Option kBlockOptions[] = {Option::kGraphicSettings, Option::kMoreGraphicSettings};

constexpr FileType kImageTypes[] = {FileType::kBmp, FileType::kGif, FileType::kJpeg,
                                    FileType::kPng};

// Consulted only when the export sets no graphic type. `FileType::kNone` means no images.
FileType DefaultGraphicType(FileType outputId) {
  switch (outputId) {
    case FileType::kWml:
    case FileType::kTextMarkup: return FileType::kNone;
    case FileType::kHdml: return FileType::kBmp;
    case FileType::kCompactHtml: return FileType::kGif;
    default: return FileType::kJpeg;
  }
}

// Needs `jpegSupport` and `gifSupport` to be read already. A type taken away is not replaced by
// another: with no type set, the usual default is JPEG, and a `jpegSupport` of 4 turns that into
// `FileType::kNone`.
FileType HtmlExportGetGraphicType(const HTMLINSTANCE& instance) {
  const auto option = DAGetOption(instance.session.handle, Option::kGraphicType);
  const FileType type =
      option ? static_cast<FileType>(*option) : DefaultGraphicType(instance.session.outputId);
  const bool takenAway = (type == FileType::kJpeg && instance.graphics.jpegSupport == kNoJpeg) ||
                         (type == FileType::kGif && instance.graphics.gifSupport == kNoGif);
  return takenAway ? FileType::kNone : type;
}

void SetGraphicType(FileType type, GraphicsState& graphics) {
  graphics.type = std::ranges::count(kImageTypes, type) != 0 ? type : FileType::kNone;
}

// A resolution of 5000 is stored as 2400, while 0 stays 0 and `EUSetupObjectConversion` puts the
// default in its place. An option without a row changes nothing.
void EUSetGraphicOption(Option option, uint32_t value, GraphicsState& graphics) {
  if (option == Option::kGraphicDpi) value = std::min(value, kMaxDotsPerInch);
  const GraphicOption* row = std::ranges::find(kNumericOptions, option, &GraphicOption::option);
  if (row != std::end(kNumericOptions)) graphics.*row->value = value;
}

}  // namespace

// An absent option leaves its field as it was. The type comes after the loop because it depends on
// the support values that the loop stores.
void ReadGraphicOptions(HTMLINSTANCE& instance) {
  for (const GraphicOption& row : kNumericOptions) {
    if (const auto value = DAGetOption(instance.session.handle, row.option)) {
      EUSetGraphicOption(row.option, *value, instance.graphics);
    }
  }
  SetGraphicType(HtmlExportGetGraphicType(instance), instance.graphics);
}

void HandOnGraphicOptions(HDOC source, const HTMLINSTANCE& instance) {
  // The values come from the state and not from the export's handle, so that what a template has
  // set reaches the sub-export too.
  DASetOption(source, Option::kGraphicType, static_cast<uint32_t>(instance.graphics.type));
  for (const GraphicOption& row : kNumericOptions) {
    DASetOption(source, row.option, instance.graphics.*row.value);
  }
  for (const Option option : kBlockOptions) {
    const std::span<const std::byte> block = DAGetBlockOption(instance.session.handle, option);
    // An empty block counts as not set and is not handed on.
    if (!block.empty()) DASetBlockOption(source, option, block);
  }
}

void EUSetOption(Option option, uint32_t value, HTMLINSTANCE& instance) {
  switch (option) {
    case Option::kFontFlags: return instance.flavour.SetFontFlags(Flags<FontFlag>::FromWord(value));
    case Option::kGraphicType:
      return SetGraphicType(static_cast<FileType>(value), instance.graphics);
    default: return EUSetGraphicOption(option, value, instance.graphics);
  }
}

}  // namespace pagewright
