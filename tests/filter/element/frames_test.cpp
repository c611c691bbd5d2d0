/*
 * Checks the width and height written for a frame when one or both are left open. Each case fills
 * a frame on a page 500 points wide, converts the document and looks for the size in the root
 * output. Expected heights follow from 12-point lines and characters counted as 12 points wide, so
 * a 60-point frame holds five characters a line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/filter/element/templates.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

constexpr uint32_t kPoint = kTwipsPerPoint;

TEST(FrameSizes, WhatAFrameLeavesOpenIsMeasuredFromItsContent) {
  // Ten characters fill two lines (24pt) and an eleventh starts a third (36pt); an empty paragraph
  // still takes a line. An open width is what the page leaves right of x: 500 - 100 = 400. A fixed
  // height of 7 stays although the text needs 12, whereas kGrows adds the content to the given
  // height: 5 + 12 = 17.
  struct Case {
    FRAMEDATA frame;
    void (*fill)(DocumentBuilder&);
    const char* size;
  };
  // Lines are 12 points high, and each character is taken to be as wide.
  const Case cases[] = {
      {{.width = 60 * kPoint}, [](auto& d) { d.Text(u"0123456789"); }, "width: 60pt; height: 24pt"},
      {{.width = 60 * kPoint},
       [](auto& d) { d.Text(u"01234567890"); },
       "width: 60pt; height: 36pt"},
      {{.width = 60 * kPoint},
       [](auto& d) { d.Paragraph().Paragraph(u"x"); },
       "width: 60pt; height: 24pt"},
      {{.x = 100 * kPoint, .height = 7 * kPoint},
       [](auto& d) { d.Text(u"x"); },
       "width: 400pt; height: 7pt"},
      {{.sizing = FrameSize::kGrows, .width = 60 * kPoint, .height = 5 * kPoint},
       [](auto& d) { d.Text(u"x"); },
       "width: 60pt; height: 17pt"},
      {{.width = 60 * kPoint},
       [](auto& d) {
         // The height comes from the 33 points stated for the embedding, not from the 4 by 4
         // picture.
         d.Embed({PictureOf(4, 4), {.width = kPoint, .height = 33 * kPoint}});
       },
       "width: 60pt; height: 33pt"},
      {{.width = 60 * kPoint},
       [](auto& d) { d.BeginTable().Row({.height = 41 * kPoint}).Cell().EndTable(); },
       "width: 60pt; height: 41pt"},
  };
  for (const Case& test : cases) {
    FRAMEDATA frame = test.frame;
    frame.flags = FrameFlag::kWithParagraph;
    DocumentBuilder document;
    document.TextSection().Page({.width = 500 * kPoint, .height = 700 * kPoint});
    test.fill(document.BeginFrame(frame));
    // This second frame measures 1 by 1 point, a size that no case expects, so it cannot satisfy
    // the match in place of the first.
    document.EndFrame().BeginFrame({.flags = frame.flags, .width = kPoint, .height = kPoint});
    EXPECT_THAT(Convert(document, {.options = {{Option::kNoNewlines, 1}}}).root(),
                testing::HasSubstr(std::string(test.size) + "; z-index"));
  }
}

}  // namespace
}  // namespace pagewright::test
