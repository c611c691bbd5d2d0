// What the author of a broken template gets: a report, and a root page that leads to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "filter/common.h"
#include "filter/template/source.h"
#include "framework/status.h"

namespace pagewright {

/// Tells the application that `source` fails the export with `error` at the word that a report of
/// `position` marks, or as a whole where there is no position.
void NoteTemplateFault(const TemplateSource& source, std::optional<size_t> position, Status error,
                       HTMLINSTANCE& instance);

/// Writes a page that shows `source` with the word at `position` marked, and gives its link name.
/// A failure to write it is kept as the export's.
std::u16string_view BIWriteErrorFile(const TemplateSource& source, size_t position, Status error,
                                     HTMLINSTANCE& instance);

/// Writes the root page that leads to the report `reportName`, and when both are written, has the
/// export keep them although it fails. Without a report there is no page.
void WriteErrorPage(std::u16string_view reportName, HTMLINSTANCE& instance);

}  // namespace pagewright
