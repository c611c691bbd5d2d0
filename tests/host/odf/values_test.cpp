/*
 * Checks how attribute values and text of OpenDocument files become numbers, borders and UTF-16,
 * with weight on input that is missing, malformed or too large. The parsers take a single string;
 * the decoder also takes a flag that carries the state of white space from one text to the next.
 */
#include "host/odf/values.h"

#include <gtest/gtest.h>

namespace pagewright::host::odf {
namespace {

// A twip is 1/1440 inch, so -5mm is -283.46 and rounds to -283. An absurd length stops at 1000
// inches, zero needs no unit, and a number without a unit, a unit without a number, a percentage
// or nan gives no value.
TEST(OdfValues, LengthsAreTwips) {
  const std::pair<std::string_view, std::optional<int32_t>> kLengths[] = {
      {"1in", 1440}, {"2.54cm", 1440}, {"-5mm", -283}, {".5pt", 10},
      {"1pc", 240},  {"96px", 1440},   {"0", 0},       {"1e300in", 1'440'000},
      {"", {}},      {"12", {}},       {"50%", {}},    {"nanin", {}},
      {"in", {}},
  };
  for (const auto& [value, twips] : kLengths) EXPECT_EQ(ParseLength(value), twips) << value;
}

// What is missing, zero or negative counts as 1. 4294967297 is 2^32 + 1 and would wrap to 1 in 32
// bits; it stops at 0x7FFFFFFF instead.
TEST(OdfValues, CountsNeitherWrapNorVanish) {
  const std::pair<std::string_view, uint32_t> kCounts[] = {
      {"", 1}, {"0", 1}, {"-3", 1}, {"7", 7}, {"4294967297", 0x7FFFFFFF}};
  for (const auto& [value, count] : kCounts) EXPECT_EQ(ParseCount(value), count) << value;
}

TEST(OdfValues, BordersComeInAnyOrder) {
  EXPECT_EQ(ParseBorder("#102030 dotted 2pt"),
            (BORDERSIDE{40, Rgb(0x10, 0x20, 0x30), LineStyle::kDotted}));
  // Style none drops the width as well, so the border equals an unset one.
  EXPECT_EQ(ParseBorder("0.01in none"), BORDERSIDE{});
  // 0.001pt is 0.02 twips and would round to no width at all, but a solid line must stay set.
  EXPECT_TRUE(ParseBorder("0.001pt solid")->IsSet());
}

// The flag goes in and comes out: it starts true, so leading space is dropped, and the space that
// ends the first text swallows the one that opens the second. 0xFF and the cut-off sequence E2 82
// give one replacement character apiece.
TEST(OdfValues, DecodingCollapsesSpaceAcrossTextsAndReplacesBadBytes) {
  TextDecoder decoder;
  bool afterSpace = true;
  EXPECT_EQ(decoder.Decode(" \n a\t\té ", afterSpace), u"a é ");
  EXPECT_EQ(decoder.Decode(" 😀\xFF\xE2\x82", afterSpace), u"😀\uFFFD\uFFFD");
}

// In the third case the two spaces are bytes 15 and 16, on either side of a 16-byte boundary, and
// still become one. Control 0x01 counts as white space, 0x7F does not.
TEST(OdfValues, DecodingLongTextsIsTheSameWhereverTheirSpacesAndWideCharactersFall) {
  const struct {
    std::string_view utf8;
    bool afterSpace;
    std::u16string_view text;
  } kCases[] = {
      {"sixteen letters, and then more", false, u"sixteen letters, and then more"},
      {" leading space of many words", true, u"leading space of many words"},
      {"fifteen letters  two spaces at the seam", false, u"fifteen letters two spaces at the seam"},
      {"a tab\tand a newline\nin the first block", false,
       u"a tab and a newline in the first block"},
      {"and an é in the second block here", false, u"and an é in the second block here"},
      {"control \x01 and delete \x7F, kept or spaced", false,
       u"control and delete \x7F, kept or spaced"},
      {"ends with a space, and so does this ", false, u"ends with a space, and so does this "},
  };
  for (const auto& [utf8, afterSpace, text] : kCases) {
    TextDecoder decoder;
    bool carried = afterSpace;
    EXPECT_EQ(decoder.Decode(utf8, carried), text) << utf8;
    // No case ends in white space other than a space, so the last byte tells what the flag must
    // be.
    EXPECT_EQ(carried, utf8.back() == ' ') << utf8;
  }
}

}  // namespace
}  // namespace pagewright::host::odf
