/*
 * Checks how character, paragraph and style formatting is written, as CSS or as older HTML tags.
 * Most tests build a document, convert its body with a flavour number and compare the exact
 * markup; in these tests 22 yields tags, 23 and 35 yield classes with inline styles for what
 * differs, and 33 and 34 yield inline styles without classes. SheetOf fetches the separate style
 * sheet where the rules behind the classes matter. Expected strings include the leading spaces of
 * the style text, so a change in spacing or order shows up as a failure.
 */
#include <gmock/gmock.h>

#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr Colour kRed = Rgb(0xFF, 0, 0);
// An attribute counts only if it is stated; stated but not on means switched off, which is
// different from being inherited.
constexpr HTMLCHARFMT kBold{.stated = CharAttr::kBold, .on = CharAttr::kBold};

DocumentBuilder& ParagraphIn(StyleId style, DocumentBuilder& document) {
  return document.Paragraph(document.AddFormat(HTMLPARAFMT{.styleId = style}));
}

std::string SheetOf(DocumentBuilder& document, std::map<Option, uint32_t> options = {}) {
  // Line breaks are turned off so that rules can be compared as single strings.
  options[Option::kNoNewlines] = 1;
  return Convert(document, {.options = options}).Ending(".css").at(0);
}

TEST(Characters, ShowAsCssOrAsTags) {
  using enum CharAttr;
  const auto on = [](CharAttrs attributes) {
    return HTMLCHARFMT{.stated = attributes, .on = attributes};
  };
  const struct {
    // Heights and spacing are in twentieths of a point: a height of 179 is 8.95 and is cut to 8pt,
    // and condensed spacing of 40 gives -2pt. A colour or background that is stated without a
    // value writes nothing.
    HTMLCHARFMT format;
    // The two forms cannot say the same things. CSS underlines the space as well, while tags can
    // underline word by word; small capitals, spacing and background have no tag here. In CSS the
    // quote in a face is escaped as \27 with a space to end the escape, which keeps it from
    // closing the string.
    std::string css, tags;
  } kCases[] = {
      {on({kShadow, kItalic}), " font-weight: bold; font-style: italic;", "<b><i>a b</i></b>"},
      {on({kDoubleUnderline, kStrikeout}), " text-decoration: underline line-through;",
       "<s><strike><u>a b</u></strike></s>"},
      {on(kWordUnderline), " text-decoration: underline;", "<u>a</u> <u>b</u>"},
      {on(kSubscript), " font-size: 7pt; vertical-align: sub;", "<sub>a b</sub>"},
      {{.stated = kBaseline, .baseline = 60}, " vertical-align: super;", "<sup>a b</sup>"},
      {on({kSmallCapitals, kCapitals}), " font-variant: small-caps; text-transform: uppercase;",
       "a b"},
      {on(kEngraved), " color: #808080;", "<font color=\"#808080\">a b</font>"},
      {{.stated = {kHeight, kColour}, .height = 179, .colour = kRed},
       " font-size: 8pt; color: #FF0000;",
       "<font color=\"#FF0000\" size=\"1\">a b</font>"},
      {{.stated = {kHeight, kColour, kBackground}, .height = 600},
       " font-size: 30pt;",
       "<font size=\"7\">a b</font>"},
      {{.stated = {kSpacing, kBackground},
        .spacing = 40,
        .spacingMode = Spacing::kCondensed,
        .background = kRed},
       " background-color: #FF0000; letter-spacing: -2pt;",
       "a b"},
      {{.stated = kFace, .face = u"x';}<é"},
       R"( font-family: 'x\27 ;}\3c \e9 ', 'Arial';)",
       "<font face=\"x';}&lt;é\">a b</font>"},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.Text(u"a b", document.AddFormat(test.format));
    EXPECT_EQ(BodyMarkup(document, 34), "<p><span style=\"" + test.css + "\">a b</span></p>");
    EXPECT_EQ(BodyMarkup(document, 22), "<p>" + test.tags + "</p>");
  }
}

