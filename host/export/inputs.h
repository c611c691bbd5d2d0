// What an application may learn of the files that an export reads, and of those that it writes.
#pragma once

#include <memory>
#include <string>

#include "framework/access.h"
#include "framework/status.h"

namespace pagewright::host {

/// A file that an export could not open to read, and why.
struct UnopenedFile {
  std::string path;  ///< Empty when there is none.
  Status status = Status::kOk;
};

/// The last file that the export, or one that it started, could not open to read: what a failure
/// for a missing or unreadable template is about. It lasts as long as the export.
const UnopenedFile& UnopenedInput(HEXPORT handle);

/// A template whose text an export could not take, where reading it stopped, and why.
struct FaultyTemplate {
  std::string path;               ///< Empty when there is none, or it has no path.
  uint32_t line = 0, column = 0;  ///< Counted from 1; 0 for the file as a whole.
  Status status = Status::kOk;
};

/// The last template that the export, or one that it started, could not take: what a failure of
/// its text is about. It lasts as long as the export.
const FaultyTemplate& TemplateFault(HEXPORT handle);

class FailureLog;
/// The log of the files that the export writes. It outlasts the export: once that is closed, it
/// tells what a failure to put them in place was about, and which could not be removed.
std::shared_ptr<const FailureLog> OutputLog(HEXPORT handle);

}  // namespace pagewright::host
