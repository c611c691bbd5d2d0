// Naming styles in class attributes.
#pragma once

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/style/state.h"

namespace pagewright {

enum class Rule { kWholeStyle, kCharacters };

/// Adds the class attribute to the open start tag, unless `style` is null, and has the style sheet
/// hold the rule.
void HtmlExportWriteStyleTag(HTMLSTYLE* style, Tag attribute, Rule rule, HTMLINSTANCE& instance);

// The span of the current character style.
bool ClassSpanChanges(const HTMLINSTANCE& instance);
void OpenClassSpan(HTMLINSTANCE& instance);
void CloseClassSpan(HTMLINSTANCE& instance);

}  // namespace pagewright
