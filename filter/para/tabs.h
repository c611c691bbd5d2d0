// Tab stops, which a script draws. The text between two tabs is a span with the id "line.run", and
// the script widens each span until the next begins at a stop.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "framework/formats.h"

namespace pagewright {

void ResetTabStops(HTMLINSTANCE& instance);
/// Takes the stops of a new paragraph that has use for any, and adds the default ones.
void HtmlTabUpdateTabstop(const HTMLPARAFMT& record, HTMLINSTANCE& instance);
/// Whether the script draws the tabs of the text to come.
bool TabStopsAreDrawn(const HTMLINSTANCE& instance);

/// A tab has been met.
void EndTabRun(HTMLINSTANCE& instance);
void BeginTabLine(HTMLINSTANCE& instance);

bool TabSpanChanges(const HTMLINSTANCE& instance);
void HtmlTabExportUniqueIdStart(HTMLINSTANCE& instance);
void HtmlTabExportUniqueIdEnd(HTMLINSTANCE& instance);
/// An empty span that stands for a tab behind a number.
void HtmlTabGenerateVirtualTabStop(HTMLINSTANCE& instance);
/// A span that the script gives the width of the first line's indent.
void HtmlTabExportFirstIndent(int32_t twips, HTMLINSTANCE& instance);

}  // namespace pagewright
