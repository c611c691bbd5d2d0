#include "filter/services/charsets.h"

#include <array>

#include "filter/services/encoding.h"
#include "tests/filter/services/open_export.h"

namespace pagewright::test {
namespace {

using namespace std::string_view_literals;
using enum Charset;

TEST(OutputCharset, IsTheAskedOneUnlessThatCannotHoldTheDocument) {
  const struct {
    Charset document;
    std::optional<Charset> asked;
    std::u16string_view name;
  } kCases[] = {
      {kWindows1251, std::nullopt, u"windows-1252"},
      {kUnicode, kKoi8R, u"koi8-r"},
      {kShiftJis, std::nullopt, u"Shift_JIS"},
      {kShiftJis, kUtf8, u"UTF-8"},
      {kShiftJis, kEucJp, u"euc-jp"},
      {Charset{0x14EC0000}, kBig5, u"euc-kr"},
      {Charset{0x14EC0000}, kUtf8, u"UTF-8"},
      {Charset{0x17D30000}, kIso8859_1, u"ISO-10646"},
      {Charset{0x13A50000}, std::nullopt, u"windows-1252"},
      {Charset{0x13A50000}, kIso8859_1, u"iso-8859-1"},
  };
  for (const auto& [document, asked, name] : kCases) {
    DocumentBuilder source;
    source.Paragraph().Item({ItemKind::kDocumentCharset, Value(document)}).Text(u"a");
    OpenInstance::Setup setup{.document = source.Finish()};
    if (asked) setup.options[Option::kOutputCharset] = Value(*asked);
    OpenInstance open(setup);
    ASSERT_EQ(HtmlExportGetOutputCharset(open.instance), Status::kOk);
    EXPECT_EQ(UTWideToUTF8(HtmlExportGetCharsetString(open.instance.charset.output)),
              UTWideToUTF8(name))
        << std::hex << Value(document);
  }
}

TEST(OutputCharset, OutsideTheTableIsRefusedBeforeAnythingIsWritten) {
  for (const uint32_t asked : {0u, 0x12345678u, 0x12340100u, 0x14EC0000u}) {
    OpenInstance open({.options = {{Option::kOutputCharset, asked}}});
    EXPECT_EQ(HtmlExportGetOutputCharset(open.instance), Status::kBadValue) << std::hex << asked;
    EXPECT_EQ(open.RootContent(), "");
  }
}

TEST(ReplacementCharacter, IsTheAskedOneOnlyWhereTheOutputCanShowIt) {
  const struct {
    uint32_t asked;
    Charset output;
    char16_t replacement;
  } kCases[] = {
      {'?', kIso8859_1, u'?'},
      {0, kIso8859_1, u'*'},
      {1, kUtf8, u'*'},
      {0x7F, kUtf8, u'*'},
      {0x85, kIso8859_1, u'*'},
      {0x85, kWindows1252, 0x85},
      {0x81, kWindows1252, u'*'},
      {0xD800, kUtf8, u'*'},
      {0xFFFF, kUtf8, u'*'},
      {0xE9, kIso8859_1, u'é'},
      {0x100, kIso8859_1, u'*'},
      {0x2022, kUtf8, u'\u2022'},
      // A double-byte output takes a lead byte and a trail byte, or one byte of its own.
      {0x100, kShiftJis, u'*'},
      {0xE9, kShiftJis, u'*'},
      {0xE9, kEucJp, u'*'},
      {0x8140, kShiftJis, 0x8140},
      {0xB1, kShiftJis, 0xB1},
      {0xB1, kGb2312, u'*'},
      {0xA4A2, kEucJp, 0xA4A2},
      {0xB0A1, kGb2312, 0xB0A1},
      {0xA4A2, kIso2022Jp, u'*'},
      {0x2422, kIso2022Jp, 0x2422},
      {0x1B, kIso2022Jp, u'*'},
      {'A', kIso2022Jp, u'A'},
  };
  for (const auto& [asked, output, replacement] : kCases) {
    OpenInstance open({.options = {{Option::kOutputCharset, Value(output)},
                                   {Option::kReplacementCharacter, asked}}});
    ASSERT_EQ(HtmlExportGetOutputCharset(open.instance), Status::kOk);
    EXPECT_EQ(open.instance.charset.replacement, replacement) << std::hex << asked;
  }
}

TEST(Mapping, FallsBackOnPlainQuotesAndDashes) {
  const struct {
    Charset from, to;
    std::u16string_view text, mapped;
  } kCases[] = {
      {kUnicode, kIso8859_1, u"é“‘—‖′›一", u"é\"'-?'>?"},
      {kUnicode, kWindows1252, u"“€", u"\x93\x80"},
      {kWindows1252, kIso8859_2, u"\x91\x93\x95\x97", u"'\"?-"},
      {kIso8859_1, kWindows1252, u"\x93", u"\x93"},
      {kMacRoman, kIso8859_1, u"\xD0\xD2\xD5", u"-\"'"},
      {kUnicode, kShiftJis, u"あ›", u"\x82A0?"},
      {kShiftJis, kUtf8, u"\x82A0", u"あ"},
  };
  OpenInstance open({.options = {{Option::kReplacementCharacter, '?'}}});
  for (const auto& [from, to, text, mapped] : kCases) {
    std::u16string codes(text);
    EXPECT_EQ(HtmlExportMapDBText(codes, from, to, open.instance), Status::kOk);
    EXPECT_EQ(codes, mapped) << std::hex << Value(from) << " to " << Value(to);
  }
}

TEST(Mapping, FollowsTheCharsetOfEachRun) {
  OpenInstance open({});
  HTMLINSTANCE& instance = open.instance;
  instance.charset.output = kUtf8;
  instance.elements.description.defaultCharset = kWindows1253;
  const std::pair<Charset, char16_t> kInOrder[] = {
      {kWindows1251, u'б'}, {kUnicode, u'á'}, {kUnset, u'α'},
      {kGenericAnsi, u'α'}, {kUnicode, u'á'},
  };
  for (const auto& [charset, character] : kInOrder) {
    ASSERT_EQ(HtmlExportSetCharset(charset, instance), Status::kOk);
    EXPECT_EQ(EUMapChar(0xE1, instance), character);
    EXPECT_EQ(instance.charset.keepsAll, charset == kUnicode);
    EXPECT_TRUE(instance.charset.keepsAscii);
  }
  EXPECT_EQ(instance.charset.maps.size(), 3u);
}

TEST(PlainText, IsWrittenInTheOutputsCharsetWithAPairAsOneCharacter) {
  constexpr uint32_t kWithReferences = 23, kWithout = 20;
  const struct {
    Charset charset;
    Encoding encoding;
    uint32_t flavour;
    std::u16string_view text;
    std::string_view bytes;
  } kCases[] = {
      {kIso8859_1, Encoding::kBytes, kWithReferences, u"<é€*😀", "<\xE9&#8364;*&#128512;"},
      {kIso8859_1, Encoding::kBytes, kWithout, u"€😀–", "**-"},
      {kShiftJis, Encoding::kBytes, kWithReferences, u"aあé", "a\x82\xA0&#233;"},
      {kIso2022Jp, Encoding::kBytes, kWithReferences, u"aあéあ",
       "a\x1B$B$\"\x1B(B&#233;\x1B$B$\"\x1B(B"},
      {kUtf8, Encoding::kUtf8, kWithout, u"é😀", "é😀"},
      {kUnicode, Encoding::kBigEndian, kWithout, u"a€", "\0a\x20\xAC"sv},
      {kUnicode, Encoding::kLittleEndian, kWithout, u"a€", "a\0\xAC\x20"sv},
  };
  for (const auto& [charset, encoding, flavour, text, bytes] : kCases) {
    OpenInstance open({.options = {{Option::kFlavour, flavour}}});
    open.instance.charset.output = charset;
    open.instance.charset.encoding = encoding;
    EUWriteUnicodeText(*open.instance.files.root.file, text, true, open.instance);
    EXPECT_EQ(open.RootContent(), bytes);
  }
}

TEST(PlainText, OfAnyLengthKeepsItsPairsTogether) {
  std::u16string text = u"a";
  for (int i = 0; i < 3000; ++i) text += u"😀";
  OpenInstance open({});
  open.instance.charset.output = kUtf8;
  open.instance.charset.encoding = Encoding::kUtf8;
  EUWriteUnicodeText(*open.instance.files.root.file, text, true, open.instance);
  EXPECT_EQ(open.RootContent(), UTWideToUTF8(text));
}

TEST(Conversion, ChangesTheFormAndWritesWholeCharactersThatFit) {
  const struct {
    TEXTDESC from;
    Encoding to;
    std::string_view bytes;
  } kCases[] = {
      {{Encoding::kBytes, "\xE9"}, Encoding::kUtf8, "\xE9"},
      {{Encoding::kBytes, "abc"}, Encoding::kBigEndian, "\0a\0b"sv},
      {{Encoding::kBigEndian, "\0a\0b"sv}, Encoding::kBytes, "ab"},
      {{Encoding::kBigEndian, "\x20\xAC"}, Encoding::kLittleEndian, "\xAC\x20"},
      {{Encoding::kBigEndian, "\x20\xAC\x20\xAC"}, Encoding::kUtf8, "€"},
      {{Encoding::kLittleEndian, "\xAC\x20"}, Encoding::kUtf8, "€"},
  };
  for (const auto& [from, to, bytes] : kCases) {
    std::array<char, 5> room;
    EXPECT_EQ(std::string_view(room.data(), HtmlProcessDoCharacterConversion(room, to, from)),
              bytes);
  }
}

TEST(UrlEncoding, EscapesWhatWouldEndAPathAndKeepsItsSeparators) {
  Memory* memory = std::pmr::get_default_resource();
  EXPECT_EQ(EUEncodeURL("a \"#%&+;<>?\x7F\t~/\\:", memory),
            "a%20%22%23%25%26%2B%3B%3C%3E%3F%7F%09~/\\:");
  EXPECT_EQ(EUEncodeURLW(u"é/一", memory), u"%C3%A9/%E4%B8%80");
}

TEST(Comparison, IgnoresCaseButNotLength) {
  EXPECT_EQ(EUw2scmpi(u"Insert", "iNSERT"), 0);
  EXPECT_LT(EUw2scmpi(u"if", "iffy"), 0);
  EXPECT_GT(EUw2scmpi(u"if\0"sv, "if"), 0);
  EXPECT_NE(EUw2scmpi(u"\u0169f", "if"), 0);
}

}  // namespace
}  // namespace pagewright::test
