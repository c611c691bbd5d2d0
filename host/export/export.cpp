#include "host/export/export.h"

#include <filesystem>

#include "host/util/faults.h"

namespace pagewright {
namespace {

/// An export, with all that serve it, may write this many times its allowance: a gigabyte for the
/// smallest source, whatever that repeats.
constexpr uint64_t kOutputPerAllowance = 4;

host::Export& AsExport(HEXPORT handle) { return static_cast<host::Export&>(*handle); }

bool IsPictureType(FileType type) {
  return type == FileType::kPng || type == FileType::kJpeg || type == FileType::kGif ||
         type == FileType::kBmp;
}

/// Whether the export, or one that it serves, reads the file `path` under any of its names.
bool IsInput(HEXPORT handle, const std::string& path) {
  std::error_code error;
  for (; handle != nullptr; handle = EXGetParent(handle)) {
    const host::Origin& origin = handle->document->origin;
    const FileSpec* layout = DAGetFileSpecOption(handle, Option::kTemplate);
    if (!origin.boundary.empty() && std::filesystem::equivalent(origin.path, path, error)) {
      return true;
    }
    if (layout && std::filesystem::equivalent(host::NarrowPath(*layout), path, error)) return true;
  }
  return false;
}

/// Whether a failed export leaves what it wrote: a broken template leaves a page that says so, and
/// the report that it links to. The parser fails with statuses of its own and a few general ones.
bool LeavesErrorPage(Status status, size_t files) {
  constexpr size_t kPageAndReport = 2;
  switch (status) {
    case Status::kCannotStartFile:
    case Status::kBadElementTree:
    case Status::kBadRange:
    case Status::kInsertLimit: return false;
    case Status::kUnexpectedEnd:
    case Status::kNoSuchFile:
    case Status::kNestedTooDeep:
    case Status::kTemplateOverLimit: return files == kPageAndReport;
    default:
      return status >= Status::kUnknownElement && status <= Status::kBadUnit &&
             files == kPageAndReport;
  }
}

/// What an export that the application opened leaves on disk: all that it wrote when it has
/// succeeded, and nothing when it has not.
void Settle(Status outcome, host::FailureLog& failures) {
  const bool keeps = !Failed(outcome) || LeavesErrorPage(outcome, failures.files());
  if (keeps && !Failed(failures.first()) && !Failed(failures.Commit())) return;
  failures.Discard();
}

}  // namespace

Status EXOpenExport(const EXPORTREQUEST& request, OwnedExport& handle) {
  std::unique_ptr<host::Export> opened =
      IsPictureType(request.outputId) ? host::NewGraphicExport() : host::NewFilterExport();
  opened->document = request.source->document;
  opened->source = request.source;
  opened->parent = request.parent;
  opened->callback = request.callback;
  opened->callbackData = request.callbackData;
  if (request.parent != nullptr) {
    opened->failures = AsExport(request.parent).failures;
    opened->pictures = AsExport(request.parent).pictures;
  } else {
    host::Allowance& allowance = *opened->document->origin.allowance;
    allowance.Renew();
    opened->failures = std::make_shared<host::FailureLog>(kOutputPerAllowance * allowance.left());
    opened->pictures = std::make_shared<host::PictureCache>();
  }
  if (const Status status = opened->Open(request); Failed(status)) {
    const host::SharedFailureLog failures = opened->failures;
    opened.reset();
    if (request.parent == nullptr) failures->Discard();
    return status;
  }
  handle.reset(opened.release());
  return Status::kOk;
}

Status EXRunExport(HEXPORT handle) {
  host::Export& exported = AsExport(handle);
  exported.outcome = exported.Run();
  if (!Failed(exported.outcome)) exported.outcome = exported.failures->first();
  return exported.outcome;
}

Status EXCloseExport(HEXPORT handle) {
  const host::SharedFailureLog failures = AsExport(handle).failures;
  const bool isOwn = EXGetParent(handle) == nullptr;
  const Status outcome = AsExport(handle).outcome;
  // Closing flushes the files, which must be whole before they are moved into place.
  delete handle;
  if (isOwn) Settle(outcome, *failures);
  return failures->first();
}

void EXSetHPROC(HEXPORT handle, void* instance) { AsExport(handle).instance = instance; }

void* EXGetHPROC(HEXPORT handle) { return AsExport(handle).instance; }

HEXPORT EXGetParent(HEXPORT handle) { return AsExport(handle).parent; }

Status EXDoCallback(HEXPORT handle, Callback code, void* record) {
  const CallbackRoutine callback = EXGetCallbackFunc(handle);
  if (callback == nullptr) return Status::kNotHandled;
  return callback(handle, EXGetCallbackData(handle), code, record);
}

CallbackRoutine EXGetCallbackFunc(HEXPORT handle) { return AsExport(handle).callback; }

void* EXGetCallbackData(HEXPORT handle) { return AsExport(handle).callbackData; }

Status EXCreate(HEXPORT handle, const FileSpec& spec, CreateMode mode, FileHandle& file) {
  if (host::MustFail(host::Fault::kCreation)) return Status::kCreateFailed;
  const host::SharedFailureLog& failures = AsExport(handle).failures;
  if (spec.kind == SpecKind::kFileObject) {
    if (spec.file == nullptr) return Status::kNoFileSpec;
    file = host::BorrowedFile(*spec.file, failures);
    return Status::kOk;
  }
  if (mode == CreateMode::kReplace && IsInput(handle, host::NarrowPath(spec))) {
    return Status::kOutputIsSource;
  }
  return host::CreateDiskFile(spec, mode, failures, file);
}

}  // namespace pagewright
