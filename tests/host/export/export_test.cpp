/*
 * Runs whole exports and checks what they leave behind: the status of each step, the files in the
 * output folder and the list of documents left out. Most tests open an export on a document, run
 * it and then close it, and each step reports for itself. Output moves to its final name only at
 * the close, so an export that fails or is stopped must leave the folder as it was. Tests that
 * need the status of the close release the handle into EXCloseExport; the others just reset it.
 */
#include "framework/export.h"

#include <gd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "host/access/handle.h"
#include "host/access/open.h"
#include "host/export/inputs.h"
#include "host/util/faults.h"
#include "host/util/files.h"
#include "host/util/picture_header.h"
#include "host/util/stop.h"
#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

TEST(Export, ReportsAFailureThatTheFilterNeverSaw) {
  const TemporaryFolder folder;
  const OwnedDocument document = host::AdoptDocument(DocumentBuilder().Text(u"a").Finish(), "");
  const FileSpec root{.path = folder.path() / "out.htm"};
  OwnedExport parent, child;
  ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, parent), Status::kOk);
  // On Linux this device opens like a file but refuses what is written to it for want of space, so
  // the failure can come only after the child has been opened.
  const FileSpec full{.path = "/dev/full"};
  ASSERT_EQ(
      EXOpenExport({.source = document.get(), .output = &full, .parent = parent.get()}, child),
      Status::kOk);
  // The child's own status is deliberately not looked at. The child is closed before its parent,
  // and the parent, which was never run itself, must still report the failed write when it is
  // closed.
  EXRunExport(child.get());
  child.reset();
  EXPECT_EQ(EXCloseExport(parent.release()), Status::kWriteFailed);
}

/// What is in `folder`, hidden files included.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename()] = ReadFile(entry.path());
  }
  return files;
}

TEST(Export, SettlesByWhatItMadeItselfWhateverRunsBesideIt) {
  const TemporaryFolder folder;
  const FileSpec root{.path = folder.path() / "out.htm"};
  // All three exports aim at the same out.htm. The document goes into the caller's variable
  // because the export is given only its bare handle. The assertion leaves just this lambda, not
  // the test.
  const auto open = [&](std::u16string_view text, OwnedDocument& document, OwnedExport& handle) {
    document = host::AdoptDocument(DocumentBuilder().Paragraph(text).Finish(), "");
    ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
  };
  OwnedDocument failingDocument, otherDocument, stoppedDocument;
  OwnedExport failing, other, stopped;
  open(u"failing", failingDocument, failing);
  open(u"other", otherDocument, other);
  ASSERT_EQ(EXRunExport(other.get()), Status::kOk);
  ASSERT_EQ(EXCloseExport(other.release()), Status::kOk);
  // The file that stands in for the root of the run that is still open is not the other's.
  auto afterOther = Contents(folder.path());
  std::erase_if(afterOther, [](const auto& file) { return file.first.starts_with('.'); });
  ASSERT_THAT(afterOther.at("out.htm"), testing::HasSubstr("other"));

  {
    // The braces end the planned fault before the third export is run, which has to succeed.
    const host::PlannedFault fault(host::Fault::kWrite, 0);
    EXPECT_EQ(EXRunExport(failing.get()), Status::kWriteFailed);
  }
  failing.reset();
  EXPECT_EQ(Contents(folder.path()), afterOther);

  // Asked to stop when it is done but not yet settled, it moves nothing into place.
  open(u"stopped", stoppedDocument, stopped);
  ASSERT_EQ(EXRunExport(stopped.get()), Status::kOk);
  EXRequestStop();
  // The status is kept and the flag cleared before anything is compared. The flag is global, so if
  // it stayed set it would reach the tests that follow in the same process.
  const Status settled = EXCloseExport(stopped.release());
  host::gStopRequested = false;
  EXPECT_EQ(settled, Status::kAborted);
  EXPECT_EQ(Contents(folder.path()), afterOther);
}

