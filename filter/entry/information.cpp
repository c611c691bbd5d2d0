/*
 * Answers the framework's numbered questions from a constant table. Each row points at bytes with
 * static storage, and the lookup copies them out unchanged, so an answer's width is that of its
 * row.
 */
#include "filter/entry/information.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "filter/entry/routines.h"

namespace pagewright {
namespace {

template <auto kValue>
constexpr auto kStored = kValue;

struct Answer {
  uint16_t id;
  const void* bytes;
  size_t size;
};

template <auto kValue>
constexpr Answer Number(uint16_t id) {
  return {id, &kStored<kValue>, sizeof(decltype(kValue))};
}

/// What the ids and the plain numbers mean is the framework's business.
constexpr Answer kAnswers[] = {
    Number<uint16_t{0}>(1),
    Number<uint16_t{0xCCD8}>(2),
    Number<uint16_t{sizeof GenInit}>(3),
    Number<uint16_t{400}>(4),
    Number<uint16_t{440}>(5),
    Number<uint16_t{1}>(6),
    Number<static_cast<uint16_t>(kOverlayId)>(7),
    {8, __DATE__, sizeof __DATE__},
    {9, __TIME__, sizeof __TIME__},
    Number<uint16_t{0}>(10),
    Number<uint16_t{0}>(11),
    Number<uint32_t{0x12345678}>(12),
    Number<uint32_t{1}>(13),
};

}  // namespace

// The caller's buffer must hold the whole row: two or four bytes for a number, and the text with
// its terminating null for ids 8 and 9. An unknown id leaves the buffer untouched.
int VwGetInfo(void* answer, uint32_t id) {
  const Answer* row = std::ranges::find(kAnswers, static_cast<uint16_t>(id), &Answer::id);
  if (row == std::end(kAnswers)) return 0;
  std::memcpy(answer, row->bytes, row->size);
  return 1;
}

}  // namespace pagewright
