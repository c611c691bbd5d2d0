// What the two kinds of export have in common: that of the filter, and the graphics sub-export.
#pragma once

#include <memory>

#include "framework/export.h"
#include "host/access/handle.h"
#include "host/export/picture_cache.h"
#include "host/util/files.h"

namespace pagewright::host {

/// Destroying an export closes it.
class Export : public Handle {
 public:
  virtual Status Open(const EXPORTREQUEST& request) = 0;
  virtual Status Run() = 0;

  HEXPORT parent = nullptr;
  CallbackRoutine callback = nullptr;
  void* callbackData = nullptr;
  void* instance = nullptr;
  SharedFailureLog failures;  ///< The parent's too, whose output is not whole without this one's.
  std::shared_ptr<PictureCache> pictures;  ///< The parent's too.
  /// Of the run. An export that never ran has not succeeded.
  Status outcome = Status::kAborted;
};

std::unique_ptr<Export> NewFilterExport();
std::unique_ptr<Export> NewGraphicExport();

}  // namespace pagewright::host