TEST(Export, NeverWritesAFileThatItReads) {
  for (const uint32_t linkedDocuments : {2, 3}) {
    const TemporaryFolder folder;
    folder.Write("out.htm", "linked");
    DocumentBuilder builder;
    // The link names the very file that the export is to write. The name is relative and is meant
    // to be found beside source.doc, which exists only as a path and is never written.
    builder.BeginLink({.linkedDocument = u"out.htm"}).Text(u"a").EndLink();
    const OwnedDocument document =
        host::AdoptDocument(builder.Finish(), (folder.path() / "source.doc").string());
    DASetOption(document.get(), Option::kLinkedDocuments, linkedDocuments);
    const FileSpec root{.path = folder.path() / "out.htm"};
    OwnedExport handle;
    ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
    EXPECT_EQ(EXRunExport(handle.get()), Status::kOutputIsSource);
    handle.reset();
    EXPECT_EQ(Contents(folder.path()), (std::map<std::string, std::string>{{"out.htm", "linked"}}));
  }
}

/// A text whose tables lie deeper than an export goes.
std::string NestedPastTheBound() {
  std::string tables;
  // Each round puts a table, a row and a cell around what is there, and the second loop closes
  // them in the reverse order. The result is well-formed XML 70 tables deep, so only its depth can
  // be the cause of a refusal.
  for (int i = 0; i < 70; ++i) tables = "<T:table><T:table-row><T:table-cell>" + tables;
  for (int i = 0; i < 70; ++i) tables += "</T:table-cell></T:table-row></T:table>";
  return R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
         R"( xmlns:T="urn:oasis:names:tc:opendocument:xmlns:table:1.0"><o:body><o:text>)" +
         tables + "</o:text></o:body></o:document>";
}

// A valid document with nothing in it, so that when its export fails the cause must lie in the
// template.
constexpr char kEmptyText[] =
    R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0">)"
    R"(<o:body><o:text/></o:body></o:document>)";

using Told = std::vector<std::pair<std::string, Status>>;

// Keeps the order in which the documents were reported, so a comparison with a Told checks the
// order as well. The role is checked here because the pairs do not carry it.
Told NamesAndStatuses(const std::vector<host::UnconvertedDocument>& documents,
                      host::DocumentRole role) {
  Told told;
  for (const host::UnconvertedDocument& document : documents) {
    EXPECT_EQ(document.role, role) << document.name;
    told.emplace_back(document.name, document.status);
  }
  return told;
}

TEST(Export, TellsWhichLinkedDocumentsItLeftOut) {
  const TemporaryFolder folder;
  folder.Write("good.png", PngOf(8, 8));
  folder.Write("notes.txt", "not a document");
  folder.Write("deep.fodt", NestedPastTheBound());
  DocumentBuilder builder;
  // One link for each outcome: a picture that converts, a file of no known format, and a document
  // that is recognised but lies too deep to export.
  for (const char16_t* linked : {u"good.png", u"notes.txt", u"deep.fodt"}) {
    builder.BeginLink({.linkedDocument = linked}).Text(u"a").EndLink();
  }
  const OwnedDocument document =
      host::AdoptDocument(builder.Finish(), (folder.path() / "source.doc").string());
  DASetOption(document.get(), Option::kLinkedDocuments, 2);
  const FileSpec root{.path = folder.path() / "out.htm"};
  OwnedExport handle;
  ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
  ASSERT_EQ(EXRunExport(handle.get()), Status::kOk);
  // The list is asked for while the handle is open, since the close below gives the handle up.
  // Documents left out do not fail the run, which has returned kOk.
  EXPECT_EQ(NamesAndStatuses(host::UnconvertedDocuments(handle.get()),
                             host::DocumentRole::kLinkedDocument),
            (Told{{"notes.txt", Status::kUnknownFormat}, {"deep.fodt", Status::kNestedTooDeep}}));
  ASSERT_EQ(EXCloseExport(handle.release()), Status::kOk);
  // Only good.png keeps its link; the two that were left out must not leave an href that leads
  // nowhere.
  EXPECT_EQ(AttributeValues(ReadFile(folder.path() / "out.htm"), "a", "href").size(), 1U);
}

