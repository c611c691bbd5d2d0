#include "filter/writer/tag_log.h"

namespace pagewright {
namespace {

constexpr size_t kBracketsLength = 2;

constexpr bool IsCell(Tag tag) { return tag == Tag::kCell || tag == Tag::kHeadingCell; }

}  // namespace

void TagLog::Reset(bool keepPast) {
  entries_.resize(1);
  text_.clear();
  top_ = kEmptyLog;
  keepPast_ = keepPast;
  capturing_ = false;
}

bool TagLog::Holds(Tag tag) const {
  const bool reachesPastCells = tag == Tag::kRow || tag == Tag::kTable || tag == Tag::kComment;
  for (TagLogState state = top_; state != kEmptyLog; state = At(state).below) {
    if (At(state).tag == tag) return true;
    if (IsCell(At(state).tag) && !reachesPastCells) break;
  }
  return false;
}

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
  entries_[top_].linkOffset = text_.size() - top().textBegin;
}

void TagLog::EndStartTag() {
  if (capturing_) entries_[top_].textEnd = text_.size();
  capturing_ = false;
}

void TagLog::Pop() {
  top_ = top().below;
  capturing_ = false;
  if (!keepPast_) entries_.pop_back();
}

}  // namespace pagewright
