#include <gmock/gmock.h>

#include <vector>

#include "tests/filter/process/outline.h"
#include "tests/host/odf/documents.h"

namespace pagewright::test {
namespace {

using host::ListItem;
using host::ListLevel;

constexpr uint32_t kStrict = 1;

struct Numbers {
  const char* name;
  std::vector<ListLevel> levels;
  std::vector<ListItem> items;  ///< Their lists are ignored; they hold "a", "b" and so on.
  const char* shown;            ///< With the items that are written as `li`.
  uint32_t flavour = kFontFlavour;
  std::map<Option, uint32_t> options = {};
};

TEST(Numbers, AreItemsWhereTheseShowThemAndTextElsewhere) {
  const ListLevel decimal{.suffix = u"."};
  const ListLevel letters{.format = {NumberKind::kLetters}, .suffix = u"."};
  const ListLevel bullet{.format = {NumberKind::kBullet}, .prefix = u"•"};
  const ListLevel twoShown{.suffix = u".", .levelsShown = 2};
  const Numbers kCases[] = {
      {"one level", {decimal}, {{}, {}, {0, 1, 5}}, "<li>a</li><li>b</li><li>c</li>"},
      {"letters and roman numerals",
       {letters, {.format = {NumberKind::kRoman, NUMBERFORMAT::kUpperCase}, .suffix = u"."}},
       {{0, 1, 28}, {0, 2, 3999}, {0, 2, 4000}},
       "<li>a</li><li>b</li><li>c</li>"},
      {"upper levels shown",
       {decimal, twoShown},
       {{}, {0, 2}, {0, 2}, {}},
       "<li>a</li>1.1.b1.2.c<li>d</li>"},
      {"an upper level that is a bullet", {bullet, twoShown}, {{}, {0, 2}}, "<li>a</li><li>b</li>"},
      {"a suffix of another kind",
       {{.format = {NumberKind::kLetters}, .suffix = u")"}},
       {{}, {}},
       "a)ab)b"},
      {"no suffix", {{}}, {{}}, "1a"},
      {"a prefix", {{.prefix = u"§", .suffix = u"."}}, {{}}, "§1.a"},
      {"space behind the number", {{.suffix = u". "}}, {{}}, "<li>a</li>"},
      {"digits for every level",
       {{.format = {NumberKind::kLetters, NUMBERFORMAT::kAllLegal}, .suffix = u"."}},
       {{}},
       "1.a"},
      {"a value that browsers do not read",
       {decimal},
       {{}, {0, 1, 3'000'000'000}},
       "<li>a</li>3000000000.b"},
      {"where nothing states the kind",
       {letters},
       {{}},
       "a.a",
       20,
       {{Option::kStrictness, kStrict}}},
      {"where nothing states the value",
       {decimal},
       {{}, {}, {0, 1, 7}, {}},
       "<li>a</li><li>b</li>7.c8.d",
       20,
       {{Option::kStrictness, kStrict}}},
      {"nor the start", {decimal}, {{0, 1, 5}}, "5.a", 20, {{Option::kStrictness, kStrict}}},
  };
  for (const Numbers& test : kCases) {
    DocumentBuilder document;
    const uint32_t list = document.AddList(test.levels);
    char16_t text = u'a';
    for (ListItem item : test.items) {
      item.list = list;
      document.Paragraph({}, item).Text({&text, 1});
      ++text;
    }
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
    <text:list-style style:name='Roman'>
      <text:list-level-style-number text:level='1' style:num-format='I' style:num-suffix='.'
          text:start-value='4'/>
    </text:list-style>)");

std::string Heading(int level, const std::string& text, const std::string& attributes = "") {
  return Wrapped("text:h", text,
                 "text:outline-level='" + std::to_string(level) + "' " + attributes);
}

std::string Item(const std::string& content, const std::string& attributes = "") {
  return Wrapped("text:list-item", content, attributes);
}

std::string List(const std::string& style, const std::string& items,
                 const std::string& attributes = "") {
  return Wrapped("text:list", items, "text:style-name='" + style + "' " + attributes);
}

TEST(Numbers, ShowInABrowserAsTheDocumentShowsThem) {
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
      List("Dots", Item(P("Dot") + List("", Item(P("Sub"))))) + List("Roman", Item(P("Four")));
  const std::string shown =
      "1. Intro|1.1 Terms|1.2 Scope|1.2.A) Limits|2. Design|2.5 Ports|1. Leave|2. Take|a) over|"
      "b) along|2.b.i. deep|3. Follow|4. Again|7. Seven|8. Eight|• Dot|1. Sub|IV. Four";
  const std::pair<uint32_t, uint32_t> kFlavours[] = {
      {20, 0}, {20, kStrict}, {22, 0}, {23, 0}, {35, 0}};
  for (const auto& [flavour, strictness] : kFlavours) {
    const TemporaryFolder folder;
    const Output output =
        Read(FlatText(text, kNumberedStyles),
             {kNumbersInBrowser, {{Option::kFlavour, flavour}, {Option::kStrictness, strictness}}});
    for (const auto& [name, bytes] : output.files) folder.Write(name, bytes);
    const std::string page = DomInBrowser(folder, "out.htm");
    const size_t title = page.find("<title>") + 7;
    EXPECT_EQ(page.substr(title, page.find("</title>") - title), shown)
        << "in " << flavour << ", strictness " << strictness << "\n"
        << output.root();
  }
}

}  // namespace
}  // namespace pagewright::test
