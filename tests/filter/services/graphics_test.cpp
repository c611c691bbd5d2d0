/*
 * Checks how embedded and linked pictures end up as image files: the size and crop requested, the
 * format chosen, and what is written when a picture cannot be decoded. The first two tests read
 * values from an open instance. The others convert a small document, take the src of its img
 * element and look that name up among the output files, while callbacks play the application that
 * may replace, limit or redirect an image.
 */
#include "filter/services/graphics.h"

#include <gd.h>
#include <gmock/gmock.h>

#include <tuple>

#include "tests/filter/services/open_export.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;

// The object measures 1440 by 720 twips, which is one inch by half an inch. The returned reference
// points to the document passed in, so with a temporary it must be used within the same full
// expression.
DocumentBuilder& WithPicture(DocumentBuilder&& document, host::Picture picture) {
  return document.Embed({.picture = std::move(picture), .info = {.width = 1440, .height = 720}});
}

host::Picture Undecodable() { return {std::make_shared<std::string>("no picture")}; }

uint32_t Checksum(std::string_view bytes) {
  uint32_t sum = 0;
  // The bytes are read as unsigned so that values from 0x80 up do not turn negative, and the sum
  // wraps modulo 2^32.
  for (const unsigned char byte : bytes) sum = sum * 31 + byte;
  return sum;
}

TEST(ImageSize, ComesFromTheObjectsSizeAndCrop) {
  constexpr uint32_t kMost = UINT32_MAX;
  const struct {
    const char* name;
    // Zero falls back to 96, and values over 2400 are held there: 5000 gives 1440 * 2400 / 1440 =
    // 2400 pixels.
    uint32_t dotsPerInch;
    // Holds the native size, the shown size and then the crop. The shown size wins when it is
    // given, and pixels are rounded to nearest: 728 * 96 / 1440 = 48.5, so 49.
    OBJECTINFO object;
    // Crops are scaled from native to shown size: 100 of 1000 across 100 pixels is 10, and 100 of
    // 500 is 20. Negative crops are margins and come off the size instead, so two of 10 leave a
    // width of 80. The extreme cases show that a size stays at least 1 and that large results are
    // clamped rather than wrapped.
    std::tuple<uint32_t, uint32_t, int32_t, int32_t> sizeAndCrop;
  } kCases[] = {
      {"as shown", 96, {100, 100, 1440, 728}, {96, 49, 0, 0}},
      {"no resolution", 0, {0, 0, 1440, 720}, {96, 48, 0, 0}},
      {"resolution capped", 5000, {0, 0, 1440, 720}, {2400, 1200, 0, 0}},
      {"native size", 96, {2880, 1440}, {192, 96, 0, 0}},
      {"crop", 100, {1000, 500, 1440, 1440, 100, 100}, {100, 100, 10, 20}},
      {"margins", 100, {1000, 500, 1440, 1440, -100, 0, -100, -100}, {80, 80, 0, 0}},
      {"all margin", 100, {1, 1, 1440, 1440, INT32_MIN, INT32_MAX}, {1, 100, 0, INT32_MAX}},
      {"huge", 2400, {0, 0, kMost, kMost}, {kMost, kMost, 0, 0}},
  };
  for (const auto& [name, dotsPerInch, object, sizeAndCrop] : kCases) {
    OpenInstance open({.options = {{Option::kGraphicDpi, dotsPerInch}}});
    const EUCONVERTREQ request =
        EUSetupObjectConversion(0, object, *open.instance.files.root.file, open.instance);
    EXPECT_EQ(std::tie(request.width, request.height, request.crop.left, request.crop.top),
              sizeAndCrop)
        << name;
  }
}

// Taking a format away does not bring in another: without JPEG the default becomes none, and GIF
// is used only when it is asked for.
TEST(GraphicType, IsNoneWhenItIsUnknownOrTakenAway) {
  const std::pair<std::map<Option, uint32_t>, FileType> kCases[] = {
      {{}, FileType::kJpeg},
      {{{Option::kJpegSupport, 4}}, FileType::kNone},
      {{{Option::kJpegSupport, 4}, {Option::kGraphicType, 1503}}, FileType::kGif},
      {{{Option::kGifSupport, 2}, {Option::kGraphicType, 1503}}, FileType::kNone},
      {{{Option::kGraphicType, 1603}}, FileType::kNone},
      {{{Option::kGraphicType, 1101}}, FileType::kNone},
  };
  for (const auto& [options, type] : kCases) {
    EXPECT_EQ(OpenInstance({.options = options}).instance.graphics.type, type);
  }
}

