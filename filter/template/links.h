// Turns the links of a template into requests of the anchor registry.
#pragma once

#include <optional>

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "filter/template/pages.h"
#include "filter/template/path_buffer.h"

namespace pagewright {

/// Nothing for a target without a reference id, and for an archive item whose export fails.
/// `target` is the link's path, resolved; `current` is the template that holds the link.
std::optional<output::Link> ResolveLink(const statement::Link& link, const PathBuffer& target,
                                        const Template& current, HTMLINSTANCE& instance);

/// The request that an anchor's alternative link follows, if its target has a reference id. It
/// makes no file of its own.
const LINKREQUEST* RequestAlternative(const BIELEMENT& target, HTMLINSTANCE& instance);

}  // namespace pagewright
