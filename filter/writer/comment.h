// Hidden content goes into a comment. No paragraph or inline markup is written inside one.
#pragma once

#include "filter/common.h"
#include "filter/writer/state.h"
#include "framework/flags.h"

namespace pagewright {

/// Whether a table or the character formatting hides what comes next.
bool ContentIsHidden(const HTMLINSTANCE& instance);

/// Opens or closes the comment, as the content to come asks.
void HtmlExportComment(HTMLINSTANCE& instance);
/// Closes the comment unless a table asks for it, so that markup can be written.
void LeaveTextComment(HTMLINSTANCE& instance);

/// Hides the markup that follows, too.
void BeginHiding(Hiding reason, HTMLINSTANCE& instance);
void EndHiding(Flags<Hiding> reasons, HTMLINSTANCE& instance);

}  // namespace pagewright
