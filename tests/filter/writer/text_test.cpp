/*
 * Checks what becomes of text on its way into a page: charsets, escapes, line wrapping,
 * truncation, URL encoding, XML names and special characters. Insert puts one text into a document
 * as title and paragraph and returns what a single insert statement makes of it. The tests of file
 * names convert a picture instead, since its name is the text in question.
 */
#include <gmock/gmock.h>

#include <random>

#include "framework/charset.h"
#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::HasSubstr;

/// What the insert statement makes of a document that holds `text` in all of its elements.
std::string Insert(std::u16string_view text, const std::string& attributes,
                   std::map<Option, uint32_t> options = {},
                   const std::string& element = "sections.1.body") {
  DocumentBuilder document;
  document.Property(PropertyId::kTitle, text).Paragraph(text);
  const Output output =
      Convert(document, {"{## insert element=" + element + " " + attributes + "}", options});
  EXPECT_EQ(output.status, Status::kOk);
  return output.root();
}

std::pair<const Option, uint32_t> In(Charset charset) {
  return {Option::kOutputCharset, static_cast<uint32_t>(charset)};
}

TEST(Text, ComesBackOutOfEveryCharset) {
  const struct {
    Charset charset;
    const char* name;
    // Cases that leave this out pass 0. UTF-16 is tried with both of the other values.
    uint32_t byteOrder;
  } kCases[] = {
      {Charset::kWindows1252, "windows-1252"},
      {Charset::kIso8859_2, "iso-8859-2"},
      {Charset::kKoi8R, "koi8-r"},
      {Charset::kShiftJis, "Shift_JIS"},
      {Charset::kEucJp, "euc-jp"},
      {Charset::kIso2022Jp, "iso-2022-jp"},
      {Charset::kUtf8, "UTF-8"},
      {Charset::kUnicode, "UTF-16", 2},
      {Charset::kUnicode, "UTF-16", 1},
  };
  const std::u16string text = u"a&b<c>\"d\" * é € αβγ ═ 日本語x日 😀 一";
  for (const auto& test : kCases) {
    const std::string page =
        Insert(text + u"   z", "suppress=tags",
               {In(test.charset), {Option::kByteOrder, test.byteOrder}, {Option::kNoNewlines, 1}});
    // Characters that a charset lacks must come back as well, which works because they are written
    // as numeric references. Of the three spaces before z, the first two become no-break spaces
    // and the last stays plain.
    EXPECT_EQ(VisibleText(Decode(page, test.name)), UTWideToUTF8(text + u"\u00A0\u00A0 z"))
        << test.name;
  }
}

TEST(Text, IsEscapedAndReplaced) {
  const struct {
    std::u16string text;
    std::map<Option, uint32_t> options;
    std::string markup;
  } kCases[] = {
      {u"a   b", {{Option::kCompactText, 1}}, "a&nbsp;b"},
      {u"a  b", {{Option::kFlavour, 21}}, "a&#160; b"},
      {u"a\x01z", {}, "a*z"},
      {u"\xD83Dz", {}, "\uFFFDz"},
      {u"α😀", {In(Charset::kWindows1252)}, "&#945;&#128512;"},
      {u"α😀\u201Cq\u00A0", {In(Charset::kIso8859_1), {Option::kFlavour, 22}}, "**&quot;q&nbsp;"},
      {u"α",
       {In(Charset::kIso8859_1), {Option::kFlavour, 22}, {Option::kReplacementCharacter, '<'}},
       "&lt;"},
      {u"日", {In(Charset::kIso2022Jp)}, "\x1B$BF|\x1B(B"},
  };
  // The case is copied, because an option is added to its map.
  for (auto [text, options, markup] : kCases) {
    options[Option::kNoNewlines] = 1;
    EXPECT_EQ(Insert(text, "suppress=tags", options), markup);
  }
}

