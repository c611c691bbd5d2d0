// Reads OpenDocument text and spreadsheets, packed or flat.
#pragma once

#include <string>
#include <string_view>

#include "framework/status.h"
#include "host/chunker/document_builder.h"
#include "host/odf/budget.h"
#include "host/util/zip.h"

namespace pagewright::host {

bool IsOpenDocumentPackage(ZipArchive& package);
Status ReadOpenDocumentPackage(ZipArchive& package, odf::Budget& budget, DocumentBuilder& builder);

/// `Status::kUnknownFormat` when `xml` does not even begin like a flat OpenDocument file.
Status ReadFlatOpenDocument(std::string xml, odf::Budget& budget, DocumentBuilder& builder);

}  // namespace pagewright::host
