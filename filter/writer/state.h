// The writer's part of an export.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "filter/element/path.h"
#include "framework/file.h"

namespace pagewright {

struct INSERTSTATE {
  Memory* memory;
  uint64_t hardLimit = 0;       ///< The truncate limit in bytes; 0 for none.
  uint32_t imageSizeLimit = 0;  ///< For the next image, in bytes; 0 for none.
};

struct WriterState {
  Memory* memory;
  IOFILE* output = nullptr;  ///< The file being rendered.
  std::string_view lineEnder = "\r\n";
  InsertFlags insertFlags;
  INSERTSTATE insert{memory};
};

}  // namespace pagewright
