// Turning text into bytes of the output: mapped, escaped, wrapped, and with its break locations.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "framework/status.h"

namespace pagewright {

enum class TextRole {
  kDocument,   ///< Counted, and its source lines are wrapped.
  kValue,      ///< Counted.
  kLiteral,    ///< Not counted.
  kAttribute,  ///< Part of a tag: every character stays what it is.
  kUrl,        ///< A link's address in a tag, in Unicode, percent-encoded where it must be.
};

/// `text` is in the charset last given to `HtmlExportSetCharset`.
Status ComposeText(std::u16string_view text, TextRole role, HTMLINSTANCE& instance);

}  // namespace pagewright
