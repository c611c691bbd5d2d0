// Inserts: the limits under which an element is written, and what buffering it leaves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "filter/common.h"
#include "filter/template/engine.h"

namespace pagewright {

/// A limit of 0 is none.
struct InsertLimits {
  bool buffered = false;  ///< Collect the output and cut it into parts; else write it at once.
  bool urlEncode = false;
  uint32_t firstPartBytes = 0, laterPartBytes = 0;
  uint32_t firstPartCharacters = 0, laterPartCharacters = 0;
  uint32_t firstPartImageBytes = 0, laterPartImageBytes = 0;
  /// The insert follows content of its piece, so its first part may be empty: a cut at its start
  /// begins a new piece with it.
  bool mayBeginPiece = false;
  uint32_t truncate = 0;
  bool grid = false;
  uint32_t gridGraphics = 0;
};

/// A stretch of an insert that is well nested by itself.
struct InsertPart {
  ByteString bytes;  ///< Held in a block of their own size.
  uint64_t characters = 0;
  uint64_t imageBytes = 0;
};

/// A place where an anchor's name or a link's target is missing. It lies inside a start tag.
struct InsertGap {
  size_t offset = 0;  ///< From the start of the buffer.
  ReferenceForm form{};
  ReferenceId id = 0;
};

/// A part leaves the writer as soon as it is cut, so the writer holds only the part in hand.
struct InsertResults {
  Memory* memory;
  ByteString bytes{memory};                    ///< Of the part in hand.
  std::pmr::vector<InsertPart> parts{memory};  ///< At least one, once handed over.
  std::pmr::vector<InsertGap> gaps{memory};    ///< Ascending.
};

void HtmlExportPrepareForInsert(const InsertLimits& limits, HTMLINSTANCE& instance);
/// Hands over what a buffered insert wrote.
InsertResults HtmlExportGetInsertResults(HTMLINSTANCE& instance);

}  // namespace pagewright
