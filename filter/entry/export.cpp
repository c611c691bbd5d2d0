/*
 * Carries one export through opening, writing and closing, with all stages working on the same
 * `HTMLINSTANCE`. Opening binds the instance to the framework's handle, takes over a parent
 * export's numbering and creates the root file. Writing reads the options, loads the templates,
 * looks through the document and builds the element tree; then it evaluates the templates, renders
 * the files and adds styles and script last. The first step that fails ends the write, so the
 * closing stage has to follow in either case.
 */
#include "filter/entry/export.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "filter/element/prescan.h"
#include "filter/element/tree.h"
#include "filter/entry/options.h"
#include "filter/instance.h"
#include "filter/para/tab_script.h"
#include "filter/services/callbacks.h"
#include "filter/services/charsets.h"
#include "filter/services/files.h"
#include "filter/style/styles.h"
#include "filter/template/engine.h"
#include "filter/writer/content.h"
#include "framework/export.h"

namespace pagewright {
namespace {

constexpr uint32_t kAllGates = std::numeric_limits<uint32_t>::max();

/// What follows the root's base name in the name of a secondary page, by output id.
struct SampleEnding {
  uint32_t outputId;
  std::string_view text;
};

constexpr SampleEnding kSampleEndings[] = {
    {1101, "0000.xxx"},  {1151, "0000.xxx"},   {1170, "0000.xxx"},
    {1171, "0000.hdml"}, {1172, "0000.chtml"}, {1173, "0000.xxx"},
    {1174, "0000.xxx"},  {1175, "0000.xxx"},   {1178, "0000.xxx"},
};
constexpr std::string_view kSampleAnchor = "#00000000";

// Adds up the anchor, the root's link name as far as its first dot, and the ending listed for the
// output id. With anchors allowed, id 1171 and a root named `report.html`, that is 9 + 6 + 9 = 24.
// A name without a dot counts whole; an id that is not in the table adds neither name nor ending.
uint32_t SampleUrlLength(const HTMLINSTANCE& instance) {
  size_t length = instance.Allows(Tag::kAnchorName) ? kSampleAnchor.size() : 0;
  const SampleEnding* ending = std::ranges::find(
      kSampleEndings, static_cast<uint32_t>(instance.session.outputId), &SampleEnding::outputId);
  if (ending != std::end(kSampleEndings)) {
    const std::u16string_view root = instance.files.root.linkName;
    length += root.substr(0, root.find(u'.')).size() + ending->text.size();
  }
  return static_cast<uint32_t>(length);
}

/// A child export numbers on from its parent, and names its files after the same root.
void BIInitAtOpen(HTMLINSTANCE& instance) {
  const HEXPORT parentHandle = EXGetParent(instance.session.handle);
  if (parentHandle == nullptr) return;
  if (const auto* parent = static_cast<const HTMLINSTANCE*>(EXGetHPROC(parentHandle))) {
    instance.files.counter = parent->files.counter;
    instance.files.reference = parent->files.reference;
  }
}

Status Prepare(HTMLINSTANCE& instance) {
  // Must come first: the flavour chosen here decides whether the sample link below counts an
  // anchor.
  HtmlExportHTMLOptions(instance);
  instance.session.sampleUrlLength = SampleUrlLength(instance);
  RaiseCallback(Callback::kListCustomElements, &instance.session.customElements, instance);
  RETURN_IF_FAILED(HtmlExportGetOutputCharset(instance));
  RETURN_IF_FAILED(BILoadTemplates(instance));
  RETURN_IF_FAILED(HtmlPreviewHandleDocument(instance));
  return HtmlElementBuildElementTree(instance);
}

void HtmlExportBeginConversion(HTMLINSTANCE& instance) {
  BIInitUnicodeFlags(instance);
  BeginWriting(instance);
}

/// Only now is it known which styles and tab stops the pages use.
void HtmlExportEndConversion(HTMLINSTANCE& instance) {
  // A file that was not created has a null pointer here and is passed over.
  if (IOFILE* file = instance.files.styleSheet.file.get()) HtmlExportWriteStyles(*file, instance);
  if (IOFILE* file = instance.files.script.file.get()) HtmlTabPutOutJSFile(*file, instance);
}

}  // namespace

Status OpenExport(const FileSpec* root, FileType outputId, HEXPORT handle, HTMLINSTANCE& instance) {
  instance.memory.Bind(handle);
  ExportState& session = instance.session;
  session.handle = handle;
  session.outputId = outputId;
  session.chunker = DAGetHChunker(handle);
  session.wideCallbacks = DAGetOption(handle, Option::kWideCallbacks).value_or(0) != 0;
  // Without the option all bits are set, so every gate is open.
  session.gates =
      Flags<Gate>::FromWord(DAGetOption(handle, Option::kCallbackGates).value_or(kAllGates));
  EXSetHPROC(handle, &instance);
  // Has to precede the creation of the root file, which would otherwise start from this instance's
  // own counter instead of the parent's.
  BIInitAtOpen(instance);

  FileState& files = instance.files;
  RETURN_IF_FAILED(EUCreateFileEx({.kind = CreationKind::kRoot, .type = outputId, .root = root},
                                  files.root, instance));
  // Still null unless a parent handed its reference down, so an export without a parent refers to
  // its own root.
  if (files.reference == nullptr) files.reference = files.root.file.get();
  instance.writer.output = files.root.file.get();
  return Status::kOk;
}

Status WriteExport(HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(Prepare(instance));
  HtmlExportBeginConversion(instance);
  RETURN_IF_FAILED(BIEvaluateTemplates(instance));
  RETURN_IF_FAILED(BIRenderFiles(instance));
  HtmlExportEndConversion(instance);
  return Status::kOk;
}

// Replaces the status in one case, a passed memory bound while some template file is split; every
// other status goes through unchanged.
Status WithHeldPieces(Status status, const HTMLINSTANCE& instance) {
  const bool holdsPieces = std::ranges::any_of(instance.templates.files, &BIFILE::split);
  return status == Status::kOverMemoryBound && holdsPieces ? Status::kPiecesOverMemoryBound
                                                           : status;
}

Status CloseFilesAfterWrite(HTMLINSTANCE& instance) {
  FileState& files = instance.files;
  BICloseTemplateFile(instance);
  CloseFile(files.styleSheet.file, instance);
  CloseFile(files.script.file, instance);
  // Tested after the closes above, since a failed close counts as the export's failure too and
  // must also close the output files and the root.
  if (Failed(instance.failure)) {
    BICloseOutputFiles(instance);
    CloseFile(files.root.file, instance);
  }
  return instance.failure;
}

}  // namespace pagewright
