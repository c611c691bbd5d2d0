// A set of the bits of one enumeration.
#pragma once

#include <bit>
#include <initializer_list>
#include <type_traits>

namespace pagewright {

// Holds the set in one word of the enumeration's underlying type. The operators hand their result
// to FromWord, whose cast carries values that name no single enumerator. Walking needs an unsigned
// underlying type, since std::countr_zero takes no other.
template <typename Bit>
class Flags {
 public:
  using Word = std::underlying_type_t<Bit>;

  /// Walks the set bits from the lowest up.
  struct Iterator {
    Word rest;
    // Needs a bit left: for 0 the shift would be the word's full width.
    constexpr Bit operator*() const { return static_cast<Bit>(Word{1} << std::countr_zero(rest)); }
    // The AND drops the lowest set bit alone: 0b1010 & 0b1001 leaves 0b1000. At 0 the iterator
    // equals end().
    constexpr void operator++() { rest &= rest - 1; }
    constexpr bool operator==(const Iterator&) const = default;
  };

  constexpr Flags() = default;
  constexpr Flags(Bit bit) : word_(static_cast<Word>(bit)) {}
  constexpr Flags(std::initializer_list<Bit> bits) {
    for (Bit bit : bits) Set(bit);
  }
  static constexpr Flags FromWord(Word word) { return Flags(static_cast<Bit>(word)); }

  constexpr Word word() const { return word_; }
  constexpr bool empty() const { return word_ == 0; }
  constexpr Iterator begin() const { return {word_}; }
  constexpr Iterator end() const { return {0}; }

  /// Whether any of `bits` is set.
  constexpr bool Has(Flags bits) const { return (word_ & bits.word_) != 0; }
  constexpr void Set(Flags bits, bool on = true) { *this = on ? *this | bits : *this - bits; }
  constexpr void Clear(Flags bits) { Set(bits, false); }

  friend constexpr Flags operator|(Flags a, Flags b) { return FromWord(a.word_ | b.word_); }
  friend constexpr Flags operator&(Flags a, Flags b) { return FromWord(a.word_ & b.word_); }
  friend constexpr Flags operator^(Flags a, Flags b) { return FromWord(a.word_ ^ b.word_); }
  // Bits of b that a lacks change nothing: 0b110 - 0b011 is 0b100.
  friend constexpr Flags operator-(Flags a, Flags b) { return FromWord(a.word_ & ~b.word_); }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Word word_ = 0;
};

}  // namespace pagewright
