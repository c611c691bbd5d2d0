// The framework's small services: memory, locks, the bail-out, words and wide strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "framework/access.h"
#include "framework/status.h"

namespace pagewright {

/// A block of at least `size` bytes for the export of `owner`, or null when it would take the
/// export past its memory bound or the machine has no more. It is released with
/// `UTGlobalFreeFunction`, with the same owner and size. Without an owner nothing is counted.
/// A block that the machine refuses leaves the room as it was, so that a caller can tell the
/// bound, which refuses only what is more than the room, from the machine.
void* UTGlobalAllocFunction(HEXPORT owner, size_t size);
void UTGlobalFreeFunction(HEXPORT owner, void* block, size_t size);
/// How many bytes more the export of `owner` may take before it passes its memory bound.
size_t UTGlobalRoomFunction(HEXPORT owner);

/// A process-wide lock that its holder may enter again.
using CriticalSection = std::recursive_mutex;

/// What the framework throws when it cannot go on. The export calls catch it.
struct BailOut {};

/// Localised texts.
enum class Word : uint32_t {
  kSheet = 77538,
  kImage = 77539,
  kChart = 77544,
  kPropertyNames = 82535,  ///< Plus a property id from 1 to 61: that property's name.
  kReportTitle = 82636,
  kReportHeading = 82637,
  kReportError = 82638,
  kReportIntroduction = 82639,
  kReportAfterIntroduction = 82640,
  kReportAfterMessage = 82641,
};

Status UTGetWordString(Word word, std::u16string_view& text);
/// What went wrong, as a phrase in lower case without a full stop.
std::string_view DAGetErrorString(Status status);

/// Compares without regard to letter case; the result's sign is the order.
int UTwstrcmpi(std::u16string_view a, std::u16string_view b);
/// The same for all texts that `UTwstrcmpi` finds equal.
size_t UTHashWithoutCase(std::u16string_view text);

/// The part of a path after its last separator.
std::string_view UTGetFileNameFromPath(std::string_view path);
std::u16string_view UTGetWideFileNameFromPath(std::u16string_view path);

}  // namespace pagewright
