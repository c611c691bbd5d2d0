// An export's ties to the framework, and its options.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "framework/access.h"
#include "framework/callbacks.h"
#include "framework/flags.h"

namespace pagewright {

struct ExportState {
  Memory* memory;
  HEXPORT handle = nullptr;
  HCHUNKER chunker = nullptr;
  FileType outputId = FileType::kHtml;
  bool wideCallbacks = false;
  Flags<Gate> gates;
  CUSTOMELEMENTLIST customElements;
  uint32_t sampleUrlLength = 0;  ///< Of a link to an anchor in a secondary file.
};

enum class GridAdvance : uint32_t { kAcross = 0, kDown = 1 };
enum class LinkedDocuments : uint32_t { kIgnore = 1, kConvert = 2, kCopy = 3 };

inline constexpr uint32_t kDefaultGridRows = 5000, kDefaultGridColumns = 100;

struct HTMLOPTIONS {
  Memory* memory;
  bool compactText = false;
  bool noNewlines = false;
  bool alignImages = false;
  bool simpleClassNames = false;
  bool textNumbers = false;
  bool showHidden = false;
  bool cellParaTags = false;  ///< A cell's first paragraph gets its `p`, too.
  uint32_t pieceCharacters = 0;
  uint32_t pieceImageBytes = 0;
  uint32_t gridRows = kDefaultGridRows;
  uint32_t gridColumns = kDefaultGridColumns;
  GridAdvance gridAdvance = GridAdvance::kDown;
  bool gridWrap = true;
  LinkedDocuments linkedDocuments = LinkedDocuments::kIgnore;
  WideString defaultFont{memory};  ///< Named behind every other face.
};

}  // namespace pagewright
