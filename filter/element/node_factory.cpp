/*
 * Places the tree's nodes and text in the arena and counts the nodes against the limit. After the
 * first failure no more nodes are handed out, so a builder can run on and look at `status()`
 * later.
 */
#include "filter/element/node_factory.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace pagewright {

static_assert(std::is_trivially_destructible_v<ELEMENTNODE>, "the arena destroys nothing");

void NodeFactory::Fail(Status status) {
  if (!Failed(status_)) status_ = status;
}

Nodes NodeFactory::Keep(std::initializer_list<ELEMENTNODE> nodes) {
  const std::span<ELEMENTNODE> kept = Allocate(std::ranges::count_if(nodes, &ELEMENTNODE::exists));
  if (!kept.empty()) std::ranges::copy_if(nodes, kept.begin(), &ELEMENTNODE::exists);
  return kept;
}

std::u16string_view NodeFactory::Keep(std::u16string_view text) {
  if (text.empty()) return {};
  char16_t* kept = arena_.allocate_object<char16_t>(text.size());
  std::ranges::copy(text, kept);
  return {kept, text.size()};
}

std::span<ELEMENTNODE> NodeFactory::Allocate(uint64_t count) {
  // `nodeCount_` never passes the limit, so this difference cannot wrap, as a sum with a huge
  // `count` could.
  if (count > kMaxElementNodes - nodeCount_) Fail(Status::kTooLarge);
  if (count == 0 || Failed(status_)) return {};
  nodeCount_ += count;
  ELEMENTNODE* nodes = arena_.allocate_object<ELEMENTNODE>(count);
  // Leaves each node without a code, which is what marks a gap in a collection.
  std::uninitialized_value_construct_n(nodes, count);
  return {nodes, count};
}

}  // namespace pagewright
