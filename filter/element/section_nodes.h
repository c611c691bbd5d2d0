// The part of the element tree below `sections`.
#pragma once

#include "filter/common.h"
#include "filter/element/node.h"
#include "filter/element/node_factory.h"

namespace pagewright {

ELEMENTNODE HtmlElementBuildElementTreeSections(NodeFactory& factory, HTMLINSTANCE& instance);

}  // namespace pagewright
