// Choosing the names of output files. Secondary files lie beside the root of the top export.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "framework/callbacks.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// The search for a free name gives up when it meets a taken one here or beyond.
inline constexpr uint32_t kLastFileCounter = 0xFFFF;

struct FileName {
  FileSpec spec;
  Naming naming = Naming::kGiven;
  uint32_t number = 0;  ///< What the application is told as the file's number.
};

/// `desiredName` without its folders if that is free, else the next counter name that is. Another
/// process can still take the name before the file is created.
Status EUGetSecFileName(FileType type, std::u16string_view desiredName, FileName& name,
                        HTMLINSTANCE& instance);

/// The next free counter name. `desiredName` lends its extension to a type that has none.
Status NextCounterName(FileType type, std::u16string_view desiredName, FileName& name,
                       HTMLINSTANCE& instance);

/// What a page in the same folder says to reach the file.
ByteString LinkNameOf(const FileSpec& spec, Memory* memory);

}  // namespace pagewright
