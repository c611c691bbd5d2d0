// How an application gets a document to export.
#pragma once

#include <string>
#include <string_view>

#include "framework/access.h"
#include "framework/file.h"
#include "framework/status.h"
#include "host/chunker/document_builder.h"

namespace pagewright::host {

/// The file id of every document but a picture: that of a format with any number of sections.
inline constexpr auto kHostFileId = static_cast<FileType>(1604);

/// Opens an OpenDocument file, a picture or a ZIP file, whatever its name says. A package of a
/// format that is not read is refused as of an unknown format, and `refusal`, where given, then
/// says what it is in place of that status's message. It is left empty otherwise.
Status OpenDocument(const FileSpec& spec, OwnedDocument& document, std::string* refusal = nullptr);

/// Makes a document of built content, as if it had been read from the file `path`.
OwnedDocument AdoptDocument(Chunks chunks, std::string_view path);

}  // namespace pagewright::host
