// Reference ids are plain numbers from 1, or a class with a number from 1 within that class.
#pragma once

#include <cstdint>

#include "filter/common.h"

namespace pagewright {

enum class ReferenceClass : uint32_t {
  kPlain = 0,
  kBookmark = 0x1000000,
  kFootnote = 0x2000000,
  kEndnote = 0x4000000,
  kAnnotation = 0x8000000,
  kArchiveItem = 0x10000000,
};

inline constexpr uint32_t kMaxReferenceNumber = 0xFFFFFF;

constexpr ReferenceId MakeReference(ReferenceClass kind, uint32_t number) {
  return static_cast<uint32_t>(kind) | number;
}
constexpr ReferenceClass ClassOf(ReferenceId id) {
  return static_cast<ReferenceClass>(id & ~kMaxReferenceNumber);
}
constexpr uint32_t ReferenceNumber(ReferenceId id) { return id & kMaxReferenceNumber; }

}  // namespace pagewright
