// The state of reading one document, which all parts of the reader share.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "host/chunker/document_builder.h"
#include "host/odf/budget.h"
#include "host/odf/formatting.h"
#include "host/odf/numbering.h"
#include "host/odf/pictures.h"
#include "host/odf/styles.h"
#include "host/odf/values.h"

namespace pagewright::host::odf {

struct Reading {
  DocumentBuilder& builder;
  ZipArchive* package;  ///< Null for a flat file.
  Budget& budget;

  Styles styles{budget};
  Formatting formatting{builder, budget};
  Numbering numbering{styles, builder, budget};
  Pictures pictures{package, budget};
  TextDecoder decoder;

  uint32_t textWidth = 0;  ///< Between the margins of the page.
  /// The ids of the tracked insertions, and of those that have begun and not ended.
  std::unordered_set<std::string_view> insertions, openInsertions;
  bool inIndex = false;
  bool inHiddenSection = false;
  bool atStart = true;  ///< No paragraph has been read.
  bool breakPending = false;

  Status status() const { return Failed(budget.status()) ? budget.status() : builder.status(); }
  bool failed() const { return Failed(status()); }
};

}  // namespace pagewright::host::odf
