// Opening documents: the application's source, and what that holds or links to.
#include "host/access/open.h"

#include <algorithm>

#include "host/access/handle.h"
#include "host/access/links.h"
#include "host/access/packages.h"
#include "host/export/export.h"
#include "host/odf/reader.h"
#include "host/util/files.h"
#include "host/util/picture_header.h"

namespace pagewright {
namespace host {
namespace {

constexpr size_t kMaxSourceBytes = 512 << 20;
/// How many documents may lie between an item or a linked document and the source.
constexpr uint32_t kMaxDocumentDepth = 8;
/// What converting even the smallest document takes from the allowance.
constexpr size_t kDocumentCost = 32 << 10;
/// What each unit of a reading's budget takes from it, as a few bytes can ask for much work.
constexpr uint64_t kBudgetCost = 2;

OwnedDocument NewDocument(Origin origin) {
  OwnedDocument handle(new Handle);
  handle->document = std::make_shared<Document>();
  Document& document = *handle->document;
  if (!origin.path.empty()) document.file = MemoryFile({.path = origin.path});
  document.origin = std::move(origin);
  document.type = kHostFileId;
  const INTERNATIONAL conventions;
  DASetBlockOption(handle.get(), Option::kInternational, std::as_bytes(std::span(&conventions, 1)));
  return handle;
}

Origin TopOrigin(const std::filesystem::path& path, size_t bytes) {
  return {
      .path = path, .boundary = BoundaryOf(path), .allowance = std::make_shared<Allowance>(bytes)};
}

Origin InnerOrigin(const Origin& outer, std::filesystem::path path, std::string name = {}) {
  return {.path = std::move(path),
          .name = std::move(name),
          .depth = outer.depth + 1,
          .allowance = outer.allowance};
}

void ListArchive(const ZipArchive& archive, DocumentBuilder& builder) {
  std::vector<std::u16string> names(archive.size());
  std::vector<ArchiveRecord> records(archive.size());
  for (size_t i = 0; i < archive.size(); ++i) {
    const ZipArchive::Entry entry = archive.At(i);
    names[i] = UTUTF8ToWide(entry.name);
    records[i] = {names[i], entry.size, entry.modified};
  }
  builder.Archive(records);
}

Status ReadZip(std::string bytes, Document& document, odf::Budget& budget, DocumentBuilder& builder,
               std::string& refusal) {
  std::unique_ptr<ZipArchive> zip;
  RETURN_IF_FAILED(ZipArchive::Open(std::move(bytes), zip));
  const std::string foreign = ForeignPackage(*zip);
  const bool isPackage = foreign.empty() && IsOpenDocumentPackage(*zip);
  const Status status = isPackage ? ReadOpenDocumentPackage(*zip, budget, builder) : Status::kOk;
  document.origin.allowance->Spend(zip->inflated());
  if (!foreign.empty()) {
    refusal = "this is " + foreign + ", not an OpenDocument text or spreadsheet";
    return Status::kUnknownFormat;
  }
  if (!isPackage) {
    ListArchive(*zip, builder);
    document.archive = std::move(zip);
  }
  return status;
}

void ReadPicture(std::shared_ptr<const std::string> bytes, Document& document,
                 DocumentBuilder& builder) {
  document.type = ReadPictureHeader(*bytes).type;
  builder.GraphicSection(SectionType::kBitmap, {.bytes = std::move(bytes)});
}

Status Finish(DocumentBuilder& builder, OwnedDocument opened, OwnedDocument& document) {
  opened->document->chunks = builder.Finish();
  if (!opened->document->chunks) return Status::kTooLarge;
  document = std::move(opened);
  return Status::kOk;
}

Status ReadDocument(std::string bytes, Origin origin, OwnedDocument& document,
                    std::string& refusal) {
  OwnedDocument opened = NewDocument(std::move(origin));
  DocumentBuilder builder;
  odf::Budget budget;
  Status status = Status::kOk;
  if (ZipArchive::HasSignature(bytes)) {
    status = ReadZip(std::move(bytes), *opened->document, budget, builder, refusal);
  } else if (ReadPictureHeader(bytes).type != FileType::kNotIdentified) {
    ReadPicture(std::make_shared<const std::string>(std::move(bytes)), *opened->document, builder);
  } else {
    status = ReadFlatOpenDocument(std::move(bytes), budget, builder);
  }
  opened->document->origin.allowance->Spend(kBudgetCost * budget.spent());
  RETURN_IF_FAILED(status);
  return Finish(builder, std::move(opened), document);
}

/// Why the document could not be read, which the application hears of. `fetch` takes a limit and a
/// string to fill, and pays for what it reads.
template <typename Fetch>
Status ReadInnerDocument(Origin origin, Fetch fetch, OwnedDocument& document,
                         std::string& refusal) {
  Allowance& allowance = *origin.allowance;
  if (allowance.left() == 0) return Status::kTooLarge;
  allowance.Spend(kDocumentCost);
  std::string bytes;
  const Status fetched = fetch(std::min(kMaxInnerFileBytes, allowance.left()), bytes);
  // Asked only now, so that trying to go too deep has its price as well.
  if (origin.depth > kMaxDocumentDepth) return Status::kNestedTooDeep;
  RETURN_IF_FAILED(fetched);
  return ReadDocument(std::move(bytes), std::move(origin), document, refusal);
}

/// What the filter hears of an inner document that could not be read: only that it is none, unless
/// memory ran out.
Status AsSeenByFilter(Status status) {
  return Failed(status) && status != Status::kOutOfMemory ? Status::kNotADocument : status;
}

}  // namespace

Status OpenDocument(const FileSpec& spec, OwnedDocument& document, std::string* refusal) {
  std::string unasked;
  std::string& said = refusal != nullptr ? *refusal : unasked;
  said.clear();
  FileHandle file;
  RETURN_IF_FAILED(IOOpen(spec, file));
  std::string bytes;
  RETURN_IF_FAILED(ReadWholeFile(*file, kMaxSourceBytes, bytes));
  Origin origin = TopOrigin(NarrowPath(file->Path()), bytes.size());
  return ReadDocument(std::move(bytes), std::move(origin), document, said);
}

OwnedDocument AdoptDocument(Chunks chunks, std::string_view path) {
  OwnedDocument document = NewDocument(TopOrigin(path, 0));
  document->document->chunks = std::move(chunks);
  return document;
}

}  // namespace host

Status DAOpenDocument(HEXPORT handle, ItemId item, OwnedDocument& document) {
  const host::Origin& outer = handle->document->origin;
  std::shared_ptr<const std::string> bytes;
  RETURN_IF_FAILED(LoadPicture(handle, host::ObjectPicture(DAGetHChunker(handle), item), bytes));
  OwnedDocument opened = host::NewDocument(host::InnerOrigin(outer, {}));
  host::DocumentBuilder builder;
  host::ReadPicture(std::move(bytes), *opened->document, builder);
  return host::Finish(builder, std::move(opened), document);
}

Status DAOpenDocument(HEXPORT handle, FileHandle data, const LOCATOR& origin,
                      OwnedDocument& document) {
  const host::Document& outer = *handle->document;
  const std::u16string_view link =
      CUGetPropertyString(outer.chunks.get(), origin.linkedDocument).text;
  host::Origin inner =
      host::InnerOrigin(outer.origin, ResolveLink(outer.origin, link), UTWideToUTF8(link));
  if (!inner.path.empty()) inner.boundary = outer.origin.boundary;
  const auto fetch = [&](size_t limit, std::string& bytes) {
    const Status status = host::ReadWholeFile(*data, limit, bytes);
    outer.origin.allowance->Spend(bytes.size());
    return status;
  };
  host::UnconvertedDocument unopened{
      .role = host::DocumentRole::kLinkedDocument, .name = inner.name, .opened = false};
  unopened.status = host::ReadInnerDocument(std::move(inner), fetch, document, unopened.refusal);
  const Status seen = host::AsSeenByFilter(unopened.status);
  // The export leaves out a link to a document that it cannot open; the application hears why.
  if (Failed(seen)) host::NoteUnconverted(handle, std::move(unopened));
  return seen;
}

Status DAOpenTreeRecordEx(HDOC archive, uint32_t record, OwnedDocument& document) {
  host::Document& outer = *archive->document;
  host::ZipArchive* zip = outer.archive.get();
  const std::scoped_lock lock(outer.archiveLock);
  if (zip == nullptr || record >= zip->size()) return Status::kNotADocument;
  // An item is not on disk, so its name is only shown and it has no boundary.
  const std::string& name = zip->At(record).name;
  host::Origin inner = host::InnerOrigin(outer.origin, name, name);
  inner.module = {archive, record + 1};
  const auto fetch = [&](size_t limit, std::string& bytes) {
    const uint64_t before = zip->inflated();
    const Status status = zip->Read(record, limit, bytes);
    outer.origin.allowance->Spend(zip->inflated() - before);
    return status;
  };
  host::UnconvertedDocument unopened{
      .role = host::DocumentRole::kArchiveItem, .name = name, .opened = false};
  unopened.status = host::ReadInnerDocument(std::move(inner), fetch, document, unopened.refusal);
  const Status seen = host::AsSeenByFilter(unopened.status);
  // The export links such an item to a page that says only that; the application hears why.
  if (seen == Status::kNotADocument) host::NoteUnconverted(archive, std::move(unopened));
  return seen;
}

}  // namespace pagewright
