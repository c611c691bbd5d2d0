/*
 * Tests a log of open tags whose past states can still be read after their tags were popped. Open
 * writes one start tag into it, and Reopened walks from a state down to the empty log to rebuild
 * the tags that were open then. Forget drops what no kept state needs, which the counting memory
 * resource makes visible.
 */
#include "filter/writer/tag_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory_resource>
#include <string>

namespace pagewright {
namespace {

/// Counts what is held through it at a time, and the most that ever was.
class Counting final : public std::pmr::memory_resource {
 public:
  size_t most() const { return most_; }

 private:
  void* do_allocate(size_t size, size_t alignment) override {
    // The sum is raised inside the call, so the peak includes the new block. While a container
    // grows, its old and new blocks count together.
    most_ = std::max(most_, held_ += size);
    return std::pmr::new_delete_resource()->allocate(size, alignment);
  }
  void do_deallocate(void* block, size_t size, size_t alignment) override {
    held_ -= size;
    std::pmr::new_delete_resource()->deallocate(block, size, alignment);
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  size_t held_ = 0, most_ = 0;
};

void Open(Tag tag, std::string_view startTag, TagLog& log) {
  log.Push(tag);
  log.Capture(startTag);
  log.EndStartTag();
}

/// The start tags from the outermost in.
std::string Reopened(TagLogState state, const TagLog& log) {
  std::string tags;
  for (; state != kEmptyLog; state = log.At(state).below) {
    tags.insert(0, log.StartTag(log.At(state)));
  }
  return tags;
}

TEST(TagLog, HoldsWhatIsOpenAtTheKeptStatesAndNotAllThatEnded) {
  Counting memory;
  TagLog log(&memory);
  log.Reset(/*keepPast=*/true);
  Open(Tag::kTable, "<table>", log);
  Open(Tag::kRow, "<tr>", log);
  TagLogState row = log.state(), cell = kEmptyLog;
  for (int i = 0; i < 100'000; ++i) {
    // The kept states go in by address. Until step 1000 cell is still the empty log, which Forget
    // has to accept.
    if (log.IsCrowded()) log.Forget(std::array{&row, &cell});
    Open(Tag::kCell, "<td class=\"c" + std::to_string(i) + "\">", log);
    Open(Tag::kBold, "<b>", log);
    if (i == 1000) cell = log.state();
    log.Pop();
    log.Pop();
  }
  // The start tags alone come to about 22 bytes a step, or over 2 million bytes in all, so staying
  // under 1048576 shows that ended tags were dropped.
  EXPECT_LT(memory.most(), size_t{1} << 20);
  EXPECT_EQ(Reopened(row, log), "<table><tr>");
  EXPECT_EQ(Reopened(cell, log), "<table><tr><td class=\"c1000\"><b>");
  EXPECT_EQ(log.At(cell).depth, 4u);
  EXPECT_EQ(log.top().tag, Tag::kRow);
}

TEST(TagLog, GoesOnCapturingAStartTagThroughAForget) {
  TagLog log(std::pmr::new_delete_resource());
  log.Reset(/*keepPast=*/true);
  Open(Tag::kParagraph, "<p>", log);
  log.Pop();
  log.Push(Tag::kTable);
  log.Capture("<table");
  // No state is kept here, yet the half-written start tag of the open table must survive.
  log.Forget({});
  log.Capture(" border=\"1\">");
  log.EndStartTag();
  EXPECT_EQ(Reopened(log.state(), log), "<table border=\"1\">");
}

}  // namespace
}  // namespace pagewright
