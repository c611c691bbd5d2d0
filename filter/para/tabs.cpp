/*
 * Keeps the tab stops of the current paragraph and wraps the text between tabs in spans whose ids
 * the script looks up. HtmlTabUpdateTabstop fills the stops; an empty list keeps
 * HtmlTabExportUniqueIdStart from writing a span. EndTabRun only marks the open span as complete,
 * and TabSpanChanges then tells that it is due to be ended. TakeId numbers the spans and enters
 * the same ids in the script's arrays.
 */
#include "filter/para/tabs.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/para/intake.h"
#include "filter/para/tab_script.h"
#include "filter/writer/escapes.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr size_t kLeastStops = 32;
constexpr int64_t kDefaultInterval = kTwipsPerInch / 2;

void AddStop(int32_t position, TabState& tabs) {
  // Keeps the list sorted and free of a second stop at the same place.
  const auto place = std::ranges::lower_bound(tabs.stops, position);
  if (place == tabs.stops.end() || *place != position) tabs.stops.insert(place, position);
}

/// Gives out the next id, and enters it in the script's arrays.
void TakeId(TabState& tabs) {
  if (tabs.tabRun) {
    ++*tabs.tabRun;
  } else {
    tabs.tabRun = 0;
    ++tabs.tabLine;
    // The line's stops are copied into the script here, once, so a stop added after the line's
    // first id does not reach it.
    HtmlTabBuildInlinetabArrayforJScript(tabs);
  }
  HtmlTabBuildLineArrayforJScript(tabs);
}

}  // namespace

void ResetTabStops(HTMLINSTANCE& instance) {
  instance.tabs.stops.clear();
  instance.tabs.spanOpen = false;
  BeginTabLine(instance);
}

void HtmlTabUpdateTabstop(const HTMLPARAFMT& record, HTMLINSTANCE& instance) {
  auto& stops = instance.tabs.stops;
  stops.clear();
  BeginTabLine(instance);
  const bool hasTextNumber = instance.para.listParagraph && instance.options.textNumbers;
  if ((record.tabCount == 0 && !hasTextNumber) || !TabScriptActive(instance)) return;

  // A hanging first line has a stop where the other lines begin.
  if (instance.style.paragraph.firstIndent < 0) stops.push_back(0);
  for (const HTMLTABSTOP& stop : record.tabStops) stops.push_back(std::max(stop.position, 0));
  const int64_t interval = record.tabInterval != 0 ? record.tabInterval : kDefaultInterval;
  while (stops.size() < kLeastStops) {
    // The next multiple of the interval behind the last stop: with 720, a stop at 1000 is followed
    // by 1440. The sum is made in 64 bits and capped, since a stop near INT32_MAX would overflow.
    const int64_t next = ((stops.empty() ? 0 : stops.back()) / interval + 1) * interval;
    stops.push_back(static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX)));
  }
}

void HtmlTabAddNumberStop(int32_t position, HTMLINSTANCE& instance) {
  // An empty list means that tabs are not drawn, and a lone number stop would turn the drawing on.
  if (instance.para.numberPending && !instance.tabs.stops.empty())
    AddStop(std::max(position, 0), instance.tabs);
}

bool TabStopsAreDrawn(const HTMLINSTANCE& instance) {
  return !instance.tabs.stops.empty() && !instance.writer.context.markupOff &&
         !IsGridSection(instance.section.type);
}

void EndTabRun(HTMLINSTANCE& instance) { instance.tabs.spanIsComplete = true; }

void BeginTabLine(HTMLINSTANCE& instance) {
  EndTabRun(instance);
  // Without a run, the next TakeId begins a new line at run 0.
  instance.tabs.tabRun.reset();
}

bool TabSpanChanges(const HTMLINSTANCE& instance) {
  return instance.tabs.spanOpen ? instance.tabs.spanIsComplete : TabStopsAreDrawn(instance);
}

void HtmlTabExportUniqueIdStart(HTMLINSTANCE& instance) {
  if (!TabStopsAreDrawn(instance) || !HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance))
    return;
  TabState& tabs = instance.tabs;
  // The id is taken only once the span's tag is accepted, so a span refused here leaves no id in
  // the arrays.
  TakeId(tabs);
  HtmlExportTryTag(Tag::kId, TagForm::kOpenValue, instance);
  HtmlExportTagString(
      {ShortText::Number(tabs.tabLine), ".", ShortText::Number(tabs.tabRun.value_or(0)), "\""},
      instance);
  EndStartTag(instance);
  tabs.spanOpen = true;
  tabs.spanIsComplete = false;
}

void HtmlTabExportUniqueIdEnd(HTMLINSTANCE& instance) {
  if (std::exchange(instance.tabs.spanOpen, false)) CloseElement(Tag::kSpan, instance);
}

void HtmlTabGenerateVirtualTabStop(HTMLINSTANCE& instance) {
  HtmlTabExportUniqueIdStart(instance);
  HtmlTabExportUniqueIdEnd(instance);
  // The script leaves a line's last span alone, so there must be one more, if only by name.
  TakeId(instance.tabs);
}

void HtmlTabExportFirstIndent(int32_t twips, HTMLINSTANCE& instance) {
  const HTMLPARAFMT& paragraph = instance.style.paragraph;
  const int32_t points = twips / kTwipsPerPoint;
  // Fewer than 20 twips make no whole point. An indent that falls below 0 together with the left
  // indents is left out too.
  if (points == 0 || int64_t{twips} + paragraph.leftIndent + paragraph.extraLeftIndent < 0) return;
  if (!HtmlExportTryTag(Tag::kSpan, TagForm::kStart, instance)) return;
  HtmlExportTryTag(Tag::kParaStyle, TagForm::kOpenValue, instance);
  HtmlExportTryTagNum(Tag::kCssTextIndent, points, instance, ValueForm::kPoints);
  CloseValue(instance);
  EndStartTag(instance);
  HtmlExportTagString({NoBreakSpaceEntity(instance)}, instance);
  CloseElement(Tag::kSpan, instance);
}

}  // namespace pagewright
