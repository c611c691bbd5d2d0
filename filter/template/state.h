// The template engine's part of an export.
#pragma once

#include "filter/common.h"

namespace pagewright {

struct TemplateState {
  Memory* memory;
  WideString itemBaseName{
      memory};  ///< Set by the parent when this export converts an archive item.
};

}  // namespace pagewright
