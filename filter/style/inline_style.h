// Style and direction attributes: what is in effect and not already given by a class rule or by an
// element further out.
#pragma once

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/style/state.h"
#include "framework/formats.h"

namespace pagewright {

/// Adds `attribute` for `paragraph` and the pending space and indent, and the direction, to the
/// open start tag of a block. It also states `number`, if there is one.
void WriteBlockStyle(Tag attribute, HTMLPARAFMT paragraph, const HTMLCHARFMT* number,
                     HTMLINSTANCE& instance);

/// What a block has to state for the present formatting to be that of its number.
HTMLCHARFMT NumberStyle(const HTMLINSTANCE& instance);
/// Opens a span that takes `number` back for the text of the item, if there is anything to take.
void HtmlExportNonStyleSheetOnList(const HTMLCHARFMT& number, HTMLINSTANCE& instance);

// The spans around text.
bool StyleSpansChange(const HTMLINSTANCE& instance);
void HtmlExportNonStyleSheetOn(HTMLINSTANCE& instance);
void HtmlExportNonStyleSheetOff(Closing closing, HTMLINSTANCE& instance);

}  // namespace pagewright
