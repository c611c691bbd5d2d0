/*
 * Collects two script arrays as text while tabbed lines are met, one with the span ids of each
 * line and one with its stops, and writes both with the tab functions into a side file. An entry
 * is left without its closing parenthesis: the next BeginEntry or, for the last one,
 * HtmlTabPutOutJSFile supplies it.
 */
#include "filter/para/tab_script.h"

#include "filter/data/tab_functions.h"
#include "filter/instance.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

/// A browser takes only so many arguments in one call.
constexpr uint32_t kEntriesPerCall = 10000;

void Append(Pieces pieces, ByteString& text) {
  for (std::string_view piece : pieces) text += piece;
}

void BeginEntry(std::string_view array, uint32_t line, ByteString& text) {
  if (line > 1 && line % kEntriesPerCall == 1) {
    Append({")\n)\n", array, ".push(\n"}, text);
  } else if (line > 1) {
    text += "),\n";
  }
  text += "\tnew Array (";
}

}  // namespace

bool TabScriptActive(const HTMLINSTANCE& instance) {
  return instance.Has(Feature::kTabScript) && instance.elements.tabsFound;
}

void HtmlTabBuildLineArrayforJScript(TabState& tabs) {
  const uint32_t run = tabs.tabRun.value_or(0);
  // Only run 0 opens an entry; later runs extend it, as in "3.0", "3.1".
  if (run == 0) BeginEntry("line", tabs.tabLine, tabs.lineArray);
  Append({run == 0 ? "\"" : ", \"", ShortText::Number(tabs.tabLine), ".", ShortText::Number(run),
          "\""},
         tabs.lineArray);
}

void HtmlTabBuildInlinetabArrayforJScript(TabState& tabs) {
  BeginEntry("inlinetabs", tabs.tabLine, tabs.inlineTabArray);
  Append({ShortText::Number(tabs.tabLine), ".0"}, tabs.inlineTabArray);
  for (int32_t stop : tabs.stops) Append({", ", ShortText::Number(stop)}, tabs.inlineTabArray);
}

void HtmlTabPutOutJSFile(IOFILE& file, HTMLINSTANCE& instance) {
  BeginSideFile(file, instance);
  const TabState& tabs = instance.tabs;
  const std::string_view entryEnd = tabs.tabLine > 0 ? ")" : "";
  for (std::string_view piece : Pieces{"<!-- \n line = new Array(\n", tabs.lineArray, entryEnd,
                                       "\n)\n\n \ninlinetabs = new Array(\n", tabs.inlineTabArray,
                                       entryEnd, "\n)\n \n", kTabFunctions, "//-->"}) {
    HtmlExportIOWrite(piece, 0, instance);
  }
}

}  // namespace pagewright
