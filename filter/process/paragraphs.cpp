#include "filter/process/paragraphs.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/intake.h"
#include "filter/process/counters.h"
#include "filter/process/frames.h"
#include "filter/process/text.h"
#include "framework/access.h"

namespace pagewright {
namespace {

/// The source formats whose spans are parts of one line, not paragraphs.
constexpr FileType kFormatsWithInlineSpans[] = {FileType{1557}, FileType{1611}};

uint32_t HeadingLevel(StyleId id, HCHUNKER chunker) {
  const STYLEENTRY* style = id == kNoId ? nullptr : CULoadStyle(chunker, id);
  return style ? HeadingLevelOf(style->info.predefined) : 0;
}

/// A paragraph that states nothing itself goes on in the formatting of the one before.
void TakeOverFormatting(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous) {
  const HTMLPARAFMT gathered = paragraph;
  paragraph = previous;
  paragraph.stated.Clear(ParaAttr::kCounterValue);
  paragraph.firstItem = gathered.firstItem;
  paragraph.tabCount = gathered.tabCount;
  paragraph.hasContent = gathered.hasContent;
  paragraph.onlyBreaks = gathered.onlyBreaks;
  paragraph.hasFrames = gathered.hasFrames;
  if (paragraph.hasContent && !paragraph.onlyBreaks && paragraph.numbered == Numbered::kUnstated) {
    paragraph.numbered = Numbered::kYes;
  }
}

ParagraphSurroundings GatherParagraph(Run& run, const HTMLINSTANCE& instance) {
  ParagraphSurroundings surroundings{.skipsGeneratedText = true};
  HtmlProcessGatherParaInfo(run.paragraph, run.Rest(), surroundings, instance);
  return surroundings;
}

/// A nested paragraph is aligned like the one that holds it, and the page's margins do not indent
/// it.
void FitIntoOuter(Run& run) {
  if (!run.outer) return;
  run.paragraph.stated.Clear(ParaAttr::kExtraIndents);
  if (!run.outer->paragraph.stated.Has(ParaAttr::kAlignment)) return;
  run.paragraph.alignment = run.outer->paragraph.alignment;
  run.paragraph.stated.Set(ParaAttr::kAlignment);
}

void HtmlProcessUpdateParaInfo(Run& run, HTMLINSTANCE& instance) {
  HTMLPARAFMT& paragraph = run.paragraph;
  if (paragraph.numbered == Numbered::kYes) {
    HtmlProcessUpdateParaCounter(paragraph, run.previousParagraph, instance);
  }
  paragraph.headingLevel = HeadingLevel(paragraph.styleId, instance.session.chunker);
  run.previousParagraph = paragraph;
}

Status TakeIn(Run& run, HTMLINSTANCE& instance) {
  HTMLPARAFMT& paragraph = run.paragraph;
  HtmlProcessUpdateParaInfo(run, instance);
  run.interrupted = false;
  RETURN_IF_FAILED(HtmlExportParaInfo(paragraph, instance));
  instance.process.previousHeight = std::exchange(paragraph.largestHeight, 0);
  if (paragraph.numbered != Numbered::kYes) return Status::kOk;
  return HtmlMarkupHandleParagraphNumber(run, instance);
}

Status StartGathered(const ParagraphSurroundings& surroundings, Run& run, HTMLINSTANCE& instance) {
  // What only holds a table is no paragraph to the writer: the table starts those of its cells.
  if (!surroundings.foundParagraph || (surroundings.endsAtTable && !run.paragraph.hasContent)) {
    return Status::kOk;
  }
  FitIntoOuter(run);
  if (run.paragraph.hasFrames) RETURN_IF_FAILED(HtmlProcessHandleParagraphFrames(run, instance));
  return TakeIn(run, instance);
}

}  // namespace

Status StartFirstParagraph(Run& run, HTMLINSTANCE& instance) {
  const ParagraphSurroundings surroundings = GatherParagraph(run, instance);
  if (surroundings.foundParagraph && (run.paragraph.stated - ParaAttr::kExtraIndents).empty()) {
    TakeOverFormatting(run.paragraph, run.previousParagraph);
  }
  RETURN_IF_FAILED(StartGathered(surroundings, run, instance));
  return SendCharacters(run.characters, instance);
}

Status StartParagraph(Run& run, HTMLINSTANCE& instance) {
  if (!HtmlProcessCheckForParagraph(run.cursor, run.last, instance)) return Status::kOk;
  return StartGathered(GatherParagraph(run, instance), run, instance);
}

Status ResumeParagraph(Run& run, HTMLINSTANCE& instance) {
  run.interrupted = false;
  HTMLPARAFMT rest = run.paragraph;
  rest.numbered = Numbered::kNo;
  rest.firstIndent = 0;
  RETURN_IF_FAILED(HtmlExportParaInfo(rest, instance));
  return RestoreCharacters(run.characters, instance);
}

Status HandleParagraphEnd(Run& run, HTMLINSTANCE& instance) {
  // A grid has no blocks to keep two paragraphs apart.
  if (instance.section.writingGrid &&
      HtmlProcessCheckForParagraph(run.cursor, run.last, instance)) {
    RETURN_IF_FAILED(HtmlExportBreak(BreakType::kLine, instance));
  }
  return StartParagraph(run, instance);
}

Status HandleNumberEnd(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  if (para.numberWritten) para.tagsPending = true;
  return Status::kOk;
}

Status HandleSpanBegin(Run& run, HTMLINSTANCE& instance) {
  run.inSpan = true;
  if (std::ranges::count(kFormatsWithInlineSpans, DAGetFileId(instance.session.handle)) != 0) {
    return Status::kOk;
  }
  GatherParagraph(run, instance);
  FitIntoOuter(run);
  return TakeIn(run, instance);
}

}  // namespace pagewright