TEST(Characters, LoseWhatTheFontFlagsTakeAway) {
  DocumentBuilder document;
  document.Text(u"a", document.AddFormat(HTMLCHARFMT{
                          .stated = {CharAttr::kHeight, CharAttr::kColour, CharAttr::kFace},
                          .height = 400,
                          .colour = kRed,
                          .face = u"Arial"}));
  // The flags are bits: 5 takes away size and face, 2 takes away colour, and 7 takes away the
  // three together, so that no element is left.
  EXPECT_EQ(BodyMarkup(document, 23, {{Option::kFontFlags, 5}}),
            "<p><span style=\" color: #FF0000;\">a</span></p>");
  EXPECT_EQ(BodyMarkup(document, 22, {{Option::kFontFlags, 2}}),
            "<p><font size=\"6\" face=\"Arial\">a</font></p>");
  EXPECT_EQ(BodyMarkup(document, 22, {{Option::kFontFlags, 7}}), "<p>a</p>");

  // The template inserts the same body twice with the option in between, which shows that the
  // flags can change midway and affect only what follows.
  const std::string body = "{## insert element=sections.1.body}";
  EXPECT_EQ(Convert(document, {body + "{## option fontflags=suppress_sizeface}" + body,
                               {{Option::kFlavour, 22}, {Option::kNoNewlines, 1}}})
                .root(),
            R"(<p><font color="#FF0000" size="6" face="Arial">a</font></p>)"
            R"(<p><font color="#FF0000">a</font></p>)");
}

TEST(Characters, LoseOnlyAFaceThatCannotBeWritten) {
  const struct {
    std::u16string_view face;
    Charset faceCharset, output;
    // In the first two cases the replacement is a character the face really contains, so finding
    // it in the converted name must not be taken for a failed conversion.
    uint32_t replacement;
    std::string css, tags;
  } kCases[] = {
      {u"Arial", Charset::kUnicode, Charset::kUtf8, 'A', " style=\" font-family: 'Arial';\"",
       " face=\"Arial\""},
      {u"Café", Charset::kUnicode, Charset::kWindows1252, 0xE9,
       R"( style=" font-family: 'Caf\e9 ', 'Arial';")", " face=\"Caf\xE9\""},
      // Only a style can name it in iso-8859-5.
      {u"Café", Charset::kUnicode, Charset::kIso8859_5, '*',
       R"( style=" font-family: 'Caf\e9 ', 'Arial';")", ""},
      // Windows-1251 has no character at 0x98.
      {u"\x98x", Charset::kWindows1251, Charset::kUtf8, '*', "", ""},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.Text(u"a b", document.AddFormat(HTMLCHARFMT{
                              .stated = CharAttr::kFace,
                              .face = test.face,
                              .faceCharset = test.faceCharset,
                          }));
    const std::map<Option, uint32_t> options = {
        {Option::kOutputCharset, static_cast<uint32_t>(test.output)},
        {Option::kReplacementCharacter, test.replacement}};
    // Without attributes the element itself is expected to be missing, while the text stays.
    const auto element = [](std::string_view name, const std::string& attributes) {
      const std::string open = attributes.empty() ? "" : "<" + std::string(name) + attributes + ">";
      const std::string close = attributes.empty() ? "" : "</" + std::string(name) + ">";
      return "<p>" + open + "a b" + close + "</p>";
    };
    EXPECT_EQ(BodyMarkup(document, 34, options), element("span", test.css));
    EXPECT_EQ(BodyMarkup(document, 22, options), element("font", test.tags));
  }
}

TEST(Characters, ChangeTheirFontWithTheirScript) {
  // The format keeps a pointer to these fonts, so they are static. The letter a takes the ASCII
  // font and 日 the Asian one, while é belongs to neither and keeps the plain face.
  static constexpr SCRIPTFONTS kFonts{.asian = {u"Mincho"}, .ascii = {u"Roman"}};
  DocumentBuilder document;
  document
      .Amend({.stated = CharAttr::kFace, .altFont = true, .face = u"Plain", .scriptFonts = &kFonts})
      .Text(u"a日é");
  EXPECT_THAT(AttributeValues(BodyMarkup(document, 22), "font", "face"),
              ElementsAre("Roman", "Mincho", "Plain"));
}

TEST(Spans, StateOnlyWhatIsNotGivenFurtherOut) {
  DocumentBuilder document;
  ParagraphIn(document.AddStyle({.name = u"Loud", .characters = kBold}), document)
      .Text(u"a", On(CharAttr::kBold, document));
  // Bold is stated but not on, so b must undo what the class gives with font-weight: normal,
  // whereas a repeats the class and needs no span.
  HTMLCHARFMT format{.stated = CharAttr::kBold};
  document.Text(u"b", document.AddFormat(format));
  // Only italic is added, so the span of c opens inside that of b; d has no format of its own and
  // closes both.
  format.Switch(CharAttr::kItalic);
  document.Text(u"c", document.AddFormat(format)).Text(u"d");
  EXPECT_EQ(
      BodyMarkup(document, 23),
      R"(<p class="Loud">a<span class="Loud--Char" style=" font-weight: normal;">b)"
      R"(<span class="Loud--Char" style=" font-weight: normal; font-style: italic;">c</span></span>d</p>)");
  // No tag can turn bold off, so the element is closed before b and opened again for d.
  EXPECT_EQ(BodyMarkup(document, 22), "<p><b>a</b>b<i>c</i><b>d</b></p>");
}

TEST(Spans, TurnGrayOffWithTheColourInEffect) {
  constexpr HTMLCHARFMT kCarved{.stated = CharAttr::kEngraved, .on = CharAttr::kEngraved};
  DocumentBuilder document;
  ParagraphIn(document.AddStyle({.name = u"Carved", .characters = kCarved}), document)
      .Text(u"a")
      .Text(u"b", document.AddFormat(HTMLCHARFMT{.stated = CharAttr::kEngraved}))
      .Text(u"c");
  // Engraved text is shown by gray alone. Once the class sets gray, b has to state black to get
  // rid of it, as leaving the colour out would inherit the gray.
  const std::string byClass =
      R"(<p class="Carved">a<span class="Carved--Char" style=" color: #000000;">b</span>c</p>)";
  EXPECT_EQ(BodyMarkup(document, 23), byClass);
  EXPECT_EQ(BodyMarkup(document, 35), byClass);
  // Without classes there is nothing to inherit from, so each run states its own colour.
  EXPECT_EQ(
      BodyMarkup(document, 33),
      R"(<p style=" margin-top: 0pt; margin-bottom: 0pt;"><span style=" color: #808080;">a</span>)"
      R"(<span style=" color: #000000;">b</span><span style=" color: #808080;">c</span></p>)");
  EXPECT_THAT(SheetOf(document), HasSubstr(".Carved{ color: #808080;}"));
}

TEST(Spans, KeepTextGrayWhereAClassGivesItAColour) {
  using enum CharAttr;
  DocumentBuilder document;
  const StyleId blue =
      document.AddStyle({.name = u"Blue",
                         .kind = StyleKind::kCharacter,
                         .characters = {.stated = kColour, .colour = Rgb(0, 0, 0xFF)}});
  const StyleId carved =
      document.AddStyle({.name = u"Carved", .characters = {.stated = kEngraved, .on = kEngraved}});
  // The style attribute is always added to what is stated, since otherwise the style id would not
  // count.
  const auto inBlue = [&](CharAttrs stated, CharAttrs on) {
    return document.AddFormat(HTMLCHARFMT{.stated = stated | kStyle, .on = on, .styleId = blue});
  };
  // The paragraph style makes b and c gray, but the Blue class would colour them blue, so gray is
  // stated again inside it. For d engraving is off, and the style's own blue is stated to undo the
  // gray around it.
  ParagraphIn(carved, document)
      .Text(u"a")
      .Text(u"b", inBlue({}, {}))
      .Text(u"c", inBlue(kBold, kBold))
      .Text(u"d", inBlue(kEngraved, {}));
  // Embossed text turns gray in the same way, here against a paragraph whose class is blue.
  ParagraphIn(blue, document).Text(u"e", On(kEmbossed, document));
  const std::string byClass =
      R"(<p class="Carved">a<span class="Blue--Char"><span class="Blue--Char" style=" color: #808080;">b)"
      R"(<span class="Blue--Char" style=" font-weight: bold; color: #808080;">c</span></span>)"
      R"(<span class="Blue--Char" style=" color: #0000FF;">d</span></span></p>)"
      R"(<p class="Blue"><span class="Blue--Char" style=" color: #808080;">e</span></p>)";
  EXPECT_EQ(BodyMarkup(document, 23), byClass);
  EXPECT_EQ(BodyMarkup(document, 35), byClass);
}

TEST(Spans, ForDirectionsDoNotPileUp) {
  DocumentBuilder document;
  // The paragraph runs right to left, so the left-to-right text needs a span. The space must not
  // break it: a, space and b share one, and c, which follows the paragraph's direction again,
  // stands outside it.
  document.Paragraph(
      document.AddFormat(HTMLPARAFMT{.stated = ParaAttr::kDirection, .rightToLeft = true}));
  document.Text(u"a")
      .Special(SpecialChar::kSpace)
      .Text(u"b")
      .Text(u"c", On(CharAttr::kRightToLeft, document))
      .Paragraph(u"d");
  EXPECT_EQ(
      BodyMarkup(document, 23),
      R"(<p dir="RTL"><span dir="LTR"></span><span dir="LTR">a b</span><span dir="RTL"></span>c</p><p>d</p>)");
}

TEST(Styles, InheritThroughChainsOfAnyLength) {
  DocumentBuilder document;
  StyleId style =
      document.AddStyle({.name = u"Root",
                         .paragraph = {.stated = ParaAttr::kSpaceAfter, .spaceAfter = 200},
                         .characters = kBold});
  // Forty styles that add nothing lie between Root and Leaf, so a limit on the depth of the search
  // would lose bold and the space after, 200 / 20 = 10pt.
  for (int link = 0; link < 40; ++link)
    style = document.AddStyle({.name = u"Link", .parent = style});
  ParagraphIn(document.AddStyle({.name = u"Leaf", .parent = style, .headingLevel = 2}), document)
      .Text(u"a");
  EXPECT_EQ(BodyMarkup(document, 23), "<h2 class=\"Leaf\">a</h2>");
  // The rule of the leaf holds what it inherited, and styles that no text uses directly get no
  // rule.
  EXPECT_THAT(
      SheetOf(document),
      AllOf(EndsWith(
                ".Leaf{ margin-bottom: 10pt; font-size: 12pt; font-weight: bold; color: #000000;}"),
            Not(HasSubstr("Root")), Not(HasSubstr("Link"))));
}

TEST(Styles, GetClassNamesThatAreValidAndTheirOwn) {
  DocumentBuilder document;
  // A hyphen is doubled and other characters become a hyphen and four hex digits, so an escape
  // cannot be confused with a hyphen in the name. At the start "dash" stands in for the hyphen.
  // "same" gets a number because it differs from "Same" only in case.
  for (const char16_t* name : {u"1st-x y", u" z", u"Same", u"same", u"é", u""}) {
    ParagraphIn(document.AddStyle({.name = name, .characters = kBold}), document).Text(u"a");
  }
  // Nameless styles share a class when their formatting is the same, so this one reuses a name and
  // the italic one below gets the next number.
  ParagraphIn(document.AddStyle({.characters = kBold}), document)
      .Text(u"a twin of the one without a name");
  ParagraphIn(document.AddStyle({.characters = {.stated = CharAttr::kItalic}}), document)
      .Text(u"another without a name");
  const auto classes = [&](uint32_t simple) {
    return AttributeValues(BodyMarkup(document, 23, {{Option::kSimpleClassNames, simple}}), "p",
                           "class");
  };
  EXPECT_THAT(classes(0), ElementsAre("1st--x-0020y", "dash0020z", "Same", "same-3", "dash00e9",
                                      "UnnamedStyle01", "UnnamedStyle01", "UnnamedStyle02"));
  EXPECT_THAT(classes(1), ElementsAre("1st-xy", "z", "Same", "same-3", "UnnamedStyle01",
                                      "UnnamedStyle02", "UnnamedStyle02", "UnnamedStyle03"));
  // A CSS identifier cannot begin with a digit, so the selector writes 1 as \31 and a space, while
  // the class attribute keeps it plain.
  EXPECT_THAT(SheetOf(document), HasSubstr(R"(.\31 st--x-0020y{ font-weight: bold;})"));
}

TEST(Paragraphs, StateTheirBoxInline) {
  DocumentBuilder document;
  const StyleId style = document.AddStyle(
      {.name = u"Box", .paragraph = {.stated = ParaAttr::kLeftIndent, .leftIndent = 400}});
  HTMLPARAFMT format{.stated = {ParaAttr::kBorders, ParaAttr::kShading, ParaAttr::kFirstIndent},
                     .styleId = style,
                     .firstIndent = -200,
                     .shading = {ShadingPattern::kHatched}};
  format.borders.top = {20, kRed, LineStyle::kDouble, 60};
  format.borders.left = {15, kBlack, LineStyle::kDashDot, 0, 100};
  document.Paragraph(document.AddFormat(format)).Text(u"a");
  // Values are divided by 20 for points. The margin is 400 from the style plus 100 from the left
  // border, so 25pt; the top padding is 60, so 3pt. The left width of 15 is rounded up to 1pt, and
  // the double line of 20 comes out as 2pt. Sides run top, right, bottom, left, and those without
  // a border still need a place in each list.
  EXPECT_THAT(AttributeValues(BodyMarkup(document, 23), "p", "style"),
              ElementsAre(" margin-left: 25pt; border-width: 2pt 0pt 0pt 1pt; border-color: "
                          "#FF0000 #FFFFFF #FFFFFF #000000;"
                          " border-style: double none none dashed; padding-top: 3pt; text-indent: "
                          "-10pt; background-color: #BFBFBF;"));
}

}  // namespace
}  // namespace pagewright::test
