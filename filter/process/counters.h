// The numbers of list paragraphs: counting them, and making their text.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "filter/para/state.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

/// Gives a numbered paragraph the style of its level. One whose list is unknown loses its number.
void HtmlProcessFixUpCounterInfo(HTMLPARAFMT& record, HCHUNKER chunker);

/// Gives `paragraph` its number. Doing so twice gives the same one.
void HtmlProcessUpdateParaCounter(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous,
                                  HTMLINSTANCE& instance);

/// Hands the number of the run's paragraph to the writer.
Status HtmlMarkupHandleParagraphNumber(Run& run, HTMLINSTANCE& instance);

/// Gives `paragraph`, gathered ahead of the conversion, its number, and notes its list as one
/// whose numbers are text where no list item can show that number. `characters` are those in
/// effect before it; `last` is where it ends at the latest; `shown` is of the list items before it
/// since the last paragraph that was in no list.
Status NoteNumberForm(HTMLPARAFMT& paragraph, const HTMLPARAFMT& previous, ItemId last,
                      const HTMLCHARFMT& characters, ShownNumbers& shown, HTMLINSTANCE& instance);

/// The paragraph's bare number, if it has one. It is good until the next text is generated.
std::u16string_view FormatParagraphCounter(const HTMLPARAFMT& paragraph, HTMLINSTANCE& instance);

}  // namespace pagewright
