// What the host knows about each character set.
#pragma once

#include <cstdint>

#include "framework/charset.h"

namespace pagewright::host {

/// Both ends belong to it. The default is empty.
struct CodeRange {
  char16_t first = 1, last = 0;
  constexpr bool Has(char16_t code) const { return code >= first && code <= last; }
};

struct CharsetInfo {
  Charset charset;
  const char* converter;  ///< ICU's name for it; null for Unicode itself.
  CodeRange leadBytes, moreLeadBytes;
};

/// Null for a charset that the host does not have. A generic one gives what it stands for.
const CharsetInfo* FindCharset(Charset charset);

}  // namespace pagewright::host
