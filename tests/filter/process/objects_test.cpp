/*
 * Checks what a conversion makes of embedded objects and of graphic sections: image files, the img
 * tags that point at them, and the text that may take their place. A test builds its input with
 * DocumentBuilder and converts it through ConvertWithFonts or BodyMarkup. It then compares tags
 * and text of the page and, in places, the .png files put out.
 */
#include "tests/filter/process/outline.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr char kBody[] = "{## insert element=sections.1.body}";
constexpr uint32_t kNoImages = static_cast<uint32_t>(FileType::kNone);

// The object's size, not the picture's pixels, decides the width in the tag: 2 inches at 96 pixels
// per inch give the 192 expected below for an 8 by 4 picture.
host::Object ObjectOf(host::Picture picture) {
  return {std::move(picture), {.width = 2 * kTwipsPerInch, .height = kTwipsPerInch}};
}

TEST(Objects, BecomeImageFilesEvenWhenTheyCannotBeDecoded) {
  host::Object sound = ObjectOf(PictureOf(8, 4));
  sound.alternativeText = u"A \"tide\"";
  DocumentBuilder document;
  // The second object's bytes are no picture, yet the status stays kOk and it gets a file and the
  // next anchor number. With no alternative text set, its alt becomes "image".
  document.Embed(sound).Embed(ObjectOf({std::make_shared<std::string>("no picture")}));
  const Output output = ConvertWithFonts(document, {.templateText = kBody});
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_THAT(output.Ending(".png"), SizeIs(2));
  EXPECT_THAT(AttributeValues(output.root(), "img", "alt"), ElementsAre("A \"tide\"", "image"));
  EXPECT_THAT(AttributeValues(output.root(), "a", "name"), ElementsAre("graphic01", "graphic02"));
  EXPECT_EQ(LinkFault(output.files), "");
}

TEST(Objects, ThatAreLinkedGoAsTheApplicationSays) {
  const struct {
    LinkAction action;
    // Tags and files are counted apart: a link that is referred to gives a tag but no file, a
    // converted one gives both.
    size_t images, files;
  } kCases[] = {
      {LinkAction::kRefer, 1, 0}, {LinkAction::kLeaveOut, 0, 0}, {LinkAction::kConvert, 1, 1}};
  for (const auto& test : kCases) {
    DocumentBuilder document;
    document.Embed(ObjectOf({.link = u"linked.img"}));
    const auto answer = [&](Callback code, void* record) {
      if (code != Callback::kProcessLink) return Status::kNotHandled;
      static_cast<EULINKINFO*>(record)->action = test.action;
      static_cast<EULINKINFO*>(record)->flags = {LinkFlag::kBorder, LinkFlag::kSize};
      return Status::kOk;
    };
    const Output output = ConvertWithFonts(
        document,
        {.templateText = kBody, .files = {{"linked.img", PngOf(8, 4)}}, .callback = answer});
    EXPECT_THAT(output.Ending(".png"), SizeIs(test.files));
    EXPECT_EQ(AttributeValues(output.root(), "img", "width"),
              std::vector<std::string>(test.images, "192"));
  }
}

TEST(Objects, GiveWayToTheirReferenceText) {
  // The reference text b takes the image's place when the flag allows it or when images are off.
  // The drawn object's d shows in the last case alone.
  const struct {
    bool images;
    Flags<ObjectFlag> flags;
    const char* outline;
  } kCases[] = {
      {true, {}, "a<img>c"},
      {true, ObjectFlag::kTextMayReplace, "abc"},
      {false, {}, "abcd"},
  };
  for (const auto& test : kCases) {
    host::Object object = ObjectOf(PictureOf(8, 4));
    object.info.flags = test.flags;
    object.referenceText = u"b";
    DocumentBuilder document;
    document.Text(u"a").Embed(object).Text(u"c").DrawnObject(false, u"d");
    std::map<Option, uint32_t> options;
    if (!test.images) options[Option::kGraphicType] = kNoImages;
    EXPECT_EQ(Outline(BodyMarkup(document, kCssFlavour, options), {"img"}), test.outline);
  }
}

TEST(Objects, MakeNoFilesForPlainText) {
  DocumentBuilder document;
  document.Text(u"a").Embed(ObjectOf(PictureOf(8, 4)));
  // Without tags nothing on the page could refer to an image, so none may be written.
  const Output output = ConvertWithFonts(
      document, {.templateText = "{## insert element=sections.1.body suppress=tags}"});
  EXPECT_EQ(Outline(output.root()), "a");
  EXPECT_THAT(output.Ending(".png"), IsEmpty());
}

TEST(Slides, BecomeOneImageEach) {
  DocumentBuilder document;
  document.GraphicSection(SectionType::kPresentation, PictureOf(40, 20));
  document.GraphicSection(SectionType::kPresentation, PictureOf(20, 40));
  const host::Chunks slides = document.Finish();
  const char* kImages =
      "{## insert element=sections.1.image}{## insert element=sections.2.image width=10}";
  const Output output = ConvertWithFonts(slides, {.templateText = kImages});
  // The first slide keeps its 40 pixels; the second, 20 wide, shrinks to the width its insert asks
  // for.
  EXPECT_THAT(AttributeValues(output.root(), "img", "width"), ElementsAre("40", "10"));
  EXPECT_EQ(LinkFault(output.files), "");

  const Output without = ConvertWithFonts(
      slides, {.templateText = kImages, .options = {{Option::kGraphicType, kNoImages}}});
  EXPECT_EQ(without.status, Status::kOk);
  EXPECT_EQ(CountOf("<img", without.root()), 0);
}

}  // namespace
}  // namespace pagewright::test
