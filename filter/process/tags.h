// Tags: bookmarks, links, note references, index entries, and what is passed over.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

/// `item` is a tag's begin or end. A link to what the template did not insert is plain text.
Status HtmlProcessHandleTagFunc(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);

/// Ends the links that the run's items end in the middle of.
void EndOpenLinks(Run& run, HTMLINSTANCE& instance);

}  // namespace pagewright
