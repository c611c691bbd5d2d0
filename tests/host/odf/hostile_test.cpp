/*
 * Feeds the reader files that are broken, encrypted, endlessly nested or far larger once expanded
 * than they are on disk, and checks the status each one ends with. The small builders here make
 * such files from short pieces by repetition. The first test runs whole conversions over a table
 * of cases; the later ones open documents through the host directly, to see that pictures are
 * refused at opening and how much of a shared allowance an archive's item uses up.
 */
#include "host/access/handle.h"
#include "host/access/open.h"
#include "tests/host/odf/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

constexpr size_t kDeep = 100'000;

// All beginnings come before all ends, so the markup is well formed and its depth is kDeep times
// the elements that `begin` opens.
std::string Nested(std::string_view begin, std::string_view end) {
  return Repeated(begin, kDeep) + Repeated(end, kDeep);
}

// An empty content or manifest still becomes a member of the archive, just one without bytes.
std::string Package(const std::string& content, const std::string& manifest = "") {
  return ZipOf({{"content.xml", content}, {"META-INF/manifest.xml", manifest}});
}

/// The last style is based on the first.
std::string ChainOfStyles(size_t length) {
  std::string styles;
  // Each style names the next as its parent, and the modulo closes the ring: with a length of 2,
  // s0 is based on s1 and s1 on s0. Following parents therefore comes to no end by itself, in the
  // long chain as well.
  for (size_t i = 0; i < length; ++i) {
    styles += Wrapped("style:style", "",
                      "style:family='paragraph' style:name='s" + std::to_string(i) +
                          "' style:parent-style-name='s" + std::to_string((i + 1) % length) + "'");
  }
  return Wrapped("office:styles", styles);
}

TEST(OdfHostile, EachFileEndsWithItsStatus) {
  // One cell in the file stands for 16,384 x 1,000,000, about 16 billion cells.
  const std::string fullRows =
      Wrapped("table:table-row",
              Wrapped("table:table-cell", P("x"), "table:number-columns-repeated='16384'"),
              "table:number-rows-repeated='1000000'");
  // Each row holds 100,000 empty spans and is repeated 100,000 times, which would be 10 billion
  // spans if every repeat were read anew. Without a mark the file is expected to pass, as the row
  // is read once; with a bookmark in it the work has to run into the limit, though nothing shows.
  const auto idleRows = [](std::string_view mark) {
    return Wrapped(
        "table:table-row",
        Wrapped("table:table-cell", P(std::string(mark) + Repeated("<text:span/>", kDeep))),
        "table:number-rows-repeated='100000'");
  };
  // 4,000,000,000 fits an unsigned number of 32 bits but not a signed one.
  const std::string hugeSpan =
      Wrapped("table:table-row", "<table:table-cell table:number-columns-spanned='4000000000'/>");
  // The same span, but on a cell with text. In a sheet it is cut at the sheet's edge, so the case
  // below expects kOk, whereas hugeSpan in a text table ends as too large.
  const std::string hugeBlock =
      Wrapped("table:table-row",
              Wrapped("table:table-cell", P("x"), "table:number-columns-spanned='4000000000'"));
  // The files are all built before the first is converted, and the bomb of nodes alone takes 40
  // MB. A status other than kOk is the expected end here, so a crash or a hang is what the
  // remaining cases would reveal.
  const struct {
    const char* name;
    std::string file;
    Status status;
  } kCases[] = {
      {"empty text", FlatText(""), Status::kOk},
      {"no sheets", XmlFile("office:document", Body("office:spreadsheet", "")), Status::kOk},
      {"other XML", "<html/>", Status::kUnknownFormat},
      {"presentation", XmlFile("office:document", Body("office:presentation", "")),
       Status::kUnknownFormat},
      {"broken XML", FlatText("<text:p>"), Status::kDamaged},
      {"no content", Package(""), Status::kDamaged},
      {"encrypted", Package("\x93\x01<\xF7", "<manifest:encryption-data/>"), Status::kEncrypted},
      {"two billion spaces", FlatText(P("<text:s text:c='2000000000'/>")), Status::kOk},
      {"deep spans", FlatText(P(Nested("<text:span>", "</text:span>"))), Status::kNestedTooDeep},
      {"deep lists",
       FlatText(Nested("<text:list><text:list-item>", "</text:list-item></text:list>")),
       Status::kNestedTooDeep},
      {"deep tables",
       FlatText(Nested("<table:table><table:table-row><table:table-cell>",
                       "</table:table-cell></table:table-row></table:table>")),
       Status::kNestedTooDeep},
      {"deep frames",
       FlatText(
           Nested("<text:p><draw:frame><draw:text-box>", "</draw:text-box></draw:frame></text:p>")),
       Status::kNestedTooDeep},
      {"circle of styles", FlatText("<text:p text:style-name='s0'>a</text:p>", ChainOfStyles(2)),
       Status::kOk},
      {"long chain of styles",
       FlatText("<text:p text:style-name='s0'>a</text:p>", ChainOfStyles(kDeep)), Status::kOk},
      {"full sheet", FlatSheet(fullRows), Status::kTooLarge},
      {"full table", FlatText(Wrapped("table:table", fullRows)), Status::kTooLarge},
      {"a repeated row, read once", FlatSheet(idleRows("")), Status::kOk},
      {"repeated work that shows nothing", FlatSheet(idleRows("<text:bookmark text:name='b'/>")),
       Status::kTooLarge},
      {"huge span", FlatText(Wrapped("table:table", hugeSpan)), Status::kTooLarge},
      {"huge block in a sheet, which ends where a sheet ends", FlatSheet(hugeBlock), Status::kOk},
      {"bomb of nodes", FlatText(Repeated("<a/>", 10'000'000)), Status::kTooLarge},
  };
  // Read would expect kOk of each file, so the conversion is called directly.
  for (const auto& [name, file, status] : kCases) {
    EXPECT_EQ(ConvertFile("source", file).status, status) << name;
  }
}

