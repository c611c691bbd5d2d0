// Taking in paragraphs and their numbers. Their markup is written when content follows.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

/// Takes in the next paragraph, with its tab stops.
Status HtmlExportParaInfo(const HTMLPARAFMT& record, HTMLINSTANCE& instance);

// A paragraph's number: enter, set the number's formatting, hand it over, leave.
void HtmlExportEnterNumber(HTMLINSTANCE& instance);
/// `value` is the number, or the bullet's character; `text` is Unicode.
void HtmlExportNumber(uint32_t value, std::u16string_view text, HTMLINSTANCE& instance);
void HtmlExportLeaveNumber(HTMLINSTANCE& instance);

/// Gives the paragraph just taken in a stop for the text behind its number, where stops are drawn.
void HtmlTabAddNumberStop(int32_t position, HTMLINSTANCE& instance);

}  // namespace pagewright
