/*
 * Checks what becomes of frames: which picture a frame shows and at what size, and when text boxes
 * are placed by their offsets. The tests write the frame's markup into a small document, convert
 * it with Read, and then look at the page or at the header of the one PNG written.
 */
#include "host/util/picture_header.h"
#include "tests/host/odf/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string Image(const std::string& url) { return "<draw:image xlink:href='" + url + "'/>"; }

// A failed count does not stop the function, but at() then throws if there is no picture.
host::PixelSize SizeOfOnlyImage(const Output& output) {
  const auto images = output.Ending(".png");
  EXPECT_EQ(images.size(), 1U);
  return host::ReadPictureHeader(images.at(0)).size;
}

TEST(OdfFrames, APictureIsTheAlternativeThatDecodesCroppedAtItsOwnResolution) {
  // The clip names top, right, bottom and left. The PNG's 192 by 96 pixels count as 96 to the
  // inch, so 0.5in takes 48 off the right and 0.25in takes 24 off the bottom, which leaves 144 by
  // 72.
  const std::string styles = Wrapped("office:automatic-styles", R"x(
      <style:style style:family='graphic' style:name='G'>
        <style:graphic-properties fo:clip='rect(0in, 0.5in, 0.25in, 0in)'/>
      </style:style>)x");
  // The SVG comes first but holds nothing to draw, so the second image has to be taken. Its
  // address must lose the "./" and the %20 to match the member "b c.png".
  const std::string frame =
      Wrapped("draw:frame", Image("a.svg") + Image("./b%20c.png") + "<svg:desc>Gulls</svg:desc>",
              "draw:style-name='G'");
  const Output output = Read(ZipOf({
      {"mimetype", "application/vnd.oasis.opendocument.text"},
      {"content.xml", XmlFile("office:document-content", styles + Body("office:text", P(frame)))},
      {"a.svg", "<svg/>"},
      {"b c.png", PngOf(192, 96)},
  }));
  EXPECT_EQ(SizeOfOnlyImage(output), (host::PixelSize{144, 72}));
  EXPECT_THAT(AttributeValues(output.root(), "img", "alt"), ElementsAre("Gulls"));
}

TEST(OdfFrames, APictureInACellIsDecodedFromBase64) {
  // The line break and space inside the data have to be skipped by the decoder.
  const std::string pixel = "R0lGODlhAQABAIAAAAAAAP///ywA\n AAAAAQABAAACAUwAOw==";
  const std::string frame =
      Wrapped("draw:frame", Wrapped("draw:image", Wrapped("office:binary-data", pixel)),
              "svg:width='30px' svg:height='20px'");
  const Output output =
      Read(FlatSheet(Wrapped("table:table-row", Wrapped("table:table-cell", frame))));
  EXPECT_EQ(SizeOfOnlyImage(output), (host::PixelSize{30, 20}));
}

TEST(OdfFrames, OnlyFramesThatShareAParagraphArePositioned) {
  // The offset serves as x, as y and as the box's own text.
  const auto box = [](const std::string& offset) {
    return Wrapped("draw:frame", Wrapped("draw:text-box", P(offset)),
                   "text:anchor-type='paragraph' svg:width='99pt' svg:height='99pt' svg:x='" +
                       offset + "' svg:y='" + offset + "'");
  };
  // Positions count from the leftmost frame of the paragraph: 35pt - 10pt = 25pt.
  EXPECT_THAT(Read(FlatText(P(box("10pt") + "text" + box("35pt")))).root(),
              AllOf(HasSubstr("absolute"), HasSubstr("left: 25pt")));
  EXPECT_THAT(Read(FlatText(P(box("10pt")) + P(box("35pt")))).root(), Not(HasSubstr("absolute")));
}

}  // namespace
}  // namespace pagewright::test
