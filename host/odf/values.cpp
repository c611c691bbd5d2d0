/*
 * Turns the strings of a document into numbers, colours, borders, bytes and UTF-16. The parsers
 * report a value they cannot read as nothing and leave the default to the caller, whereas the
 * decoders keep or replace what is malformed and carry on. Functions whose names begin with Take
 * shorten the caller's view from the front, so they can be called in turn on one string. Text goes
 * through TextDecoder, which handles plain ASCII in blocks of 16 bytes and the rest by character;
 * both ways must collapse white space alike.
 */
#include "host/odf/values.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pagewright::host::odf {
namespace {

constexpr double kMaxPercentage = 10'000;
constexpr size_t kMaxValueBytes = 1 << 20;
constexpr int kHexadecimal = 16;
constexpr uint32_t kMaxHairline = kTwipsPerPoint;
constexpr uint32_t kMinThickLine = 3 * kTwipsPerPoint;

// An inch is 1440 twips, so a pixel comes to 15.
constexpr Keyword<double> kTwipsPerUnit[] = {
    {"in", kTwipsPerInch},        {"inch", kTwipsPerInch}, {"cm", kTwipsPerInch / 2.54},
    {"mm", kTwipsPerInch / 25.4}, {"pt", kTwipsPerPoint},  {"pc", 12 * kTwipsPerPoint},
    {"px", kTwipsPerInch / 96},
};

constexpr Keyword<int32_t> kLineWidths[] = {{"thin", 15}, {"medium", 45}, {"thick", 75}};

constexpr Keyword<Flags<LineStyle>> kLineStyles[] = {
    {"none", LineStyle::kNone},
    {"hidden", LineStyle::kNone},
    {"double", LineStyle::kDouble},
    {"double-thin", LineStyle::kDouble},
    {"dotted", LineStyle::kDotted},
    {"dashed", LineStyle::kDashed},
    {"fine-dashed", LineStyle::kDashed},
    {"dash-dot", LineStyle::kDashDot},
    {"dash-dot-dot", LineStyle::kDashDotDot},
};

/// Removes the number from the start of `value`, which leaves its unit.
std::optional<double> TakeDecimal(std::string_view& value) {
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // `from_chars` also accepts "inf" and "nan", hence the test for a finite number. On failure
  // `value` is left whole.
  if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
  value.remove_prefix(end - value.data());
  return number;
}

std::optional<uint8_t> ParseHexByte(std::string_view digits) {
  uint8_t byte = 0;
  const char* end = digits.data() + digits.size();
  // The comparison with `end` refuses digits that are only partly hexadecimal: "1g" stops after
  // the first.
  if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, kHexadecimal).ptr != end) {
    return std::nullopt;
  }
  return byte;
}

/// Converts the character at `in` and steps over it. It never takes more codes than it had bytes.
void DecodeCharacter(std::string_view utf8, size_t& in, char16_t* codes, size_t& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  UChar32 character = 0;
  U8_NEXT_OR_FFFD(bytes, in, utf8.size(), character);
  U16_APPEND_UNSAFE(codes, out, character);
}

}  // namespace

std::optional<int32_t> ParseLength(std::string_view value) {
  const auto number = TakeDecimal(value);
  // Zero needs no unit, but "12" alone is refused. An absent value is not zero here, because an
  // empty optional never equals 0.0.
  if (number == 0.0 && value.empty()) return 0;
  const auto unit = ParseKeyword(value, kTwipsPerUnit);
  if (!number || !unit) return std::nullopt;
  // "2.54cm" gives 1440. The clamp comes before the conversion, so a huge length cannot overflow
  // the integer.
  return static_cast<int32_t>(std::lround(std::clamp(*number * *unit, -kMaxLength, kMaxLength)));
}

uint32_t ParseSize(std::string_view value) { return std::max(ParseLength(value).value_or(0), 0); }

std::optional<double> ParsePercentage(std::string_view value) {
  const auto number = TakeDecimal(value);
  if (!number || value != "%") return std::nullopt;
  return std::clamp(*number, -kMaxPercentage, kMaxPercentage) / 100;
}

