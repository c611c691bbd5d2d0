// The numbers of list paragraphs: counting them, and making their text.
#pragma once

#include <string_view>

#include "filter/common.h"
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

/// The paragraph's bare number, if it has one. It is good until the next text is generated.
std::u16string_view FormatParagraphCounter(const HTMLPARAFMT& paragraph, HTMLINSTANCE& instance);

}  // namespace pagewright
