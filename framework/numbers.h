// Counting and formatting: list counters and the values of cells.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "framework/chunker.h"
#include "framework/formats.h"

namespace pagewright {

/// Remembers the number of every numbered paragraph by its first item, so that converting a range
/// again gives the same numbers.
class CounterTrack;
void LUDeInitCounterTrack(CounterTrack* tracker);
struct CounterTrackReleaser {
  void operator()(CounterTrack* tracker) const { LUDeInitCounterTrack(tracker); }
};
using CounterTrackHandle = std::unique_ptr<CounterTrack, CounterTrackReleaser>;

CounterTrackHandle LUInitCounterTrack();
/// It replaces what was saved for the same paragraph and level.
void LUSaveCounterLevel(CounterTrack& tracker, uint32_t list, uint32_t level, uint32_t value,
                        ItemId paragraph);
/// The last value of the level saved at or before `paragraph`, unless a shallower level of the
/// list was saved after it.
std::optional<uint32_t> LUGetCounterLevel(const CounterTrack& tracker, uint32_t list,
                                          uint32_t level, ItemId paragraph);

// The formatters write as much as fits into `buffer` and return what they wrote.

std::u16string_view FMTGenerateCounterNumber(NUMBERFORMAT format, uint32_t value,
                                             std::span<char16_t> buffer);

/// The two words of a `kNumberSystem` item.
struct NUMBERSYSTEM {
  uint32_t dateBase = 0;  ///< The day of value 0, in days from 30 December 1899.
  uint32_t flags = 0;
};

/// What a cell's format may change about its text.
struct CELLLOOK {
  Colour colour = kBlack;
  Charset charset = Charset::kUnset;
};

double FMTDataVal(HCHUNKER chunker, ItemId value);
/// `format` is a cell's format tag, a database column's format, or a `kPlainValueCell` item.
std::u16string_view FMTFormatNumber(HCHUNKER chunker, ItemId format, double value,
                                    NUMBERSYSTEM system, CELLLOOK& look,
                                    std::span<char16_t> buffer);
void FUFormatTextCell(HCHUNKER chunker, ItemId format, CELLLOOK& look);

}  // namespace pagewright