// The writer copies runs; the expected text is made character by character.
TEST(Text, IsWrappedAlikeWhetherCopiedInRunsOrNot) {
  std::mt19937 random(1);
  std::u16string text;
  while (text.size() < 20000) text += u"abcdefghijklmn   &"[random() % 18];
  std::string expected;
  size_t column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A line ends only before a word that follows a space, once more than 67 bytes stand on it: at
    // 67 the word still goes on, at 68 it moves down. The column counts bytes as written, so an
    // ampersand adds 5 and a no-break space 6.
    if (text[i] != ' ' && i > 0 && text[i - 1] == ' ' && column > 67) expected += "\n", column = 0;
    // A space with another behind it is written as an entity, and the last of a row stays plain,
    // which leaves a place to break.
    const std::string piece = text[i] == '&' ? "&amp;"
                              : text.substr(i, 2) == u"  "
                                  ? "&nbsp;"
                                  : std::string(1, static_cast<char>(text[i]));
    expected += piece;
    column += piece.size();
  }
  DocumentBuilder whole;
  whole.Paragraph(text);
  // Runs that end in a space, begin behind one or end where the line is full are copied in part.
  DocumentBuilder inRuns;
  inRuns.Paragraph();
  for (size_t start = 0, run = 0; start < text.size(); ++run) {
    size_t length = 1 + random() % 40;
    // Two spaces are one character of their own, which a run cannot split.
    while (start + length < text.size() && text.substr(start + length - 1, 2) == u"  ") ++length;
    // The heights alternate so that each run differs from the one before it and the text really
    // arrives in parts. At the end substr gives what is left, and start then passes the size and
    // ends the loop.
    inRuns.Text(text.substr(start, length))
        .Amend({.stated = CharAttr::kHeight, .height = static_cast<uint16_t>(run % 2 ? 400 : 480)});
    start += length;
  }
  for (DocumentBuilder* document : {&whole, &inRuns}) {
    EXPECT_EQ(Convert(*document, {"\n{## insert element=sections.1.body suppress=tags}"}).root(),
              expected + "\n");
  }
}

TEST(Text, IsTruncatedAtACharacterAndStaysSo) {
  const auto latin = In(Charset::kWindows1252);
  // The three dots count: 7 + 3 is just 10. The next text, 7 long, is under the limit and stays as
  // it is.
  EXPECT_EQ(Insert(u"one two three", "truncate=10", {latin}), "one two...");
  EXPECT_EQ(Insert(u"one two", "truncate=10", {latin}), "one two");
  // An escaped character counts at its full length. With one ampersand the result is 2 + 5 + 3 =
  // 10, and a second would make it 15, over 12.
  EXPECT_EQ(Insert(u"ab&&&", "truncate=12", {latin}), "ab&amp;...");
  // The first character is kept whole even though the result, 8 long, is over the limit of 5.
  EXPECT_EQ(Insert(u"&b", "truncate=5", {latin}), "&amp;...");
  EXPECT_EQ(Insert(u"a😀😀😀", "truncate=5"), "a😀...");
  EXPECT_EQ(Decode(Insert(u"日本語日本語", "truncate=7", {In(Charset::kIso2022Jp)}), "iso-2022-jp"),
            "日本...");

  DocumentBuilder document;
  // With another ampersand the result would be 13 long, over 11, so the text ends after cd. The
  // short paragraph behind it must not be added after the dots, though a single letter might fit.
  document.Heading(1, u"ab").Paragraph(u"cd&&").Paragraph(u"e");
  EXPECT_EQ(Convert(document, {"{## insert element=sections.1.body truncate=11}", {latin}}).root(),
            "ab cd...");
}

TEST(Text, BecomesAPartOfAUrl) {
  const std::string picture = PngOf(1, 1);
  // The name of the file is the text under test, and the picture is there to give it something to
  // convert.
  const auto encoded = [&](Charset charset) {
    return ConvertFile("a é€😀?", picture,
                       {"{## insert element=pragma.sourcefilename urlencode}", {In(charset)}})
        .root();
  };
  EXPECT_EQ(encoded(Charset::kUtf8), "a%20%C3%A9%E2%82%AC%F0%9F%98%80%3F");
  // Whether the charset has a character or not, as a browser sends it from a UTF-8 page.
  for (const Charset charset : {Charset::kShiftJis, Charset::kWindows1252, Charset::kIso8859_5}) {
    EXPECT_EQ(encoded(charset), encoded(Charset::kUtf8)) << static_cast<uint32_t>(charset);
  }
}