TEST(Export, KeepsTheCauseOfAnItemThatItLeftOutWithTheItem) {
  const TemporaryFolder folder;
  // The two items fail for different reasons. The first is nested too deep whatever its template
  // says, while the second is sound and fails on the if that broken.htm never closes. The template
  // counts the sections from 1, so b.fodt is sections.2.
  folder.Write("items.zip", ZipOf({{"a.fodt", NestedPastTheBound()}, {"b.fodt", kEmptyText}}));
  folder.Write("list.htm",
               "{## link element=sections.1.decompressedfile template=good.htm}"
               "{## link element=sections.2.decompressedfile template=broken.htm}");
  folder.Write("good.htm", "{## insert element=sections.1.body}");
  folder.Write("broken.htm", "\n {## if element=title}");
  OwnedDocument document;
  ASSERT_EQ(host::OpenDocument({.path = folder.path() / "items.zip"}, document), Status::kOk);
  DASetOption(document.get(), Option::kFlavour, 20);
  DASetFileSpecOption(document.get(), Option::kTemplate, {.path = folder.path() / "list.htm"});
  const FileSpec root{.path = folder.path() / "out.htm"};
  OwnedExport handle;
  ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
  ASSERT_EQ(EXRunExport(handle.get()), Status::kOk);

  // This is a reference to what the export holds, so the handle has to stay open until the last
  // check.
  const std::vector<host::UnconvertedDocument>& left = host::UnconvertedDocuments(handle.get());
  EXPECT_EQ(NamesAndStatuses(left, host::DocumentRole::kArchiveItem),
            (Told{{"a.fodt", Status::kNestedTooDeep}, {"b.fodt", Status::kUnclosedIf}}));
  // Stops the test here if an entry is missing, as the lines below index the list directly.
  ASSERT_EQ(left.size(), 2U);
  EXPECT_EQ(left[0].templateFault.status, Status::kOk);
  EXPECT_EQ(left[1].templateFault.path, (folder.path() / "broken.htm").string());
  EXPECT_EQ(left[1].templateFault.line, 2U);
  EXPECT_EQ(left[1].templateFault.column, 6U);
  // Nor is it the root's, which may yet fail for a cause of its own.
  EXPECT_EQ(host::TemplateFault(handle.get()).status, Status::kOk);
}

TEST(Export, FailsWhenItsFilesTogetherOutgrowTheirRoom) {
  const TemporaryFolder folder;
  // The log is shared by both files and has room for 5 bytes. The first file takes 3 and fits; the
  // second would bring the total to 6. Replacing the first file under the same name gives nothing
  // back.
  const auto log = std::make_shared<host::FailureLog>(5);
  for (const Status expected : {Status::kOk, Status::kTooLarge}) {
    FileHandle file;
    ASSERT_EQ(host::CreateDiskFile({.path = folder.path() / "a"}, CreateMode::kReplace, log, file),
              Status::kOk);
    file->Write("abc");
    // The write's own result is not looked at: the close must report the failure, and the log must
    // have it as its first.
    EXPECT_EQ(file->Close(), expected);
    EXPECT_EQ(log->first(), expected);
  }
}

TEST(Export, FailsWhenItsPicturesHaveUsedUpTheAllowance) {
  // Two pictures of 8 by 8 pixels, each shown an inch wide, with only so much of the allowance left
  // whenever a file is made for them.
  const struct {
    const char* name;
    size_t left;
    uint32_t dotsPerInch;
    Status status;
  } kCases[] = {
      {"room for both", 1 << 20, 96, Status::kOk},
      {"too many pixels at that resolution", 1 << 20, 2400, Status::kTooManyPixels},
      {"no room to decode the picture", 16, 96, Status::kTooLarge},
  };
  // At 2400 dots an inch a picture would need 2400 × 2400 = 5,760,000 pixels, against an allowance
  // of 1,048,576; at 96 dots it needs 9,216. In the last case even the 64 pixels of the source are
  // more than the 16 that are left.
  for (const auto& [name, left, dotsPerInch, status] : kCases) {
    DocumentBuilder builder;
    const OBJECTINFO shown{.width = kTwipsPerInch, .height = kTwipsPerInch};
    builder.Embed({PictureOf(8, 8), shown}).Embed({PictureOf(8, 8), shown});
    HDOC source = nullptr;
    const auto spend = [&](Callback, void*) {
      host::Allowance& allowance = *source->document->origin.allowance;
      // Spends all but the wanted rest. The minimum keeps the unsigned subtraction from wrapping:
      // with 10 left and 16 wanted it spends 0.
      allowance.Spend(allowance.left() - std::min(allowance.left(), left));
      // Tells the export to go on as if there were no callback, so only the allowance has changed.
      return Status::kNotHandled;
    };
    const Output output = Convert(builder, {.options = {{Option::kGraphicDpi, dotsPerInch}},
                                            .callback = spend,
                                            .prepare = [&](HDOC opened) { source = opened; }});
    EXPECT_EQ(output.status, status) << name;
  }
}

