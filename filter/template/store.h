// Holds the texts, paths and converted content that instructions view, until the export closes.
#pragma once

#include <deque>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "filter/common.h"

namespace pagewright {

class TemplateStore {
 public:
  explicit TemplateStore(Memory* memory) : arena_(memory), blocks_(memory) {}

  template <typename Item>
  std::span<const Item> Keep(std::span<const Item> items) {
    static_assert(std::is_trivially_destructible_v<Item>);
    if (items.empty()) return {};
    auto* copy = static_cast<Item*>(arena_.allocate(items.size_bytes(), alignof(Item)));
    std::uninitialized_copy(items.begin(), items.end(), copy);
    return {copy, items.size()};
  }
  std::u16string_view Keep(std::u16string_view text) {
    return {Keep<char16_t>(text).data(), text.size()};
  }
  std::string_view Keep(std::string_view bytes) { return {Keep<char>(bytes).data(), bytes.size()}; }
  /// Takes a large block over as it is, so that converted content is held once and without room
  /// to spare, and copies a small one.
  std::string_view Keep(ByteString&& bytes) {
    if (bytes.size() < kLargeBlock) return Keep(std::string_view(bytes));
    return blocks_.emplace_back(std::move(bytes));
  }

 private:
  static constexpr size_t kLargeBlock = 4096;

  std::pmr::monotonic_buffer_resource arena_;
  std::pmr::deque<ByteString> blocks_;  ///< A deque leaves its strings where they are.
};

}  // namespace pagewright
