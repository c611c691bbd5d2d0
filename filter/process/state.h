// Where the content conversion stands.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "framework/chunker.h"
#include "framework/formats.h"

namespace pagewright {

/// The section in hand, as the writers need to know it.
struct SectionState {
  SectionType type = SectionType::kWordProcessor;
  uint32_t index = 0;                       ///< In the document description, from 0.
  uint32_t unitsPerPoint = kTwipsPerPoint;  ///< Of character heights. Never 0.
  bool writingGrid = false;
  bool gridFillerCell = false;  ///< The cell about to end was added without content.
};

struct ProcessState {
  Memory* memory;
  HTMLCHARFMT initialCharacters;  ///< Those at the start of the document; a grid begins in them.
};

}  // namespace pagewright
