// Special characters, date and time fields, and breaks.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "filter/instance.h"
#include "filter/para/tabs.h"
#include "filter/table/cell.h"
#include "filter/table/row.h"
#include "filter/writer/content.h"
#include "filter/writer/cuts.h"
#include "filter/writer/escapes.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/pending.h"
#include "filter/writer/text.h"
#include "framework/access.h"

namespace pagewright {
namespace {

constexpr int32_t kLeadingTabIndent = kTwipsPerInch / 2;
constexpr int kHoursOnTheClock = 12;
constexpr int kYearsInACentury = 100;

// The pending tags go first, so that the space falls inside the block and inline markup wanted for
// it.
void WriteSpace(char16_t space, HTMLINSTANCE& instance) {
  HtmlExportWritePendingTags(instance);
  WriteWhiteSpace(space, instance);
}

// A tab has three outcomes: it ends a run where tab stops are drawn, adds to the indent of a
// paragraph that has not begun outside a grid, or else becomes a no-break space, which a browser
// does not collapse.
void WriteTab(HTMLINSTANCE& instance) {
  HTMLPARASTATE& para = instance.para;
  if (TabStopsAreDrawn(instance)) {
    HtmlExportWritePendingTags(instance);
    // Tested only now, because writing the pending tags settles whether content is in a comment.
    if (!instance.writer.context.commentMode) EndTabRun(instance);
  } else if (para.paraChangePending && !IsGridSection(instance.section.type)) {
    // Each leading tab adds half an inch, 720 twips at 1440 to the inch. From zero, 45 tabs give
    // 32400; the 46th would give 33120 and is held at INT16_MAX, 32767.
    para.pendingIndent = std::min<int32_t>(para.pendingIndent + kLeadingTabIndent, INT16_MAX);
  } else {
    WriteSpace(kNoBreakCode, instance);
  }
}

// For a buffered insert the break is only recorded as a place to cut. A list number still waiting
// is then written, after the recorded place. Otherwise the break is written as markup.
void WritePageBreak(HTMLINSTANCE& instance) {
  ContextState& context = instance.writer.context;
  if (instance.writer.insert.limits.buffered) {
    RecordPageBreak(instance);
    if (instance.para.numberPending) HtmlExportWritePendingTags(instance);
  } else {
    // A paragraph that begins here writes the break in front of itself.
    context.pageBreakPending = true;
    HtmlExportWritePendingTags(instance);
    HtmlExportHardPage(instance);
  }
}

void WriteLineBreak(HTMLINSTANCE& instance) {
  HtmlExportWritePendingTags(instance);
  HtmlExportHardReturn(instance);
  // In a comment the line, word and tab states below are left as they were.
  if (instance.writer.context.commentMode) return;
  HtmlExportNewLine(instance);
  EndWord(instance);
  BeginTabLine(instance);
  instance.writer.context.atWhiteSpace = true;
}

// The fixed moment makes output repeatable: tm_year counts from 1900 and the fields not named are
// zero, so it is midnight on 1 January 1997, which HtmlExportTime writes with hour 12.
std::tm Now(const HTMLINSTANCE& instance) {
  if (DAGetOption(instance.session.handle, Option::kTestFlags).value_or(0) & kFixedMoment) {
    return {.tm_mday = 1, .tm_year = 97};
  }
  const std::time_t seconds = std::time(nullptr);
  std::tm now{};
  localtime_r(&seconds, &now);
  return now;
}

using FieldText = char[40];

// Only the year is padded to two digits. With a slash as separator, 5 March 2024 has tm_year 124
// and tm_mon 2, and becomes 24/3/5 with the year first, 5/3/24 with the day first, and 3/5/24 for
// any other order.
void HtmlExportDate(const std::tm& now, const INTERNATIONAL& customs, FieldText& text) {
  const int day = now.tm_mday, month = now.tm_mon + 1, year = now.tm_year % kYearsInACentury;
  const char part = customs.dateSeparator;
  if (customs.dateOrder == DateOrder::kYearFirst) {
    std::snprintf(text, sizeof text, "%02d%c%d%c%d", year, part, month, part, day);
    return;
  }
  const bool dayFirst = customs.dateOrder == DateOrder::kDayFirst;
  std::snprintf(text, sizeof text, "%d%c%d%c%02d", dayFirst ? day : month, part,
                dayFirst ? month : day, part, year);
}

void HtmlExportTime(const std::tm& now, const INTERNATIONAL& customs, FieldText& text) {
  // Maps 0 to 23 onto 1 to 12: hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12, and
  // hour 13 gives 24 % 12 + 1 = 1.
  const int hour = (now.tm_hour + kHoursOnTheClock - 1) % kHoursOnTheClock + 1;
  std::snprintf(text, sizeof text, "%d%c%02d", hour, customs.timeSeparator, now.tm_min);
}

Status WriteField(SpecialChar field, HTMLINSTANCE& instance) {
  const auto customs =
      DAGetRecordOption<INTERNATIONAL>(instance.session.handle, Option::kInternational);
  // Returns before the pending tags are written, so a field without settings opens no markup.
  if (!customs) return Status::kNothingThere;
  FieldText text;
  (field == SpecialChar::kDate ? HtmlExportDate : HtmlExportTime)(Now(instance), *customs, text);
  HtmlExportWritePendingTags(instance);
  WriteGeneratedText(text, instance);
  return Status::kOk;
}

// Only the fields return a status of their own. The other cases drop the results of their writes,
// since HtmlExportSpecialText asks WriterStatus afterwards. Characters without a case are ignored
// and count as success.
Status WriteSpecial(SpecialChar character, HTMLINSTANCE& instance) {
  switch (character) {
    case SpecialChar::kDate:
    case SpecialChar::kTime: return WriteField(character, instance);
    case SpecialChar::kTab: WriteTab(instance); break;
    case SpecialChar::kPageBreak: WritePageBreak(instance); break;
    case SpecialChar::kLineBreak: WriteLineBreak(instance); break;
    case SpecialChar::kNoBreakSpace: WriteSpace(kNoBreakCode, instance); break;
    case SpecialChar::kSpace:
    case SpecialChar::kOtherSpace: WriteSpace(u' ', instance); break;
    case SpecialChar::kNoBreakHyphen:
      HtmlExportWritePendingTags(instance);
      WriteGeneratedText("-", instance);
      break;
    default: break;
  }
  return Status::kOk;
}

}  // namespace

Status HtmlExportSpecialText(SpecialChar character, HTMLINSTANCE& instance) {
  instance.writer.context.inSpecialText = true;
  // The status is held until the flag is cleared, so the flag never outlives the call, even on
  // failure. A failure from here takes precedence over the writer's status.
  const Status status = WriteSpecial(character, instance);
  instance.writer.context.inSpecialText = false;
  return Failed(status) ? status : WriterStatus(instance);
}

Status HtmlExportBreak(BreakType type, HTMLINSTANCE& instance) {
  switch (type) {
    case BreakType::kRow: EndRow(instance); break;
    case BreakType::kCell: HtmlExportEndCell(instance); break;
    case BreakType::kLine:
      // Unlike WriteLineBreak, this starts only the cell: the break itself asks for no block or
      // inline markup in front of it.
      StartPendingCell(instance);
      HtmlExportHardReturn(instance);
      break;
    default: break;
  }
  return WriterStatus(instance);
}

}  // namespace pagewright