std::optional<uint32_t> ParseNumber(std::string_view value) {
  constexpr uint32_t kMax = std::numeric_limits<int32_t>::max();
  // Digits too many for the type leave `number` untouched, so it starts at the largest result:
  // "99999999999" gives 2147483647. Text behind the digits is ignored, and a minus sign makes the
  // value invalid.
  uint32_t number = kMax;
  const auto error = std::from_chars(value.data(), value.data() + value.size(), number).ec;
  if (error == std::errc::invalid_argument) return std::nullopt;
  return std::min(number, kMax);
}

uint32_t ParseCount(std::string_view value) { return std::max(ParseNumber(value).value_or(1), 1U); }

std::optional<Colour> ParseColour(std::string_view value) {
  if (value.size() != std::string_view("#rrggbb").size() || value[0] != '#') return std::nullopt;
  const auto red = ParseHexByte(value.substr(1, 2));
  const auto green = ParseHexByte(value.substr(3, 2));
  const auto blue = ParseHexByte(value.substr(5, 2));
  if (!red || !green || !blue) return std::nullopt;
  return Rgb(*red, *green, *blue);
}

std::optional<BORDERSIDE> ParseBorder(std::string_view value) {
  if (value.empty()) return std::nullopt;
  BORDERSIDE side{.width = kMaxHairline, .style = {}};
  // Each word is tried as a width, a colour and a style, and what it is not keeps its earlier
  // value. A width of zero is raised to 1.
  for (auto word = TakeWord(value); !word.empty(); word = TakeWord(value)) {
    const auto width = ParseLength(word) ? ParseLength(word) : ParseKeyword(word, kLineWidths);
    if (width) side.width = std::max(*width, 1);
    side.colour = ParseColour(word).value_or(side.colour);
    side.style = ParseKeyword(word, kLineStyles).value_or(side.style);
  }
  // A border that is stated but not set comes back as an empty side, which differs from the
  // missing attribute above: that says nothing about the border.
  if (!side.IsSet()) return BORDERSIDE{};
  // "solid" is not among the line styles, so the width decides: "0.5pt solid" is 10 twips and a
  // hairline, "4pt solid" is 80 and thick, and "2pt solid" is 40 and keeps the empty style.
  if (side.style.empty() && side.width <= kMaxHairline) side.style = LineStyle::kHairline;
  if (side.style.empty() && side.width >= kMinThickLine) side.style = LineStyle::kThick;
  return side;
}

// Since leading separators are skipped first, an empty word means that the list is at its end.
// From "super 58%" it takes "super" and leaves " 58%".
std::string_view TakeWord(std::string_view& list) {
  constexpr std::string_view kSeparators = " ,()";
  list.remove_prefix(std::min(list.find_first_not_of(kSeparators), list.size()));
  const std::string_view word = list.substr(0, list.find_first_of(kSeparators));
  list.remove_prefix(word.size());
  return word;
}

// Moves the cut forward past trailing bytes, so no character is split and the result may be
// slightly longer than asked. Callers that loop must ask for at least 1 byte to make progress.
std::string_view TakeCharacters(std::string_view& utf8, size_t bytes) {
  while (bytes < utf8.size() && U8_IS_TRAIL(utf8[bytes])) ++bytes;
  const std::string_view taken = utf8.substr(0, bytes);
  utf8.remove_prefix(taken.size());
  return taken;
}

bool IsBlank(std::string_view text) {
  // Taken as unsigned, or else the bytes of characters beyond ASCII would be negative and count as
  // blank. Empty text is blank too.
  return std::ranges::all_of(text, [](uint8_t byte) { return byte <= ' '; });
}

std::string DecodeBase64(std::string_view text) {
  constexpr int kDigitBits = 6;
  static constexpr auto kValues = [] {
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int8_t value = 0; const char digit : kDigits) values[digit] = value++;
    return values;
  }();

  std::string bytes;
  bytes.reserve(text.size() * kDigitBits / 8);
  uint32_t bits = 0;
  int bitCount = 0;
  for (const uint8_t digit : text) {
    // Line breaks and the closing "=" are skipped. "TWE=" has three digits, thus 18 bits: two
    // bytes, "Ma", and two bits that are dropped.
    if (kValues[digit] < 0) continue;
    bits = bits << kDigitBits | kValues[digit];
    bitCount += kDigitBits;
    if (bitCount >= 8) {
      bitCount -= 8;
      // The cast keeps the lowest eight bits, so older bits still standing above them in `bits` do
      // no harm.
      bytes.push_back(static_cast<char>(bits >> bitCount));
    }
  }
  return bytes;
}

