#include "filter/process/linked_documents.h"

#include <algorithm>
#include <string>
#include <utility>

#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/template/engine.h"
#include "framework/access.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

Status Convert(IOFILE& linked, const LOCATOR& locator, WideString& linkName,
               HTMLINSTANCE& instance) {
  FileHandle data;
  RETURN_IF_FAILED(instance.Keep(IOCreate(data)));
  RETURN_IF_FAILED(CopyContent(linked, *data, instance));
  RETURN_IF_FAILED(instance.Keep(data->Seek(SeekFrom::kStart, 0)));
  OwnedDocument document;
  RETURN_IF_FAILED(DAOpenDocument(instance.session.handle, std::move(data), locator, document));
  return BIConvertLinkedDocument(document.get(), linkName, instance);
}

Status Copy(IOFILE& linked, WideString& linkName, HTMLINSTANCE& instance) {
  const std::u16string name = linked.Name();
  OutputFile copy{&instance.memory};
  RETURN_IF_FAILED(EUCreateFileEx({.kind = CreationKind::kForeignFile,
                                   .type = FileType::kUnknown,
                                   .desiredName = UTGetWideFileNameFromPath(name)},
                                  copy, instance));
  const Status copied = CopyContent(linked, *copy.file, instance);
  RETURN_IF_FAILED(CloseFile(copy.file, instance));
  linkName = copy.linkName;
  return copied;
}

Status Bring(const LOCATOR& locator, WideString& linkName, HTMLINSTANCE& instance) {
  FileHandle linked;
  RETURN_IF_FAILED(CHDoFilterSpecial(instance.session.handle, locator, linked));
  return instance.options.linkedDocuments == LinkedDocuments::kConvert
             ? Convert(*linked, locator, linkName, instance)
             : Copy(*linked, linkName, instance);
}

/// The failures that lie with the machine, not with the linked document.
constexpr Status kFailuresOfTheMachine[] = {
    Status::kOutOfMemory,      Status::kOverMemoryBound, Status::kPiecesOverMemoryBound,
    Status::kWriteFailed,      Status::kCreateFailed,    Status::kAborted,
    Status::kMadeFileReplaced, Status::kFolderReplaced,  Status::kRootIsDevice,
};

bool EndsExport(Status status) { return std::ranges::count(kFailuresOfTheMachine, status) != 0; }

}  // namespace

Status BringLinkedDocument(const LOCATOR& locator, std::u16string_view& linkName,
                           HTMLINSTANCE& instance) {
  linkName = {};
  const LinkedDocuments mode = instance.options.linkedDocuments;
  if (mode != LinkedDocuments::kConvert && mode != LinkedDocuments::kCopy) return Status::kOk;

  const auto path = CUGetPropertyString(instance.session.chunker, locator.linkedDocument).text;
  auto [entry, isNew] = instance.process.linkedDocuments.try_emplace(path);
  if (isNew) {
    const Status status = Bring(locator, entry->second, instance);
    if (Failed(status)) entry->second.clear();
    if (EndsExport(status)) instance.Keep(status);
  }
  linkName = entry->second;
  return instance.failure;
}

}  // namespace pagewright
