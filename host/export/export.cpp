#include "host/export/export.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "framework/utility.h"
#include "host/chunker/store.h"
#include "host/export/inputs.h"
#include "host/util/faults.h"
#include "host/util/stop.h"

namespace pagewright {
namespace {

/// An export, with all that serve it, may write this many times its allowance: a gigabyte for the
/// smallest source, whatever that repeats.
constexpr uint64_t kOutputPerAllowance = 4;

host::Export& AsExport(HEXPORT handle) { return static_cast<host::Export&>(*handle); }

/// The export that runs on this thread now. An export runs on its caller's thread, and so does
/// each export that it starts, which runs within its run.
thread_local host::Export* tRunning = nullptr;

/// Makes `exported` the export that runs on this thread for as long as it lives.
class RunningExport {
 public:
  explicit RunningExport(host::Export& exported) : outer_(std::exchange(tRunning, &exported)) {}
  RunningExport(const RunningExport&) = delete;
  RunningExport& operator=(const RunningExport&) = delete;
  ~RunningExport() { tRunning = outer_; }

 private:
  host::Export* outer_;
};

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

/// A parent hears of it only once the child's failure fails the parent too, by `TakeCauseOfChild`.
void NoteUnopenedInput(HEXPORT handle, const FileSpec& spec, Status status) {
  if (spec.kind != SpecKind::kPath && spec.kind != SpecKind::kWidePath) return;
  AsExport(handle).unopenedInput = {host::NarrowPath(spec), status};
}

/// A child's failure that the filter keeps, one of the machine, fails the parent for the child's
/// cause. The host tells that child by its status: the last child that failed as the parent did.
/// Those left out for failures of their own are no cause of the parent's.
void TakeCauseOfChild(host::Export& exported) {
  const std::vector<host::UnconvertedDocument>& children = exported.unconverted;
  const auto cause = std::find_if(children.rbegin(), children.rend(), [&](const auto& child) {
    return child.within.empty() && child.opened && child.status == exported.outcome;
  });
  if (cause == children.rend()) return;
  exported.unopenedInput = cause->unopenedInput;
  exported.templateFault = cause->templateFault;
}

/// What a child export that writes pages tells the export that it serves, once it is closed: that
/// it failed, as a document that the parent leaves out, or else what it left out itself, now
/// within its own document.
struct ChildReport {
  HEXPORT parent = nullptr;
  host::UnconvertedDocument itself;
  std::vector<host::UnconvertedDocument> leftOut;
};

/// Taken before `child` is closed, which may still fail it.
ChildReport ReportOf(host::Export& child) {
  const host::Origin& origin = child.document->origin;
  const bool isItem = origin.module.itemNumber != 0;
  return {child.parent,
          {.role = isItem ? host::DocumentRole::kArchiveItem : host::DocumentRole::kLinkedDocument,
           .name = origin.name,
           .unopenedInput = child.unopenedInput,
           .templateFault = child.templateFault},
          std::move(child.unconverted)};
}

/// A child that failed took its pages with it, and with them what it left out.
void PassOn(ChildReport report, Status outcome) {
  std::vector<host::UnconvertedDocument>& told = AsExport(report.parent).unconverted;
  if (Failed(outcome)) {
    report.itself.status = outcome;
    told.push_back(std::move(report.itself));
    return;
  }
  for (host::UnconvertedDocument& document : report.leftOut) {
    document.within.push_back(report.itself.name);
    told.push_back(std::move(document));
  }
}

/// What an export that the application opened leaves on disk: all that it wrote when it has
/// succeeded, or when it has failed and said that its output tells why; else nothing.
void Settle(Status outcome, bool keepsFailedOutput, host::FailureLog& failures) {
  const bool keeps = !Failed(outcome) || keepsFailedOutput;
  if (keeps && !Failed(failures.first()) && !Failed(failures.Commit())) return;
  failures.Discard();
}

/// What an export that serves another leaves: its files join the other's output when it has
/// succeeded, and are removed when it has not, so that nothing links to them.
void SettleServing(Status outcome, host::FailureLog& failures) {
  if (!Failed(outcome) && !Failed(failures.first())) {
    failures.Join();
  } else {
    failures.Discard();
  }
}

/// The store of an export's own document counts against its bound. One that serves its parent on
/// the same document, as a graphics sub-export does, adds nothing.
void ChargeStore(host::Export& opened) {
  const HEXPORT parent = opened.parent;
  if (opened.document->chunks == nullptr ||
      (parent != nullptr && parent->document == opened.document)) {
    return;
  }
  opened.storeBytes = opened.document->chunks->HeldBytes();
  opened.memory->Charge(opened.storeBytes);
}

}  // namespace

namespace host {

const UnopenedFile& UnopenedInput(HEXPORT handle) { return AsExport(handle).unopenedInput; }

const FaultyTemplate& TemplateFault(HEXPORT handle) { return AsExport(handle).templateFault; }

std::shared_ptr<const FailureLog> OutputLog(HEXPORT handle) { return AsExport(handle).failures; }

const std::vector<UnconvertedDocument>& UnconvertedDocuments(HEXPORT handle) {
  return AsExport(handle).unconverted;
}

void NoteUnconverted(HDOC handle, UnconvertedDocument document) {
  auto* exported = dynamic_cast<Export*>(handle);
  if (exported == nullptr && tRunning != nullptr && tRunning->source == handle) {
    exported = tRunning;
  }
  if (exported != nullptr) exported->unconverted.push_back(std::move(document));
}

Status NoteInput(HDOC handle, const FileSpec& spec) {
  auto* exported = dynamic_cast<Export*>(handle);
  FileIdentity identity;
  if (exported == nullptr || spec.kind == SpecKind::kFileObject || spec.kind == SpecKind::kMemory ||
      Failed(IdentifyDiskFile(spec, identity))) {
    return Status::kOk;
  }
  return exported->failures->Reads(identity);
}

}  // namespace host

Status EXOpenExport(const EXPORTREQUEST& request, OwnedExport& handle) {
  std::unique_ptr<host::Export> opened =
      IsPictureType(request.outputId) ? host::NewGraphicExport() : host::NewFilterExport();
  opened->document = request.source->document;
  opened->source = request.source;
  opened->parent = request.parent;
  opened->callback = request.callback;
  opened->callbackData = request.callbackData;
  if (request.parent != nullptr) {
    opened->failures = std::make_shared<host::FailureLog>(AsExport(request.parent).failures);
    opened->pictures = AsExport(request.parent).pictures;
    opened->memory = AsExport(request.parent).memory;
  } else {
    host::Allowance& allowance = *opened->document->origin.allowance;
    allowance.Renew();
    opened->failures = std::make_shared<host::FailureLog>(kOutputPerAllowance * allowance.left());
    opened->pictures = std::make_shared<host::PictureCache>();
    opened->memory = std::make_shared<host::MemoryBound>();
  }
  ChargeStore(*opened);
  if (const Status status = opened->Open(request); Failed(status)) {
    const host::SharedFailureLog failures = opened->failures;
    opened->memory->Give(opened->storeBytes);
    opened.reset();
    failures->Discard();
    return status;
  }
  handle.reset(opened.release());
  return Status::kOk;
}

Status EXRunExport(HEXPORT handle) {
  host::Export& exported = AsExport(handle);
  {
    const RunningExport running(exported);
    exported.outcome = exported.Run();
  }
  if (!Failed(exported.outcome)) exported.outcome = exported.failures->first();
  if (Failed(exported.outcome)) TakeCauseOfChild(exported);
  return exported.outcome;
}

Status EXCloseExport(HEXPORT handle) {
  const host::SharedFailureLog failures = AsExport(handle).failures;
  const bool isOwn = EXGetParent(handle) == nullptr;
  const Status outcome = AsExport(handle).outcome;
  const bool keepsFailedOutput = AsExport(handle).keepsFailedOutput;
  const std::shared_ptr<host::MemoryBound> memory = AsExport(handle).memory;
  const uint64_t storeBytes = AsExport(handle).storeBytes;
  std::optional<ChildReport> report;
  if (!isOwn && AsExport(handle).MakesPages()) report = ReportOf(AsExport(handle));
  // Closing flushes the files, which must be whole before they are moved into place.
  delete handle;
  memory->Give(storeBytes);
  if (isOwn) {
    Settle(outcome, keepsFailedOutput, *failures);
  } else {
    SettleServing(outcome, *failures);
  }
  if (report) PassOn(std::move(*report), Failed(outcome) ? outcome : failures->first());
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

void* UTGlobalAllocFunction(HEXPORT owner, size_t size) {
  if (owner != nullptr && !AsExport(owner).memory->Take(size)) return nullptr;
  // A size of 0 may give null, which would pass for a failure.
  void* block =
      host::MustFail(host::Fault::kAllocation) ? nullptr : std::malloc(std::max<size_t>(size, 1));
  if (block == nullptr && owner != nullptr) AsExport(owner).memory->Give(size);
  return block;
}

void UTGlobalFreeFunction(HEXPORT owner, void* block, size_t size) {
  if (owner != nullptr) AsExport(owner).memory->Give(size);
  std::free(block);
}

size_t UTGlobalRoomFunction(HEXPORT owner) {
  if (owner == nullptr) return SIZE_MAX;
  return static_cast<size_t>(std::min<uint64_t>(AsExport(owner).memory->room(), SIZE_MAX));
}

void EXKeepFailedOutput(HEXPORT handle) { AsExport(handle).keepsFailedOutput = true; }

/// A parent hears of it as `NoteUnopenedInput` says.
void EXNoteTemplateFault(HEXPORT handle, const TEMPLATEFAULT& fault) {
  const std::string path = fault.spec != nullptr ? host::NarrowPath(*fault.spec) : "";
  AsExport(handle).templateFault = {path, fault.line, fault.column, fault.status};
}

void EXRequestStop() { host::gStopRequested = true; }

Status EXOpenInput(HEXPORT handle, const FileSpec& spec, FileHandle& file) {
  if (const Status status = IOOpen(spec, file); Failed(status)) {
    NoteUnopenedInput(handle, spec, status);
    return status;
  }
  return host::NoteInput(handle, spec);
}

Status EXCreate(HEXPORT handle, const FileSpec& spec, CreateMode mode, FileHandle& file) {
  if (host::MustFail(host::Fault::kCreation)) return Status::kCreateFailed;
  if (host::StopRequested()) return Status::kAborted;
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
