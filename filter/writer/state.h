// The writer's part of an export.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/element/path.h"
#include "filter/writer/insert.h"
#include "filter/writer/tag_log.h"
#include "framework/file.h"
#include "framework/flags.h"

namespace pagewright {

/// How far an insert has come, counted from its start.
struct Progress {
  uint64_t bytes = 0;
  uint64_t characters = 0;
  uint64_t imageBytes = 0;
  uint64_t reservedBytes = 0;  ///< For the names and targets that are filled in later.
  uint64_t contents = 0;       ///< Characters and images. No part is without one.
};

/// A place where the output may be cut.
struct BREAKLOC {
  Progress progress;
  TagLogState log = kEmptyLog;
  bool afterHeading = false;  ///< A heading ends here, or only markup lies since it ended.
};

enum class BreakKind {
  kNothingOpen,
  kBeforeHeading,
  kPageBreak,
  kTableRow,
  kListItem,
  kWord,
  kCharacter,
  kAfterImage,
  kBeforeImage,
  kCount,
};

struct INSERTSTATE {
  Memory* memory;
  InsertLimits limits;
  Progress progress;
  Progress partStart;
  std::array<BREAKLOC, static_cast<size_t>(BreakKind::kCount)> breaks{};
  InsertResults results{memory};

  uint64_t hardLimit = 0;  ///< The truncate limit in bytes; 0 for none.
  /// Where the stretch began that the hard limit applies to: the insert, or a grid's open cell.
  std::optional<uint64_t> limitedFrom;
  bool truncated = false;
  /// The count of contents where the last heading ended.
  std::optional<uint64_t> headingEnd;

  uint32_t gridGraphicsWritten = 0;
  uint32_t imageSizeLimit = 0;  ///< For the next image, in bytes; 0 for none.

  BREAKLOC& Break(BreakKind kind) { return breaks[static_cast<size_t>(kind)]; }
  const BREAKLOC& Break(BreakKind kind) const { return breaks[static_cast<size_t>(kind)]; }
  uint32_t ByteLimit() const {
    return results.parts.empty() ? limits.firstPartBytes : limits.laterPartBytes;
  }
  uint32_t CharacterLimit() const {
    return results.parts.empty() ? limits.firstPartCharacters : limits.laterPartCharacters;
  }
  uint32_t ImageLimit() const {
    return results.parts.empty() ? limits.firstPartImageBytes : limits.laterPartImageBytes;
  }
};

struct BOOKMARKREC {
  WideString name;         ///< Of a marker of the filter's own...
  ReferenceId id = kNoId;  ///< ...or the id of a part of the document.
};

struct HYPERTEXTREC {
  WideString url;
  WideString title;
  ReferenceId target = kNoId;  ///< Of an internal link.
  bool external = false;
  bool refused = false;
  uint64_t serial = 0;
};

struct AnchorState {
  Memory* memory;
  std::pmr::vector<BOOKMARKREC> bookmarks{memory};
  std::pmr::vector<HYPERTEXTREC> links{memory};  ///< Begun and not ended. The last one is shown.
  uint64_t linksBegun = 0;
  uint64_t writtenLink = 0;  ///< The serial of the link that is open in the output; 0 for none.
};

/// The reasons that a table has for hiding content in a comment.
enum class Hiding : uint8_t {
  kCell = 0x1,
  kRow = 0x2,
  kColumn = 0x4,
  kLabel = 0x8,     ///< A row's or column's label, where there is no table to label.
  kCovered = 0x10,  ///< Another cell spans this one.
  kOuterTable = 0x20,
};

/// What starts afresh with every outermost output context.
struct ContextState {
  bool markupOff = false;
  bool anchorsOff = false;
  uint64_t column = 0;
  uint32_t indent = 0;
  bool atWhiteSpace = false;  ///< The source line may be broken here.
  bool gapOwed = false;       ///< Markup that would have parted two words was left out.

  Flags<Hiding> hiding;
  bool commentMode = false;
  bool afterDash = false;

  bool wordUnderline = false;  ///< The `u` element that is open leaves out spaces.
  bool inSpecialText = false;
  bool pageBreakPending = false;
};

struct WriterState {
  Memory* memory;
  IOFILE* output = nullptr;  ///< The file being rendered.
  std::string_view lineEnder = "\r\n";
  InsertFlags insertFlags;
  INSERTSTATE insert{memory};
  TagLog log{memory};

  uint32_t contextDepth = 0;
  ContextState context;
  AnchorState anchors{memory};

  ByteString continuation{memory};  ///< "..." in the output's encoding.
  bool hasNoBreakSpaceAt160 = true;
};

}  // namespace pagewright
