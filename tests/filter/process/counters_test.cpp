/*
 * Builds small documents whose paragraphs belong to lists, converts them, and compares the numbers
 * that come out with the text. The first test runs a table of list levels and items, so that each
 * rule of counting stands alone. The others check that counts neither leak between two insertions
 * nor change around tables, breaks and fields. A new builder for each case keeps the counts of one
 * case out of the next.
 */
#include <vector>

#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using host::ListItem;
using host::ListLevel;

struct Counting {
  const char* name;
  // Both lists get this level, so that a case differs only in its items.
  ListLevel level;
  // An item gives the list, the level from 1, a stated value and whether numbering restarts; list
  // 0 means no list and yields no number.
  std::vector<ListItem> items;  ///< Of two lists that look alike.
  const char* numbers;
};

TEST(Counters, FollowTheRulesOfTheirLevel) {
  // With step 2, the stated index 3 gives 1 + 3 * 2 = 7, and the next item 9. With two levels
  // shown, the items 1, 1.1, 1.2, 2 and 2.1 run together as 1.1.1.1.2.2.2.1.
  const Counting kCases[] = {
      {"a stated value is counted on from", {}, {{1}, {1}, {1, 1, 7}, {1}}, "1.2.7.8."},
      {"a stated index",
       {.step = 2, .flags = LevelFlag::kValueIsIndex},
       {{1}, {1, 1, 3}, {1}},
       "1.7.9."},
      {"each list counts on its own", {.start = 4}, {{1}, {2}, {0}, {1}}, "4.4.5."},
      {"restart on a new list",
       {.flags = LevelFlag::kRestartOnNewList},
       {{1}, {1}, {2}, {1}},
       "1.2.1.1."},
      {"own numbering restarts", {}, {{1}, {1}, {1, 1, {}, true}, {1, 1, {}, true}}, "1.2.1.2."},
      {"unless it keeps counting",
       {.flags = LevelFlag::kKeepsCounting},
       {{1}, {1, 1, {}, true}},
       "1.2."},
      {"a deeper level starts again",
       {.levelsShown = 2},
       {{1}, {1, 2}, {1, 2}, {1}, {1, 2}},
       "1.1.1.1.2.2.2.1."},
      {"a level that was passed over counts as begun",
       {.levelsShown = 2},
       {{1, 2}, {1, 2}, {1}},
       "1.1.1.2.2."},
      {"roman", {.format = {NumberKind::kRoman}, .start = 3}, {{1}, {1}}, "iii.iv."},
  };
  for (const Counting& test : kCases) {
    DocumentBuilder document;
    document.AddListLike(AddDecimalList(document, test.level));
    // The space gives the paragraph content, since one with nothing but a break gets no number.
    for (const ListItem& item : test.items) document.Paragraph({}, item).Text(u" ");
    EXPECT_EQ(TextOf(document), test.numbers) << test.name;
  }
}

TEST(Counters, GiveTheSameNumbersWhenConvertedAgain) {
  DocumentBuilder document;
  const uint32_t list = AddDecimalList(document, {.levelsShown = 2});
  document.Paragraph({}, {list, 2}).Text(u"a").Paragraph({}, {list}).Text(u"b");
  document.Heading(1, u"H").Paragraph({}, {list, 2}).Text(u"c");
  const Output output =
      ConvertWithFonts(document, {.templateText = "{## insert element=sections.1.body}"
                                                  "{## insert element=sections.1.body}",
                                  .options = {{Option::kTextNumbers, 1}}});
  // Had the counts gone on from the first insertion, the second would begin with 2.2. instead of
  // 1.1.
  EXPECT_EQ(Outline(output.root()), "1.1.a2.bH2.1.c1.1.a2.bH2.1.c");
}

TEST(Counters, CountEachParagraphInAndAroundTablesOnce) {
  DocumentBuilder document;
  const ListItem item{AddDecimalList(document)};
  const auto add = [&](std::u16string_view text) { document.Paragraph({}, item).Text(text); };
  add(u"a");
  document.BeginTable().Row().Cell();
  add(u"b");
  document.Row().Cell().BeginTable().Row().Cell();
  add(u"c");
  document.EndTable();
  add(u"d");
  document.EndTable();
  add(u"e");
  document.BeginTable().Row().Cell();
  add(u"f");
  document.EndTable();
  // The nested table takes 3 between the 2 before it and the 4 that follows in its outer cell.
  EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour, {{Option::kTextNumbers, 1}}), {"td"}),
            "1.a<td>2.b</td><td><td>3.c</td>4.d</td>5.e<td>6.f</td>");
}

TEST(Counters, PassOverBareBreaksAndShowInFields) {
  DocumentBuilder document;
  const ListItem item{AddDecimalList(document)};
  document.Paragraph({}, item).Text(u"a").Paragraph({}, item).Special(SpecialChar::kPageBreak);
  // The label is "2." because the page break took no number; the field then repeats the bare 2.
  document.Paragraph({}, item).Text(u"item").Item({ItemKind::kCounter, kParagraphCounter});
  EXPECT_EQ(TextOf(document), "1.a2.item2");
}

TEST(Counters, TakeALiteralNumberTextForABullet) {
  DocumentBuilder document;
  // U+25AA is a small black square, so the list becomes a real one with square marks and the
  // character itself stays out of the text.
  const ListLevel level{.format = {NumberKind::kBullet}, .prefix = u"\u25AA"};
  const ListItem item{document.AddList({&level, 1})};
  document.Paragraph({}, item).Text(u"a").Paragraph({}, item).Text(u"b");
  const std::string page = BodyMarkup(document, kCssFlavour);
  EXPECT_EQ(Outline(page, {"ul", "li"}), "<ul><li>a</li><li>b</li></ul>");
  EXPECT_THAT(page, testing::HasSubstr("square"));
}

}  // namespace
}  // namespace pagewright::test
