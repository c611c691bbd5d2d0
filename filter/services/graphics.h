// Turning objects and graphic sections into image files, through the framework.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "framework/callbacks.h"
#include "framework/chunker.h"
#include "framework/file.h"
#include "framework/options.h"
#include "framework/status.h"

namespace pagewright {

struct EUCONVERTREQ {
  IOFILE* file = nullptr;
  ItemId objectItem = kNoId;  ///< `kNoId` for a section.
  uint32_t section = 0;
  uint32_t width = 0, height = 0;  ///< In pixels; 0 leaves it to the picture.
  CROP crop;
  uint32_t objectValue = 0;
  uint32_t dotsPerInch = 0;
};

EUCONVERTREQ EUSetupObjectConversion(ItemId objectItem, const OBJECTINFO& object, IOFILE& file,
                                     const HTMLINSTANCE& instance);
EUCONVERTREQ EUSetupSelectionConversion(uint32_t section, uint32_t width, uint32_t height,
                                        IOFILE& file, const HTMLINSTANCE& instance);

/// Writes the image into the request's file, which stays open. `Status::kCannotStart` means that
/// the file holds a placeholder, or what the application put there.
Status EUDoConversion(const EUCONVERTREQ& request, IMAGEINFO& image, HTMLINSTANCE& instance);

/// Takes the graphic options of the export, each with its default when it is absent.
void ReadGraphicOptions(HTMLINSTANCE& instance);
/// Gives them, as they stand now, to the document that a sub-export is about to convert.
void HandOnGraphicOptions(HDOC source, const HTMLINSTANCE& instance);
/// Applies a template's option statement: a graphic option or the font flags.
void EUSetOption(Option option, uint32_t value, HTMLINSTANCE& instance);

/// Rounded to the nearest pixel.
uint32_t TwipsToPixels(uint32_t twips, uint32_t dotsPerInch);

/// What the application wants done with a linked object.
struct LinkDecision {
  Memory* memory;
  LinkAction action = LinkAction::kConvert;
  Flags<LinkFlag> flags;
  WideString locator{memory};
};

/// Fails with `Status::kNotHandled` when the application has no opinion.
Status EUProcessLink(ItemId objectItem, const OBJECTINFO& object, const LOCATOR& locator,
                     LinkDecision& decision, HTMLINSTANCE& instance);

}  // namespace pagewright
