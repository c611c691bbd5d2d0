/*
 * Checks how text and paragraphs come out: hyphens at line ends, colours, font sizes, attribute
 * scopes, list numbers, margins and archive fields. Amend changes the formatting of the text added
 * after it, so the order of builder calls is part of each input. Results are read as bare text
 * through Outline or TextOf, or searched for in the markup.
 */
#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(Text, LosesOnlyTheHyphenThatPartedAWord) {
  DocumentBuilder document;
  // The mark that makes a hyphen droppable comes after it, here with a change of format in
  // between, and must still remove it. The hyphen of "ter-" has no such mark behind it and stays.
  document.Text(u"wa-").Amend(Switched(CharAttr::kBold)).Special(SpecialChar::kHyphenatedLineEnd);
  document.Text(u"ter-").Amend(Switched(CharAttr::kItalic)).Text(u"proof");
  EXPECT_EQ(TextOf(document), "water-proof");
}

TEST(Text, TakesPaletteColoursFromItsSection) {
  DocumentBuilder document;
  const auto coloured = [&](uint32_t index) {
    return document.AddFormat(
        HTMLCHARFMT{.stated = CharAttr::kColour, .colour = kPaletteColour | index});
  };
  const Colour first[] = {kWhite, Rgb(255, 0, 0)}, second[] = {kWhite, Rgb(0, 0, 255)};
  document.TextSection().Palette(first).Text(u"red", coloured(1));
  // Index 1 is red in the first section and blue in this one. Index 2 lies past the end of a
  // palette of two and must give no colour but black, whether that is written out or not.
  document.TextSection().Palette(second).Text(u"blue", coloured(1)).Text(u"black", coloured(2));
  const std::string page = BodyMarkup(document, kFontFlavour);
  EXPECT_THAT(page, ContainsRegex("#FF0000[^>]*>red.*#0000FF[^>]*>blue"));
  EXPECT_EQ(CountOf("color=", page) - CountOf("#000000", page), 2);
}

TEST(Text, IsMeasuredInTheUnitsOfItsSection) {
  // At 144 units per inch, 400 units are 400 / 144 * 72 = 200pt. For 71 and 0 the height is read
  // as twips instead: 400 / 20 = 20pt.
  const std::pair<uint32_t, const char*> kCases[] = {{144, "200pt"}, {71, "20pt"}, {0, "20pt"}};
  for (const auto& [unitsPerInch, size] : kCases) {
    DocumentBuilder document;
    document.TextSection(unitsPerInch)
        .Amend({.stated = CharAttr::kHeight, .height = 400})
        .Text(u"a");
    EXPECT_THAT(BodyMarkup(document, kCssFlavour), HasSubstr(std::string("font-size: ") + size));
  }
}

TEST(Text, InASpanIsScaledByTheTransformsInForce) {
  DocumentBuilder document;
  const auto span = [&](std::u16string_view text) {
    document.Item({ItemKind::kSpanBegin}).Amend({.stated = CharAttr::kHeight, .height = 200});
    document.Text(text).Item({ItemKind::kSpanEnd});
  };
  // The scales multiply: 200 twips are 10pt, times 2 * 1.5 gives 30pt. A reset drops both.
  document.Paragraph().Transform({.scale = 2}).Transform({.scale = 1.5});
  span(u"large");
  document.Transform({.resets = true});
  span(u"plain");
  EXPECT_THAT(BodyMarkup(document, kCssFlavour),
              ContainsRegex("font-size: 30pt[^>]*>large.*font-size: 10pt[^>]*>plain"));
}

TEST(Text, GoesOnAsItWasBehindAnAttributeScope) {
  DocumentBuilder document;
  document.Amend(Switched(CharAttr::kItalic)).Text(u"a").BeginTag(TagId::kAttributeScope);
  document.Amend(Switched(CharAttr::kBold)).Text(u"b").EndTag().Text(u"c");
  const std::string page = BodyMarkup(document, kPlainFlavour);
  EXPECT_EQ(Outline(page, {"b"}), "a<b>b</b>c");
  // Italics must reach c again after the scope ends; whether they are closed and reopened around b
  // is left open.
  EXPECT_THAT(Outline(page, {"i"}), testing::EndsWith("c</i>"));
}

TEST(Paragraphs, WithoutFormattingOfTheirOwnGoOnInThatBefore) {
  DocumentBuilder document;
  const CHUNKITEM end{ItemKind::kBreak, static_cast<uint32_t>(BreakType::kOtherParagraph)};
  document.Paragraph({}, {AddDecimalList(document), 1, 5}).Text(u"a").Item(end).Text(u"b");
  EXPECT_EQ(TextOf(document), "5.a6.b");
}

TEST(Paragraphs, AreIndentedByWiderPageMargins) {
  DocumentBuilder document;
  document.Page({.leftMargin = 1000, .rightMargin = 1000}).Paragraph(u"a");
  document.Page({.leftMargin = 3000, .rightMargin = 1000}).Paragraph(u"b").Heading(1, u"c");
  document.Paragraph(u"d").BeginFrame({}).Text(u"e").EndFrame();
  // The margin grows by 2000 twips, which is 100pt, for b, the heading c and d. The text in the
  // frame is not indented again.
  EXPECT_EQ(CountOf("margin-left: 100pt", BodyMarkup(document, kCssFlavour)), 3);
}

TEST(Text, OfAnArchiveRecordIsItsFormattedField) {
  DocumentBuilder document;
  const host::ArchiveRecord records[] = {{u"a.txt", 1234}};
  const Output output = ConvertWithFonts(document.Archive(records),
                                         {.templateText = "{## insert element=sections.1.size}"});
  EXPECT_EQ(Outline(output.root()), "1234");
}

}  // namespace
}  // namespace pagewright::test
