// The template engine, as the rest of the filter sees it.
#pragma once

#include "filter/common.h"
#include "framework/access.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// Loads the main template and those that it links to, and sets the writer's line ender.
Status BILoadTemplates(HTMLINSTANCE& instance);
/// Fixes the output's encoding by its charset, the options and the template.
void BIInitUnicodeFlags(HTMLINSTANCE& instance);
Status BIEvaluateTemplates(HTMLINSTANCE& instance);
Status BIRenderFiles(HTMLINSTANCE& instance);

/// Closes the secondary pages that are still open.
void BICloseOutputFiles(HTMLINSTANCE& instance);
void BICloseTemplateFile(HTMLINSTANCE& instance);

/// What a reference id stands for in the output.
enum class ReferenceForm { kLinkTarget = 0, kAnchorName = 1 };
Status BIURLCallback(IOFILE& file, ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance);

/// Converts `document` by a child export with this export's options and main template, and gives
/// the name by which links reach the child's root file.
Status BIConvertLinkedDocument(HDOC document, WideString& linkName, HTMLINSTANCE& instance);

}  // namespace pagewright
