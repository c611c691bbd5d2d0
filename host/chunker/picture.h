// The pictures that a document carries for the graphics sub-export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/chunker.h"

namespace pagewright::host {

/// The bytes of a picture file, or the path or URL of one.
struct Picture {
  std::shared_ptr<const std::string> bytes;
  std::u16string link;
};

/// Null when the item is no object.
const Picture* ObjectPicture(HCHUNKER chunker, ItemId item);
/// Null when the section is not a graphic one.
const Picture* SectionPicture(HCHUNKER chunker, uint32_t section);

}  // namespace pagewright::host
