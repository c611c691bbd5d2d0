// The value of a cell as text. A value that does not suit its format is shown in the general one.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "framework/numbers.h"
#include "host/chunker/store.h"
#include "host/format/numerals.h"

namespace pagewright {

using host::ValueFormat;

namespace {

/// As many as a double keeps of every decimal number.
constexpr int kSignificantDigits = 15;
// Below this, a sign, 15 digits, the point and kMostDecimals places make 47 characters, which fit
// the 63 that Digits may fill.
constexpr double kLargestFixed = 1e15;
constexpr uint32_t kMostDecimals = 30;
constexpr double kPercent = 100;
constexpr std::string_view kNotANumber = "#NUM!";

constexpr std::chrono::sys_seconds kFirstMoment{
    std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
constexpr std::chrono::sys_seconds kEndOfMoments{
    std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}};

/// Holds the longest text of any format.
using Scratch = std::array<char, 64>;

std::string_view Digits(double value, std::chars_format form, int precision, Scratch& scratch) {
  // The last place stays free for a percent sign.
  const char* end = std::to_chars(&scratch.front(), &scratch.back(), value, form, precision).ptr;
  std::string_view text(scratch.data(), end);
  // A value that rounds to zero loses its sign: -0.001 to two places comes out as "-0.00" and is
  // returned as "0.00". The text then begins one place into the scratch.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == text.npos) text.remove_prefix(1);
  return text;
}

std::string_view General(double value, Scratch& scratch) {
  if (!std::isfinite(value)) return kNotANumber;
  // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is shown as 0.3.
  return Digits(value, std::chars_format::general, kSignificantDigits, scratch);
}

std::string_view Fixed(double value, uint32_t decimals, Scratch& scratch) {
  // The comparison is negated so that NaN, which fails it, also goes to General.
  if (!(std::abs(value) < kLargestFixed)) return General(value, scratch);
  return Digits(value, std::chars_format::fixed,
                static_cast<int>(std::min(decimals, kMostDecimals)), scratch);
}

std::string_view Percent(double value, uint32_t decimals, Scratch& scratch) {
  // The product can overflow where the value does not: 1e307 becomes infinite and is shown without
  // a percent sign. The check also keeps Fixed from returning kNotANumber, which does not lie in
  // the scratch that is written to below.
  if (!std::isfinite(value * kPercent)) return General(value, scratch);
  const std::string_view digits = Fixed(value * kPercent, decimals, scratch);
  // The digits may start at the second place, after a dropped minus sign, so the end is reckoned
  // from where they lie.
  scratch[digits.data() - scratch.data() + digits.size()] = '%';
  return {digits.data(), digits.size() + 1};
}

std::string_view Date(double value, NUMBERSYSTEM system, bool withTime, Scratch& scratch) {
  using namespace std::chrono;
  // Days become whole seconds before date and time are split, so half a second before midnight or
  // less carries into the next day instead of showing a 60th second.
  const double count =
      std::round((value + system.dateBase + host::kDayOfValueZero) * host::kSecondsPerDay);
  // Keeps the years from 1 to 9999, which fit four digits, and makes the cast to an integer below
  // well defined. NaN fails the test as well.
  if (!(count >= static_cast<double>(kFirstMoment.time_since_epoch().count()) &&
        count < static_cast<double>(kEndOfMoments.time_since_epoch().count()))) {
    return General(value, scratch);
  }
  const sys_seconds moment{seconds{static_cast<int64_t>(count)}};
  const year_month_day date{floor<days>(moment)};
  // Rounding down to the day, not towards zero, keeps the time of day positive for moments before
  // 1970.
  const hh_mm_ss time{moment - floor<days>(moment)};
  const int length = std::snprintf(
      scratch.data(), scratch.size(), "%04d-%02u-%02u %02d:%02d:%02d", int{date.year()},
      unsigned{date.month()}, unsigned{date.day()}, static_cast<int>(time.hours().count()),
      static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  const std::string_view text(scratch.data(), length);
  return withTime ? text : text.substr(0, text.find(' '));
}

std::string_view TextOf(double value, const ValueFormat& format, NUMBERSYSTEM system,
                        Scratch& scratch) {
  switch (format.kind) {
    case ValueFormat::kFixed: return Fixed(value, format.decimals, scratch);
    case ValueFormat::kPercent: return Percent(value, format.decimals, scratch);
    case ValueFormat::kDate: return Date(value, system, false, scratch);
    case ValueFormat::kDateAndTime: return Date(value, system, true, scratch);
    default: return General(value, scratch);
  }
}

ValueFormat FormatAt(HCHUNKER chunker, ItemId tag) {
  const host::CellFormatData* data = host::Ask(chunker).CellFormatAt(tag);
  return data != nullptr ? data->value : ValueFormat{};
}

}  // namespace

double FMTDataVal(HCHUNKER chunker, ItemId value) {
  const CHUNKITEM* item = host::Ask(chunker).ItemOfKind(value, ItemKind::kValue);
  return item != nullptr ? host::ValueOf(*item) : 0;
}

std::u16string_view FMTFormatNumber(HCHUNKER chunker, ItemId format, double value,
                                    NUMBERSYSTEM system, CELLLOOK& look,
                                    std::span<char16_t> buffer) {
  const ValueFormat found = FormatAt(chunker, format);
  // The sign is that of the stored value, not of its text: -0.001 shown as "0.00" still takes the
  // negative colour.
  if (value < 0 && found.negativeColour != kNoColour) look.colour = found.negativeColour;
  Scratch scratch;
  // The result points into `buffer`, so it outlives the scratch.
  return host::Widen(TextOf(value, found, system, scratch), buffer);
}

void FUFormatTextCell(HCHUNKER chunker, ItemId format, CELLLOOK& look) {
  const Colour colour = FormatAt(chunker, format).textColour;
  if (colour != kNoColour) look.colour = colour;
}

}  // namespace pagewright
