/*
 * Checks how list counters and cell values are turned into text. The counter tests save and look
 * up values in a tracker and write numbers in each kind of numbering. The value tests build a
 * small database or archive, read a cell's value and format back from the finished document, and
 * format it into a fixed buffer, so they cover storage as well as formatting.
 */
#include "framework/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "host/chunker/document_builder.h"

namespace pagewright::test {
namespace {

using host::ValueFormat;

TEST(Counters, ADeeperLevelStartsAgainAfterAShallowerItem) {
  const CounterTrackHandle tracker = LUInitCounterTrack();
  // Saved out of order, as a template may convert them.
  LUSaveCounterLevel(*tracker, 1, 1, 2, 40);
  LUSaveCounterLevel(*tracker, 1, 2, 9, 30);
  LUSaveCounterLevel(*tracker, 1, 2, 5, 20);
  LUSaveCounterLevel(*tracker, 1, 1, 1, 20);
  LUSaveCounterLevel(*tracker, 2, 1, 8, 25);
  LUSaveCounterLevel(*tracker, 1, 2, 6, 30);

  const struct {
    uint32_t list, level;
    ItemId paragraph;
    std::optional<uint32_t> value;
  } cases[] = {{1, 1, 19, {}}, {1, 1, 39, 1},  {1, 1, 40, 2}, {1, 2, 29, 5}, {1, 2, 39, 6},
               {1, 2, 40, {}}, {1, 3, 99, {}}, {2, 1, 99, 8}, {3, 1, 99, {}}};
  // A lookup takes the latest value saved at or before the paragraph. Level 2 is 6 at paragraph 39
  // but has no value at 40, where a level 1 item begins. The level 1 item at 20 does not cancel
  // the level 2 value saved at that same paragraph.
  for (const auto& [list, level, paragraph, value] : cases) {
    EXPECT_EQ(LUGetCounterLevel(*tracker, list, level, paragraph), value)
        << list << ' ' << level << ' ' << paragraph;
  }
}

// Letters have no zero digit: z is 26, AB is 26 + 2, and 702 is the last number of two letters, so
// 703 is aaa. What a kind cannot express, such as 0 in letters or 4000 in Roman, comes out in
// decimal.
TEST(Counters, AreWrittenInTheirKind) {
  constexpr uint16_t kUpper = NUMBERFORMAT::kUpperCase;
  const struct {
    NUMBERFORMAT format;
    uint32_t value;
    std::u16string_view text;
  } cases[] = {
      {{NumberKind::kDecimal}, 0xFFFFFFFF, u"4294967295"},
      {{NumberKind::kLegal, kUpper}, 4, u"4"},
      {{NumberKind::kLetters}, 26, u"z"},
      {{NumberKind::kLetters, kUpper}, 28, u"AB"},
      {{NumberKind::kLetters}, 703, u"aaa"},
      {{NumberKind::kLetters}, 0, u"0"},
      {{NumberKind::kRoman}, 1994, u"mcmxciv"},
      {{NumberKind::kRoman, kUpper}, 4000, u"4000"},
      {{NumberKind::kRoman}, 3888, u"mmmdccclxx"},  // Cut to the buffer.
      {{NumberKind::kNone}, 3, u""},
  };
  for (const auto& [format, value, text] : cases) {
    // Ten units are just enough for 4294967295, so the text may fill the buffer with no room for a
    // terminator; its length comes from the returned view.
    char16_t buffer[10];
    EXPECT_EQ(FMTGenerateCounterNumber(format, value, buffer), text) << value;
  }
}

/// A database of one field in `format`, with one value.
class OneValue {
 public:
  OneValue(double value, const ValueFormat& format) {
    const host::Field fields[] = {{.format = format}};
    document_ = host::DocumentBuilder().Database({}, fields).ValueCell(value).Finish();
  }

  std::string Text(NUMBERSYSTEM system = {}) {
    const HCHUNKER chunker = document_.get();
    // The value is in the second item of the cell's range, hence the + 1.
    const double value = FMTDataVal(chunker, CUGetSSCellRange(chunker, 0, 0, 0).first + 1);
    char16_t buffer[256];
    return UTWideToUTF8(
        FMTFormatNumber(chunker, CUGetDBCellFormatId(chunker, 0, 0), value, system, look, buffer));
  }

  // Filled in by Text, so it says nothing about the value before that call.
  CELLLOOK look;

 private:
  host::Chunks document_;
};

TEST(Values, AreWrittenInTheirFormat) {
  const struct {
    double value;
    ValueFormat format;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, {}, "0.3"},
      {-1234567, {}, "-1234567"},
      {std::numeric_limits<double>::quiet_NaN(), {ValueFormat::kDate}, "#NUM!"},
      {1234.567, {ValueFormat::kFixed, 2}, "1234.57"},
      {-0.001, {ValueFormat::kFixed, 2}, "0.00"},
      {1e300, {ValueFormat::kFixed, 2}, "1e+300"},
      {-5e14, {ValueFormat::kFixed, 9999}, "-500000000000000.000000000000000000000000000000"},
      {0.256, {ValueFormat::kPercent, 1}, "25.6%"},
      {-0.001, {ValueFormat::kPercent}, "0%"},
      {45351.75, {ValueFormat::kDate}, "2024-02-29"},
      {-0.25, {ValueFormat::kDateAndTime}, "1899-12-29 18:00:00"},
      {1e12, {ValueFormat::kDate}, "1000000000000"},
  };
  // A value that rounds to zero loses its minus sign. Day 0 is 1899-12-30, so -0.25 is six hours
  // before it, 18:00 on the 29th. Numbers too large for their format fall back to a plain or
  // exponent form.
  for (const auto& [value, format, text] : cases) EXPECT_EQ(OneValue(value, format).Text(), text);
  // The date base is added in days: 1462 days after 1899-12-30 is the first day of 1904.
  EXPECT_EQ(OneValue(0, {ValueFormat::kDate}).Text({.dateBase = 1462}), "1904-01-01");
}

TEST(Values, OnlyANegativeOneTakesTheNegativeColour) {
  constexpr Colour kRed = Rgb(255, 0, 0);
  for (const double value : {-1, 1}) {
    OneValue cell(value, {.negativeColour = kRed});
    // Called only for its effect on look; the text is not needed.
    cell.Text();
    EXPECT_EQ(cell.look.colour, value < 0 ? kRed : kBlack);
  }
}

TEST(Values, AnArchivesRecordHasItsSizeAndDate) {
  // The size does not fit in 32 bits, and the time, in seconds since 1970, ends on an odd second,
  // so lost precision would show in either text.
  const host::ArchiveRecord records[] = {{u"a", 5'000'000'000, 1'700'000'001}};
  const host::Chunks document = host::DocumentBuilder().Archive(records).Finish();
  const HCHUNKER chunker = document.get();
  const auto field = [&](uint32_t column) {
    const double value = FMTDataVal(chunker, CUGetSSCellRange(chunker, 0, 0, column).first + 1);
    CELLLOOK look;
    char16_t buffer[32];
    return UTWideToUTF8(
        FMTFormatNumber(chunker, CUGetDBCellFormatId(chunker, 0, column), value, {}, look, buffer));
  };
  const ARCHIVECOLUMNINFO columns = CUGetArchiveTreeRecordColInfo(chunker, 0);
  EXPECT_EQ(field(columns.size), "5000000000");
  EXPECT_EQ(field(columns.date), "2023-11-14 22:13:21");
}

}  // namespace
}  // namespace pagewright::test
