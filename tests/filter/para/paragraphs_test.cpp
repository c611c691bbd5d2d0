/*
 * Checks the markup of paragraphs and lists built in memory, mostly by exact comparison with the
 * body that a given flavour produces. The paragraph tests look at indents, space and borders. The
 * list tests share a fixture with one list of three levels, add items to it and look at nesting,
 * counting, tables and the look of the numbers. The same document is often converted more than
 * once, because flavours express the same layout by styles, by older tags or not at all.
 */
#include <gmock/gmock.h>

#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using host::ListLevel;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// The empty paragraph between a and b gets no element of its own. In flavour 23 the margin above b
// is 36pt, although its format asks for only 24.
TEST(Paragraphs, ShowTheirLayoutByWhatTheFlavourHas) {
  const std::pair<uint32_t, std::string> kCases[] = {
      {23,
       R"(<p>a</p><p style=" margin-top: 36pt; margin-left: 72pt; margin-right: 36pt; text-align: right; text-indent: 12pt;">b</p>)"},
      {22,
       R"(<p>a&nbsp;<br /></p><ul><blockquote><p align="right">&nbsp;<br />&nbsp;&nbsp;b</p></blockquote></ul>)"},
      {28,
       R"(<p>a&nbsp;<br /></p><ul><blockquote><p align="right"><spacer type="block" height="12" width="12"></spacer>b</p></blockquote></ul>)"},
  };
  DocumentBuilder document;
  using enum ParaAttr;
  // Lengths are in twentieths of a point: 1440 becomes 72pt, 720 becomes 36pt and 240 becomes
  // 12pt. The left indent is twice the right one, so without margins one blockquote serves both
  // sides and one ul adds the rest on the left.
  const HTMLPARAFMT format{
      .stated = {kAlignment, kSpaceBefore, kLeftIndent, kRightIndent, kFirstIndent},
      .alignment = Alignment::kRight,
      .spaceBefore = 480,
      .leftIndent = 1440,
      .rightIndent = 720,
      .firstIndent = 240};
  document.Paragraph(u"a").Paragraph().Paragraph(document.AddFormat(format)).Text(u"b");
  for (const auto& [flavour, markup] : kCases) EXPECT_EQ(BodyMarkup(document, flavour), markup);
}

// Flavour 22 writes space as line breaks. At one for every 12pt, the largest 32-bit value would
// need almost nine million of them, so the size of the whole body is held below 2000.
TEST(Paragraphs, TurnNoSpaceIntoAnyAmountOfMarkup) {
  DocumentBuilder document;
  document
      .Paragraph(document.AddFormat(
          HTMLPARAFMT{.stated = ParaAttr::kSpaceBefore, .spaceBefore = INT32_MAX}))
      .Text(u"a");
  EXPECT_LT(BodyMarkup(document, 22).size(), 2000);
}

TEST(Paragraphs, OweTheirBottomBorderAcrossATable) {
  DocumentBuilder document;
  // The paragraphs a and b share this format and so one box, and no space is written between them;
  // what is due below the box appears only once, in the cell before t.
  HTMLPARAFMT boxed{.stated = ParaAttr::kBorders, .spaceAfter = 240};
  boxed.borders.bottom = {20, kBlack, LineStyle::kThick, 240, 480};
  const auto format = document.AddFormat(boxed);
  document.Paragraph(format).Text(u"a").Paragraph(format).Text(u"b");
  document.BeginTable().Row().Cell().Text(u"t").EndTable();
  document.Paragraph(format).Text(u"c");
  // The box ends at the table, whose first block is then apart from it by its bottom border.
  EXPECT_EQ(BodyMarkup(document, 22),
            R"(<p>a</p><p>b</p><a name="table01"></a><div align="left"><table width="96">)"
            R"(<tr valign="top"><td width="100%">&nbsp;<br />&nbsp;<br />t</td></tr></table></div>)"
            R"(<p>c</p>)");
}

