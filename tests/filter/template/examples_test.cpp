/*
 * Converts sample documents with the templates under the examples folder and checks the result by
 * walking from page to page, as a reader would. Example() makes the settings for a named template,
 * ConvertExample() runs a sample through them, and Follow() turns a link's label into the text of
 * the page it leads to. The last test takes its templates from the guide's Markdown instead, so
 * the guide and the sample folder cannot drift apart unseen.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/utility.h"
#include "tests/filter/template/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

const std::filesystem::path kExamples = PAGEWRIGHT_SOURCE_DIR "/examples";

// The lambda keeps the pointer and not a copy of the name, so the name must live until the
// conversion has run. A string literal does.
Settings Example(const char* name, std::map<Option, uint32_t> options = {}) {
  return {.options = std::move(options), .prepare = [name](HDOC document) {
            DASetFileSpecOption(document, Option::kTemplate,
                                {.path = kExamples / "templates" / name});
          }};
}

Output ConvertExample(const char* source, const Settings& settings) {
  return ConvertFile(source, ReadFile(kExamples / source), settings);
}

// The fragment is cut off because files are keyed by bare name: "out0002.htm#1A" looks up
// "out0002.htm". A missing label or a link within the same page gives an empty name, and at() then
// throws. The reference points into the output, which must outlive it.
const std::string& Follow(const Output& output, const std::string& page, std::string_view label) {
  const std::string target = TargetOf(page, label);
  EXPECT_NE(target, "") << label << " in " << page;
  return output.files.at(target.substr(0, target.find('#')));
}

TEST(Examples, ContentsLeadsToAPageForEachTopHeading) {
  const Output output = Convert(Almanac(), Example("contents.htm", {{Option::kNoNewlines, 1}}));
  ExpectSound(output);
  const std::string& tides = Follow(output, output.root(), "Tides");
  EXPECT_THAT(VisibleText(tides), ContainsRegex("High.*Neaps.*Low"));
  EXPECT_EQ(Follow(output, tides, "Next"),
            Follow(output, output.root(), "Winds and other weather"));
  EXPECT_EQ(Follow(output, tides, "Contents"), output.root());
  EXPECT_THAT(VisibleText(Follow(output, output.root(), "Notes")), HasSubstr("dusk"));
  EXPECT_THAT(AttributeValues(tides, "a", "href"),
              testing::Contains(testing::StartsWith(TargetOf(output.root(), "Notes") + "#")));

  // With 0 the document stays whole; with 200 the same template must also hold up when its pages
  // are cut.
  for (const uint32_t characters : {0, 200}) {
    ExpectSound(ConvertExample("tour.fodt",
                               Example("contents.htm", {{Option::kPieceCharacters, characters}})));
  }
}

TEST(Examples, GridsLeadToTheirNeighbours) {
  const Output output = ConvertExample("ledger.fods", Example("grids.htm"));
  ExpectSound(output);
  const std::string& first = Follow(output, output.root(), "Grid 1");
  EXPECT_EQ(TargetOf(first, "Up"), "");
  // Right, down, left and up make a closed square, so the walk must end on the page where it
  // began.
  const std::string& diagonal = Follow(output, Follow(output, first, "Right"), "Down");
  EXPECT_NE(diagonal, first);
  EXPECT_EQ(Follow(output, Follow(output, diagonal, "Left"), "Up"), first);
}

TEST(Examples, ArchiveListsAndConvertsItsItems) {
  // The items are packed out of order, yet the listing is expected sorted by path. The 5 beside
  // unknown.bin is the length of "12345"; that item still gets a page, which shows the error text.
  const std::string archive = ZipOf({{"tour.fodt", ReadFile(kExamples / "tour.fodt")},
                                     {"unknown.bin", "12345"},
                                     {"art/blue.png", PngOf(8, 8)},
                                     {"ledger.fods", ReadFile(kExamples / "ledger.fods")}});
  const Output output = ConvertFile("all.zip", archive, Example("archive.htm"));
  ExpectSound(output);
  EXPECT_THAT(VisibleText(output.root()),
              ContainsRegex("art/blue.png.*ledger.fods.*tour.fodt.*unknown.bin\\s+5\\s+\\S*2021"));
  EXPECT_THAT(Follow(output, output.root(), "art/blue.png"), HasSubstr("<img"));
  EXPECT_THAT(Follow(output, output.root(), "ledger.fods"), HasSubstr("<table"));
  EXPECT_THAT(Follow(output, output.root(), "tour.fodt"), HasSubstr("<h1"));
  EXPECT_THAT(Follow(output, output.root(), "unknown.bin"),
              HasSubstr(DAGetErrorString(Status::kNotADocument)));
}

/// The templates that the guide shows whole: a fenced block, or an indented one that begins a unit.
std::vector<std::string> TemplatesOfTheGuide() {
  std::istringstream guide(ReadFile(PAGEWRIGHT_SOURCE_DIR "/docs/templates.md"));
  std::vector<std::string> templates;
  std::string block;
  bool fenced = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.starts_with("```")) {
      if (fenced) templates.push_back(std::exchange(block, ""));
      fenced = !fenced;
    } else if (fenced) {
      block += line + "\n";
    } else if (line.starts_with("    ") && (!block.empty() || line == "    {## unit}")) {
      // An indented block is collected once its first line is the opening unit command, so other
      // indented samples in the guide are passed over. The four spaces go, and the first line
      // without them, even an empty one, ends the block.
      block += line.substr(4) + "\n";
    } else if (!block.empty()) {
      templates.push_back(std::exchange(block, ""));
    }
  }
  return templates;
}

TEST(Examples, OfTheGuideConvertInTheDefaultFlavourWholeAndInPieces) {
  const std::vector<std::string> templates = TemplatesOfTheGuide();
  ASSERT_EQ(templates.size(), 2U);
  // The comparison is exact, which is why the newline that getline() removes is put back on each
  // line above.
  EXPECT_EQ(templates[0], ReadFile(kExamples / "templates" / "page.htm"));
  for (const std::string& text : templates) {
    for (const uint32_t characters : {0, 500}) {
      SCOPED_TRACE(text + std::to_string(characters));
      ExpectSound(ConvertExample(
          "tour.fodt",
          {.templateText = text,
           .options = {{Option::kFlavour, 23}, {Option::kPieceCharacters, characters}}}));
    }
  }
}

}  // namespace
}  // namespace pagewright::test
