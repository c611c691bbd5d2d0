// The numbers that the paragraphs of lists have had.
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>

#include "framework/numbers.h"

namespace pagewright {

class CounterTrack {
 public:
  using Values = std::map<ItemId, uint32_t>;  ///< By paragraph.
  using Levels = std::map<uint32_t, Values>;

  // By list, then by level.
  std::unordered_map<uint32_t, Levels> lists;
};

namespace {

/// Null when nothing was saved at or before `paragraph`.
const CounterTrack::Values::value_type* LastUpTo(const CounterTrack::Values& values,
                                                 ItemId paragraph) {
  if (values.empty()) return nullptr;
  // Saves the search when the paragraph asked for is at or behind the last one saved.
  if (values.rbegin()->first <= paragraph) return &*values.rbegin();
  // Finds the first entry past the paragraph; the one before it is wanted. With entries at 3, 7
  // and 12, asking for 9 finds 12 and steps back to 7.
  const auto behind = values.upper_bound(paragraph);
  return behind == values.begin() ? nullptr : &*std::prev(behind);
}

}  // namespace

CounterTrackHandle LUInitCounterTrack() { return CounterTrackHandle(new CounterTrack); }

void LUDeInitCounterTrack(CounterTrack* tracker) { delete tracker; }

void LUSaveCounterLevel(CounterTrack& tracker, uint32_t list, uint32_t level, uint32_t value,
                        ItemId paragraph) {
  CounterTrack::Values& values = tracker.lists[list][level];
  // The hint makes saving in ascending order cheap. A paragraph that is saved again gets the new
  // value.
  values.insert_or_assign(values.end(), paragraph, value);
}

std::optional<uint32_t> LUGetCounterLevel(const CounterTrack& tracker, uint32_t list,
                                          uint32_t level, ItemId paragraph) {
  const auto levels = tracker.lists.find(list);
  if (levels == tracker.lists.end()) return std::nullopt;
  const auto own = levels->second.find(level);
  const auto* last = own != levels->second.end() ? LastUpTo(own->second, paragraph) : nullptr;
  if (last == nullptr) return std::nullopt;
  // A shallower level that was counted later ends the deeper count. With level 1 saved at
  // paragraph 5 and level 0 at 8, level 1 has its value at 7 and none at 9. Both saved at the same
  // paragraph do not disturb each other.
  for (auto shallower = levels->second.begin(); shallower != own; ++shallower) {
    const auto* other = LastUpTo(shallower->second, paragraph);
    if (other != nullptr && other->first > last->first) return std::nullopt;
  }
  return last->second;
}

}  // namespace pagewright
