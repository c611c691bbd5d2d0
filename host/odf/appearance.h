// How text and paragraphs look once their styles are applied, and where two such looks differ.
#pragma once

#include <cstdint>

#include "framework/formats.h"
#include "host/odf/properties.h"

namespace pagewright::host::odf {

/// `text` with the attributes that `change` states.
HTMLCHARFMT Changed(HTMLCHARFMT text, const HTMLCHARFMT& change);
/// `text` in a style, whose height may be a share of the text's.
HTMLCHARFMT Styled(const HTMLCHARFMT& text, const Properties& style);

/// A line spacing of 0 is the natural one.
HTMLPARAFMT ParagraphLook(const Properties& style);
uint32_t NaturalLineSpacing(const Properties& style);

/// These compare values, whatever the records state.
CharAttrs Differences(const HTMLCHARFMT& a, const HTMLCHARFMT& b);
ParaAttrs Differences(const HTMLPARAFMT& a, const HTMLPARAFMT& b);

}  // namespace pagewright::host::odf
