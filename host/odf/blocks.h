// Reads running text: paragraphs, headings, lists, sections and indexes.
#pragma once

#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

/// The children of a body, a cell, a note, a text box or the like.
void ReadBlocks(Element parent, Reading& reading);

/// Whether the element holds only settings and data, no text to be shown.
bool IsNotShown(Name name);

/// Takes note of the start or the end of a tracked change.
void TrackChange(Element mark, Reading& reading);

}  // namespace pagewright::host::odf
