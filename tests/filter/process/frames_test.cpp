/*
 * Checks how frames, which are boxes of text anchored in a document, reach the markup: placed in a
 * group, or written in the flow. Most tests build a document, convert its body, and count the
 * style words for groups and placed frames along with a marker letter that each frame holds.
 * Counting the marker shows that no frame is lost or written twice. The last test calls the
 * placing function directly, with plain numbers.
 */
#include "filter/process/content.h"
#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// Sizes are in twips, 20 to a point. The fixed height of 1000 is what the vertical gaps in the
// grouping cases are reckoned from.
FRAMEDATA Box(int32_t x, int32_t y, FrameFlag flag = FrameFlag::kWithParagraph) {
  return {.x = x, .y = y, .flags = flag, .width = 2000, .height = 1000};
}

DocumentBuilder& AddFrame(DocumentBuilder& document, const FRAMEDATA& frame,
                          std::u16string_view text) {
  return document.BeginFrame(frame).Text(text).EndFrame();
}

TEST(Frames, AreGroupedWhenTheyTouch) {
  const struct {
    const char* name;
    std::vector<FRAMEDATA> frames;
    // A group shows as one relative box, and each frame in it as an absolute one; a frame outside
    // a group adds to neither count.
    size_t groups, positioned;
  } kCases[] = {
      {"alone", {Box(0, 0)}, 0, 0},
      {"side by side", {Box(0, 0), Box(9000, 0)}, 1, 2},
      {"the widest gap", {Box(0, 0), Box(0, 1010)}, 1, 2},
      {"apart", {Box(0, 0), Box(0, 1011)}, 0, 0},
      {"bridged by the last", {Box(0, 0), Box(0, 1800), Box(0, 900)}, 1, 3},
      {"two groups", {Box(0, 0), Box(0, 5000), Box(0, 500), Box(0, 5500)}, 2, 4},
      {"of different kinds", {Box(0, 0), Box(0, 0, FrameFlag::kSpansParagraphs)}, 0, 0},
      {"at the ends of the numbers", {Box(INT32_MIN, INT32_MAX), Box(INT32_MAX, INT32_MAX)}, 1, 2},
  };
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.Text(u"text");
    for (const FRAMEDATA& frame : test.frames) AddFrame(document, frame, u"F");
    const std::string page = BodyMarkup(document, kCssFlavour);
    EXPECT_EQ(CountOf("relative", page), test.groups) << test.name;
    EXPECT_EQ(CountOf("absolute", page), test.positioned) << test.name;
    // Holds for grouped and ungrouped frames alike: the marker is in capitals, so the paragraph's
    // own text can't match.
    EXPECT_EQ(CountOf("F", Outline(page)), test.frames.size()) << test.name;
  }
}

TEST(Frames, StandOnThePageOfTheirParagraph) {
  DocumentBuilder document;
  document.Page({.width = 12000, .height = 16000, .leftMargin = 1000, .rightMargin = 1000});
  FRAMEDATA right = Box(0, 400);
  // The far side within the margins puts the left edge at 12000 - 1000 - 2000 = 9000, whatever x
  // says.
  right.horizontal = {FramePosition::kInMargins, FramePosition::kFarSide};
  document.Heading(1, u"Heading").Paragraph();
  AddFrame(document, Box(1000, 200), u"a").BeginFrame(right).Heading(2, u"b").EndFrame();
  const std::string page = BodyMarkup(document, kCssFlavour);
  // Offsets count from the group's corner at 1000, 200: 9000 - 1000 is 8000 twips or 400pt, and
  // 400 - 200 is 10pt.
  EXPECT_THAT(page, ContainsRegex("left: *400pt; *top: *10pt"));
  EXPECT_THAT(Outline(page, {"h2"}), HasSubstr("a<h2>b</h2>"));
}

// Each frame has its own paragraph but the same place, so they form one group; writing the group
// again at a later paragraph would raise the counts.
TEST(Frames, ThatSpanParagraphsAreGroupedAcrossThemOnce) {
  constexpr size_t kFrames = 3000;
  DocumentBuilder document;
  for (size_t i = 0; i < kFrames; ++i) {
    AddFrame(document.Paragraph(u"t"), Box(0, 0, FrameFlag::kSpansParagraphs), u"F");
  }
  const std::string page = BodyMarkup(document, kCssFlavour);
  EXPECT_EQ(CountOf("relative", page), 1);
  EXPECT_EQ(CountOf("absolute", page), kFrames);
  EXPECT_EQ(CountOf("F", VisibleText(page)), kFrames);
}