// A percent escape is kept or dropped as a whole. In windows-1252, a%20 and the dots would be 7
// long, so at a limit of 5 only the a stays, while without urlencode the plain space still fits.
TEST(Text, ThatCountsNoCharactersIsTruncatedBetweenTwo) {
  const std::string picture = PngOf(1, 1);
  const struct {
    const char* insert;
    Charset charset;
    const char* page;
  } kCases[] = {
      {"pragma.charset truncate=5", Charset::kWindows1252, "wi..."},
      {"pragma.charset truncate=5", Charset::kUtf8, "UTF-8"},
      {"pragma.sourcefilename truncate=5", Charset::kWindows1252, "a ..."},
      {"pragma.sourcefilename truncate=5 urlencode", Charset::kWindows1252, "a..."},
      {"pragma.sourcefilename truncate=5 urlencode", Charset::kUtf8, "a%20..."},
      {"pragma.sourcefilename truncate=8 urlencode", Charset::kUtf8, "a%20%C3%A9..."},
      {"pragma.sourcefilename truncate=5 urlencode", Charset::kShiftJis, "a%20..."},
  };
  for (const auto& [insert, charset, page] : kCases) {
    const Output output =
        ConvertFile("a é€ and a long name.png", picture,
                    {"{## insert element=" + std::string(insert) + "}", {In(charset)}});
    EXPECT_EQ(output.status, Status::kOk) << insert;
    EXPECT_EQ(output.root(), page) << insert;
  }
}

TEST(Text, BecomesAnXmlName) {
  // The leading digit goes, since a name cannot begin with one, and so do the space and the colon.
  // The é is a letter and stays.
  EXPECT_EQ(Insert(u"1st item:é", "suppress=invalidxmltagchars", {}, "property.title"), "stitemé");
}

TEST(SpecialCharacters, BecomeWhatTheFlavourHas) {
  using enum SpecialChar;
  const struct {
    SpecialChar character;
    uint32_t flavour;
    std::string markup;
  } kCases[] = {
      {kTab, 22, "<p>a&nbsp;b</p>"},
      {kLineBreak, 22, "<p>a&nbsp;<br />b</p>"},
      {kLineBreak, 21, "<p>a&#160;<br />b</p>"},
      {kPageBreak, 34, "<p>a&nbsp;<br style=\" page-break-before: always\" />b</p>"},
      {kNoBreakHyphen, 22, "<p>a-b</p>"},
      {kSpace, 22, "<p>a b</p>"},
      {kPageNumber, 22, "<p>ab</p>"},
      {kDate, 22, "<p>a1/1/97b</p>"},
      {kTime, 22, "<p>a12:00b</p>"},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.Text(u"a").Special(test.character).Text(u"b");
    // The test flag holds the clock at one moment, without which the date and time cases would
    // change from run to run.
    EXPECT_EQ(BodyMarkup(document, test.flavour, {{Option::kTestFlags, kFixedMoment}}),
              test.markup);
  }

  DocumentBuilder indented;
  indented.Paragraph().Special(kTab).Special(kTab).Text(u"a");
  // Tabs at the start of a paragraph become an indent of 36pt each, not spaces.
  EXPECT_THAT(BodyMarkup(indented, 23), HasSubstr("text-indent: 72pt;\">a"));

  // Shift_JIS lacks the no-break space, and a blank replacement does not stand for it.
  DocumentBuilder tabbed;
  tabbed.Text(u"a").Special(kTab).Text(u"b");
  EXPECT_EQ(BodyMarkup(tabbed, 22, {In(Charset::kShiftJis), {Option::kReplacementCharacter, ' '}}),
            "<p>a&nbsp;b</p>");
}

}  // namespace
}  // namespace pagewright::test
