// Formatting as CSS declarations. A record's `stated` says which are written; its other values may
// still bear on them. A property that the flavour does not allow is left out.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "framework/formats.h"

namespace pagewright {

enum class CssPlace {
  kStyleSheet,
  kAttribute,
  kListItem,  ///< The attribute of an `li`, which may reach to the left of its list.
};

/// Either record may be null.
void HtmlExportWriteStyleEntry(const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                               CssPlace place, HTMLINSTANCE& instance);
/// The declarations as the value of `attribute`, which is left out if nothing is stated.
void WriteStyleAttribute(Tag attribute, const HTMLPARAFMT* paragraph, const HTMLCHARFMT* characters,
                         HTMLINSTANCE& instance);

}  // namespace pagewright
