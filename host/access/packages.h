// ZIP packages of formats that the host does not read, told apart from archives of files so that
// they are refused by name rather than listed.
#pragma once

#include <string>

#include "host/util/zip.h"

namespace pagewright::host {

/// How a refusal names the package's format: "an EPUB publication". Empty for a package of
/// OpenDocument text or spreadsheets, and for an archive.
std::string ForeignPackage(ZipArchive& zip);

}  // namespace pagewright::host
