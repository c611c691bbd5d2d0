// The tag log: the elements that are open in the output. It lets the writer close them in the right
// order, and close and reopen them at a cut.
//
// An entry points at the one below it and never changes once its start tag is written, so the whole
// state of the log is one number, and a break location can keep that. Entries that have ended stay
// while some kept state reaches them; the others are forgotten now and then, so that the log holds
// what is open at those states and not all that an insert has written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "framework/formats.h"

namespace pagewright {

using TagLogState = uint32_t;
inline constexpr TagLogState kEmptyLog = 0;

struct TAGSTACKENTRY {
  Tag tag = Tag::kEmpty;
  TagLogState below = kEmptyLog;
  uint32_t depth = 0;
  uint32_t closingLength = 0;  ///< Characters in the end tags of this entry and all below it.
  size_t textBegin = 0, textEnd = 0;
  ReferenceId link = kNoId;  ///< The internal link whose target is missing from the start tag...
  size_t linkOffset = 0;     ///< ...so many bytes into it.
};

class TagLog {
 public:
  explicit TagLog(Memory* memory) : entries_(1, memory), text_(memory) {}

  /// Whether enough has ended since the last `Forget` that it is worth its time.
  bool IsCrowded() const { return entries_.size() >= crowdedAt_; }
  /// Keeps only the entries that the log's own state or one of `kept` reaches, and renumbers
  /// those states. Takes time in proportion to the log.
  void Forget(std::span<TagLogState* const> kept);

  /// Empties the log. With `keepPast`, earlier states and the bytes of their start tags stay
  /// readable, until a `Forget` that is not given them.
  void Reset(bool keepPast);

  TagLogState state() const { return top_; }
  const TAGSTACKENTRY& At(TagLogState state) const { return entries_[state]; }
  const TAGSTACKENTRY& top() const { return At(top_); }
  std::string_view StartTag(const TAGSTACKENTRY& entry) const {
    return std::string_view(text_).substr(entry.textBegin, entry.textEnd - entry.textBegin);
  }

  /// Whether `tag` is open. A cell hides what is around its table.
  bool Holds(Tag tag) const;

  /// Begins an element. What is captured until `EndStartTag` is its start tag.
  void Push(Tag tag);
  void Capture(std::string_view bytes) {
    if (capturing_) text_.append(bytes);
  }
  void MarkLinkTarget(ReferenceId link);
  void EndStartTag();
  void Pop();

 private:
  /// Below this many entries the log is never crowded.
  static constexpr size_t kLeastCrowd = 1024;

  std::pmr::vector<TAGSTACKENTRY> entries_;
  ByteString text_;
  TagLogState top_ = kEmptyLog;
  size_t crowdedAt_ = kLeastCrowd;
  bool keepPast_ = false;
  bool capturing_ = false;
};

}  // namespace pagewright
