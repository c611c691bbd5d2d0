/*
 * Drives the writer directly, without a document or a template. The fixture sets the charsets,
 * Begin sets the limits and enters a context, and Parts leaves it and collects what was written.
 * The tests check cuts by bytes, line wrapping and what follows a failed write.
 */
#include <gmock/gmock.h>

#include "filter/process/characters.h"
#include "filter/services/charsets.h"
#include "filter/writer/content.h"
#include "filter/writer/insert.h"
#include "tests/filter/services/open_export.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;

class Writer : public testing::Test {
 protected:
  Writer() {
    instance_.charset.output = Charset::kUtf8;
    instance_.charset.encoding = Encoding::kUtf8;
    BeginWriting(instance_);
    HtmlExportSetCharset(Charset::kUnicode, instance_);
  }

  void Begin(const InsertLimits& limits) {
    HtmlExportPrepareForInsert(limits, instance_);
    HtmlExportEnterContext(instance_);
  }

  std::vector<std::string> Parts() {
    // The context must be left before the results are read, since leaving it closes the tags still
    // open in the last part.
    EXPECT_EQ(HtmlExportLeaveContext(instance_), Status::kOk);
    const InsertResults results = HtmlExportGetInsertResults(instance_);
    std::vector<std::string> parts;
    for (const InsertPart& part : results.parts) parts.emplace_back(part.bytes);
    return parts;
  }

  OpenInstance export_{{.options = {{Option::kFlavour, 22}}}};
  // This refers into export_ and so has to be declared after it.
  HTMLINSTANCE& instance_ = export_.instance;
};

TEST_F(Writer, CutsAtAByteLimitBetweenWordsOrElseBetweenCharacters) {
  instance_.options.noNewlines = true;
  Begin({.buffered = true, .firstPartBytes = 30, .laterPartBytes = 28});
  const CharAttrs both{CharAttr::kBold, CharAttr::kItalic};
  HtmlMarkupSendTextInfo({.stated = both, .on = both}, instance_);
  HtmlExportText(u"one two three😀😀", instance_);
  // Tags count towards the limits. The first part is 9 + 8 + 12 = 29 bytes of 30. The second is 26
  // of 28, and one emoji of 4 bytes would make it 30. Two emoji would make 29, so they part as
  // well, with no space between them.
  EXPECT_THAT(Parts(), ElementsAre("<p><b><i>one two </i></b></p>", "<p><b><i>three</i></b></p>",
                                   "<p><b><i>😀</i></b></p>", "<p><b><i>😀</i></b></p>"));
}

TEST_F(Writer, WrapsLinesUnderAnyIndent) {
  Begin({.buffered = true});
  instance_.writer.context.indent = 10000;
  const std::string word(70, 'a');
  HtmlExportText(UTUTF8ToWide(word + " b"), instance_);
  EXPECT_THAT(Parts().front(), testing::HasSubstr(word + " \r\n" + std::string(10000, ' ') + "b"));
}

TEST_F(Writer, WritesNothingBehindAFailedWrite) {
  Begin({});
  HtmlExportText(u"before", instance_);
  FileHandle unwritable;
  ASSERT_EQ(IOOpen({.kind = SpecKind::kMemory}, unwritable), Status::kOk);
  IOFILE* const root = std::exchange(instance_.writer.output, unwritable.get());
  EXPECT_EQ(HtmlExportText(u"lost", instance_), Status::kWriteFailed);

  // The working file is put back to show that the failure stays with the writer and not with the
  // file. It also keeps the writer from holding a pointer to a file that closes at the end of this
  // test.
  instance_.writer.output = root;
  EXPECT_EQ(HtmlExportText(u"behind", instance_), Status::kWriteFailed);
  EXPECT_EQ(HtmlExportLeaveContext(instance_), Status::kWriteFailed);
  EXPECT_EQ(export_.RootContent(), "<p>before");
}

}  // namespace
}  // namespace pagewright::test
