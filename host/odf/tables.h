// Reads tables in text.
#pragma once

#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

void ReadTable(Element table, Reading& reading);

}  // namespace pagewright::host::odf