class Lists : public testing::Test {
 protected:
  // Adds a paragraph to the fixture's list and returns the document, so that text can follow in
  // the same statement. Without a number the item counts on.
  DocumentBuilder& Item(uint32_t level, std::optional<uint32_t> number = {}) {
    return document_.Paragraph({}, {list_, level, number});
  }

  // Has to stay above the list, whose initializer adds the levels to this document; members are
  // initialized in the order of their declaration.
  DocumentBuilder document_;
  // Digits, a bullet and upper-case Roman numerals on levels 1 to 3. The bullet's sign is its
  // prefix, while the numbers have a point as suffix.
  const ListLevel levels_[3] = {{.suffix = u"."},
                                {{NumberKind::kBullet}, u"◦"},
                                {{NumberKind::kRoman, NUMBERFORMAT::kUpperCase}, {}, u"."}};
  const uint32_t list_ = document_.AddList(levels_);
};

// Inner lists stand beside the items, not inside them. The item d follows 40000 and needs no
// value, but the empty item after it jumps to 7 and has to state it. Level 12 is deeper than the
// list goes and is expected in the Roman numerals of the last level.
TEST_F(Lists, NestAsSiblingsAndStateNumbersThatJump) {
  Item(1, 40000).Text(u"a");
  Item(3).Text(u"b");
  Item(2).Text(u"c");
  Item(1).Text(u"d");
  Item(1, 7);
  Item(12).Text(u"e").Paragraph(u"f");
  EXPECT_EQ(
      BodyMarkup(document_, 22),
      R"(<ol type="1" start="40000"><li>a</li><ol><ol type="I"><li>b</li></ol></ol><ul type="CIRCLE"><li>c</li></ul>)"
      R"(<li>d</li><li value="7"></li></ol><ol type="I"><li>e</li></ol><p>f</p>)");
  EXPECT_THAT(AttributeValues(BodyMarkup(document_, 23), "ul", "style"),
              ElementsAre(" list-style: circle"));
}

// Here a ends its number and keeps its bookmark, while c does not and hands its bookmark to d. The
// paragraph b closes the list, so c opens a new one that starts at 2.
TEST_F(Lists, KeepWhatFollowsTheDocumentsOwnNumberInTheItem) {
  Item(1).Text(u"a").NumberEnd().Bookmark(u"m").Paragraph(u"b");
  Item(1).Text(u"c").Bookmark(u"n").Paragraph(u"d");
  // Only behind a number that ends is what waits written before the next paragraph.
  EXPECT_EQ(BodyMarkup(document_, 22),
            R"(<ol type="1"><li>a<a name="01000001"></a></li></ol><p>b</p>)"
            R"(<ol type="1" start="2"><li>c</li></ol><p><a name="01000002"></a>d</p>)");
}

// One list element has one direction, so the second item closes it and opens another, with a start
// of 2 to keep the count.
TEST_F(Lists, RunInTheDirectionOfTheirItems) {
  Item(1).Text(u"a");
  document_.Paragraph(
      document_.AddFormat(HTMLPARAFMT{.stated = ParaAttr::kDirection, .rightToLeft = true}),
      {list_});
  EXPECT_THAT(BodyMarkup(document_, 23),
              HasSubstr(R"(</ol><ol style=" list-style: decimal" dir="RTL" start="2">)"));
}

// The one list becomes three elements: before the table, in the cell and behind it. The first
// begins at 1 and states no start, which leaves "2" and "3".
TEST_F(Lists, GoOnBehindATableAndAreClosedInItsCells) {
  Item(1).Text(u"a").BeginTable().Row().Cell();
  Item(1).Text(u"b").EndTable();
  Item(1).Text(u"c");
  const std::string markup = BodyMarkup(document_, 22);
  EXPECT_THAT(markup, HasSubstr("<li>b</li></ol></td>"));
  EXPECT_THAT(AttributeValues(markup, "ol", "start"), ElementsAre("2", "3"));
}

