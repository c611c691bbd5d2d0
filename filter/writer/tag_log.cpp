/*
 * Keeps the open elements as a chain of entries in one growing vector, with the bytes of their
 * start tags in one shared string. Push links a new entry to the current top, captured text
 * follows until EndStartTag, and Pop moves the top back down the chain. When earlier states must
 * stay readable, popped entries remain until Forget compacts both stores and renumbers the states
 * it is given.
 */
#include "filter/writer/tag_log.h"

#include <algorithm>

namespace pagewright {
namespace {

constexpr size_t kBracketsLength = 2;

constexpr bool IsCell(Tag tag) { return tag == Tag::kCell || tag == Tag::kHeadingCell; }

}  // namespace

void TagLog::Reset(bool keepPast) {
  // Entry 0 stays as the floor that kEmptyLog names, so top() is valid even in an empty log.
  entries_.resize(1);
  text_.clear();
  top_ = kEmptyLog;
  crowdedAt_ = kLeastCrowd;
  keepPast_ = keepPast;
  capturing_ = false;
}

bool TagLog::Holds(Tag tag) const {
  const bool reachesPastCells = tag == Tag::kRow || tag == Tag::kTable || tag == Tag::kComment;
  for (TagLogState state = top_; state != kEmptyLog; state = At(state).below) {
    if (At(state).tag == tag) return true;
    // The cell itself is compared first, so asking for an open cell still finds it.
    if (IsCell(At(state).tag) && !reachesPastCells) break;
  }
  return false;
}

// Depth and closing length are running totals taken from the entry below, so a cut can learn them
// without a walk. Text is captured only if the past is kept.
void TagLog::Push(Tag tag) {
  const auto closingLength = static_cast<uint32_t>(RowOf(tag).closing.size() + kBracketsLength);
  entries_.push_back({.tag = tag,
                      .below = top_,
                      .depth = top().depth + 1,
                      .closingLength = top().closingLength + closingLength,
                      .textBegin = text_.size(),
                      .textEnd = text_.size()});
  top_ = static_cast<TagLogState>(entries_.size() - 1);
  capturing_ = keepPast_;
}

void TagLog::MarkLinkTarget(ReferenceId link) {
  entries_[top_].link = link;
  // Counted from the start of the entry's own text, so it stays right when Forget moves that text.
  entries_[top_].linkOffset = text_.size() - top().textBegin;
}

void TagLog::EndStartTag() {
  if (capturing_) entries_[top_].textEnd = text_.size();
  capturing_ = false;
}

void TagLog::Forget(std::span<TagLogState* const> kept) {
  // Entries lie above the one below them, and their start tags in the same order, so both move
  // down in place. The new number of each entry is 0 while it is to be forgotten.
  std::pmr::vector<TagLogState> renumbered(entries_.size(), kEmptyLog,
                                           entries_.get_allocator().resource());
  const auto mark = [&](TagLogState state) {
    // Stops at an entry already marked, as all below it are marked too; shared chains are walked
    // once.
    for (; state != kEmptyLog && renumbered[state] == kEmptyLog; state = At(state).below) {
      renumbered[state] = state;
    }
  };
  mark(top_);
  for (const TagLogState* state : kept) mark(*state);

  TagLogState next = kEmptyLog + 1;
  size_t textSize = 0;
  for (TagLogState state = kEmptyLog + 1; state < entries_.size(); ++state) {
    if (renumbered[state] == kEmptyLog) continue;
    TAGSTACKENTRY entry = entries_[state];
    // The start tag that is being captured ends where the text does.
    const size_t captured = capturing_ && state == top_ ? text_.size() : entry.textEnd;
    std::copy(text_.begin() + entry.textBegin, text_.begin() + captured, text_.begin() + textSize);
    // The entry below has a smaller number and already has its new one. If entry 2 of 3 is
    // forgotten and 3 stands on 1, then 3 becomes 2 and still points at 1.
    entry.below = renumbered[entry.below];
    entry.textEnd = textSize + (entry.textEnd - entry.textBegin);
    entry.textBegin = textSize;
    textSize += captured - entries_[state].textBegin;
    renumbered[state] = next;
    entries_[next++] = entry;
  }
  entries_.resize(next);
  text_.resize(textSize);
  top_ = renumbered[top_];
  // Each pointer may be given only once, or its state would be renumbered twice.
  for (TagLogState* state : kept) *state = renumbered[*state];
  // The next round waits until the log has more than doubled: 100 entries left give 1224.
  crowdedAt_ = 2 * entries_.size() + kLeastCrowd;
}

void TagLog::Pop() {
  top_ = top().below;
  capturing_ = false;
  // Without the past, the top is always the last entry in the vector. The log must not be empty
  // here, or the floor entry would be lost.
  if (!keepPast_) entries_.pop_back();
}

}  // namespace pagewright
