// Holds the texts, paths and converted content that instructions view, until the export closes.
#pragma once

#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <type_traits>

#include "filter/common.h"

namespace pagewright {

class TemplateStore {
 public:
  explicit TemplateStore(Memory* memory) : arena_(memory) {}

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

 private:
  std::pmr::monotonic_buffer_resource arena_;
};

}  // namespace pagewright
