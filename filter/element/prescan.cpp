// The course of the pre-scan, and the side files that it creates.
#include "filter/element/prescan.h"

#include <algorithm>
#include <string>
#include <utility>

#include "filter/element/inventory.h"
#include "filter/element/section_scan.h"
#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/services/tracker.h"
#include "filter/table/table.h"
#include "filter/writer/output.h"
#include "framework/access.h"
#include "framework/numbers.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// In every other format the first text section runs to the end of the document.
constexpr uint16_t kMultiSectionFormats[] = {1106, 1128, 1129, 1130, 1131, 1134, 1135, 1136, 1137,
                                             1138, 1166, 1167, 1168, 1203, 1604, 5007, 5013, 5014};

bool HtmlPreviewIsMulSectionFile(FileType format) {
  return std::ranges::count(kMultiSectionFormats, static_cast<uint16_t>(format)) != 0;
}

void HtmlPreviewHandleSourceFileName(HTMLINSTANCE& instance) {
  std::u16string& name = instance.elements.description.sourceFileName;
  if (!instance.templates.itemBaseName.empty()) {
    name = instance.templates.itemBaseName;
  } else if (const IOFILE* file = DAGetHFile(instance.session.handle)) {
    name = file->Name();
  }
}

Status HtmlPreviewHandleSpecialFileName(FileType type, OutputFile& file, std::u16string& name,
                                        HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(EUCreateFile(type, file, instance));
  name = file.linkName;
  return Status::kOk;
}

void HtmlPreviewSetupGridInfo(SECTIONRECORD& section, const HTMLINSTANCE& instance) {
  const GridSize grid = HtmlExportSetGridSize({section.rows, section.columns}, instance);
  section.rowsPerGrid = grid.rows;
  section.columnsPerGrid = grid.columns;
}

Status ScanSections(HTMLINSTANCE& instance) {
  const bool multiSection = HtmlPreviewIsMulSectionFile(DAGetFileId(instance.session.handle));
  Inventory inventory(instance);
  for (uint32_t source = 0;; ++source) {
    const SECTIONINFO* listed = CHGetSectionInfo(instance.session.chunker, source);
    if (!listed) break;
    SECTIONINFO info = *listed;
    // Hidden content reaches no page unless the export asks for it.
    if (info.hidden && !instance.options.showHidden) info.skipped = true;
    const bool runsToTheEnd = info.type == SectionType::kWordProcessor && !multiSection;
    if (runsToTheEnd) info.items.last = kNoId;

    RETURN_IF_FAILED(HtmlPreviewHandleSection(source, info, inventory, instance));
    if (IsGridSection(info.type)) {
      HtmlPreviewSetupGridInfo(instance.elements.description.sections.back(), instance);
    }
    if (runsToTheEnd) break;
  }
  inventory.Finish();
  return instance.elements.description.sections.empty() ? Status::kNothingThere : instance.failure;
}

/// A split export holds its pages until they are all converted, so one whose pages could not be
/// held, beside what the export holds already, is refused before the work.
Status CheckHeldPages(const HTMLINSTANCE& instance) {
  const bool splits = instance.options.pieceCharacters != 0 &&
                      std::ranges::any_of(instance.templates.loaded, &Template::hasUnit);
  const uint64_t bytes =
      instance.elements.leastPageCharacters * BytesPerAsciiCharacter(instance.charset.encoding);
  const uint64_t room =
      std::min<uint64_t>(kMaxContainerBytes, UTGlobalRoomFunction(instance.session.handle));
  return splits && bytes > room ? Status::kSplitPagesOverMemoryBound : Status::kOk;
}

/// The pre-scan counts list paragraphs with counters of its own: those of the conversion go by what
/// it converts, which may pass over what the pre-scan sees.
class OwnCounters {
 public:
  explicit OwnCounters(HTMLINSTANCE& instance)
      : counters_(instance.process.counters), conversion_(std::move(counters_)) {}
  OwnCounters(const OwnCounters&) = delete;
  OwnCounters& operator=(const OwnCounters&) = delete;
  ~OwnCounters() { counters_ = std::move(conversion_); }

 private:
  CounterTrackHandle& counters_;
  CounterTrackHandle conversion_;
};

}  // namespace

Status HtmlPreviewHandleDocument(HTMLINSTANCE& instance) {
  EXDTDOCUMENT& description = instance.elements.description;
  HtmlPreviewHandleSourceFileName(instance);
  if (instance.flavour.UsesClasses()) {
    RETURN_IF_FAILED(HtmlPreviewHandleSpecialFileName(
        FileType::kStyleSheet, instance.files.styleSheet, description.cssFileName, instance));
  }

  {
    const OwnCounters counters(instance);
    RETURN_IF_FAILED(ScanSections(instance));
  }
  RETURN_IF_FAILED(CheckHeldPages(instance));

  if (description.sections.back().type != SectionType::kWordProcessor) {
    instance.flavour.Disable(Feature::kTabScript);
  }
  if (instance.Has(Feature::kTabScript) && instance.elements.tabsFound) {
    RETURN_IF_FAILED(HtmlPreviewHandleSpecialFileName(FileType::kScript, instance.files.script,
                                                      description.jsFileName, instance));
  }
  return EXDTPatchup(description, instance.session.chunker);
}

}  // namespace pagewright
