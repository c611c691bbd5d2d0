/*
 * Opens documents from bytes in memory and from files in temporary folders, then checks the
 * status, the section type and the refusal text that come back. The input is built on the spot as
 * small zips and pictures. The archive tests go on from an open archive to its items by record
 * number, and two of them recurse until opening fails. The link tests build a document with one
 * link, take the link's locator out of the chunks and turn that locator first into a file and then
 * into a document.
 */
#include "host/access/open.h"

#include <gtest/gtest.h>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

// Gives neither a path nor a place for the refusal text, so its callers can check only the status
// and the document.
Status Open(std::string_view bytes, OwnedDocument& document) {
  return host::OpenDocument({.kind = SpecKind::kMemory, .memory = bytes}, document);
}

// Looks at the first section and follows the pointer unchecked, so the document must have been
// opened.
SectionType TypeOf(const OwnedDocument& document) {
  return CHGetSectionInfo(DAGetHChunker(document.get()), 0)->type;
}

TEST(OpenDocument, RefusesWhatItCannotRead) {
  // Half of the zip still begins like an archive, so it is recognised and then refused as damaged,
  // while the other two inputs match no format.
  const std::string zip = ZipOf({{"a", "text"}});
  OwnedDocument document;
  EXPECT_EQ(Open("", document), Status::kUnknownFormat);
  EXPECT_EQ(Open("plain text", document), Status::kUnknownFormat);
  EXPECT_EQ(Open(zip.substr(0, zip.size() / 2), document), Status::kDamaged);
  EXPECT_EQ(document, nullptr);
}

constexpr char kNotRead[] = ", not an OpenDocument text or spreadsheet";

// The body is the name of an element: "text" gives an empty office:text. The media type has to
// stay the first entry, because a type further down does not count, as the case "type not first"
// shows.
std::string PackageOf(const std::string& mediaType, const std::string& body) {
  const std::string content =
      "<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0'>"
      "<office:body><office:" +
      body + "/></office:body></office:document-content>";
  return ZipOf({{"mimetype", mediaType},
                {"content.xml", content},
                {"META-INF/manifest.xml", "<manifest/>"}});
}

TEST(OpenDocument, RefusesPackagesOfOtherFormatsByName) {
  const std::string epub = ZipOf({{"mimetype", "application/epub+zip"}, {"a.xhtml", "<p/>"}});
  // The last four cases are near misses: a marker below the top, behind another entry, with text
  // that is no type, or inside an item leaves an ordinary archive. An unknown type is quoted in
  // lower case and without its line end.
  const struct {
    const char* name;
    std::string bytes;
    std::string refusal;  ///< Empty for an archive.
  } kCases[] = {
      {"parts of another office format",
       ZipOf({{"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", ""}, {"word/document.xml", ""}}),
       "this is an Office Open XML package"},
      {"publication", epub, "this is an EPUB publication"},
      {"presentation", PackageOf("application/vnd.oasis.opendocument.presentation", "presentation"),
       "this is an OpenDocument presentation"},
      {"drawing template",
       PackageOf("application/vnd.oasis.opendocument.graphics-template", "drawing"),
       "this is an OpenDocument drawing"},
      {"a type of no known format", ZipOf({{"mimetype", "Application/X-Book\r\n"}, {"b", ""}}),
       "this is a package of the type application/x-book"},
      {"types listed below the top", ZipOf({{"docs/[Content_Types].xml", "<Types/>"}}), ""},
      {"type not first", ZipOf({{"a.txt", ""}, {"mimetype", "application/epub+zip"}}), ""},
      {"no type", ZipOf({{"mimetype", "read me\x1b[2J"}}), ""},
      {"archive of packages", ZipOf({{"a.epub", epub}}), ""},
  };
  for (const auto& [name, bytes, refusal] : kCases) {
    SCOPED_TRACE(name);
    const TemporaryFolder folder;
    OwnedDocument document, item;
    // Filled beforehand, so that the archive cases prove that a successful open clears it.
    std::string said = "left over";
    const Status status =
        host::OpenDocument({.path = folder.Write("a.zip", bytes)}, document, &said);
    if (refusal.empty()) {
      ASSERT_EQ(status, Status::kOk);
      EXPECT_EQ(TypeOf(document), SectionType::kArchive);
      EXPECT_EQ(said, "");
      // What a package holds is no more converted inside an archive than outside.
      EXPECT_EQ(DAOpenTreeRecordEx(document.get(), 0, item), Status::kNotADocument);
    } else {
      EXPECT_EQ(status, Status::kUnknownFormat);
      EXPECT_EQ(said, refusal + kNotRead);
    }
  }
}

