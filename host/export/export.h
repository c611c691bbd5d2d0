// What the two kinds of export have in common: that of the filter, and the graphics sub-export.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/export.h"
#include "host/access/handle.h"
#include "host/export/inputs.h"
#include "host/export/picture_cache.h"
#include "host/util/files.h"
#include "host/util/memory.h"

namespace pagewright::host {

/// Destroying an export closes it.
class Export : public Handle {
 public:
  virtual Status Open(const EXPORTREQUEST& request) = 0;
  virtual Status Run() = 0;
  /// Whether it writes pages of a document: serving another, that of an archive item or a linked
  /// document, which the other leaves out when this one fails. A graphics sub-export makes an
  /// image.
  virtual bool MakesPages() const = 0;

  HEXPORT parent = nullptr;
  CallbackRoutine callback = nullptr;
  void* callbackData = nullptr;
  void* instance = nullptr;
  SharedFailureLog
      failures;  ///< Tied to the parent's, whose output is not whole without this one's.
  std::shared_ptr<PictureCache> pictures;  ///< The parent's too.
  std::shared_ptr<MemoryBound> memory;     ///< The parent's too.
  uint64_t storeBytes = 0;                 ///< What the store of its own document counts.
  /// Of the run. An export that never ran has not succeeded.
  Status outcome = Status::kAborted;
  /// Set by the filter when what it wrote on failing says why, as a page on a broken template does.
  bool keepsFailedOutput = false;
  /// The last file that it, or an export that it started and whose failure failed it too, could
  /// not open to read.
  UnopenedFile unopenedInput;
  /// The last template that it, or such an export, could not take.
  FaultyTemplate templateFault;
  /// What it, or an export that it started and that succeeded, left out.
  std::vector<UnconvertedDocument> unconverted;
};

/// Enters `document` among those that an export leaves out: `handle` is that export, or the
/// document that the export running on this thread was opened on. Nothing is entered otherwise.
void NoteUnconverted(HDOC handle, UnconvertedDocument document);

/// Enters the file of `spec` among those that the export of `handle` reads, if it is an export.
/// Fails as `EXOpenInput` does.
Status NoteInput(HDOC handle, const FileSpec& spec);

std::unique_ptr<Export> NewFilterExport();
std::unique_ptr<Export> NewGraphicExport();

}  // namespace pagewright::host
