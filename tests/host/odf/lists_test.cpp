/*
 * Checks the labels that list items and headings get. Every case is a piece of text converted with
 * the shared styles of kListStyles, and the page is reduced to its visible characters without
 * white space. As each item's text is an underscore, the result reads as a row of labels, each in
 * front of its underscore, with a bare underscore where there is no label.
 */
#include "tests/host/odf/documents.h"

namespace pagewright::test {
namespace {

// N numbers two levels, the second showing both, as in "(1.a)". R starts at 4, so its first label
// is IV. G mixes numbers with a bullet at level 2 and an empty format at level 4, which the deeper
// levels have to leave out. B uses a character from the private use area, for which an ordinary
// symbol is expected. The outline leaves level 1 without a number.
const std::string kListStyles = Wrapped("office:styles", R"(
    <text:list-style style:name='N'>
      <text:list-level-style-number text:level='1' style:num-format='1' style:num-suffix='.'/>
      <text:list-level-style-number text:level='2' style:num-format='a' style:num-prefix='('
          style:num-suffix=')' text:display-levels='2'/>
    </text:list-style>
    <text:list-style style:name='R'>
      <text:list-level-style-number text:level='1' style:num-format='I' text:start-value='4'/>
    </text:list-style>
    <text:list-style style:name='G'>
      <text:list-level-style-number text:level='1' style:num-format='1' style:num-suffix='.'/>
      <text:list-level-style-bullet text:level='2' text:bullet-char='•'/>
      <text:list-level-style-number text:level='3' style:num-format='1' style:num-suffix='.'
          text:display-levels='3'/>
      <text:list-level-style-number text:level='4' style:num-format=''/>
      <text:list-level-style-number text:level='5' style:num-format='a' style:num-suffix='.'
          text:display-levels='3'/>
    </text:list-style>
    <text:list-style style:name='B'>
      <text:list-level-style-bullet text:level='1' text:bullet-char='&#xF0A7;'/>
    </text:list-style>
    <text:outline-style>
      <text:outline-level-style text:level='1' style:num-format=''/>
      <text:outline-level-style text:level='2' style:num-format='1' text:display-levels='2'/>
    </text:outline-style>
    <style:style style:family='paragraph' style:name='Roman' style:list-style-name='R'/>)");

std::string Item(const std::string& content = P("_"), const std::string& attributes = "") {
  return Wrapped("text:list-item", content, attributes);
}

// An empty style name is used for inner lists, which then go on with the style of the list around
// them.
std::string List(const std::string& style, const std::string& items,
                 const std::string& attributes = "") {
  return Wrapped("text:list", items, "text:style-name='" + style + "' " + attributes);
}

TEST(OdfLists, ItemsShowTheirLabels) {
  const std::string two = Item() + Item();
  const std::string h1 = "<text:h text:outline-level='1'>_</text:h>";
  const std::string h2 = "<text:h text:outline-level='2'>_</text:h>";
  // Puts the items one level deeper, under an item with text of its own.
  const auto within = [](const std::string& items) { return Item(P("_") + List("", items)); };
  // In "continued", the third list goes on from 2 to 3 although another list stands between. In
  // "continued by id", the R list takes over the count of list a and shows 3 as III, in its own
  // format and despite its start value. The numbered paragraphs are counted afresh, so the stored
  // 9 does not show. In the last case level 3 shows "1.1." without the bullet between, and level
  // 5, which shows three levels, gives "1.a." because level 4 has no number.
  const struct {
    const char* name;
    std::string text, shown;
  } kCases[] = {
      {"nested", List("N", Repeated(Item(P("_") + List("", two)), 2)),
       "1._(1.a)_(1.b)_2._(2.a)_(2.b)_"},
      {"begins deep", List("N", Item(List("", two)) + Item()), "(1.a)_(1.b)_2._"},
      {"each counts anew", List("N", two) + List("N", Item()), "1._2._1._"},
      {"continued",
       List("N", two) + List("R", Item()) + List("N", Item(), "text:continue-numbering='true'"),
       "1._2._IV_3._"},
      {"continued by id",
       List("N", two, "xml:id='a'") + List("N", Item()) +
           List("R", Item(), "text:continue-list='a'"),
       "1._2._1._III_"},
      {"restarted", List("N", Item() + Item(P("_"), "text:start-value='7'") + Item()), "1._7._8._"},
      {"header and second paragraph",
       List("N", Wrapped("text:list-header", P("h")) + Item(P("_") + P("p")) + Item()), "h1._p2._"},
      {"style of the paragraph", List("", Item("<text:p text:style-name='Roman'>_</text:p>")),
       "IV_"},
      {"symbol font", List("B", Item()), "▪_"},
      {"numbered paragraphs",
       Repeated(Wrapped("text:numbered-paragraph", "<text:number>9</text:number>" + P("_"),
                        "text:style-name='N' text:list-id='a'"),
                2),
       "1._2._"},
      {"outline", h1 + h2 + h2 + h1 + h2, "_1_2__1_"},
      {"upper levels without a number", List("G", within(within(within(Item(List("", Item())))))),
       "1._•_1.1._1.a._"},
  };
  for (const auto& [name, text, shown] : kCases) {
    // With kTextNumbers set, the labels are expected among the visible text, which is all that
    // Printed returns.
    const Output output = Read(FlatText(text, kListStyles), BodyOnly({{Option::kTextNumbers, 1}}));
    EXPECT_EQ(Printed(output.root()), shown) << name;
  }
}

}  // namespace
}  // namespace pagewright::test