/// No more of a PNG than its header, which claims 8,000 pixels square.
std::string LargePicture(char tell) {
  // The length is given because the literal holds zero bytes, at the first of which the string
  // would otherwise end. Signature 8, length 4, type 4 and header data 13 make 29 bytes. The byte
  // `tell` follows them and sets neighbouring pictures apart.
  return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x1F\x40\0\0\x1F\x40\x08\x02\0\0\0", 29) +
         tell;
}

TEST(OdfHostile, RefusesPicturesByTheSizeTheyClaimBeforeAnyIsDecoded) {
  // Makes `count` frames that take turns among `files` pictures. With 2000 and 1, every frame
  // refers to p0.png, and the map keeps that member once.
  const auto framed = [](size_t count, size_t files) {
    std::map<std::string, std::string> members;
    std::string frames;
    for (size_t i = 0; i < count; ++i) {
      const std::string name = "Pictures/p" + std::to_string(i % files) + ".png";
      members[name] = LargePicture(static_cast<char>(i % files));
      frames += P(Wrapped("draw:frame", "<draw:image xlink:href='" + name + "'/>",
                          "svg:width='1in' svg:height='1in'"));
    }
    members["mimetype"] = "application/vnd.oasis.opendocument.text";
    members["content.xml"] = XmlFile("office:document-content", Body("office:text", frames));
    return ZipOf({members.begin(), members.end()});
  };
  const TemporaryFolder folder;
  // The document is opened and not converted, so the status shows what is refused at that stage.
  const auto read = [&](const std::string& file) {
    OwnedDocument document;
    return host::OpenDocument({.path = folder.Write("a.odt", file)}, document);
  };
  // Each picture claims 64 million pixels. Four of them, 256 million, are accepted; 2000 claim 128
  // billion and are refused, even where all the frames share one file, so each use counts.
  EXPECT_EQ(read(framed(4, 4)), Status::kOk);
  EXPECT_EQ(read(framed(2000, 2000)), Status::kTooLarge);
  EXPECT_EQ(read(framed(2000, 1)), Status::kTooLarge);
  // Those that are not refused become placeholders, as they cannot be decoded.
  EXPECT_EQ(ConvertFile("few.odt", framed(4, 4)).status, Status::kOk);
}

TEST(OdfHostile, TheItemsOfAnArchiveShareOneAllowanceOfWork) {
  // 1000 elements of 1000 spaces each make a million characters, and the row that holds them is
  // repeated twice.
  const std::string cell =
      Wrapped("table:table-cell", P(Repeated("<text:s text:c='1000'/>", 1000)));
  const std::string item = FlatText(
      Wrapped("table:table", Wrapped("table:table-row", cell, "table:number-rows-repeated='2'")));
  const TemporaryFolder folder;
  OwnedDocument archive, opened;
  ASSERT_EQ(host::OpenDocument({.path = folder.Write("a.zip", ZipOf({{"item", item}}))}, archive),
            Status::kOk);
  // The allowance belongs to the archive's origin. Reading it before and after the item is opened
  // shows that the item draws on it: the 2 x 1,000,000 spaces must cost more than two million.
  const host::Allowance& allowance = *archive->document->origin.allowance;
  const size_t before = allowance.left();
  ASSERT_EQ(DAOpenTreeRecordEx(archive.get(), 0, opened), Status::kOk);
  EXPECT_GT(before - allowance.left(), 2'000'000U);
}

}  // namespace
}  // namespace pagewright::test
