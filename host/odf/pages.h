// Reads the master pages of a text document. `styles` is the root of the file that holds them.
#pragma once

#include "framework/formats.h"
#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

/// That of the standard page.
PAGEGEOMETRY ReadPageGeometry(Element styles);

/// Those of the standard page, and of the pages that the text read so far has used.
void ReadHeadersAndFooters(Element styles, Reading& reading);

}  // namespace pagewright::host::odf
