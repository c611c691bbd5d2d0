// What an application may learn of the files that an export reads, and of those that it writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/access.h"
#include "framework/status.h"

namespace pagewright::host {

/// A file that an export could not open to read, and why.
struct UnopenedFile {
  std::string path;  ///< Empty when there is none.
  Status status = Status::kOk;
};

/// The last file that the export could not open to read, or that one that it started could not
/// where that one's failure failed it too: what a failure for a missing or unreadable template is
/// about. It lasts as long as the export.
const UnopenedFile& UnopenedInput(HEXPORT handle);

/// A template whose text an export could not take, where reading it stopped, and why.
struct FaultyTemplate {
  std::string path;               ///< Empty when there is none, or it has no path.
  uint32_t line = 0, column = 0;  ///< Counted from 1; 0 for the file as a whole.
  Status status = Status::kOk;
};

/// The last template that the export could not take, or that one that it started could not where
/// that one's failure failed it too: what a failure of its text is about. It lasts as long as the
/// export.
const FaultyTemplate& TemplateFault(HEXPORT handle);

enum class DocumentRole { kArchiveItem, kLinkedDocument };

/// A document that an export gave to an export of its own to convert and that this one could not
/// convert, or one that it could not even open: the export leaves it out, or links an archive item
/// to the page that says that it is no document, and may still succeed.
struct UnconvertedDocument {
  DocumentRole role = DocumentRole::kLinkedDocument;
  std::string name;                 ///< What the document that holds it or links to it calls it.
  std::vector<std::string> within;  ///< The documents between it and the export's, innermost first.
  /// Whether an export was started on it. One that could not be opened failed for what it holds,
  /// and never for a cause of the export that tried to open it.
  bool opened = true;
  Status status = Status::kOk;   ///< Why, even where the filter heard only that it is no document.
  std::string refusal;           ///< What it is, where it is refused for that; else empty.
  UnopenedFile unopenedInput;    ///< What `UnopenedInput` told of the export that failed.
  FaultyTemplate templateFault;  ///< What `TemplateFault` told of it.
};

/// What the export left out, and what each export that it started and that succeeded left out, in
/// the order in which they failed. It lasts as long as the export.
const std::vector<UnconvertedDocument>& UnconvertedDocuments(HEXPORT handle);

class FailureLog;
/// The log of the files that the export writes. It outlasts the export: once that is closed, it
/// tells what a failure to put them in place was about, and which could not be removed.
std::shared_ptr<const FailureLog> OutputLog(HEXPORT handle);

}  // namespace pagewright::host