TEST(Frames, InTheFlowLeaveTheirParagraphAsItWas) {
  const auto outline = [](uint32_t flavour) {
    DocumentBuilder document;
    document.Heading(1, u"a").Format(document.AddFormat(Switched(CharAttr::kItalic))).Text(u"b");
    document.BeginFrame({}).Text(u"c", document.AddFormat(Switched(CharAttr::kBold))).EndFrame();
    document.Text(u"d");
    const std::string page = BodyMarkup(document, flavour);
    // Each flavour is outlined by the tags that its formatting shows in.
    return flavour == kCssFlavour ? Outline(page, {"h1", "p"}) : Outline(page, {"p", "i"});
  };
  // The frame moves ahead of the heading here, and the italic run stays whole; with style sheets
  // the heading is closed around the frame and opened again.
  EXPECT_EQ(outline(kPlainFlavour), "<p>c</p>a<i>bd</i>");
  EXPECT_EQ(outline(kCssFlavour), "<h1>ab</h1><p>c</p><h1>d</h1>");
}

TEST(Frames, AreWrittenOnceWhereverTheyAreAnchored) {
  for (uint32_t flavour : kFlavours) {
    DocumentBuilder document;
    AddFrame(document.BeginTable().Row().Cell(), Box(0, 0), u"@");
    AddFrame(document, Box(0, 0), u"@");
    AddFrame(document.Row().Cell(), {}, u"@").EndTable();
    AddFrame(document.Paragraph().BeginFrame({}), {}, u"@").EndFrame();
    AddFrame(document.BeginNote(NoteKind::kFootnote, u"1"), {}, u"@").EndNote();
    const Output output = Convert(document, {.options = {{Option::kFlavour, flavour}}});
    const std::string outline = Outline(output.root(), {"td"});
    EXPECT_EQ(CountOf("@", outline), 5) << flavour;
    // The order of cells and frames is compared for one flavour only; the count holds for all.
    if (flavour != kCssFlavour) continue;
    EXPECT_THAT(outline, HasSubstr("<td>@@</td><td>@</td>@"));
  }
}

TEST(Frames, FailTheExportWhenTheyHoldThemselves) {
  // Both builds are alike up to the added item, so an anchor taken from the first means the same
  // frame in the second.
  const auto build = [](std::optional<CHUNKITEM> inner) {
    DocumentBuilder document;
    document.BeginFrame({}).Text(u"a");
    if (inner) document.Item(*inner);
    return document.EndFrame().Finish();
  };
  const host::Chunks sound = build({});
  CHUNKITEM anchor;
  // Ids are tried from 0 until the anchor turns up or the items run out.
  for (ItemId id = 0; CHGetItem(sound.get(), id, anchor); ++id) {
    if (anchor.kind == ItemKind::kFrameAnchor || anchor.kind == ItemKind::kStackedFrameAnchor)
      break;
  }
  // The frame now contains its own anchor, and following it has to end in a status instead of
  // going on forever.
  EXPECT_EQ(Convert(build(anchor)).status, Status::kNestedTooDeep);
}

TEST(Frames, TakeTheirPlaceFromTheirPositionWords) {
  using enum FramePosition;
  // The margins leave 600 of the 900, from 100 to 700. Centred there, a width of 300 starts at 100
  // + (600 - 300) / 2 = 250, and on the far side at 700 - 300 = 400. Centring without an area
  // leaves x as it is, and the margins win where the page is named too.
  const std::pair<Flags<FramePosition>, int32_t> kCases[] = {
      {{}, 7},
      {kCentred, 7},
      {{kOnPage, kCentred}, 300},
      {{kOnPage, kFarSide}, 600},
      {kInMargins, 107},
      {{kInMargins, kCentred}, 250},
      {{kOnPage, kInMargins, kFarSide}, 400},
  };
  for (const auto& [position, x] : kCases) {
    FRAMEDATA frame{.horizontal = position, .x = 7, .width = 300};
    HtmlProcessAdjustOffset(frame, {.width = 900, .leftMargin = 100, .rightMargin = 200});
    EXPECT_EQ(frame.x, x) << position.word();
  }
}

}  // namespace
}  // namespace pagewright::test
