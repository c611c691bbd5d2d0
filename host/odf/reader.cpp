#include "host/odf/reader.h"

#include <utility>

#include "host/odf/blocks.h"
#include "host/odf/metadata.h"
#include "host/odf/pages.h"
#include "host/odf/reading.h"
#include "host/odf/sheets.h"
#include "host/odf/xml.h"

namespace pagewright::host {
namespace odf {
namespace {

constexpr size_t kMebibyte = size_t{1} << 20;

/// A file of a package, with the most that it may take inflated, and with its tree besides.
struct PackageFile {
  const char* name;
  size_t maxSize, maxMemory = 0;
};

constexpr PackageFile kContent{"content.xml", 192 * kMebibyte, 560 * kMebibyte};
constexpr PackageFile kStyles{"styles.xml", 16 * kMebibyte, 64 * kMebibyte};
constexpr PackageFile kMeta{"meta.xml", 4 * kMebibyte, 16 * kMebibyte};
constexpr PackageFile kManifest{"META-INF/manifest.xml", 16 * kMebibyte};
constexpr PackageFile kMediaType{"mimetype", 256};

/// A flat file names a namespace of the format within so many bytes.
constexpr size_t kFlatOpening = 16384;

/// The root elements of a document's files. A flat file is all three.
struct Roots {
  Element content, styles, meta;
};

void ReadText(Element text, const Roots& roots, Reading& reading) {
  const PAGEGEOMETRY page = ReadPageGeometry(roots.styles);
  reading.textWidth = page.width - page.leftMargin - page.rightMargin;
  reading.builder.TextSection().Page(page);
  ReadBlocks(text, reading);
  if (reading.package != nullptr) {
    reading.styles.SetAutomatic(roots.styles.Child("office:automatic-styles"_name));
  }
  ReadHeadersAndFooters(roots.styles, reading);
}

Status ReadDocument(const Roots& roots, ZipArchive* package, Budget& budget,
                    DocumentBuilder& builder) {
  const Element body = roots.content.Child("office:body"_name);
  if (!body) return Status::kDamaged;
  const Element text = body.Child("office:text"_name);
  const Element spreadsheet = body.Child("office:spreadsheet"_name);
  if (!text && !spreadsheet) return Status::kUnknownFormat;

  Reading reading{builder, package, budget};
  for (const Element root : {roots.content, roots.styles}) {
    reading.styles.fonts().Declare(root.Child("office:font-face-decls"_name));
  }
  reading.styles.SetNamed(roots.styles.Child("office:styles"_name));
  reading.styles.SetAutomatic(roots.content.Child("office:automatic-styles"_name));
  ReadMetadata(roots.meta.Child("office:meta"_name), builder);
  if (text) {
    ReadText(text, roots, reading);
  } else {
    ReadSheets(spreadsheet, reading);
  }
  return reading.status();
}

/// The text that the store is to hold: a little more than the files have, as marks and labels are
/// added. Room that is never used costs no memory, while growing past it would copy all the text.
size_t WithRoomToSpare(size_t characters) {
  constexpr size_t kShare = 16;
  return characters + characters / kShare;
}

/// Empty when the file is missing or cannot be read.
std::string BytesOf(ZipArchive& package, const PackageFile& file) {
  const auto index = package.Find(file.name);
  std::string bytes;
  if (!index || Failed(package.Read(*index, file.maxSize, bytes))) return {};
  return bytes;
}

/// A file that is missing or empty leaves `xml` without a root.
Status Parse(ZipArchive& package, const PackageFile& file, XmlFile& xml) {
  std::string bytes;
  if (const auto index = package.Find(file.name)) {
    RETURN_IF_FAILED(package.Read(*index, file.maxSize, bytes));
  }
  return bytes.empty() ? Status::kOk : xml.Parse(std::move(bytes), file.maxMemory);
}

Status ReadPackage(ZipArchive& package, Budget& budget, DocumentBuilder& builder) {
  XmlFile content, styles, meta;
  RETURN_IF_FAILED(Parse(package, kContent, content));
  RETURN_IF_FAILED(Parse(package, kStyles, styles));
  RETURN_IF_FAILED(Parse(package, kMeta, meta));
  builder.ReserveText(WithRoomToSpare(content.textSize() + styles.textSize() + meta.textSize()));
  return ReadDocument({content.root(), styles.root(), meta.root()}, &package, budget, builder);
}

}  // namespace
}  // namespace odf

bool IsOpenDocumentPackage(ZipArchive& package) {
  if (package.Find(odf::kContent.name) && package.Find(odf::kManifest.name)) return true;
  return odf::BytesOf(package, odf::kMediaType).starts_with("application/vnd.oasis.opendocument.");
}

Status ReadOpenDocumentPackage(ZipArchive& package, odf::Budget& budget, DocumentBuilder& builder) {
  const Status status = odf::ReadPackage(package, budget, builder);
  const bool isEncrypted =
      status == Status::kDamaged &&
      odf::BytesOf(package, odf::kManifest).find("encryption-data") != std::string::npos;
  return isEncrypted ? Status::kEncrypted : status;
}

Status ReadFlatOpenDocument(std::string xml, odf::Budget& budget, DocumentBuilder& builder) {
  using odf::operator""_name;
  const std::string_view opening = std::string_view(xml).substr(0, odf::kFlatOpening);
  if (opening.find(odf::kOfficeNamespace) == std::string_view::npos) return Status::kUnknownFormat;

  odf::XmlFile file;
  RETURN_IF_FAILED(file.Parse(std::move(xml), odf::kContent.maxMemory));
  const odf::Element root = file.root();
  if (root.name() != "office:document"_name) return Status::kUnknownFormat;
  builder.ReserveText(odf::WithRoomToSpare(file.textSize()));
  return odf::ReadDocument({root, root, root}, nullptr, budget, builder);
}

}  // namespace pagewright::host
