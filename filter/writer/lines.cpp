/*
 * Ends lines in the markup's source and writes the breaks that the reader sees. HtmlExportNewLine
 * checks whether a line end is allowed and resets the column, so the wrapping functions only
 * decide when one is due. Line and page breaks share one writer and differ in their style and in
 * what surrounds them.
 */
#include "filter/writer/lines.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/writer/escapes.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr std::string_view kSpaces = "                                ";

void WriteBreak(bool startsPage, HTMLINSTANCE& instance) {
  // The space keeps a browser from dropping a break that stands alone on its line.
  HtmlExportTagString({NoBreakSpaceEntity(instance)}, instance);
  if (!TryEmptyElement(Tag::kBreakEmpty, Tag::kBreak, instance)) return;
  // Without classes a page break comes out as an ordinary line break.
  if (startsPage && instance.flavour.UsesClasses()) {
    TryLoneDeclaration(Tag::kBreakStyle, Tag::kCssPageBreakBefore, Tag::kCssAlways, instance);
  }
  EndEmptyElement(instance);
}

}  // namespace

bool NewLinesAllowed(const HTMLINSTANCE& instance) {
  const WriterState& writer = instance.writer;
  return !instance.options.noNewlines &&
         !writer.insertFlags.Has({InsertFlag::kProperty, InsertFlag::kXmlName}) &&
         !(writer.insert.hardLimit != 0 && writer.context.markupOff);
}

void HtmlExportNewLine(HTMLINSTANCE& instance) {
  ContextState& context = instance.writer.context;
  if (context.column == 0 || !NewLinesAllowed(instance)) return;
  HtmlMarkupWriteToUnicode({instance.writer.lineEnder}, false, instance);
  // An indent longer than kSpaces is written in pieces; the minimum makes the last step end at 0
  // instead of wrapping.
  for (size_t rest = context.indent; rest > 0; rest -= std::min(rest, kSpaces.size())) {
    HtmlExportTagString({kSpaces.substr(0, rest)}, instance);
  }
  // Reset after the indent, so that the indent does not count toward the wrap column and a second
  // call in a row does nothing.
  context.column = 0;
}

// At column 60, 7 more characters reach 67 and still fit, while 8 end the line first.
void HtmlExportUseNewLine(uint64_t coming, HTMLINSTANCE& instance) {
  const ContextState& context = instance.writer.context;
  if (context.atWhiteSpace && context.column + coming > kWrapColumn) HtmlExportNewLine(instance);
}

void WrapInsideTag(HTMLINSTANCE& instance) {
  if (instance.writer.context.column > kWrapColumn) HtmlExportNewLine(instance);
}

void EndWord(HTMLINSTANCE& instance) {
  ContextState& context = instance.writer.context;
  // This is an assignment, so at column 0 it also cancels a gap that was owed before.
  context.gapOwed = context.markupOff && context.column > 0;
}

void HtmlExportHardReturn(HTMLINSTANCE& instance) {
  WriteBreak(false, instance);
  EndWord(instance);
}

void HtmlExportHardPage(HTMLINSTANCE& instance) {
  // The request is cleared as it is read, so one request gives one break.
  if (!std::exchange(instance.writer.context.pageBreakPending, false)) return;
  const uint32_t depth = OpenDepth(instance);
  // A break outside any element gets a paragraph of its own, which the return to `depth` closes
  // again.
  if (depth == 0) HtmlExportTryTag(Tag::kParagraph, TagForm::kStartTag, instance);
  WriteBreak(true, instance);
  CloseElementsTo(depth, instance);
  HtmlExportNewLine(instance);
}

}  // namespace pagewright