TEST(OpenDocument, ReadsEveryKindOfOpenDocumentText) {
  // Templates and master documents have media types of their own but give the same section type as
  // a plain text.
  for (const char* type : {"application/vnd.oasis.opendocument.text",
                           "application/vnd.oasis.opendocument.text-template",
                           "application/vnd.oasis.opendocument.text-master"}) {
    OwnedDocument document;
    ASSERT_EQ(Open(PackageOf(type, "text"), document), Status::kOk) << type;
    EXPECT_EQ(TypeOf(document), SectionType::kWordProcessor) << type;
  }
}

TEST(Archive, OpensItsItemsAsDocuments) {
  // Declared in this order, the item is destroyed before the archive that it names as its parent.
  OwnedDocument archive, item;
  // The second name has a step upwards and a folder in it; the item keeps only the last part,
  // p.png.
  ASSERT_EQ(Open(ZipOf({{"notes.txt", "text"}, {"../é/p.png", PngOf(2, 2)}}), archive),
            Status::kOk);
  EXPECT_EQ(TypeOf(archive), SectionType::kArchive);
  EXPECT_EQ(DAOpenTreeRecordEx(archive.get(), 0, item), Status::kNotADocument);
  // There are records 0 and 1 only, so 2 is the first past the end. It fails with the same status
  // as the text file.
  EXPECT_EQ(DAOpenTreeRecordEx(archive.get(), 2, item), Status::kNotADocument);

  ASSERT_EQ(DAOpenTreeRecordEx(archive.get(), 1, item), Status::kOk);
  EXPECT_EQ(TypeOf(item), SectionType::kBitmap);
  EXPECT_EQ(DAGetHFile(item.get())->Name(), u"p.png");
  EXPECT_EQ(DAGetModuleData(item.get()).parent, archive.get());
  // Item numbers count from one and records from zero, so record 1 is item 2.
  EXPECT_EQ(DAGetModuleData(item.get()).itemNumber, 2U);
}

/// Opens every item at every depth, and counts those that open.
size_t OpenAll(HDOC archive, uint32_t items) {
  size_t opened = 0;
  // The caller's count is an upper bound used again at each depth. A record past the end fails to
  // open and adds nothing.
  for (uint32_t record = 0; record < items; ++record) {
    OwnedDocument item;
    if (!Failed(DAOpenTreeRecordEx(archive, record, item)))
      opened += 1 + OpenAll(item.get(), items);
  }
  return opened;
}

TEST(Archive, EndsDeepNesting) {
  std::string zip = PngOf(1, 1);
  for (int depth = 0; depth < 100; ++depth) zip = ZipOf({{"inner.zip", zip}});
  OwnedDocument archive;
  ASSERT_EQ(Open(zip, archive), Status::kOk);
  // Each archive has one item, so one record a level is enough. Below the outermost archive lie 99
  // more and the picture; eight of these open, then a failure ends the recursion.
  EXPECT_EQ(OpenAll(archive.get(), 1), 8U);
}

TEST(Archive, EndsABombOfManySmallItems) {
  constexpr uint32_t kItems = 16;
  std::string zip = ZipOf({});
  // Each round puts 16 copies of the last zip into a new one, which makes 16 + 256 + 4,096 +
  // 65,536 + 1,048,576 items. Five levels are fewer than the eight that open in the test above, so
  // depth alone would not end this.
  for (int depth = 0; depth < 5; ++depth) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (uint32_t i = 0; i < kItems; ++i) entries.emplace_back(std::to_string(i), zip);
    zip = ZipOf(entries);
  }
  OwnedDocument archive;
  ASSERT_EQ(Open(zip, archive), Status::kOk);
  EXPECT_LT(OpenAll(archive.get(), kItems), 10000U);
}

