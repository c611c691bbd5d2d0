/*
 * Checks how the numbers of list items and headings come out of a conversion, either as li items
 * that the browser numbers or as plain text. The first test builds documents in memory and
 * compares an outline of their markup. The others put ODF text together from small helpers and
 * hand it to a shared function, which converts it with a test page, opens the result in a browser
 * and compares the title that the page's script has left there. Those scripts look at the numbers
 * drawn, at the spacing of the lists and at the place of each item's first letter.
 */
#include <gmock/gmock.h>

#include <vector>

#include "tests/filter/process/outline.h"
#include "tests/host/odf/documents.h"

namespace pagewright::test {
namespace {

using host::ListItem;
using host::ListLevel;

// The value for Option::kStrictness. With it the cases below expect text as soon as a list would
// have to state its kind, its start or a jump in its values; digits that simply count up from 1
// stay li items.
constexpr uint32_t kStrict = 1;

// The cases fill this by position, so the order of the fields matters. A case that stops after the
// expected outline gets the default flavour and no options.
struct Numbers {
  const char* name;
  std::vector<ListLevel> levels;
  // Each item is list, level and number: {0, 2, 3999} stands on level 2 with the number 3999,
  // while {} stands on level 1 and counts on from the item before.
  std::vector<ListItem> items;  ///< Their lists are ignored; they hold "a", "b" and so on.
  const char* shown;            ///< With the items that are written as `li`.
  // A case with options has to name its flavour too, because the options come after it; the strict
  // cases all take 20.
  uint32_t flavour = kFontFlavour;
  std::map<Option, uint32_t> options = {};
};

// A list is judged as a whole: one number that li cannot show turns its neighbours into text as
// well. In the case with 3000000000 the first item has a plain 1, yet it is expected as the text
// "1." too.
TEST(Numbers, AreItemsWhereTheseShowThemAndTextElsewhere) {
  // The kind is left at its default, which the expected outlines show to be digits.
  const ListLevel decimal{.suffix = u"."};
  const ListLevel letters{.format = {NumberKind::kLetters}, .suffix = u"."};
  // The sign is the prefix, and the level has no digits to pass down. That is why a second level
  // that shows two levels can still be an li item below it, but not below a level of digits.
  const ListLevel bullet{.format = {NumberKind::kBullet}, .prefix = u"•"};
  // Puts the number of the level above before its own. Below decimal, the items 1, 2, 2, 1 by
  // level give "1.", "1.1.", "1.2." and "2.", which with the letters a to d make
  // "1.a1.1.b1.2.c2.d".
  const ListLevel twoShown{.suffix = u".", .levelsShown = 2};
  // Repeats one letter instead of counting on in two places: 27 is "aa" either way, but 28 is "bb"
  // here and "ab" in ordinary letters. So a list of 26 and 27 can be li items, while one of 27 and
  // 28 must be text.
  const ListLevel lettersInStep{.format = {NumberKind::kLetters, NUMBERFORMAT::kLettersInStep},
                                .suffix = u"."};
  // In the expected outlines the li tags are kept and other tags are gone, so a number written as
  // text runs straight into the letter of its item: "1aa" is the number 1, the suffix "a" and the
  // text "a".
  const Numbers kCases[] = {
      {"one level", {decimal}, {{}, {}, {0, 1, 5}}, "<li>a</li><li>b</li><li>c</li>"},
      {"letters and roman numerals",
       {letters, {.format = {NumberKind::kRoman, NUMBERFORMAT::kUpperCase}, .suffix = u"."}},
       {{0, 1, 28}, {0, 2, 3999}, {0, 2, 4000}},
       "<li>a</li><li>b</li><li>c</li>"},
      {"upper levels shown, and so every number of the list is text",
       {decimal, twoShown},
       {{}, {0, 2}, {0, 2}, {}},
       "1.a1.1.b1.2.c2.d"},
      {"an upper level that is a bullet", {bullet, twoShown}, {{}, {0, 2}}, "<li>a</li><li>b</li>"},
      {"other punctuation",
       {{.format = {NumberKind::kLetters}, .prefix = u"(", .suffix = u")"}},
       {{}, {}},
       "<li>a</li><li>b</li>"},
      {"no suffix", {{}}, {{}}, "<li>a</li>"},
      {"a sign before", {{.prefix = u"§", .suffix = u"."}}, {{}}, "<li>a</li>"},
      {"a word before", {{.prefix = u"Step", .suffix = u":"}}, {{}}, "Step1:a"},
      {"a letter after", {{.suffix = u"a"}}, {{}}, "1aa"},
      {"space behind the number", {{.suffix = u". "}}, {{}}, "<li>a</li>"},
      {"digits for every level",
       {{.format = {NumberKind::kLetters, NUMBERFORMAT::kAllLegal}, .suffix = u"."}},
       {{}},
       "1.a"},
      {"a value that browsers do not read",
       {decimal},
       {{}, {0, 1, 3'000'000'000}},
       "1.a3000000000.b"},
      {"letters in step as far as z", {lettersInStep}, {{0, 1, 26}, {}}, "<li>a</li><li>b</li>"},
      {"letters in step past z", {lettersInStep}, {{0, 1, 27}, {}}, "aa.abb.b"},
      {"where nothing states the kind",
       {letters},
       {{}},
       "a.a",
       20,
       {{Option::kStrictness, kStrict}}},
      {"where nothing states the value",
       {decimal},
       {{}, {}, {0, 1, 7}, {}},
       "1.a2.b7.c8.d",
       20,
       {{Option::kStrictness, kStrict}}},
      {"nor the start", {decimal}, {{0, 1, 5}}, "5.a", 20, {{Option::kStrictness, kStrict}}},
      {"where the items count on",
       {decimal},
       {{}, {}},
       "<li>a</li><li>b</li>",
       20,
       {{Option::kStrictness, kStrict}}},
  };
  for (const Numbers& test : kCases) {
    // A new document for each case, so that no list or count carries over from the case before.
    DocumentBuilder document;
    const uint32_t list = document.AddList(test.levels);
    char16_t text = u'a';
    // Copied, because the cases are constant and the list is only known once the document has it.
    for (ListItem item : test.items) {
      item.list = list;
      document.Paragraph({}, item).Text({&text, 1});
      ++text;
    }
    // Only li is asked for in the outline, so the kind of list around the items and their
    // attributes are not compared here; the browser tests below cover what is drawn from them.
    EXPECT_EQ(Outline(BodyMarkup(document, test.flavour, test.options), {"li"}), test.shown)
        << test.name;
  }
}

// The number that a browser draws for each item, by the rules for the ordinal value of an item,
// in the counter style that the browser gave it; then the text of each block.
constexpr char kNumbersInBrowser[] = R"html(<html><head>
{## if element=pragma.cssfile}<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />{## /if}
<script>onerror = function (message) { document.title = "error " + message; }</script>
<script>var kNumerals = [[1000, "m"], [900, "cm"], [500, "d"], [400, "cd"], [100, "c"], [90, "xc"],
  [50, "l"], [40, "xl"], [10, "x"], [9, "ix"], [5, "v"], [4, "iv"], [1, "i"]];
function Counter(type, number) {
  var text = "";
  if (/alpha|latin/.test(type) && number >= 1) {
    for (; number > 0; number = Math.floor((number - 1) / 26))
      text = String.fromCharCode(97 + (number - 1) % 26) + text;
  } else if (/roman/.test(type) && number >= 1 && number <= 3999) {
    for (var numeral of kNumerals)
      for (; number >= numeral[0]; number -= numeral[0]) text += numeral[1];
  } else {
    return String(number);
  }
  return type.startsWith("upper") ? text.toUpperCase() : text;
}
function Ordinal(item) {
  var list = item.parentElement, number = 1;
  if (list.tagName == "OL" && /^-?\d+$/.test(list.getAttribute("start"))) number = +list.getAttribute("start");
  for (var other of list.children) {
    if (other.tagName != "LI") continue;
    if (/^-?\d+$/.test(other.getAttribute("value"))) number = +other.getAttribute("value");
    if (other == item) return number;
    ++number;
  }
}
function Marker(item) {
  var style = getComputedStyle(item), type = style.listStyleType;
  var bullets = {disc: "•", circle: "◦", square: "▪", none: ""};
  if (style.display != "list-item") return "";
  return type in bullets ? bullets[type] : Counter(type, Ordinal(item)) + ".";
}
function Report() {
  var blocks = [], kinds = "li, p, h1, h2, h3, h4, h5, h6";
  for (var block of document.body.querySelectorAll(kinds)) {
    if (block.parentElement.closest(kinds)) continue;
    var text = (block.tagName == "LI" ? Marker(block) + " " : "") + block.innerText;
    blocks.push(text.replace(/\s+/g, " ").trim());
  }
  document.title = document.title || blocks.join("|");
}</script></head><body onload="Report()">
{## repeat element=sections}{## insert element=sections.current.body}{## /repeat}</body></html>)html";

// The styles for the test that compares numbers. The second outline level has no suffix, which
// gives "1.1", and the third shows all three levels, which gives "1.2.A)". In Steps the third
// level does the same and gives "2.b.i.". Dots asks its second level to show a bullet above it,
// which adds nothing to the "1.". Roman starts at 4, so its first item is "IV.".
const std::string kNumberedStyles = Wrapped("office:styles", R"(
    <text:outline-style>
      <text:outline-level-style text:level='1' style:num-format='1' style:num-suffix='.'/>
      <text:outline-level-style text:level='2' style:num-format='1' text:display-levels='2'/>
      <text:outline-level-style text:level='3' style:num-format='A' style:num-suffix=')'
          text:display-levels='3'/>
    </text:outline-style>
    <text:list-style style:name='Steps'>
      <text:list-level-style-number text:level='1' style:num-format='1' style:num-suffix='.'/>
      <text:list-level-style-number text:level='2' style:num-format='a' style:num-suffix=')'/>
      <text:list-level-style-number text:level='3' style:num-format='i' style:num-suffix='.'
          text:display-levels='3'/>
    </text:list-style>
    <text:list-style style:name='Dots'>
      <text:list-level-style-bullet text:level='1' text:bullet-char='•'/>
      <text:list-level-style-number text:level='2' style:num-format='1' style:num-suffix='.'
          text:display-levels='2'/>
    </text:list-style>
    <text:list-style style:name='Parens'>
      <text:list-level-style-number text:level='1' style:num-format='1' style:num-prefix='('
          style:num-suffix=')'/>
    </text:list-style>
    <text:list-style style:name='Roman'>
      <text:list-level-style-number text:level='1' style:num-format='I' style:num-suffix='.'
          text:start-value='4'/>
    </text:list-style>)");

// The attributes come last, after a space, so that a caller can add a restart or a start value
// without regard to the level.
std::string Heading(int level, const std::string& text, const std::string& attributes = "") {
  return Wrapped("text:h", text,
                 "text:outline-level='" + std::to_string(level) + "' " + attributes);
}

// The content is markup, not bare text: a paragraph, and behind it a nested list where there is
// one.
std::string Item(const std::string& content, const std::string& attributes = "") {
  return Wrapped("text:list-item", content, attributes);
}

// The tests give inner lists no style name of their own and expect them to go on in the style of
// the outer list, one level further in: an inner list in Steps is numbered "a)", "b)".
std::string List(const std::string& style, const std::string& items,
                 const std::string& attributes = "") {
  return Wrapped("text:list", items, "text:style-name='" + style + "' " + attributes);
}

/// Converts `document` with `page`, whose script reports in the page's title, in each flavour
/// that draws lists in its own way, and expects that title from a browser.
void ExpectTitleInBrowser(const std::string& document, const char* page, const std::string& title) {
  // Pairs of flavour and strictness. Flavour 20 comes twice, as strictness can turn the same list
  // from li items into text, and the browser has to show the same numbers both ways.
  const std::pair<uint32_t, uint32_t> kFlavours[] = {
      {20, 0}, {20, kStrict}, {22, 0}, {23, 0}, {35, 0}};
  for (const auto& [flavour, strictness] : kFlavours) {
    // One folder for each flavour, so that a page cannot pick up a style sheet from the flavour
    // before.
    const TemporaryFolder folder;
    const Output output =
        Read(document, {page, {{Option::kFlavour, flavour}, {Option::kStrictness, strictness}}});
    // All files are written, not just the page, because the page links to its style sheet by name
    // and the script measures or reads computed styles.
    for (const auto& [name, bytes] : output.files) folder.Write(name, bytes);
    const std::string dom = DomInBrowser(folder, "out.htm");
    // The title text begins behind the 7 characters of the tag.
    const size_t start = dom.find("<title>") + 7;
    // An expectation rather than an assertion, so that a failure in one flavour still lets the
    // others run. The message carries the flavour, the strictness and the whole page.
    EXPECT_EQ(dom.substr(start, dom.find("</title>") - start), title)
        << "in " << flavour << ", strictness " << strictness << "\n"
        << output.root();
  }
}

TEST(Numbers, ShowInABrowserAsTheDocumentShowsThem) {
  // Covers what can move a count: headings that restart at 5, a list that continues the one before
  // it, an item with its own start value, and a return from two levels down to the first.
  const std::string text =
      Heading(1, "Intro") + Heading(2, "Terms") + Heading(2, "Scope") + Heading(3, "Limits") +
      Heading(1, "Design") +
      Heading(2, "Ports", "text:restart-numbering='true' text:start-value='5'") +
      List("Steps",
           Item(P("Leave")) +
               Item(P("Take") +
                    List("", Item(P("over")) + Item(P("along") + List("", Item(P("deep")))))) +
               Item(P("Follow"))) +
      List("Steps", Item(P("Again")), "text:continue-numbering='true'") +
      List("Steps", Item(P("Seven"), "text:start-value='7'") + Item(P("Eight"))) +
      List("Dots", Item(P("Dot") + List("", Item(P("Sub"))))) + List("Roman", Item(P("Four"))) +
      List("Parens", Item(P("Left")) + Item(P("Right")));
  // "Ports" is 2.5 by its start value. "Again" is 4 because its list continues after "Follow", and
  // "Eight" counts on from the 7 given to "Seven". Left and Right are "(1)" and "(2)" in the
  // document but "1." and "2." here, since li items cannot show parentheses and the script writes
  // a point behind each counter.
  const std::string shown =
      "1. Intro|1.1 Terms|1.2 Scope|1.2.A) Limits|2. Design|2.5 Ports|1. Leave|2. Take|a) over|"
      "b) along|2.b.i. deep|3. Follow|4. Again|7. Seven|8. Eight|• Dot|1. Sub|IV. Four|"
      "1. Left|2. Right";
  ExpectTitleInBrowser(FlatText(text, kNumberedStyles), kNumbersInBrowser, shown);
}

// For each item, named by its list and level ("m2"), where its number stands and where its line
// is; then what breaks the layout of one list: an uneven pitch, a level whose numbers stand in two
// places, a level that stands no further in than the one above it. The page is wide enough for ten
// levels of blockquotes, which take room on both sides.
constexpr char kLayoutInBrowser[] = R"html(<html><head>
{## if element=pragma.cssfile}<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />{## /if}
<style>body { width: 1600px; }</style>
<script>onerror = function (message) { document.title = "error " + message; }</script>
<script>function OwnText(block) {
  var walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT), node;
  while ((node = walker.nextNode()))
    if (/[a-z][0-9]+_/.test(node.data)) return node;
}
function Place(block, text) {
  var range = document.createRange(), first = block;
  if (block.tagName != "LI") {
    first = document.createTreeWalker(block, NodeFilter.SHOW_TEXT).nextNode();
    while (!/\S/.test(first.data.charAt(0))) first = first.nextSibling || first;
  }
  range.selectNodeContents(text);
  var line = range.getClientRects()[0];
  if (block.tagName == "LI") return {x: block.getBoundingClientRect().left, y: line.top};
  range.setStart(first, 0);
  range.setEnd(first, 1);
  return {x: range.getClientRects()[0].left, y: line.top};
}
function Report() {
  var lists = {}, faults = [], kinds = "li, p, h1, h2, h3, h4, h5, h6";
  for (var block of document.body.querySelectorAll(kinds)) {
    if (block.parentElement.closest("p, h1, h2, h3, h4, h5, h6")) continue;
    var text = OwnText(block);
    if (!text || (block.tagName != "LI" && text.parentElement.closest("li") != block.closest("li")))
      continue;
    if (block.tagName != "LI" && block.closest("li") && block.closest("li") != block) continue;
    var name = /([a-z])([0-9]+)_/.exec(text.data), place = Place(block, text);
    (lists[name[1]] = lists[name[1]] || []).push({level: +name[2], x: place.x, y: place.y});
  }
  for (var list in lists) {
    var items = lists[list], pitch = items[1].y - items[0].y, at = {};
    for (var i = 0; i < items.length; ++i) {
      var item = items[i];
      if (i > 0 && Math.abs(item.y - items[i - 1].y - pitch) > 1)
        faults.push(list + ": item " + i + " stands " + (item.y - items[i - 1].y) + " below, not " + pitch);
      if (item.level in at && Math.abs(at[item.level] - item.x) > 1)
        faults.push(list + ": level " + item.level + " at " + item.x + " and " + at[item.level]);
      at[item.level] = item.x;
      if (item.level - 1 in at && at[item.level - 1] >= item.x)
        faults.push(list + ": level " + item.level + " at " + item.x + ", level " + (item.level - 1) + " at " + at[item.level - 1]);
    }
  }
  if (Object.keys(lists).length != 7) faults.push("lists " + Object.keys(lists));
  document.title = document.title || faults.join("|") || "even";
}</script></head><body onload="Report()">
{## repeat element=sections}{## insert element=sections.current.body}{## /repeat}
{## insert element=footnotes.all.body}</body></html>)html";

// The same layout is expected whether a list comes out as li items or as text, so the styles are
// chosen to produce both.
TEST(Numbers, OfOneListKeepOneLayoutInABrowser) {
  // Each level's number stands `step` inches further in, and its text `step` beyond that.
  const auto level = [](int number, const std::string& format, const std::string& attributes,
                        double step = 0.5) {
    // With a step of 0.5 the numbers stand at 0.25, 0.75 and 1.25 inches, so each level's number
    // begins where the text of the level above does. With ten levels and a step of 0.25 the last
    // number stands at 2.5 inches.
    const std::string indent = std::to_string(0.25 + step * (number - 1));
    return Wrapped("text:list-level-style-number",
                   "<style:list-level-properties text:space-before='" + indent +
                       "in' text:min-label-width='" + std::to_string(step) + "in'/>",
                   "text:level='" + std::to_string(number) + "' style:num-format='" + format +
                       "' " + attributes);
  };
  // Ten levels a quarter of an inch apart, so that the tenth stays within the five inches of
  // margin that the flavours without a margin property nest.
  const auto tenLevels = [&](const std::string& attributes) {
    // All ten levels get the same attributes and indents, so two styles made here differ only in
    // how wide their numbers are.
    std::string levels;
    for (int number = 1; number <= 10; ++number) levels += level(number, "1", attributes, 0.25);
    return levels;
  };
  const auto style = [](const std::string& name, const std::string& levels) {
    return Wrapped("text:list-style", levels, "style:name='" + name + "'");
  };
  // Mixed and Words hold numbers that become text, by a second level that shows two levels and by
  // a word before the number. Sync starts at 25, so its four items are y, z, aa and bb and pass
  // the point where letters in step part from ordinary ones. Path shows up to ten levels at once,
  // which makes numbers far wider than the quarter inch that they are given.
  const std::string styles =
      Wrapped("office:styles",
              style("Mixed", level(1, "1", "style:num-suffix='.'") +
                                 level(2, "1", "text:display-levels='2'") +
                                 level(3, "a", "style:num-suffix=')'")) +
                  style("Words", level(1, "1", "style:num-prefix='Step ' style:num-suffix=':'") +
                                     level(2, "a", "style:num-suffix='.'")) +
                  style("Step", level(1, "1", "style:num-suffix='.'") +
                                    level(2, "a", "style:num-suffix=')'")) +
                  style("Sync", level(1, "a",
                                      "style:num-suffix='.' style:num-letter-sync='true' "
                                      "text:start-value='25'")) +
                  style("Ten", tenLevels("style:num-suffix='.'")) +
                  style("Path", tenLevels("style:num-suffix='.' text:display-levels='10'")));
  // Gives each item a text of its own, such as "m2_4". The script reads only the letter and the
  // level before the underscore, so it does not matter in which order the operands below are
  // evaluated and counted.
  int count = 0;
  const auto item = [&](const std::string& name, const std::string& inner = "") {
    return Item(P(name + "_" + std::to_string(++count)) + inner);
  };
  // An item at each level down to the tenth, two there, and one back at the top.
  const auto deep = [&](const std::string& listStyle, char list) {
    const auto name = [&](int number) { return list + std::to_string(number); };
    // Built from the inside out: two items on level 10, then one item around them for each level
    // from 9 to 1. Together with the last item on level 1 that makes twelve, in the order 1, 2 and
    // so on to 9, 10, 10, 1.
    std::string inner = item(name(10)) + item(name(10));
    for (int number = 9; number >= 1; --number) inner = item(name(number), List("", inner));
    return List(listStyle, inner + item(name(1)));
  };
  // Each list has its own letter, and the script expects seven of them: m, w, s, y, t, p and n. A
  // list added or removed here needs the same change there. The first two items of a list set the
  // pitch that the rest must keep within a pixel, so each list needs at least two. The last one
  // repeats the first style inside a footnote.
  const std::string text =
      P("Before") +
      List("Mixed",
           item("m1") +
               item("m1", List("", item("m2") + item("m2", List("", item("m3") + item("m3"))) +
                                       item("m2"))) +
               item("m1")) +
      P("Between") + List("Words", item("w1", List("", item("w2") + item("w2"))) + item("w1")) +
      P("Between") +
      List("Step", item("s1") + item("s1", List("", item("s2") + item("s2"))) + item("s1")) +
      P("Between") + List("Sync", item("y1") + item("y1") + item("y1") + item("y1")) +
      P("Between") + deep("Ten", 't') + P("Between") + deep("Path", 'p') +
      P("After" + Wrapped("text:note",
                          Wrapped("text:note-citation", "1") +
                              Wrapped("text:note-body",
                                      List("Mixed", item("n1") + item("n1", List("", item("n2"))) +
                                                        item("n1"))),
                          "text:note-class='footnote'"));
  // The script writes "even" when it has found no fault; otherwise the title lists each fault with
  // the positions measured.
  ExpectTitleInBrowser(FlatText(text, styles), kLayoutInBrowser, "even");
}

// Each item with a marker whose first letter stands to the left of the item's content edge, where
// the marker is.
constexpr char kFirstLinesInBrowser[] = R"html(<html><head>
{## if element=pragma.cssfile}<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />{## /if}
<script>onerror = function (message) { document.title = "error " + message; }</script>
<script>function FirstLetter(item) {
  var walker = document.createTreeWalker(item, NodeFilter.SHOW_TEXT), node;
  while ((node = walker.nextNode()))
    if (/\S/.test(node.data) && node.parentElement.closest("li") == item) break;
  var range = document.createRange(), at = node.data.search(/\S/);
  range.setStart(node, at);
  range.setEnd(node, at + 1);
  return {word: node.data.trim().split(/\s/)[0], x: range.getClientRects()[0].left};
}
function Report() {
  var faults = [];
  for (var item of document.querySelectorAll("li")) {
    var style = getComputedStyle(item);
    if (style.display != "list-item" || style.listStyleType == "none") continue;
    var letter = FirstLetter(item);
    var edge = item.getBoundingClientRect().left + parseFloat(style.borderLeftWidth) +
               parseFloat(style.paddingLeft);
    if (letter.x < edge - 1) faults.push(letter.word + " at " + letter.x + ", its item at " + edge);
  }
  document.title = document.title || faults.join("|") || "after the markers";
}</script></head><body onload="Report()">
{## repeat element=sections}{## insert element=sections.current.body}{## /repeat}
{## insert element=footnotes.all.body}</body></html>)html";

// Looks at items that still have a marker; those that the page shows without one are passed over
// by the script.
TEST(Numbers, StandBeforeTheFirstLineOfTheirItemsInABrowser) {
  // A level whose first line hangs by `hanging` inches, further than a marker reaches.
  const auto level = [](int number, const std::string& kind, double hanging) {
    // The number stands half an inch less far in than the label is wide. For 0.5, 1 and 0.75
    // inches of width the numbers start at 0, 0.5 and 0.25. The kind decides whether the level
    // needs a sign or a number format.
    return Wrapped(
        kind,
        "<style:list-level-properties text:space-before='" + std::to_string(hanging - 0.5) +
            "in' text:min-label-width='" + std::to_string(hanging) + "in'/>",
        "text:level='" + std::to_string(number) + "' " +
            (kind == "text:list-level-style-bullet" ? "text:bullet-char='•'"
                                                    : "style:num-format='I' style:num-suffix='.'"));
  };
  const std::string styles =
      Wrapped("office:styles",
              Wrapped("text:list-style",
                      level(1, "text:list-level-style-number", 0.5) +
                          level(2, "text:list-level-style-number", 1),
                      "style:name='Roman'") +
                  Wrapped("text:list-style", level(1, "text:list-level-style-bullet", 0.75),
                          "style:name='Dots'"));
  // Long enough to make items with a good deal of text, which stand beside items of a single word.
  const std::string words = "Lorem ipsum dolor sit amet, consetetur sadipscing elitr. ";
  // Each item begins with a different word, because the script names a misplaced item by its first
  // word.
  const std::string roman =
      List("Roman", Item(P("Lorem " + words + words)) +
                        Item(P("Ipsum") + List("", Item(P("Dolor " + words)) + Item(P("Sit")))));
  // The same Roman list stands in the body, in a table cell and in a footnote, so that its first
  // lines are measured in each of these surroundings.
  const std::string text =
      roman + List("Dots", Item(P("Amet " + words)) + Item(P("Elitr"))) +
      Wrapped("table:table",
              Wrapped("table:table-row", Wrapped("table:table-cell", roman) +
                                             Wrapped("table:table-cell", P("Beside")))) +
      P("Noted" + Wrapped("text:note",
                          Wrapped("text:note-citation", "1") + Wrapped("text:note-body", roman),
                          "text:note-class='footnote'"));
  ExpectTitleInBrowser(FlatText(text, styles), kFirstLinesInBrowser, "after the markers");
}

}  // namespace
}  // namespace pagewright::test
