// Recording the formatting that the document asks for. Nothing is written here.
#pragma once

#include "filter/common.h"
#include "filter/style/state.h"
#include "framework/formats.h"

namespace pagewright {

/// No formatting is wanted, and no inline markup is open.
void ResetFormatting(HTMLINSTANCE& instance);

/// What `record` states, less what cannot or must not be shown, and with its face in Unicode.
HTMLCHARFMT UsableAttributes(const HTMLCHARFMT& record, HTMLINSTANCE& instance);

/// Makes a style the current character style, and drops all direct formatting.
void HtmlExportSetStyle(StyleId id, HTMLINSTANCE& instance);
/// Adds what `record` states to the direct formatting.
void HtmlExportSetCharAttr(const HTMLCHARFMT& record, HTMLINSTANCE& instance);
/// Takes a new paragraph's formatting and that of its style.
void SetParagraphFormatting(const HTMLPARAFMT& record, HTMLINSTANCE& instance);

/// The present formatting for an element that can have no class but the paragraph's.
CharacterFormatting WithoutCharacterClass(const HTMLINSTANCE& instance);

/// The style that a span around the text to come has to name, if any.
HTMLSTYLE* RunStyle(const HTMLINSTANCE& instance);
bool UnderlineIsStatedOff(const HTMLINSTANCE& instance);

}  // namespace pagewright
