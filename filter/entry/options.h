// Reading the options that steer the whole conversion. docs/options.md describes them.
#pragma once

#include "filter/common.h"

namespace pagewright {

/// Fills in the instance's options, flavour, replacement character and graphic options.
void HtmlExportHTMLOptions(HTMLINSTANCE& instance);

}  // namespace pagewright
