// Writes what leads from the piece being rendered to others. A piece is created when its name is
// first needed.
#pragma once

#include "filter/common.h"
#include "filter/services/state.h"
#include "filter/template/pages.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// The file of a piece, which may be the export's root file.
OutputFile& FileOf(PieceRef place, HTMLINSTANCE& instance);
/// Creates the file of a piece that has none yet.
Status NamePiece(PieceRef place, HTMLINSTANCE& instance);

Status WriteAnchor(IOFILE& file, const output::Anchor& anchor, HTMLINSTANCE& instance);
Status WriteLink(IOFILE& file, const output::Link& link, HTMLINSTANCE& instance);

}  // namespace pagewright
