// The links by which an application can find an archive's item again.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"

namespace pagewright {

class ReferenceLinks {
 public:
  explicit ReferenceLinks(HTMLINSTANCE& instance);

  /// The application's link, or else one like "tides.zip?item.3". Empty when there is neither an
  /// answer nor a file. `itemNumber` counts the archive's records from 1.
  WideString HtmlElementGetRefLink(uint32_t itemNumber, std::u16string_view fullName) const;

 private:
  HTMLINSTANCE& instance_;
  ByteString specification_;  ///< Of this archive within the outermost one.
  WideString archiveUrl_;     ///< Of the outermost one.
};

}  // namespace pagewright
