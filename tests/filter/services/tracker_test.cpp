/*
 * Checks that the tracker releases leftover blocks at its end and limits how much containers hold
 * at once.
 */
#include "filter/services/tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace pagewright {
namespace {

// The sanitizers are the judges here: of leaks, and of blocks that are released twice.
TEST(Tracker, ReleasesAtItsEndWhatWasNotReleasedInAnyOrder) {
  EUBUFLIST tracker;
  void* blocks[5];
  for (void*& block : blocks) {
    block = std::memset(tracker.EUmalloc(24), 0xFF, 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
  }
  // Blocks 1 and 3 are left for the destructor, and freeing null must do nothing.
  for (void* block : {blocks[2], blocks[0], blocks[4], static_cast<void*>(nullptr)}) {
    tracker.EUfree(block);
  }
  // Adding more than one byte to this size would wrap it to a tiny one.
  EXPECT_THROW(tracker.EUmalloc(SIZE_MAX - 1), std::bad_alloc);
}

TEST(Tracker, BoundsWhatContainersHoldAtATime) {
  // One such block fits the bound, two do not.
  constexpr size_t kOverHalf = kMaxContainerBytes / 2 + 1;
  EUBUFLIST tracker;
  void* first = tracker.allocate(kOverHalf);
  EXPECT_THROW(static_cast<void>(tracker.allocate(kOverHalf)), OverMemoryBound);
  tracker.deallocate(first, kOverHalf);
  EXPECT_NE(tracker.allocate(kOverHalf), nullptr);
}

}  // namespace
}  // namespace pagewright
