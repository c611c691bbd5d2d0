/*
 * Exports a second document within a running export, either an item of an archive or a linked
 * document, and returns the link to its root file. Both entry points settle the root file's name
 * and leave the rest to `RunChildExport`, which copies options, then opens, runs and closes the
 * child. Failures are sorted on the way: those of the machine are kept in the parent instance,
 * while others are just returned as the child's own. The file counter is carried back, so that
 * parent and child draw on one sequence.
 */
#include "filter/template/child_export.h"

#include <algorithm>

#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/files.h"
#include "filter/template/engine.h"
#include "framework/export.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

// Options that a child takes over from its parent's document as numbers. The template is not among
// them, since `RunChildExport` sets it from the request.
constexpr Option kInheritedNumbers[] = {
    Option::kCallbackGates,
    Option::kByteOrder,
    Option::kStrictness,
    Option::kFlavour,
    Option::kFontFlags,
    Option::kImageBytes,
    Option::kGridAdvance,
    Option::kGridColumns,
    Option::kGridRows,
    Option::kOutputCharset,
    Option::kPieceCharacters,
    Option::kGraphicHeightLimit,
    Option::kGraphicDpi,
    Option::kGraphicSizeLimit,
    Option::kGraphicSizeMethod,
    Option::kGraphicType,
    Option::kGraphicWidthLimit,
    Option::kJpegQuality,
    Option::kReplacementCharacter,
    Option::kLinkedDocuments,
    Option::kCompactText,
    Option::kTextNumbers,
    Option::kGridWrap,
    Option::kTabStops,
    Option::kNoNewlines,
    Option::kAlignImages,
    Option::kSeparateImageBudget,
    Option::kSimpleClassNames,
    Option::kWideCallbacks,
    Option::kGifInterlaced,
    // These mean something to the framework alone.
    Option{2},
    Option{37},
    Option{45},
    Option{47},
    Option{52},
    Option{338486},
};
constexpr Option kInheritedBlocks[] = {Option::kDefaultFont, Option::kGraphicSettings,
                                       Option::kMoreGraphicSettings, Option{338487}};

/// The failures that say nothing about the child's document.
constexpr Status kFailuresOfTheMachine[] = {
    Status::kOutOfMemory,      Status::kAborted,
    Status::kNoFreeName,       Status::kWriteFailed,
    Status::kCreateFailed,     Status::kAccessDenied,
    Status::kPathTooLong,      Status::kCannotStartFile,
    Status::kMadeFileReplaced, Status::kTooManyOpenFiles,
    Status::kTooManyHeldFiles, Status::kFolderReplaced,
    Status::kOverMemoryBound,  Status::kPiecesOverMemoryBound,
    Status::kRootIsDevice,
};

// Refers to the caller's objects without owning them, so they must outlive the child's run. The
// base name stays empty for a linked document.
struct ChildRequest {
  HDOC document;
  const FileSpec& root;
  const std::optional<FileSpec>& mainTemplate;
  std::u16string_view itemBaseName;
};

// Returns the status in either case; what differs is whether this export remembers it. A success
// is not in the list and passes through.
Status KeepIfOfTheMachine(Status status, HTMLINSTANCE& instance) {
  return std::ranges::count(kFailuresOfTheMachine, status) != 0 ? instance.Keep(status) : status;
}

/// Whether the child failed because it may not read its template, or a file that one names: that
/// is the template's fault, as a missing one is, where a file that it may not write is the
/// machine's.
bool MayNotReadItsTemplate(Status status, const HTMLINSTANCE& child) {
  // `kAccessDenied` also counts among the machine's failures, so the template's record of what it
  // could not open has to decide.
  return status == Status::kAccessDenied && child.templates.unopened == status;
}

// An option that the parent does not have, or an empty block, is skipped, and the child's document
// keeps its own setting.
void BISetChildExportOptions(HDOC child, HDOC parent) {
  for (const Option option : kInheritedNumbers) {
    if (const auto value = DAGetOption(parent, option)) DASetOption(child, option, *value);
  }
  for (const Option option : kInheritedBlocks) {
    const std::span<const std::byte> block = DAGetBlockOption(parent, option);
    if (!block.empty()) DASetBlockOption(child, option, block);
  }
}

