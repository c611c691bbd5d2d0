// The three stages of an export. Open and write may throw; the routines that call them catch it.
#pragma once

#include "filter/common.h"
#include "framework/access.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// Ties a new instance to its export and creates the root file, which the application names when
/// `root` is null.
Status OpenExport(const FileSpec* root, FileType outputId, HEXPORT handle, HTMLINSTANCE& instance);

/// Converts the whole document.
Status WriteExport(HTMLINSTANCE& instance);

/// Follows every write, however it ended. Only the root of an export that succeeded stays open.
Status CloseFilesAfterWrite(HTMLINSTANCE& instance);

/// How the export's outcome `status` is told. A split file holds all its pieces until the export
/// ends, so where the export's bound on memory stopped it while it held some, fewer pieces would
/// have taken less.
Status WithHeldPieces(Status status, const HTMLINSTANCE& instance);

}  // namespace pagewright
