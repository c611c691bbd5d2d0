#include "host/util/memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

constexpr size_t kAtOnce = size_t{8} << 20;

TEST(Memory, TheFilterIsRefusedWhatWouldTakeTheWholeProcessPastItsBound) {
  const uint64_t resident = host::ResidentBytes();
  ASSERT_GT(resident, 0U);
  ASSERT_LT(resident, host::kMaxProcessBytes / 2);
  DocumentBuilder document;
  document.Text(u"a");
  {
    // Stands for a store of the host that fills what is left.
    const std::vector<char> store(host::kMaxProcessBytes - resident, 1);
    EXPECT_FALSE(host::HasRoomFor(kAtOnce));
    EXPECT_EQ(Convert(document).status, Status::kOutOfMemory);
  }
  EXPECT_TRUE(host::HasRoomFor(kAtOnce));
  EXPECT_EQ(Convert(document).status, Status::kOk);
}

}  // namespace
}  // namespace pagewright::test