/// Keeps what is of the machine in the child's failure, which then fails this export too.
Status RunChildExport(const ChildRequest& request, WideString& linkName, HTMLINSTANCE& instance) {
  const HEXPORT parent = instance.session.handle;
  BISetChildExportOptions(request.document, DARetrieveDocHandle(parent));
  // Without a template in the request, the child's document keeps the one it has.
  if (request.mainTemplate) {
    DASetFileSpecOption(request.document, Option::kTemplate, *request.mainTemplate);
  }
  OwnedExport handle;
  // The child gets the parent's callback and its data, so the same application function answers
  // for both.
  RETURN_IF_FAILED(KeepIfOfTheMachine(EXOpenExport({.source = request.document,
                                                    .outputId = instance.session.outputId,
                                                    .output = &request.root,
                                                    .parent = parent,
                                                    .callback = EXGetCallbackFunc(parent),
                                                    .callbackData = EXGetCallbackData(parent)},
                                                   handle),
                                      instance));
  // The child is opened with this export's own output id, so the instance behind its handle is of
  // this filter's type too.
  auto& child = *static_cast<HTMLINSTANCE*>(EXGetHPROC(handle.get()));
  child.templates.itemBaseName = request.itemBaseName;
  // Copied before the run, so the caller has the link even if the run fails, and before the close,
  // which ends the child's instance.
  linkName = child.files.root.linkName;

  const Status status = EXRunExport(handle.get());
  // Read after the run and before the close, also when the run failed, as files may have been
  // named by then. The larger value wins: 7 here and 12 in the child give 12, while 3 in the child
  // leaves 7.
  instance.files.counter = std::max(instance.files.counter, child.files.counter);
  const bool failsAlone = MayNotReadItsTemplate(status, child);
  // The handle is released so that the status of the close can be seen. A machine's failure in
  // closing is kept even where the run's own failure is what gets returned.
  const Status closed = KeepIfOfTheMachine(EXCloseExport(handle.release()), instance);
  if (!Failed(status)) return closed;
  // A template that may not be read fails the child alone, so that status skips
  // `KeepIfOfTheMachine`.
  return failsAlone ? status : KeepIfOfTheMachine(status, instance);
}

// The page holds the framework's message for `kNotADocument`, whichever item led to it, so one
// page can serve them all.
Status WriteArchiveErrorPage(OutputFile& page, HTMLINSTANCE& instance) {
  const FileRequest request{CreationKind::kForeignFile, instance.session.outputId};
  RETURN_IF_FAILED(EUCreateFileEx(request, page, instance));
  RETURN_IF_FAILED(WriteBytes(*page.file, "<html><body><p>", instance));
  RETURN_IF_FAILED(WriteBytes(*page.file, DAGetErrorString(Status::kNotADocument), instance));
  RETURN_IF_FAILED(WriteBytes(*page.file, "</p></body></html>", instance));
  return CloseFile(page.file, instance);
}

/// The application names the item's root file, or the counter does; never the item itself.
Status NameArchiveItem(uint32_t record, FileSpec& root, HTMLINSTANCE& instance) {
  // The copy provides the terminated string that the record's pointer needs. Items are counted
  // from 1 for the application, so record 0 is item 1.
  const WideString fullName(HtmlElementGetItemFullName(record, instance), &instance.memory);
  ARCHIVEITEMINFO item{.fullName = fullName.c_str(), .itemNumber = record + 1};
  if (Failed(RaiseCallback(Callback::kNameArchiveItem, &item, instance))) {
    return EUGetFileName(instance.session.outputId, root, instance);
  }
  root = item.spec;
  return Status::kOk;
}

}  // namespace

// An item ends in one of three ways: it is no document and gets the shared error page, it cannot
// be opened and its status is returned, or it is exported. `kArchiveItemDone` is raised for the
// last case alone, also when naming or exporting fails.
Status BIGetArchivedFileURL(uint32_t record, const std::optional<FileSpec>& itemTemplate,
                            WideString& url, HTMLINSTANCE& instance) {
  OwnedDocument item;
  const Status opened =
      DAOpenTreeRecordEx(DARetrieveDocHandle(instance.session.handle), record, item);
  if (opened == Status::kNotADocument) {
    OutputFile& page = instance.templates.archiveErrorPage;
    // A link name shows that the page exists, so later items of this kind reuse it.
    if (page.linkName.empty()) RETURN_IF_FAILED(WriteArchiveErrorPage(page, instance));
    url = page.linkName;
    return Status::kOk;
  }
  RETURN_IF_FAILED(KeepIfOfTheMachine(opened, instance));

  FileSpec root;
  Status status = KeepIfOfTheMachine(NameArchiveItem(record, root, instance), instance);
  if (!Failed(status)) {
    const std::u16string_view baseName = HtmlElementGetItemBaseName(record, instance);
    status = RunChildExport({item.get(), root, itemTemplate, baseName}, url, instance);
  }
  // The application learns the outcome, but its answer does not change the status returned.
  ARCHIVERESULTINFO result{status};
  RaiseCallback(Callback::kArchiveItemDone, &result, instance);
  return status;
}

// The child uses the first loaded template, so one must be loaded by now. The document is not
// closed here and stays with the caller.
Status BIConvertLinkedDocument(HDOC document, WideString& linkName, HTMLINSTANCE& instance) {
  FileSpec root;
  RETURN_IF_FAILED(EUGetFileName(instance.session.outputId, root, instance));
  const ChildRequest request{document, root, instance.templates.loaded.front().spec};
  return RunChildExport(request, linkName, instance);
}

}  // namespace pagewright
