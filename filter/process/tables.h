// Tables in text. Their ends, rows and cells count only in the run that began them, and each cell
// starts its own first paragraph.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/status.h"

namespace pagewright {

Status HtmlProcessHandleBeginTableFunc(Run& run, HTMLINSTANCE& instance);
Status HtmlProcessHandleEndTableFunc(Run& run, HTMLINSTANCE& instance);
Status HandleRowEnd(Run& run, HTMLINSTANCE& instance);
Status HandleCellEnd(Run& run, HTMLINSTANCE& instance);

/// Ends the tables that the run's items end in the middle of.
Status EndOpenTables(Run& run, HTMLINSTANCE& instance);

/// A grid's cell that was cut has come to its end like any other.
constexpr Status IgnoreCellLimit(Status status) {
  return status == Status::kCellLimit ? Status::kOk : status;
}

}  // namespace pagewright
