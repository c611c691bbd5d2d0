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
  } else {
    host::Allowance& allowance = *opened->document->origin.allowance;
    allowance.Renew();
    opened->failures = std::make_shared<host::FailureLog>(kOutputPerAllowance * allowance.left());
  }
  RETURN_IF_FAILED(opened->Open(request));
  handle.reset(opened.release());
  return Status::kOk;
}

Status EXRunExport(HEXPORT handle) {
  RETURN_IF_FAILED(AsExport(handle).Run());
  return AsExport(handle).failures->first();
}

Status EXCloseExport(HEXPORT handle) {
  const host::SharedFailureLog failures = AsExport(handle).failures;
  delete handle;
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