// LinkTo must run before a test uses the document or the locator, and each further call replaces
// both.
class Links : public testing::Test {
 protected:
  /// A document at in/source.doc, and the locator of its link.
  void LinkTo(const std::string& target) {
    DocumentBuilder builder;
    const std::u16string link = UTUTF8ToWide(target);
    builder.BeginLink({.linkedDocument = link}).Text(u"link").EndLink();
    // No file is written at this path. It only gives the document the folder from which its link
    // is resolved.
    document_ = host::AdoptDocument(builder.Finish(), (folder_.path() / "in/source.doc").native());
    const HCHUNKER chunker = DAGetHChunker(document_.get());
    CHUNKITEM item;
    // The loop needs no body: it stops with the first item that begins a tag, which is the link's,
    // as the builder was asked for no other.
    for (ItemId id = 0; CHGetItem(chunker, id, item) && item.kind != ItemKind::kTagBegin;) ++id;
    // Two records are passed through: the item's c leads to the link's data, and the locator in
    // that leads to the LOCATOR, which is copied into the fixture.
    locator_ = *CHGetRecord<LOCATOR>(chunker, CHGetRecord<HYPERLINKDATA>(chunker, item.c)->locator);
  }

  TemporaryFolder folder_;
  OwnedDocument document_;
  LOCATOR locator_;
};

TEST_F(Links, StayInTheFolderOfTheSource) {
  // Two of these files are traps. "in/http:/host/a" would be found if the web address were read as
  // a relative path, and "inner/a" would pass if only the first letters of the folder's name were
  // compared.
  for (const char* name : {"in/a", "in/sub/é", "in/http:/host/a", "inner/a", "secret"}) {
    folder_.Write(name, "text");
  }
  // A symbolic link is resolved from the folder that holds it, so "../secret" is the file beside
  // "in", and "up/secret" leads to that same file.
  fs::create_symlink("../secret", folder_.path() / "in/outward");
  fs::create_symlink("sub/é", folder_.path() / "in/inward");
  fs::create_symlink("..", folder_.path() / "in/up");
  // What counts is where a target ends up, not how it is written: "../in/sub/../a" leaves the
  // folder and returns to it. "sub" lies inside but is a folder, so it gives no file.
  const std::pair<std::string, bool> kCases[] = {
      {"a", true},
      {"sub/é", true},
      {"../in/sub/../a", true},
      {"inward", true},
      {folder_.path() / "in/a", true},
      {"../secret", false},
      {"../inner/a", false},
      {"outward", false},
      {"up/secret", false},
      {folder_.path() / "secret", false},
      {"http://host/a", false},
      {"sub", false},
      {"missing", false},
  };
  for (const auto& [target, reachable] : kCases) {
    LinkTo(target);
    FileHandle file;
    EXPECT_EQ(!Failed(CHDoFilterSpecial(document_.get(), locator_, file)), reachable) << target;
  }
}

TEST_F(Links, OpenTheirTargetUnderItsOwnName) {
  folder_.Write("in/sub/p.png", PngOf(1, 1));
  LinkTo("sub/p.png");
  FileHandle file;
  ASSERT_EQ(CHDoFilterSpecial(document_.get(), locator_, file), Status::kOk);
  OwnedDocument linked;
  // The file is moved into the call and cannot be used afterwards. The new document takes its name
  // from the link's target and not from the document that holds the link.
  ASSERT_EQ(DAOpenDocument(document_.get(), std::move(file), locator_, linked), Status::kOk);
  EXPECT_EQ(DAGetHFile(linked.get())->Name(), u"p.png");
  EXPECT_EQ(DAGetFileId(linked.get()), FileType::kPng);
}

}  // namespace
}  // namespace pagewright::test
