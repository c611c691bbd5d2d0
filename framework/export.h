// Exports: opening and running them, their output files, and the application's callbacks.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/access.h"
#include "framework/callbacks.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// Closes the export and gives the failure of its last flush, if that failed.
Status EXCloseExport(HEXPORT handle);
struct ExportCloser {
  void operator()(HEXPORT handle) const { EXCloseExport(handle); }
};
/// Closes when it unwinds. To learn the outcome, call `EXCloseExport(handle.release())`.
using OwnedExport = std::unique_ptr<Handle, ExportCloser>;

struct EXPORTREQUEST {
  HDOC source = nullptr;
  /// A picture type opens a graphics sub-export; any other type an export of the filter.
  FileType outputId = FileType::kHtml;
  const FileSpec* output = nullptr;  ///< Null leaves the name to the application.
  HEXPORT parent = nullptr;
  uint32_t section = 0;  ///< What a graphics sub-export converts, counted from 0.
  CallbackRoutine callback = nullptr;
  void* callbackData = nullptr;
};

/// A graphics sub-export does not open when its source cannot be decoded.
Status EXOpenExport(const EXPORTREQUEST& request, OwnedExport& handle);
Status EXRunExport(HEXPORT handle);

/// Ties the filter's instance to its export.
void EXSetHPROC(HEXPORT handle, void* instance);
void* EXGetHPROC(HEXPORT handle);
/// Null for an export that the application opened.
HEXPORT EXGetParent(HEXPORT handle);

/// The application's answer; `Status::kNotHandled` when there is no callback routine.
Status EXDoCallback(HEXPORT handle, Callback code, void* record);
CallbackRoutine EXGetCallbackFunc(HEXPORT handle);
void* EXGetCallbackData(HEXPORT handle);

enum class CreateMode {
  kReplace,
  kNew,  ///< Fails with `Status::kFileExists` in one step with the creation.
};

/// Keeps what the export has written although it fails: a page that says why, and what that links
/// to. Without it a failed export leaves nothing.
void EXKeepFailedOutput(HEXPORT handle);

/// A template that an export could not take: the file, and the line and the column in it, counted
/// from 1, of the word at which reading stopped. Both are 0 for a fault of the file as a whole.
struct TEMPLATEFAULT {
  Status status = Status::kOk;
  const FileSpec* spec = nullptr;
  uint32_t line = 0;
  uint32_t column = 0;
};

/// Tells the application which template the failure `fault.status` of the export is about, and
/// where in it, so that it can name them; a later fault takes the place of an earlier one. The
/// record is good only during the call.
void EXNoteTemplateFault(HEXPORT handle, const TEMPLATEFAULT& fault);

/// Asks every export of the process to stop: each fails as aborted, and what it has written goes as
/// after any failure. May be called from a signal handler.
void EXRequestStop();

/// Opens a file that the export reads, which is then never among its output: when the root would
/// replace it, the export fails with `Status::kOutputIsSource`.
Status EXOpenInput(HEXPORT handle, const FileSpec& spec, FileHandle& file);

/// Creates an output file of the export. Until it is written to it holds no descriptor, so any
/// number of files can be named ahead.
Status EXCreate(HEXPORT handle, const FileSpec& spec, CreateMode mode, FileHandle& file);

}  // namespace pagewright
