#include "filter/services/charsets.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <map>
#include <span>
#include <sstream>

#include "filter/services/encoding.h"
#include "tests/filter/services/open_export.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using namespace std::string_view_literals;
using testing::HasSubstr;
using testing::StartsWith;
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

TEST(ReplacementCharacter, StandsOnlyForWhatTheCharsetLacks) {
  const struct {
    Charset charset;
    uint32_t replacement, flavour;
    std::u16string_view text;
    std::string_view bytes;
  } kCases[] = {
      // 0xE9 is щ in iso-8859-5, and é is U+00E9.
      {kIso8859_5, 0xE9, 23, u"é щ", "&#233; \xE9"},
      {kIso8859_5, 0xE9, 20, u"é щ", "\xE9 \xE9"},
      // A blank replacement blanks nothing that a reference can stand for.
      {kIso8859_5, ' ', 23, u"é€щ", "&#233;&#8364;\xE9"},
      {kIso8859_5, 0xA0, 35, u"é€щ", "&#233;&#8364;\xE9"},
      // 0x93 is “ in windows-1252, which keeps it rather than a plain quote.
      {kWindows1252, 0x93, 20, u"“ ‖", "\x93 \x93"},
  };
  for (const auto& [charset, replacement, flavour, text, bytes] : kCases) {
    DocumentBuilder document;
    document.Paragraph(text);
    // The text of a 16-bit template is mapped by another way than the document's.
    std::string wideTemplate;
    for (const char16_t unit :
         u"\uFEFF" + std::u16string(text) + u"|{## insert element=sections.1.body suppress=tags}") {
      wideTemplate += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
    }
    const Output output = Convert(document, {wideTemplate,
                                             {{Option::kOutputCharset, Value(charset)},
                                              {Option::kReplacementCharacter, replacement},
                                              {Option::kFlavour, flavour},
                                              {Option::kNoNewlines, 1}}});
    EXPECT_EQ(output.root(), std::string(bytes) + "|" + std::string(bytes))
        << std::hex << replacement << " in " << Value(charset);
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
      {kIso2022Jp, Encoding::kBytes, kWithReferences, u"¥\\あ‾~",
       "\x1B(J\\\x1B(B\\\x1B$B$\"\x1B(J~\x1B(B~"},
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

TEST(UrlEncoding, WritesAllButAsciiAsUtf8OutsideUnicodeAndControlsEverywhere) {
  DocumentBuilder document;
  document.BeginLink({.url = u"é/щ%41?x=ü&y=€\x1B\t#\x7F\u0085😀"}).Text(u"a").EndLink();
  document.Embed({.picture = {.link = u"щ\x01.png"}});
  const host::Chunks chunks = document.Finish();
  const auto answer = [](Callback code, void* record) {
    if (code == Callback::kProcessLink) {
      static_cast<EULINKINFO*>(record)->action = LinkAction::kRefer;
    } else if (code == Callback::kAlternativeLink) {
      std::strcpy(static_cast<ALTLINKINFO*>(record)->answer->narrow, "\xE9\x1B");
    } else {
      return Status::kNotHandled;
    }
    return Status::kOk;
  };
  // Percent signs stay as they are, and so does every other ASCII character but the controls.
  const std::string kLegacyLink =
      "%C3%A9/%D1%89%41?x=%C3%BC&amp;y=%E2%82%AC%1B%09#%7F%C2%85%F0%9F%98%80";
  const struct {
    Charset charset;
    uint32_t flavour;
    std::string link, picture, alternative;
  } kCases[] = {
      {kIso8859_5, 23, kLegacyLink, "%D1%89%01.png", "%C3%A9%1B"},
      {kWindows1252, 20, kLegacyLink, "%D1%89%01.png", "%C3%A9%1B"},
      {kShiftJis, 23, kLegacyLink, "%D1%89%01.png", "%C3%A9%1B"},
      {kEucKr, 20, kLegacyLink, "%D1%89%01.png", "%C3%A9%1B"},
      {kIso2022Jp, 23, kLegacyLink, "%D1%89%01.png", "%C3%A9%1B"},
      {kUtf8, 23, "é/щ%41?x=ü&amp;y=€%1B%09#%7F%C2%85😀", "щ%01.png", "é%1B"},
      {kUnicode, 23, "é/щ%41?x=ü&amp;y=€%1B%09#%7F%C2%85😀", "щ%01.png", "é%1B"},
  };
  for (const auto& [charset, flavour, link, picture, alternative] : kCases) {
    const Output output = Convert(
        chunks,
        {.templateText = "{## anchor aref=next format=%url alttext=-}|"
                         "{## insert element=sections.1.body}{## insert element=pragma.cssfile}",
         .options = {{Option::kOutputCharset, Value(charset)}, {Option::kFlavour, flavour}},
         .callback = answer});
    ASSERT_EQ(output.status, Status::kOk);
    const std::string page = charset == kUnicode ? Decode(output.root(), "UTF-16") : output.root();
    EXPECT_THAT(page, StartsWith(alternative + "|")) << Value(charset);
    EXPECT_THAT(page, HasSubstr("href=\"" + link + "\"")) << Value(charset);
    EXPECT_THAT(page, HasSubstr("src=\"" + picture + "\"")) << Value(charset);
  }
}

TEST(Comparison, IgnoresCaseButNotLength) {
  EXPECT_EQ(EUw2scmpi(u"Insert", "iNSERT"), 0);
  EXPECT_LT(EUw2scmpi(u"if", "iffy"), 0);
  EXPECT_GT(EUw2scmpi(u"if\0"sv, "if"), 0);
  EXPECT_NE(EUw2scmpi(u"\u0169f", "if"), 0);
}

// What a browser shows of every charset, each page read back as browsers read its label.

/// Characters of many scripts and of the symbols that charsets share, a few thousand in all.
std::u16string SampleCharacters() {
  const struct {
    char16_t first, last, step = 1;
  } kBlocks[] = {
      // Latin, Greek, Cyrillic, Hebrew, Arabic, Thai
      {0x21, 0x7E},
      {0xA1, 0x24F},
      {0x2B0, 0x2FF},
      {0x370, 0x4FF},
      {0x5B0, 0x5F4},
      {0x600, 0x6FF},
      {0xE01, 0xE5B},
      // punctuation and symbols
      {0x2010, 0x205E},
      {0x20A0, 0x20BF},
      {0x2100, 0x218B},
      {0x2190, 0x2426},
      {0x2460, 0x27BF},
      // CJK, Hangul, and the forms of East Asian charsets
      {0x3000, 0x33FF},
      {0x4E00, 0x9FFF, 13},
      {0xF900, 0xFA2D, 7},
      {0xAC00, 0xD7A3, 17},
      {0xFE10, 0xFE19},
      {0xFE30, 0xFE6B},
      {0xFF01, 0xFFEE},
  };
  // Ideographs that some charsets have only at a second code.
  std::u16string sample = u"\u5605\u5ED0\u60A4\u732A\u96B6\u9FB0\u9FB1";
  for (const auto& [first, last, step] : kBlocks) {
    for (unsigned character = first; character <= last; character += step) {
      sample += static_cast<char16_t>(character);
    }
  }
  return sample;
}

/// Codes of a charset, as browsers read them: after an escape, one byte of `leads`, or two bytes.
struct Codes {
  std::string_view escape;
  std::pair<uint8_t, uint8_t> leads, trails{1, 0};  ///< No trails: codes of one byte.
};

constexpr Codes kAscii{"", {0x20, 0x7E}};
constexpr Codes kSingleByte[] = {{"", {0x20, 0xFF}}};
constexpr Codes kIso8859[] = {kAscii, {"", {0xA0, 0xFF}}};
constexpr Codes kEuc[] = {kAscii, {"", {0xA1, 0xFE}, {0xA1, 0xFE}}};
constexpr Codes kBig5Codes[] = {kAscii, {"", {0xA1, 0xFE}, {0x40, 0x7E}}, kEuc[1]};
constexpr Codes kShiftJisCodes[] = {
    kAscii, {"", {0xA1, 0xDF}}, {"", {0x81, 0x9F}, {0x40, 0xFC}}, {"", {0xE0, 0xFC}, {0x40, 0xFC}}};
constexpr Codes kEucJpCodes[] = {kAscii, {"", {0x8E, 0x8E}, {0xA1, 0xDF}}, kEuc[1]};
constexpr Codes kIso2022JpCodes[] = {
    kAscii,
    {"\x1B(J", {0x5C, 0x5C}},
    {"\x1B(J", {0x7E, 0x7E}},
    {"\x1B$B", {0x21, 0x28}, {0x21, 0x7E}},
    {"\x1B$B", {0x30, 0x74}, {0x21, 0x7E}},
};

/// Every charset that a page can be written in, and where its own codes lie: a character that
/// browsers read at one of them has to be written as itself. No codes: it has every character.
struct PageCharset {
  Charset charset;
  std::span<const Codes> codes;
  bool browsersKnowIt = true;
};

constexpr PageCharset kPageCharsets[] = {
    {kUtf8, {}},
    {kUnicode, {}},
    {kWindows874, kSingleByte},
    {kWindows1250, kSingleByte},
    {kWindows1251, kSingleByte},
    {kWindows1252, kSingleByte},
    {kWindows1253, kSingleByte},
    {kWindows1254, kSingleByte},
    {kWindows1255, kSingleByte},
    {kWindows1256, kSingleByte},
    {kWindows1257, kSingleByte},
    {kIso8859_1, kIso8859},
    {kIso8859_2, kIso8859},
    {kIso8859_3, kIso8859},
    {kIso8859_4, kIso8859},
    {kIso8859_5, kIso8859},
    {kIso8859_6, kIso8859},
    {kIso8859_7, kIso8859},
    {kIso8859_8, kIso8859},
    {kIso8859_9, kIso8859},
    {kKoi8R, kSingleByte},
    {kMacRoman, kSingleByte},
    {kMacCyrillic, kSingleByte},
    {kMacCentralEuropean, kSingleByte, false},
    {kMacGreek, kSingleByte, false},
    {kMacTurkish, kSingleByte, false},
    {kGb2312, kEuc},
    {kBig5, kBig5Codes},
    {kEucKr, kEuc},
    {kShiftJis, kShiftJisCodes},
    {kEucJp, kEucJpCodes},
    {kIso2022Jp, kIso2022JpCodes},
};

/// Addresses with characters that some charsets have of their own and others lack, in every part
/// of a URL, one that is percent-encoded already, and one with controls.
constexpr std::u16string_view kAddresses[] = {
    u"http://example.com/отчёт/2024.htm?q=щи#глава",
    u"http://example.com/café/€ “x”.htm?q=é€&r=😀#é😀",
    u"http://example.com/a.htm?x=ü&y=€",
    u"http://example.com/一/あ한.htm?q=中#文",
    u"http://example.com/日本語/ﾌｧｲﾙ.htm?検索=東京&ｶﾅ=ｱ#見出し",
    u"http://example.com/한국어/문서.htm?검색=서울#제목",
    u"http://example.com/%D0%BE/a%20b.htm?q=%E2%82%AC#%C3%A9",
    u"http://bücher.example/ü.htm?ü#ü",
    u"http://example.com/a\u001Bb/\u0001.htm?c=\u007F\u0085d#e\u001Ff",
    u"relative/ñ ü.htm?ä#ö",
};

/// Where a picture lies, as the application names it.
constexpr std::u16string_view kPictureAddress = u"картинка é.png?ß";

/// A page that has each character in a paragraph of its own, and after them a paragraph of links
/// and a picture. It tells the page that holds it in a frame what each paragraph shows and where
/// each link leads.
constexpr char kReadBackTemplate[] = R"html(<html><head>
<meta charset="{## insert element=pragma.charset}">
<link rel="stylesheet" href="{## insert element=pragma.cssfile}">
<script>onload = function () {
  var shown = [], links = [];
  for (var paragraph of document.querySelectorAll("p")) {
    if (!paragraph.querySelector("a, img")) shown.push(paragraph.textContent);
  }
  for (var link of document.querySelectorAll("a[href]")) links.push(link.href);
  for (var image of document.images) links.push(image.src);
  parent.postMessage({page: location.pathname.split("/").pop(), charset: document.characterSet,
                      shown: shown, links: links}, "*");
};</script></head><body>{## insert element=sections.1.body}</body></html>)html";

/// Loads the pages in frames and writes a line of where each address leads as a browser takes it
/// from a script, and for each page a line of what each paragraph shows (its code points, or "-"),
/// a line that tells for each sample character whether the page's charset, as browsers read it,
/// has it among the page's codes, and a line of where its links lead.
constexpr char kFramesScript[] = R"js(
var left = Object.keys(pages).length, lines = [addresses.map(function (address) {
  return new URL(address, location.href).href;
}).join(" ")];
function Has(label, codes) {
  var decoder = new TextDecoder(label), has = new Set();
  function Add(bytes) {
    var text = decoder.decode(new Uint8Array(bytes));
    if (Array.from(text).length == 1) has.add(text);
  }
  for (var part of codes) {
    for (var lead = part.l[0]; lead <= part.l[1]; ++lead) {
      if (part.t[0] > part.t[1]) Add(part.e.concat([lead]));
      for (var trail = part.t[0]; trail <= part.t[1]; ++trail) Add(part.e.concat([lead, trail]));
    }
  }
  return has;
}
onmessage = function (event) {
  var page = event.data.page, codes = pages[page], has = codes && Has(event.data.charset, codes);
  lines.push(page + " " + event.data.shown.map(function (text) {
    return Array.from(text).map(function (c) { return c.codePointAt(0).toString(16); }).join(".")
        || "-";
  }).join(" "));
  lines.push(page + " " + Array.from(sample).map(function (c) {
    return !has || has.has(c) ? "1" : "0";
  }).join(""));
  lines.push(page + " " + event.data.links.join(" "));
  if (--left == 0) {
    document.getElementById("out").textContent = lines.join("\n");
    document.title = "done";
  }
};
for (var name in pages) {
  var frame = document.createElement("iframe");
  frame.src = name;
  // Unseen, a frame is not laid out, which takes most of the time.
  frame.style.display = "none";
  document.body.appendChild(frame);
}
)js";

std::string JsonOf(std::span<const Codes> codes) {
  if (codes.empty()) return "null";
  std::ostringstream json;
  json << "[";
  for (const Codes& part : codes) {
    json << "{e: [";
    for (const char byte : part.escape) json << int{byte} << ",";
    json << "], l: [" << int{part.leads.first} << "," << int{part.leads.second} << "], t: ["
         << int{part.trails.first} << "," << int{part.trails.second} << "]},";
  }
  json << "]";
  return json.str();
}

std::string JsString(std::u16string_view text) {
  std::ostringstream escaped;
  escaped << '"' << std::hex;
  for (const char16_t unit : text) {
    escaped << "\\u" << std::setw(4) << std::setfill('0') << uint32_t{unit};
  }
  escaped << '"';
  return escaped.str();
}

/// What each page shows, by its name, one text to a paragraph.
struct ReadBack {
  std::vector<std::u32string> shown;
  std::string has;                 ///< '1' for each sample character that its charset has.
  std::vector<std::string> links;  ///< Where its links lead, as a browser resolves them.
};

std::u32string CodePoints(std::string_view hex) {
  std::u32string text;
  if (hex == "-") return text;
  std::istringstream points{std::string(hex)};
  for (std::string point; std::getline(points, point, '.');) {
    text += static_cast<char32_t>(std::stoul(point, nullptr, 16));
  }
  return text;
}

/// What the browser read of each page, and where it takes each address to lead, in the same form
/// as the links of a page.
struct Browsed {
  std::map<std::string, ReadBack> pages;
  std::vector<std::string> addresses;
};

Browsed ReadInBrowser(const std::map<std::string, std::string>& pages,
                      const std::map<std::string, std::string>& codes, std::u16string_view sample,
                      std::span<const std::u16string_view> addresses) {
  const TemporaryFolder folder;
  std::string index =
      "<html><head><meta charset=\"utf-8\"></head><body><pre id=\"out\"></pre>"
      "<script>var sample = " +
      JsString(sample) + ", addresses = [";
  for (const std::u16string_view address : addresses) index += JsString(address) + ",";
  index += "], pages = {";
  for (const auto& [name, bytes] : pages) {
    folder.Write(name, bytes);
    index += "\"" + name + "\": " + codes.at(name) + ",\n";
  }
  folder.Write("index.html", index + "};" + kFramesScript + "</script></body></html>");
  const std::string dump = DomInBrowser(folder, "index.html");
  EXPECT_NE(dump.find("<title>done</title>"), std::string::npos) << dump.substr(0, 2000);
  Browsed read;
  const size_t start = dump.find("<pre id=\"out\">") + 14;
  std::istringstream lines(dump.substr(start, dump.find("</pre>") - start));
  std::string resolved;
  std::getline(lines, resolved);
  std::istringstream leads(resolved);
  for (std::string url; leads >> url;) read.addresses.push_back(url);
  for (std::string shown, has, links;
       std::getline(lines, shown) && std::getline(lines, has) && std::getline(lines, links);) {
    std::istringstream texts(shown);
    std::string name, text;
    texts >> name;
    ReadBack& page = read.pages[name];
    while (texts >> text) page.shown.push_back(CodePoints(text));
    page.has = has.substr(has.find(' ') + 1);
    std::istringstream urls(links);
    for (urls >> name; urls >> text;) page.links.push_back(text);
  }
  return read;
}

/// The paragraphs of a page that no browser reads, read by the host's own map of its charset.
ReadBack ReadByTheHost(std::string_view page, Charset charset, size_t characters) {
  CharMapHandle map;
  EXPECT_EQ(UTCreateMap({charset, kUnicode, 0}, map), Status::kOk);
  std::u16string text;
  for (const char byte : page) text += UTMapCharRtn(*map, 0)[static_cast<uint8_t>(byte)];
  const std::string markup = UTWideToUTF8(text);
  ReadBack read{.has = std::string(characters, '0')};
  for (size_t at = markup.find("<p"); at != std::string::npos; at = markup.find("<p", at + 1)) {
    const size_t textStart = markup.find('>', at) + 1;
    if (markup.compare(textStart, 2, "<a") == 0) continue;
    const std::string shown =
        VisibleText(markup.substr(textStart, markup.find('<', textStart) - textStart));
    const std::u16string wide = UTUTF8ToWide(shown);
    std::u32string points;
    for (std::u16string_view rest = wide; !rest.empty();) points += TakeCharacter(rest);
    read.shown.push_back(points);
  }
  return read;
}

std::string Hex(char32_t character) {
  std::ostringstream hex;
  hex << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
      << uint32_t{character};
  return hex.str();
}

/// How a page is written: what its charset lacks is referred to, or else replaced, whatever the
/// replacement's code.
struct Writing {
  uint32_t flavour;
  std::optional<uint32_t> replacement;
};

TEST(PageCharsets, ShowEachCharacterAsItselfOrTheReplacementInABrowser) {
  constexpr uint32_t kWithout = 20;
  constexpr Writing kWritings[] = {{23}, {kWithout}, {35, ' '}, {23, 0xA0}};
  const std::u16string sample = SampleCharacters();
  DocumentBuilder document;
  for (const char16_t character : sample) document.Paragraph(std::u16string(1, character));
  document.Paragraph();
  for (const std::u16string_view address : kAddresses) {
    document.BeginLink({.url = address}).Text(u"link").EndLink();
  }
  document.Embed({.picture = {.link = std::u16string(kPictureAddress)}});
  const host::Chunks chunks = document.Finish();
  const auto referToPicture = [](Callback code, void* record) {
    if (code != Callback::kProcessLink) return Status::kNotHandled;
    static_cast<EULINKINFO*>(record)->action = LinkAction::kRefer;
    return Status::kOk;
  };

  std::map<std::string, std::string> pages, codes;
  std::map<std::string, ReadBack> read;
  std::map<std::string, std::pair<Charset, uint32_t>> what;
  for (const PageCharset& page : kPageCharsets) {
    for (const auto& [flavour, replacement] : kWritings) {
      Settings settings{
          .templateText = kReadBackTemplate,
          .options = {{Option::kOutputCharset, Value(page.charset)}, {Option::kFlavour, flavour}},
          .callback = referToPicture};
      if (replacement) settings.options[Option::kReplacementCharacter] = *replacement;
      const Output output = Convert(chunks, settings);
      ASSERT_EQ(output.status, Status::kOk);
      std::ostringstream name;
      name << std::hex << Value(page.charset) << "-" << std::dec << flavour << "-"
           << replacement.value_or(0) << ".htm";
      what[name.str()] = {page.charset, flavour};
      if (page.browsersKnowIt) {
        pages[name.str()] = output.root();
        codes[name.str()] = JsonOf(page.codes);
      } else {
        read[name.str()] = ReadByTheHost(output.root(), page.charset, sample.size());
      }
    }
  }
  std::vector<std::u16string_view> addresses(std::begin(kAddresses), std::end(kAddresses));
  addresses.push_back(kPictureAddress);
  Browsed browsed = ReadInBrowser(pages, codes, sample, addresses);
  read.merge(browsed.pages);
  ASSERT_EQ(read.size(), what.size());
  ASSERT_EQ(browsed.addresses.size(), addresses.size());

  for (const auto& [name, page] : read) {
    const auto [charset, flavour] = what.at(name);
    ASSERT_EQ(page.shown.size(), sample.size()) << name;
    // A link leads where the address leads from a UTF-8 page, from a page of any charset. A
    // browser would send the query of a page of another charset in that charset's codes, and a
    // reference for a character that the charset lacks, so such a page can hold only ASCII there.
    if (pages.contains(name)) {
      ASSERT_EQ(page.links.size(), addresses.size()) << name;
      for (size_t i = 0; i < page.links.size(); ++i) {
        EXPECT_EQ(page.links[i], browsed.addresses[i])
            << name << ": " << UTWideToUTF8(addresses[i]);
      }
    }
    std::ostringstream faults;
    int count = 0;
    for (size_t i = 0; i < sample.size(); ++i) {
      const char16_t character = sample[i];
      const std::u32string& shown = page.shown[i];
      if (shown == std::u32string(1, character)) continue;
      // Without references, what the charset lacks is replaced, or given a plain quote or dash.
      const char16_t fallback = FallbackCharacter(character, kUnicode, charset, u'*');
      if (flavour == kWithout && page.has[i] == '0' &&
          (shown == U"*" || shown == std::u32string(1, fallback))) {
        continue;
      }
      if (++count <= 20) {
        faults << " " << Hex(character) << " as";
        for (const char32_t point : shown) faults << " " << Hex(point);
      }
    }
    EXPECT_EQ(count, 0) << name << ":" << faults.str();
  }
}

}  // namespace
}  // namespace pagewright::test
