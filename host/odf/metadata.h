// Reads the properties of a document: its title, its author and the like.
#pragma once

#include "host/chunker/document_builder.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

void ReadMetadata(Element meta, DocumentBuilder& builder);

}  // namespace pagewright::host::odf
