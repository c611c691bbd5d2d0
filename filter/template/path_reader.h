// Reads the element paths of templates, such as "sections.current.body.title".
#pragma once

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "filter/template/lexer.h"
#include "framework/status.h"

namespace pagewright {

enum class PathUse {
  kElement,
  kRepeat,  ///< The path ends at a collection, and is completed by the index "current".
};

/// Fills in the ancestors that the path leaves out, and stops before the next attribute.
/// `Status::kCustomElement` means that the lexer's token is one of the application's elements.
Status BIGetElement(Lexer& lexer, PathUse use, BIELEMENT& path, HTMLINSTANCE& instance);

}  // namespace pagewright