std::string DecodeUrl(std::string_view url) {
  url = url.substr(0, kMaxValueBytes);
  std::string decoded;
  for (size_t i = 0; i < url.size(); ++i) {
    // A percent sign without two hexadecimal digits behind it stays as it is: "a%20b" becomes "a
    // b", but "100%" is unchanged.
    const auto byte = url[i] == '%' ? ParseHexByte(url.substr(i + 1, 2)) : std::nullopt;
    decoded.push_back(byte ? static_cast<char>(*byte) : url[i]);
    if (byte) i += 2;
  }
  return decoded;
}

std::u16string Widen(std::string_view utf8) {
  utf8 = utf8.substr(0, kMaxValueBytes);
  // One code for each byte is enough room; the surplus is cut off at the end.
  std::u16string wide(utf8.size(), 0);
  size_t out = 0;
  for (size_t in = 0; in < utf8.size();) DecodeCharacter(utf8, in, wide.data(), out);
  wide.resize(out);
  return wide;
}

namespace {

constexpr size_t kPlainBlock = 16;

/// Whether the block is printable ASCII with no space after a space, so that it decodes to itself.
/// If so, it is widened into `codes`.
bool DecodePlainBlock(const uint8_t* block, bool afterSpace, char16_t* codes) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  // Compared as signed, the bytes beyond ASCII are below the controls.
  const int printable = _mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(' ' - 1)));
  const int spaces = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  // Bit i stands for byte i, and the shifted mask tells whether the byte before it was a space.
  // For "a  b" the masks are 0110 and 1100, which meet in bit 2, so the block is refused.
  if (printable != (1 << kPlainBlock) - 1 || (spaces & (spaces << 1 | int{afterSpace})) != 0) {
    return false;
  }
  const __m128i zero = _mm_setzero_si128();
  // Interleaving with zeros turns each byte into a 16-bit code, the first eight bytes here and the
  // other eight below.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(codes), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(codes) + 1, _mm_unpackhi_epi8(bytes, zero));
  return true;
#else
  bool wasSpace = afterSpace;
  for (size_t i = 0; i < kPlainBlock; ++i) {
    const bool isSpace = block[i] == ' ';
    if (block[i] < ' ' || block[i] >= 0x80 || (isSpace && wasSpace)) return false;
    wasSpace = isSpace;
  }
  std::copy_n(block, kPlainBlock, codes);
  return true;
#endif
}

}  // namespace

std::u16string_view TextDecoder::Decode(std::string_view utf8, bool& afterSpace) {
  if (buffer_.size() < utf8.size()) buffer_.resize(utf8.size());
  char16_t* codes = buffer_.data();
  bool wasSpace = afterSpace;
  size_t out = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  for (size_t in = 0; in < utf8.size();) {
    // A block fits into the buffer because `out` never runs ahead of `in`. A refused block costs
    // one character on the slow path before the next attempt.
    if (in + kPlainBlock <= utf8.size() && DecodePlainBlock(bytes + in, wasSpace, codes + out)) {
      in += kPlainBlock;
      out += kPlainBlock;
      wasSpace = bytes[in - 1] == ' ';
      continue;
    }
    const auto byte = static_cast<uint8_t>(utf8[in]);
    const bool isSpace = byte <= ' ';
    if (U8_IS_SINGLE(byte)) [[likely]] {
      // No branch on `isSpace`: the ends of words cannot be predicted.
      codes[out] = std::max<char16_t>(byte, u' ');
      // A repeated space is written but not counted, so the next character overwrites it: "a",
      // space, line break, "b" comes out as "a b".
      out += 1 - (isSpace & wasSpace);
      ++in;
    } else {
      DecodeCharacter(utf8, in, codes, out);
    }
    wasSpace = isSpace;
  }
  // If this text ended in white space, the next one loses its leading white space.
  afterSpace = wasSpace;
  return {codes, out};
}

}  // namespace pagewright::host::odf