TEST(Images, HandTheLimitsOnAndAreReportedAsWritten) {
  // The object is twice as wide as it is high, so a width limit of 48 gives 48 by 24, whatever the
  // 10 by 10 pixels of the source.
  const Output output =
      Convert(WithPicture({}, PictureOf(10, 10)), {.options = {{Option::kGraphicWidthLimit, 48}}});
  EXPECT_THAT(AttributeValues(output.root(), "img", "width"), ElementsAre("48"));
  std::string png = output.files.at(AttributeValues(output.root(), "img", "src").at(0));
  gdImagePtr image = gdImageCreateFromPngPtr(static_cast<int>(png.size()), png.data());
  // Stops here on a failed decode, since the next line reads through the pointer.
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::pair(image->sx, image->sy), std::pair(48, 24));
  gdImageDestroy(image);
}

TEST(Placeholders, StandForAPictureThatCannotBeDecoded) {
  const struct {
    FileType type;
    size_t size;
    uint32_t checksum;
  } kCases[] = {
      {FileType::kGif, 85, 0x8E1AD6ED},
      {FileType::kJpeg, 283, 0x604B45CD},
      {FileType::kBmp, 66, 0x02E8CAB0},
      {FileType::kPng, 83, 0x74EFD890},
  };
  for (const auto& [type, size, checksum] : kCases) {
    const Output output =
        Convert(WithPicture({}, Undecodable()), {.options = {{Option::kGraphicType, Value(type)}}});
    // A picture that fails must not fail the conversion.
    ASSERT_EQ(output.status, Status::kOk);
    const std::string& image = output.files.at(AttributeValues(output.root(), "img", "src").at(0));
    EXPECT_EQ(image.size(), size);
    EXPECT_EQ(Checksum(image), checksum) << Value(type);
  }
}

TEST(Placeholders, GiveWayToTheApplicationAndToTheSizeLimit) {
  const auto imageAfter = [](std::function<Status(GRAPHICFAILUREINFO&)> answer) {
    const auto callback = [&](Callback code, void* record) {
      if (code != Callback::kGraphicFailed) return Status::kNotHandled;
      return answer(*static_cast<GRAPHICFAILUREINFO*>(record));
    };
    const Output output = Convert(WithPicture({}, Undecodable()), {.callback = callback});
    return output.files.at(AttributeValues(output.root(), "img", "src").at(0));
  };
  EXPECT_EQ(imageAfter([](GRAPHICFAILUREINFO& info) {
              EXPECT_EQ(info.graphicType, FileType::kPng);
              EXPECT_EQ(info.failure, Status::kCannotStart);
              // The status of this write is also the callback's answer; success means handled, and
              // no placeholder follows.
              return info.file->Write("theirs");
            }),
            "theirs");
  // The PNG placeholder has 83 bytes and must stay below the limit: at 83 nothing is written, at
  // 84 the whole image. The limit counts even though the callback answers that it handled nothing.
  for (const uint32_t limit : {83, 84}) {
    const std::string image = imageAfter([&](GRAPHICFAILUREINFO& info) {
      *info.sizeLimit = limit;
      return Status::kNotHandled;
    });
    EXPECT_EQ(image.size(), limit == 83 ? 0 : 83);
  }
}

TEST(LinkedPictures, AreOfferedToTheApplication) {
  const struct {
    const char* name;
    std::function<void(EULINKINFO&)> answer;
    // The locator is converted from its stated charset, so the Shift-JIS bytes 82 A0 become あ. The
    // last case ends in a lead byte without its second half, and the output then names an image
    // file of its own instead of the link.
    std::vector<std::string> sources;
  } kCases[] = {
      {"referred to", [](EULINKINFO&) {}, {"missing.png"}},
      {"left out", [](EULINKINFO& link) { link.action = LinkAction::kLeaveOut; }, {}},
      {"in a double-byte charset",
       [](EULINKINFO& link) { link.locator = "\x82\xA0.png", link.charset = Charset::kShiftJis; },
       {"あ.png"}},
      {"in the output's charset",
       [](EULINKINFO& link) { link.locator = "é.png", link.flags.Clear(LinkFlag::kCharsetStated); },
       {"é.png"}},
      {"cut inside a character",
       [](EULINKINFO& link) { link.locator = "a\x82", link.charset = Charset::kShiftJis; },
       {"out0002.png"}},
  };
  for (const auto& test : kCases) {
    const auto callback = [&](Callback code, void* record) {
      if (code != Callback::kProcessLink) return Status::kNotHandled;
      auto& link = *static_cast<EULINKINFO*>(record);
      EXPECT_EQ(link.fileType, FileType::kNone);
      EXPECT_EQ(link.flags.word(), 0x7u);
      // Set before the case's own answer runs, so that a case can still override it.
      link.action = LinkAction::kRefer;
      test.answer(link);
      return Status::kOk;
    };
    const Output output =
        Convert(WithPicture({}, {.link = u"missing.png"}), {.callback = callback});
    EXPECT_EQ(AttributeValues(output.root(), "img", "src"), test.sources) << test.name;
  }
}

}  // namespace
}  // namespace pagewright::test
