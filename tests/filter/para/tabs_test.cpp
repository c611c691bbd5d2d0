/*
 * Measures tab stops where they take effect, in a browser. A document is converted with the
 * measuring page, whose script first lays out the tabs and then writes the left edge of each bold
 * text into the title. The tests make bold just the texts whose places matter and compare the
 * numbers read back.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <iterator>
#include <sstream>

#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

/// Tells, in pixels from the body's edge, where each bold text begins.
constexpr char kMeasuringPage[] = R"html(<html><head>
<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />
<script>onerror = function (message) { document.title = "error " + message; }</script>
<script src="{## insert element=pragma.jsfile}"></script>
<script>function Measure() {
  DoTabStops();
  var edge = document.body.getBoundingClientRect().left, places = "places";
  for (var text of document.querySelectorAll("span[style*=bold]")) {
    places += " " + (text.getBoundingClientRect().left - edge);
  }
  document.title = document.title || places;
}</script></head><body onload="Measure()"><span id="oneinch" style="width: 1in"></span>
{## insert element=sections.1.body}</body></html>)html";

// Numbers are asked for as text, so that a list item's number takes part in the tab layout.
std::vector<double> PlacesInBrowser(DocumentBuilder& document) {
  const TemporaryFolder folder;
  const Output output =
      Convert(document, {kMeasuringPage, {{Option::kTabStops, 1}, {Option::kTextNumbers, 1}}});
  for (const auto& [name, bytes] : output.files) folder.Write(name, bytes);
  const std::string page = DomInBrowser(folder, "out.htm");
  std::istringstream title(page.substr(page.find("<title>")));
  std::string outcome;
  title >> outcome;
  EXPECT_THAT(outcome, testing::StartsWith("<title>places")) << title.str();
  // Reading stops at the first thing that is no number, which is the closing tag of the title.
  return {std::istream_iterator<double>(title), {}};
}

// At 96 pixels to the inch, 15 units make a pixel: 1500 is 100 and 4500 is 300. The third tab has
// no stop left and goes to 336, a multiple of 48.
TEST(TabStops, AreDrawnInABrowser) {
  DocumentBuilder document;
  const auto tabbed = [&] {
    document.Special(SpecialChar::kTab).Text(u"x", On(CharAttr::kBold, document));
  };
  const HTMLTABSTOP stops[] = {{1500}, {4500}};
  document.Paragraph(document.AddFormat(HTMLPARAFMT{.tabStops = stops})).Text(u"a");
  tabbed();
  tabbed();
  tabbed();
  document.Special(SpecialChar::kLineBreak);
  tabbed();

  // The first line starts at 750, about 50 pixels in, and its tab goes to the left indent at 100.
  const HTMLPARAFMT hanging{.stated = {ParaAttr::kLeftIndent, ParaAttr::kFirstIndent},
                            .leftIndent = 1500,
                            .firstIndent = -750};
  document.Paragraph(document.AddFormat(hanging)).Text(u"b", On(CharAttr::kBold, document));
  tabbed();

  const host::ListLevel level[] = {{.textPosition = 600}};
  document.Paragraph({}, {document.AddList(level)}).Text(u"c", On(CharAttr::kBold, document));
  EXPECT_THAT(PlacesInBrowser(document),
              Pointwise(DoubleNear(2), {100, 300, 336, 100, 49, 100, 40}));
}

TEST(TabStops, ThatNoPageUsesStillMakeAScriptThatRuns) {
  DocumentBuilder document;
  // The page inserts only the first section, so the tab's script runs without its tab.
  document.Text(u"a").TextSection().Special(SpecialChar::kTab);
  EXPECT_THAT(PlacesInBrowser(document), testing::IsEmpty());
}

}  // namespace
}  // namespace pagewright::test
