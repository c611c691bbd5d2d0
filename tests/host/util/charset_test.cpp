/*
 * Checks the tables that map character codes between charsets, the converters between UTF-8,
 * UTF-16 and single bytes, and the comparison of wide strings without regard to case. The table
 * tests go through Mapped, which makes a map for a pair of charsets and looks up one code. The
 * rule behind their cases is that a character is written as a code only if a browser reads the
 * same character back; otherwise the unknown character takes its place.
 */
#include "framework/charset.h"

#include <gtest/gtest.h>

#include "framework/utility.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

// No pair below expects the code of the asterisk, so a fallback cannot pass for a real mapping.
constexpr char16_t kUnknown = u'*';

// The map is a table of pages: the high byte picks the page and the low byte the entry, so 0xD6D0
// is entry 0xD0 of page 0xD6. Without a map the failed expectation is on record, and returning 0
// avoids reading through an empty handle.
char16_t Mapped(char16_t code, Charset from, Charset to) {
  CharMapHandle map;
  EXPECT_EQ(UTCreateMap({from, to, kUnknown}, map), Status::kOk);
  return map ? UTMapCharRtn(*map, code >> 8)[code & 0xFF] : 0;
}

// A single-byte code stands in the low byte; a double-byte code has its lead byte in the high one.
struct Pair {
  Charset charset;
  char16_t character, code;
};

TEST(CharacterMap, MapsEveryCharsetBothWays) {
  // ISO-2022-JP codes are the EUC-JP ones without the high bits, 0xC6FC becoming 0x467C, and hold
  // no escape sequence. In its Roman set the yen sign and the overline stand at the codes of
  // backslash and tilde, so kJisRomanBit keeps them apart from ASCII. For the Unicode charsets the
  // codes are UTF-16 units, which is why half of a surrogate pair maps to itself.
  const Pair kPairs[] = {
      {Charset::kGenericAnsi, u'€', 0x80},
      {Charset::kGenericPc, u'€', 0x80},
      {Charset::kGenericMac, u'é', 0x8E},
      {Charset::kIso8859_1, u'ð', 0xF0},
      {Charset::kIso8859_2, u'Ą', 0xA1},
      {Charset::kIso8859_3, u'Ħ', 0xA1},
      {Charset::kIso8859_4, u'ĸ', 0xA2},
      {Charset::kIso8859_5, u'Ж', 0xB6},
      {Charset::kIso8859_6, 0x0627, 0xC7},
      {Charset::kIso8859_7, u'α', 0xE1},
      {Charset::kIso8859_8, 0x05D0, 0xE0},
      {Charset::kIso8859_9, u'ğ', 0xF0},
      {Charset::kMacRoman, u'é', 0x8E},
      {Charset::kMacCentralEuropean, u'Ą', 0x84},
      {Charset::kMacGreek, u'Γ', 0xA1},
      {Charset::kMacCyrillic, u'Ж', 0x86},
      {Charset::kMacTurkish, u'ğ', 0xDB},
      {Charset::kKoi8R, u'Ж', 0xF6},
      {Charset::kWindows874, 0x0E01, 0xA1},
      {Charset::kWindows1250, u'Ą', 0xA5},
      {Charset::kWindows1251, u'Ж', 0xC6},
      {Charset::kWindows1252, u'“', 0x93},
      {Charset::kWindows1253, u'Ά', 0xA2},
      {Charset::kWindows1254, u'ğ', 0xF0},
      {Charset::kWindows1255, 0x05D0, 0xE0},
      {Charset::kWindows1256, 0x067E, 0x81},
      {Charset::kWindows1257, u'Ą', 0xC0},
      {Charset::kGb2312, u'中', 0xD6D0},
      {Charset::kBig5, u'中', 0xA4A4},
      {Charset::kShiftJis, u'日', 0x93FA},
      {Charset::kEucJp, u'日', 0xC6FC},
      {Charset::kIso2022Jp, u'日', 0x467C},
      {Charset::kEucKr, u'한', 0xC7D1},
      {Charset::kUnicode, 0xD83D, 0xD83D},
      {Charset::kUtf8, 0xE000, 0xE000},
      // Where browsers read a larger charset than the converter of the label's name knows.
      {Charset::kEucKr, u'€', 0xA2E6},
      {Charset::kEucKr, u'®', 0xA2E7},
      {Charset::kGb2312, u'·', 0xA1A4},
      {Charset::kGb2312, u'€', 0xA2E3},
      {Charset::kBig5, u'А', 0xC7F3},
      {Charset::kBig5, u'嘅', 0xFB48},
      // Where they read codes otherwise than any converter does.
      {Charset::kWindows1255, 0x05BA, 0xCA},
      {Charset::kGb2312, u'︐', 0xA6D9},
      {Charset::kBig5, u'␀', 0xA3C0},
      {Charset::kShiftJis, 0x1A, 0x1A},
      {Charset::kIso2022Jp, u'¥', kJisRomanBit | u'\\'},
      {Charset::kIso2022Jp, u'‾', kJisRomanBit | u'~'},
  };
  for (const auto& [charset, character, code] : kPairs) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(charset));
    EXPECT_EQ(Mapped(character, Charset::kUnicode, charset), code);
    EXPECT_EQ(Mapped(code, charset, Charset::kUnicode), character);
    // Backslash must keep its code even in a charset such as Shift_JIS, where some tables have a
    // yen sign at 0x5C.
    EXPECT_EQ(Mapped(u'\\', Charset::kUnicode, charset), u'\\');
  }
  // Neither side is Unicode here: 0xF6 in KOI8-R and 0xC6 in Windows-1251 are both Ж, as the pairs
  // above have it.
  EXPECT_EQ(Mapped(0xF6, Charset::kKoi8R, Charset::kWindows1251), 0xC6);
}

