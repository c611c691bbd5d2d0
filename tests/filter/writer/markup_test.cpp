/*
 * Checks the markup written for inline formats, links, hidden text, images and frames. Each test
 * builds a small document and compares its body, mostly at flavour 22, with the exact tags
 * expected. Other flavours and options are then tried on the same document where they change the
 * result.
 */
#include <gmock/gmock.h>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

// Bold goes outside italic and a link outside both, whichever came first. When bold joins italic
// at b, the i is closed and reopened inside the b, so that at c only the i has to end. The link at
// d likewise closes and reopens the bold.
TEST(InlineMarkup, NestsInOneOrderWhateverTheOrderOfChanges) {
  DocumentBuilder document;
  document.Text(u"a", On(CharAttr::kItalic, document))
      .Text(u"b", On({CharAttr::kItalic, CharAttr::kBold}, document));
  document.Format(On(CharAttr::kBold, document))
      .Text(u"c")
      .BeginLink({u"http://x/?a&\"b"})
      .Text(u"d")
      .EndLink();
  document.Text(u"e").Paragraph().Format(On(CharAttr::kBold, document)).Text(u"f");
  EXPECT_EQ(BodyMarkup(document, 22),
            "<p><i>a</i><b><i>b</i>c</b><a "
            "href=\"http://x/?a&amp;&quot;b\"><b>d</b></a><b>e</b></p><p><b>f</b></p>");
}

TEST(Links, NeverNestAndGoOnWhereTheyWereInterrupted) {
  DocumentBuilder document;
  // The bookmark becomes an a element too, so the link is closed before it and opened again behind
  // it. The pattern has to match the whole body, so the empty link below may leave no trace.
  document.BeginLink({u"#here"}).Text(u"a").Bookmark(u"here").Text(u"b").EndLink();
  document.BeginLink({u"http://empty/"}).EndLink();
  EXPECT_THAT(BodyMarkup(document, 22),
              MatchesRegex("<p><a href=[^>]*>a</a><a name=[^>]*></a><a href=[^>]*>b</a></p>"));
}

TEST(Links, ThatWouldRunAScriptLeaveOnlyTheirText) {
  // Capitals, a leading space or a tab inside the scheme make no difference. The mailto link
  // behind shows that other addresses are kept.
  for (const char16_t* url :
       {u"javascript:f()", u" JaVa\tScRiPt:f()", u"vbscript:f", u"data:text/html,x"}) {
    DocumentBuilder document;
    document.BeginLink({url}).Text(u"a").EndLink().BeginLink({u"mailto:b"}).Text(u"b").EndLink();
    EXPECT_EQ(BodyMarkup(document, 22), "<p>a<a href=\"mailto:b\">b</a></p>");
  }
}

TEST(HiddenText, CannotLeaveItsComment) {
  DocumentBuilder document;
  const host::CharFormat hidden = On(CharAttr::kHidden, document);
  document.Text(u"a")
      .Text(u"x--->-", hidden)
      .Text(u"-y", On(CharAttr::kDeleted, document))
      .Text(u"b");
  document.Paragraph().Text(u"z", hidden).Paragraph(u"c");
  // The hidden and the deleted run share one comment. Each row of hyphens shrinks to one, also
  // where it spans the two runs, and the > is escaped: x--->- and -y become x-&gt;-y. The
  // paragraph that holds only hidden text opens no p of its own.
  EXPECT_EQ(BodyMarkup(document, 22), "<p>a<!-- x-&gt;-y -->b<!-- z --></p><p>c</p>");
  EXPECT_EQ(BodyMarkup(document, 22, {{Option::kShowHidden, 1}}),
            "<p>ax---&gt;-<!-- -y -->b</p><p>z</p><p>c</p>");
  EXPECT_THAT(BodyMarkup(document, 23), HasSubstr("<span style=\" display: none;\">z</span>"));
  // Without tags there is no comment to hold the hidden text, so it is dropped.
  EXPECT_EQ(Convert(document, {"{## insert element=sections.1.body suppress=tags}",
                               {{Option::kFlavour, 22}, {Option::kNoNewlines, 1}}})
                .root(),
            "ab c");
}

TEST(Images, CarryTheirSizeAndTextAndABlockOnlyWhenAsked) {
  DocumentBuilder document;
  document.Paragraph(document.AddFormat(
      HTMLPARAFMT{.stated = ParaAttr::kAlignment, .alignment = Alignment::kCentre}));
  document.Embed(
      {PictureOf(96, 48),
       {.width = 1440, .height = 720, .horizontalBorder = LineStyle::kDouble, .verticalBorder = {}},
       u"a  \"b\""});
  const std::string image =
      R"(<img src="out0001.png" border="2" height="48" width="96" alt="a  &quot;b&quot;" />)";
  // Though the paragraph is centred, the image stays inline until the option asks for a block.
  EXPECT_THAT(BodyMarkup(document, 22), HasSubstr("</a>" + image + "</p>"));
  EXPECT_THAT(BodyMarkup(document, 22, {{Option::kAlignImages, 1}}),
              HasSubstr("<div align=\"center\"><center>" + image + "</center></div>"));
  EXPECT_THAT(BodyMarkup(document, 20), HasSubstr("></img>"));
}

TEST(Frames, ArePlacedInABlockAsLargeAsTheirGroup) {
  DocumentBuilder document;
  document.Text(u"a");
  for (int32_t place : {100, 300}) {
    document.BeginFrame({.x = place,
                         .y = place,
                         .flags = FrameFlag::kWithParagraph,
                         .width = 7200,
                         .height = 1440,
                         .stackingOrder = 3});
    document.Text(u"b").EndFrame();
  }
  // Positions count from the frame nearest the origin, in twentieths of a point. The second frame
  // lies 200 further, so at 10pt, and the block grows by the same: 360 + 10 wide and 72 + 10 high.
  EXPECT_THAT(
      AttributeValues(BodyMarkup(document, 23), "div", "style"),
      ElementsAre(
          " position: relative; width: 370pt; height: 82pt;",
          " position: absolute; left: 0pt; top: 0pt; width: 360pt; height: 72pt; z-index: 3;",
          " position: absolute; left: 10pt; top: 10pt; width: 360pt; height: 72pt; z-index: 3;"));
  EXPECT_THAT(AttributeValues(BodyMarkup(document, 22), "div", "style"), IsEmpty());
}

}  // namespace
}  // namespace pagewright::test
