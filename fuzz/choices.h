// How the fuzzers choose the options of an export: by the last byte of their input, so that any
// document or template is a seed as it stands.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <string_view>

#include "framework/charset.h"
#include "framework/options.h"
#include "tests/support/conversion.h"

namespace pagewright::test {

/// Takes the last byte off `input`, which is not empty.
inline std::map<Option, uint32_t> TakeOptions(std::string_view& input) {
  constexpr uint32_t kSmallPiece = 200;
  constexpr Charset kCharsets[] = {Charset::kUtf8, Charset::kUtf8, Charset::kUnicode};

  uint32_t choices = static_cast<uint8_t>(input.back());
  input.remove_suffix(1);
  const auto choose = [&](uint32_t among) {
    const uint32_t choice = choices % among;
    choices /= among;
    return choice;
  };
  return {{Option::kFlavour, kFlavours[choose(std::size(kFlavours))]},
          {Option::kPieceCharacters, choose(2) * kSmallPiece},
          {Option::kTextNumbers, choose(2)},
          {Option::kTabStops, choose(2)},
          {Option::kOutputCharset, static_cast<uint32_t>(kCharsets[choose(std::size(kCharsets))])}};
}

}  // namespace pagewright::test