// A near match would make the page read differently. U+0093 in ISO 8859-1 would be byte 0x93,
// which browsers show as a curly quote, and a yen sign written as 0x5C in Shift_JIS would come
// back as a backslash.
TEST(CharacterMap, GivesTheUnknownCharacterForWhatIsNotExact) {
  const struct {
    const char* what;
    Charset charset;
    char16_t character;
  } kCases[] = {
      {"a look-alike of a bracket", Charset::kWindows1252, 0xFF1C},
      {"a yen sign that would come back as a backslash", Charset::kShiftJis, u'¥'},
      {"an ignorable character", Charset::kIso8859_1, 0x200B},
      {"a control that browsers show as a quote", Charset::kIso8859_1, 0x93},
      {"a surrogate", Charset::kBig5, 0xD83D},
      {"three bytes", Charset::kEucJp, 0x4E02},
      {"half-width kana", Charset::kIso2022Jp, 0xFF76},
      {"an escape", Charset::kIso2022Jp, 0x1B},
      {"a code that browsers leave unassigned", Charset::kWindows1253, u'ª'},
      {"a code that browsers read as a private character", Charset::kGb2312, 0x3007},
      {"a code outside the rows of the charset", Charset::kGb2312, 0x4E02},
      {"a code outside the rows of the charset", Charset::kEucKr, 0xAC02},
      {"a code of an extension that browsers do not write", Charset::kBig5, 0x43F0},
  };
  for (const auto& [what, charset, character] : kCases) {
    EXPECT_EQ(Mapped(character, Charset::kUnicode, charset), kUnknown) << what;
  }
  // A charset number without a map is refused with a status, not answered with a map full of
  // unknown characters.
  CharMapHandle map;
  EXPECT_EQ(UTCreateMap({.output = static_cast<Charset>(1)}, map), Status::kNoCharacterMap);
}

TEST(Converters, WriteWholeCharactersAndReplaceWhatIsIllFormed) {
  char bytes[4];
  // The emoji needs four bytes and three are left after a, so it is not begun and the count is 1.
  EXPECT_EQ(FUConvertUnicodeToUTF8(bytes, u"a😀"), 1U);
  // The first character takes two of the three bytes and z would need two more, so the count is 2.
  EXPECT_EQ(FUConvertASCIIToBigUnicode(std::span(bytes, 3), "\xE9z"), 2U);
  EXPECT_EQ(std::string_view(bytes, 2), std::string_view("\0\xE9", 2));
  // The length is given because the string holds a zero byte. 3C 01 is U+013C in little-endian
  // order, which does not fit the output, so a question mark stands for it.
  EXPECT_EQ(FUConvertLittleUnicodeToASCII(bytes, std::string_view("a\0\x3C\x01", 4)), 2U);
  EXPECT_EQ(std::string_view(bytes, 2), "a?");

  // The lone surrogate becomes U+FFFD and the exclamation mark after it survives; it must not be
  // swallowed as the second half of a pair.
  EXPECT_EQ(UTWideToUTF8(u"é日😀\xD800!"), "é日😀\uFFFD!");
  EXPECT_EQ(UTUTF8ToWide("é日😀\xFF!\xE6\x97"), u"é日😀\uFFFD!\uFFFD");
}

// Folding has to reach beyond ASCII for É to equal é. By code, B (0x42) comes before a (0x61), so
// the second check holds only if case is folded before the order is decided.
TEST(WideStrings, CompareWithoutRegardToCase) {
  EXPECT_EQ(UTwstrcmpi(u"Écho", u"éCHO"), 0);
  EXPECT_LT(UTwstrcmpi(u"a", u"B"), 0);
  EXPECT_GT(UTwstrcmpi(u"a", {}), 0);
}

}  // namespace
}  // namespace pagewright::test
