// The script file that draws tab stops.
#pragma once

#include "filter/common.h"
#include "framework/file.h"

namespace pagewright {

/// Whether the flavour and the options allow the script, and the document has tabs.
bool TabScriptActive(const HTMLINSTANCE& instance);

void HtmlTabPutOutJSFile(IOFILE& file, HTMLINSTANCE& instance);

}  // namespace pagewright
