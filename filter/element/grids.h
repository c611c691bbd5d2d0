// Grids: the blocks of rows and columns into which a sheet or a database is cut. They are numbered
// from 1, across first or down first as the options say.
#pragma once

#include "filter/common.h"
#include "filter/element/node.h"
#include "filter/element/node_factory.h"
#include "framework/description.h"

namespace pagewright {

/// The section's `grids`, which exist even when there is none.
ELEMENTNODE HtmlElementBuildGridNodes(const SECTIONRECORD& section, NodeFactory& factory,
                                      HTMLINSTANCE& instance);

}  // namespace pagewright
