// Reads the sheets of a spreadsheet. A cell shows the text that the file stores for it.
#pragma once

#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

void ReadSheets(Element spreadsheet, Reading& reading);

}  // namespace pagewright::host::odf
