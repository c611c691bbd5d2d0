/*
 * Opens an export with given options and reads the resulting instance instead of a written page.
 * This shows how raw option values turn into features, allowed tags and stored settings, including
 * those that one option grants or withholds from another.
 */
#include <gtest/gtest.h>

#include <span>

#include "tests/filter/services/open_export.h"

namespace pagewright::test {
namespace {

TEST(Options, StrictnessTakesFeaturesAwayInTwoDegrees) {
  const struct {
    uint32_t strictness;
    bool namedSpace, fallbackTags;
  } kCases[] = {{0, true, true}, {2, false, true}, {1, false, false}, {3, false, false}};
  // The degrees do not follow the numbers: 2 takes only the named space, while 1 and 3 take the
  // fallback tags too. Image alignment is requested in each case but granted only with those tags,
  // and cellParaTags is set exactly when they are gone.
  for (const auto& [strictness, namedSpace, fallbackTags] : kCases) {
    const OpenInstance open(
        {.options = {{Option::kStrictness, strictness}, {Option::kAlignImages, 1}}});
    EXPECT_EQ(open.instance.Has(Feature::kNamedNoBreakSpace), namedSpace) << strictness;
    EXPECT_EQ(open.instance.Allows(Tag::kBold), fallbackTags) << strictness;
    EXPECT_EQ(open.instance.options.alignImages, fallbackTags) << strictness;
    EXPECT_EQ(open.instance.options.cellParaTags, !fallbackTags) << strictness;
  }
}

TEST(Options, TheTabScriptAndTheImageBudgetEachNeedTheirSwitch) {
  for (const bool on : {false, true}) {
    // The 500 bytes are given both times and must stay without effect, as 0, until the separate
    // budget is switched on.
    const OpenInstance open({.options = {{Option::kTabStops, on},
                                         {Option::kSeparateImageBudget, on},
                                         {Option::kImageBytes, 500}}});
    EXPECT_EQ(open.instance.Has(Feature::kTabScript), on);
    EXPECT_EQ(open.instance.options.pieceImageBytes, on ? 500 : 0);
  }
}

TEST(Options, TheDefaultFontComesInEitherWidthAndIsCut) {
  const std::string longName(100, 'n');
  const std::pair<TEXTOPTION, std::u16string> kCases[] = {
      {{nullptr}, u"Arial"},
      {{u"明朝", true}, u"明朝"},
      {{"Caf\xE9"}, u"Café"},
      {{longName.c_str()}, std::u16string(79, u'n')},
  };
  // One instance serves all cases, so each font must fully replace the one before.
  OpenInstance open({});
  for (const auto& [option, font] : kCases) {
    DASetBlockOption(open.instance.session.handle, Option::kDefaultFont,
                     std::as_bytes(std::span(&option, 1)));
    // Setting an option changes only the session; this call reads it into the instance again. A
    // null name gives Arial, and 100 letters are cut to 79.
    HtmlExportHTMLOptions(open.instance);
    EXPECT_EQ(std::u16string_view(open.instance.options.defaultFont), font);
  }
}

}  // namespace
}  // namespace pagewright::test