// The prefix of 600 characters has to arrive whole, and the second level keeps its indent by a ul
// although no li is written.
TEST_F(Lists, ShowTheirNumbersAsTextOfAnyLength) {
  Item(1).Text(u"a");
  Item(2).Text(u"b");
  const std::u16string prefix(600, u'x');
  const ListLevel wordy[] = {{.prefix = prefix}};
  document_.Paragraph({}, {document_.AddList(wordy)}).Text(u"c");
  const std::string gap = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; ";
  EXPECT_EQ(BodyMarkup(document_, 22, {{Option::kTextNumbers, 1}}),
            "<p>1." + gap + "a</p><ul><p>◦" + gap + "b</p></ul><p>" + std::string(600, 'x') + "1" +
                gap + "c</p>");
}

// Neither the item nor the list around it may remain, or a browser would draw a number with
// nothing behind it.
TEST_F(Lists, LeaveNoTraceOfAnItemThatIsHiddenWhole) {
  Item(1).Format(On(CharAttr::kDeleted, document_)).Text(u"a").Paragraph(u"b");
  EXPECT_EQ(BodyMarkup(document_, 22), "<!-- a --><p>b</p>");
}

TEST_F(Lists, KeepTheLookOfANumberFromItsText) {
  // The lowest byte of a colour is red, so 0xFF comes out as #FF0000.
  const ListLevel red[] = {
      {.suffix = u".",
       .characters = {
           .stated = {CharAttr::kBold, CharAttr::kColour}, .on = CharAttr::kBold, .colour = 0xFF}}};
  document_.Paragraph({}, {document_.AddList(red)}).Text(u"a");
  // The marker takes its look from the li, so bold and red are set there and a span inside sets
  // the text back to normal and black. A number written as text needs no such reset.
  EXPECT_THAT(
      BodyMarkup(document_, 23),
      EndsWith(
          R"( font-weight: bold; color: #FF0000;"><span style=" font-weight: normal; color: #000000;">a</span></li></ol>)"));
  EXPECT_THAT(BodyMarkup(document_, 22, {{Option::kTextNumbers, 1}}),
              HasSubstr(R"(<p><font color="#FF0000"><b>1.</b></font>&nbsp;)"));
}

// Flavours 23 and 35 hand the face to the marker alone, by a variable on the li and one rule in
// the style sheet. Flavour 33 is expected to leave the number's face out and to keep only the
// Times of the text.
TEST_F(Lists, GiveTheFaceOfTheirNumberToTheNumberAlone) {
  const ListLevel symbols[] = {
      {.suffix = u".", .characters = {.stated = CharAttr::kFace, .face = u"Symbol"}}};
  const uint32_t list = document_.AddList(symbols);
  const StyleId roman = document_.AddStyle(
      {.name = u"Roman", .characters = {.stated = CharAttr::kFace, .face = u"Times"}});
  document_.Paragraph({}, {list}).Text(u"a");
  document_.Paragraph(document_.AddFormat(HTMLPARAFMT{.styleId = roman}), {list}).Text(u"b");
  // The text keeps whatever face the page and the classes give it.
  for (const uint32_t flavour : {23, 35}) {
    const std::string body = BodyMarkup(document_, flavour);
    EXPECT_THAT(AttributeValues(body, "li", "style"),
                testing::Each(EndsWith(" --list-number-face: 'Symbol', 'Arial';")))
        << flavour;
    EXPECT_THAT(body, testing::Not(HasSubstr("font-family"))) << flavour;
  }
  EXPECT_THAT(Convert(document_, {.options = {{Option::kFlavour, 23}}}).Ending(".css").at(0),
              HasSubstr("li::marker { font-family: var(--list-number-face);}"));
  EXPECT_EQ(BodyMarkup(document_, 33),
            R"(<ol type="1"><li>a</li><li><font face="Times">b</font></li></ol>)");
  // A number written as text has a span of its own for its face.
  EXPECT_THAT(
      AttributeValues(BodyMarkup(document_, 23, {{Option::kTextNumbers, 1}}), "span", "style"),
      ElementsAre(" font-family: 'Symbol', 'Arial';", " font-family: 'Symbol', 'Arial';"));
}

}  // namespace
}  // namespace pagewright::test
