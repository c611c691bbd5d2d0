// A map of the framework between two charsets, with the pages that were looked at kept at hand.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "framework/charset.h"

namespace pagewright {

class CharacterMap {
 public:
  /// Without a handle, every character maps to itself.
  explicit CharacterMap(CharMapHandle handle) : handle_(std::move(handle)) {
    for (char16_t character = u' '; character <= u'~'; ++character) {
      if (Map(character) != character) keepsAscii_ = false;
    }
  }

  char16_t Map(char16_t character) {
    if (KeepsAll()) return character;
    const auto number = static_cast<uint8_t>(character >> 8);
    const CodePage*& page = pages_[number];
    if (page == nullptr) page = &UTMapCharRtn(*handle_, number);
    return (*page)[static_cast<uint8_t>(character)];
  }

  bool KeepsAll() const { return handle_ == nullptr; }
  bool KeepsAscii() const { return keepsAscii_; }

 private:
  CharMapHandle handle_;
  std::array<const CodePage*, 256> pages_{};
  bool keepsAscii_ = true;
};

}  // namespace pagewright
