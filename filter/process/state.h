// Where the content conversion stands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filter/common.h"
#include "filter/process/merged_blocks.h"
#include "framework/chunker.h"
#include "framework/formats.h"
#include "framework/numbers.h"

namespace pagewright {

/// The section in hand, as the writers need to know it.
struct SectionState {
  SectionType type = SectionType::kWordProcessor;
  uint32_t index = 0;                       ///< In the document description, from 0.
  uint32_t unitsPerPoint = kTwipsPerPoint;  ///< Of character heights. Never 0.
  bool writingGrid = false;
  /// The grid's cell in hand holds text that runs over the next, or is one that it runs over. It
  /// ends in a filler, whatever it holds.
  bool spillCell = false;
};

/// The most characters of a paragraph's number or of a formatted value.
inline constexpr size_t kMaxGeneratedText = 4095;

struct ProcessState {
  Memory* memory;
  HTMLCHARFMT initialCharacters;  ///< Those at the start of the document; a grid begins in them.
  uint32_t previousHeight = 0;    ///< The largest character height of the last paragraph.
  CounterTrackHandle counters;    ///< Made for the first numbered paragraph.
  /// The merged blocks of each sheet that was written, by the chunker's section.
  std::pmr::unordered_map<uint32_t, SheetBlocks> mergedBlocks{memory};
  /// What links to each linked document say; empty for one that could not be had.
  std::pmr::unordered_map<std::u16string_view, WideString> linkedDocuments{memory};
  std::array<char16_t, kMaxGeneratedText> generatedText{};
};

}  // namespace pagewright
