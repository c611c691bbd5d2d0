// Makes the nodes of the element tree: children first, and then the node that holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "filter/common.h"
#include "filter/element/node.h"
#include "filter/element/reference_id.h"
#include "framework/status.h"

namespace pagewright {

/// More than this fails the export with `Status::kTooLarge`.
inline constexpr size_t kMaxElementNodes = 4'000'000;
static_assert(kMaxElementNodes < kMaxReferenceNumber / 2, "ids must not run into their classes");

using Nodes = std::span<const ELEMENTNODE>;

enum class Gaps { kEndMembers, kPassedOver };

class NodeFactory {
 public:
  explicit NodeFactory(Memory* arena) : arena_(arena) {}

  /// The first failure. From then on every collection is left out, so the build soon ends.
  Status status() const { return status_; }
  void Fail(Status status);

  /// A node with the next plain id.
  ELEMENTNODE Target(Step code, ELEMENTNODE::Value value) { return {code, nextId_++, value}; }

  /// Those of `nodes` that exist, in the arena.
  Nodes Keep(std::initializer_list<ELEMENTNODE> nodes);
  std::u16string_view Keep(std::u16string_view text);

  /// A collection of `count` members; `childrenOf` gives the children of each by its position
  /// from 0. A member without children is a gap, which ends the members that a repeat reaches
  /// unless `gaps` says that it passes over them.
  template <typename ChildrenOf>
  ELEMENTNODE Collection(Step code, uint64_t count, ChildrenOf childrenOf,
                         Gaps gaps = Gaps::kEndMembers) {
    const std::span<ELEMENTNODE> members = Allocate(count);
    node::Collection reached{.passesGaps = gaps == Gaps::kPassedOver};
    bool broken = false;
    for (uint32_t position = 0; position < members.size(); ++position) {
      if (Failed(status_)) return {};
      const Nodes children = childrenOf(position);
      broken = broken || (children.empty() && gaps == Gaps::kEndMembers);
      if (children.empty()) continue;
      members[position] = {.code = Member(position + 1), .children = children};
      if (broken) continue;
      if (reached.count++ == 0) reached.first = position + 1;
      reached.last = position + 1;
    }
    return {code, kNoId, reached, members};
  }

  /// A collection with a member for each of `records`. It does not exist when there are none.
  template <typename Records, typename ChildrenOf>
  ELEMENTNODE CollectionOf(Step code, const Records& records, ChildrenOf childrenOf) {
    if (records.empty()) return {};
    return Collection(code, records.size(),
                      [&](uint32_t position) { return childrenOf(records[position]); });
  }

 private:
  /// Empty once the limit is passed.
  std::span<ELEMENTNODE> Allocate(uint64_t count);

  std::pmr::polymorphic_allocator<> arena_;
  Status status_ = Status::kOk;
  size_t nodeCount_ = 0;
  ReferenceId nextId_ = 1;
};

}  // namespace pagewright
