// Splits an evaluated file into pieces, each of them a whole page.
#pragma once

#include <cstddef>

#include "filter/common.h"
#include "filter/template/pages.h"
#include "framework/status.h"

namespace pagewright {

/// A file's outermost unit with its inserts converted, and with breaks where pieces should end.
/// The stretches of its units count in this list.
struct BrokenList {
  output::List instructions;
  output::Stretch body;  ///< What of it lies between that unit's header and footer.
};

/// `evaluated` begins with a unit. What follows that unit is dropped.
Status BIEvaluateInserts(output::View evaluated, BrokenList& broken, HTMLINSTANCE& instance);

/// Replaces the file's one piece by as many as it takes. At each cut the open units get their
/// footers, and their headers again behind it.
Status BISplitFile(BIFILE& file, HTMLINSTANCE& instance);

}  // namespace pagewright
