// How every call of the framework and of the filter reports its outcome.
#pragma once

#include <cstdint>

namespace pagewright {

enum class Status : uint32_t {
  kOk = 0,
  kCannotStart = 7,  ///< A conversion or a stream could not be opened.
  kOutOfMemory = 13,
  kBadValue = 15,
  kNoSuchFile = 16,
  kNotOpen = 21,  ///< An end without its beginning: no context or table is open.
  kNotFound = 25,
  kAborted = 32,
  kNoCharacterMap = 33,
  kNoFreeName = 34,
  kNothingThere = 37,
  kBufferTooSmall = 46,
  kWriteFailed = 47,
  kNotHandled = 50,  ///< The application's answer to a callback that it leaves to the filter.
  kNotADocument = 270,
  kNoFileSpec = 326,

  // Files and source documents.
  kReadFailed = 400,
  kCreateFailed = 401,
  kAccessDenied = 402,
  kFileExists = 403,
  kPathTooLong = 404,
  kOutputIsSource = 405,
  kNameTaken = 406,         ///< Another file came to a root's name while the root was written.
  kMadeFileReplaced = 407,  ///< A file that the export made was removed or replaced meanwhile.
  kFolderReplaced = 408,    ///< The root's folder was removed or replaced meanwhile.
  kUnknownFormat = 410,
  kDamaged = 411,
  kEncrypted = 412,
  kTooLarge = 413,
  kNestedTooDeep = 414,
  kTooManyPixels = 415,  ///< The images that the pictures would become pass the export's bound.
  kTooManyOpenFiles = 416,
  kTooManyHeldFiles = 417,  ///< Files told only by their numbers, held open, fill their share.
  kNobodyReads = 418,       ///< A pipe or FIFO that the output went to has lost its reader.
  /// The export would hold more memory than its own bound lets it, whatever the machine has free.
  kOverMemoryBound = 419,
  kNoFilter = 420,
  kRootIsDescriptor = 421,  ///< The root's name leads to a descriptor held open, such as stdout.
  kRootIsPipe = 422,        ///< The same, of a pipe or a socket.
  /// The export's own bound on memory stopped it while it held the pieces of a split file, which
  /// it keeps until it ends.
  kPiecesOverMemoryBound = 423,
  kRootIsDevice = 424,  ///< The root is written into a device, which takes no other file.
  /// Before the work: the pages of a split file, which it would hold until it ends, would pass the
  /// export's own bound on memory, whatever the size of the pieces.
  kSplitPagesOverMemoryBound = 425,

  // Templates.
  kUnexpectedEnd = 31,
  kUnknownElement = 1537,
  kIncompletePath = 1538,
  kBadEndTag = 1540,
  kMissingEquals = 1542,
  kMissingCloser = 1543,
  kIfWithoutElement = 1546,
  kIncludeWithoutTemplate = 1549,
  kMissingSectionType = 1550,
  kBadLinkTarget = 1554,
  kBadInsert = 1555,
  kBadRepeat = 1556,
  kTemplateNotFound = 1564,
  kUnclosedRepeat = 1566,
  kUnclosedIf = 1567,
  kUnclosedIgnore = 1568,
  kNotRepeatable = 1569,
  kEmptyPath = 1573,
  kUnmatchedEnd = 1575,
  kUnknownSectionType = 1576,
  kTypeWithoutValue = 1577,
  kBadIf = 1578,
  kBadLink = 1579,
  kEmptyLink = 1580,
  kBadNumberPath = 1581,
  kMisplacedElse = 1582,
  kBadCondition = 1583,
  kNoBuiltInTemplate = 1584,
  kTooManySteps = 1585,
  kEmptySectionType = 1586,
  kCustomElement = 1587,
  kMisplacedElseIf = 1588,
  kMissingStyleSheetLink = 1589,
  kBadAnchor = 1590,
  kEmptyLabel = 1591,
  kRepeatInHeader = 1601,
  kUnknownAttribute = 1603,
  kBadAttributeValue = 1604,
  kBadUnit = 1605,
  kTemplateOverLimit = 1620,

  // Conversion.
  kCannotStartFile = 1596,
  kBadElementTree = 1597,
  kBadRange = 1599,
  kInsertLimit = 1600,  ///< The insert was cut at its truncate limit. Not a failure of the export.
  kGraphicAborted = 1607,
  kNoBreakLocation = 1613,
  kCellLimit = 1615,  ///< A grid's cell was cut at its allowance; the grid goes on.
};

constexpr bool Failed(Status status) { return status != Status::kOk; }

}  // namespace pagewright

/// Leaves the calling function with the status of `expression` unless that is `Status::kOk`.
#define RETURN_IF_FAILED(expression)                                                        \
  do {                                                                                      \
    if (const ::pagewright::Status failure_ = (expression); ::pagewright::Failed(failure_)) \
      return failure_;                                                                      \
  } while (false)
