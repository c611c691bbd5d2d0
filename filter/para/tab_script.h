// The script file that draws tab stops.
#pragma once

#include "filter/common.h"
#include "filter/para/state.h"
#include "framework/file.h"

namespace pagewright {

/// Whether the flavour and the options allow the script, and the document has tabs.
bool TabScriptActive(const HTMLINSTANCE& instance);

/// Enters the id of the newest span.
void HtmlTabBuildLineArrayforJScript(TabState& tabs);
/// Enters the stops of the newest line.
void HtmlTabBuildInlinetabArrayforJScript(TabState& tabs);

void HtmlTabPutOutJSFile(IOFILE& file, HTMLINSTANCE& instance);

}  // namespace pagewright