/// Red on the left, blue on the right.
host::Picture TwoColours(int width, int height) {
  gdImage* image = gdImageCreateTrueColor(width, height);
  // Corners in gd are inclusive, hence the - 1. Blue fills the whole image first and red then
  // covers the left half, columns 0 to 31 of 64.
  gdImageFilledRectangle(image, 0, 0, width - 1, height - 1, 0x0000FF);
  gdImageFilledRectangle(image, 0, 0, width / 2 - 1, height - 1, 0xFF0000);
  int size = 0;
  void* block = gdImagePngPtr(image, &size);
  // The block belongs to gd and has to go back through gdFree, so the bytes are copied out first.
  auto bytes = std::make_shared<const std::string>(static_cast<const char*>(block), size);
  gdFree(block);
  gdImageDestroy(image);
  return {.bytes = std::move(bytes)};
}

TEST(Export, MakesAnImageOnceForEveryShowingOfAPictureThatLooksTheSame) {
  const host::Picture picture = TwoColours(64, 32);
  // Equal bytes at another address, so a match found by comparing pointers would miss it.
  const host::Picture sameBytes = {std::make_shared<const std::string>(*picture.bytes)};
  const auto shown = [](host::Picture showing, uint32_t width, int32_t cropLeft = 0) {
    return host::Object{.picture = std::move(showing),
                        .info = {.nativeWidth = 960,
                                 .nativeHeight = 480,
                                 .width = width,
                                 .height = width / 2,
                                 .cropLeft = cropLeft}};
  };
  const auto spent = [](const std::vector<host::Object>& objects,
                        std::vector<std::string>& images) {
    DocumentBuilder builder;
    for (const host::Object& object : objects) builder.Embed(object);
    std::shared_ptr<host::Allowance> allowance;
    // The allowance is shared out of the opened document, so it can still be read after the
    // conversion is over.
    const Output output = Convert(
        builder, {.prepare = [&](HDOC opened) { allowance = opened->document->origin.allowance; }});
    EXPECT_EQ(output.status, Status::kOk);
    images = output.Ending(".png");
    return std::pair(allowance->left(), images.size());
  };

  std::vector<std::string> once, again;
  const auto [leftOnce, countOnce] = spent({shown(picture, 720)}, once);
  const auto [leftAgain, countAgain] =
      spent({shown(picture, 720), shown(sameBytes, 720), shown(picture, 720)}, again);
  EXPECT_EQ(countAgain, 3U);
  // Three showings cost exactly what one costs, though each still gets its own file.
  EXPECT_EQ(leftAgain, leftOnce);
  for (const std::string& image : again) EXPECT_EQ(image, once.at(0));

  // Another size or crop is another image.
  std::vector<std::string> images;
  spent({shown(picture, 720), shown(picture, 360), shown(picture, 720, 480), shown(picture, 720)},
        images);
  ASSERT_EQ(images.size(), 4U);
  const auto sizeOf = [](const std::string& image) { return host::ReadPictureHeader(image).size; };
  // A width of 720 twips is half an inch, which is 48 pixels at 96 dots an inch; 360 twips give
  // 24. The crop keeps the size but changes what is seen, so only the bytes tell it from the
  // first.
  EXPECT_EQ(sizeOf(images[0]), (host::PixelSize{48, 24}));
  EXPECT_EQ(sizeOf(images[1]), (host::PixelSize{24, 12}));
  EXPECT_EQ(sizeOf(images[2]), (host::PixelSize{48, 24}));
  EXPECT_NE(images[2], images[0]);
  // The first image must be found again even after two others were made in between.
  EXPECT_EQ(images[3], images[0]);
}

}  // namespace
}  // namespace pagewright::test
