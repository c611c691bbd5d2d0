// A run of the item loop, with everything that it remembers on its way. A frame or a reference text
// is a run of its own inside another, so it starts clean and leaves the outer one as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "filter/common.h"
#include "filter/process/content.h"
#include "filter/process/table_layout.h"
#include "filter/writer/content.h"
#include "framework/chunker.h"
#include "framework/formats.h"
#include "framework/numbers.h"
#include "framework/status.h"

namespace pagewright {

/// What all runs of one range or grid share.
struct RangeState {
  Memory* memory;
  std::pmr::unordered_set<ItemId> writtenFrames{memory};  ///< By the begin items of their tags.
  std::optional<double> scale;                            ///< Of all transforms in force.
};

/// A link that waits for the end of its tag.
struct LINKENTRY {
  TagId tag{};
  ChangeId change = kNoId;
  bool external = false;
};

struct OpenTable {
  TableLayout layout;
  uint32_t row = 0, column = 0;
};

struct CharacterState {
  HTMLCHARFMT record;
  CharAttrs inForce;  ///< All that was stated since the formatting was last set anew.
};

/// What a cell item tells the value that follows it.
struct CellState {
  bool inGrid = false;  ///< The run is that of a grid's cell.
  uint32_t column = 0;
  std::optional<ItemKind> kind;
  ItemId format = kNoId;
  NUMBERSYSTEM numberSystem;
  uint32_t spill =
      0;  ///< The places that the text of a spilling cell may take, its own among them.
};

struct Run {
  Memory* memory;
  RangeState& range;
  ProcessFlags flags;
  const Run* outer = nullptr;
  uint32_t depth = 0;  ///< The runs and tables that it lies in.

  ItemId item = kNoId;    ///< The one in hand.
  ItemId cursor = kNoId;  ///< The next to read. A handler may move it forward.
  ItemId last = kNoId;

  HTMLPARAFMT paragraph, previousParagraph;
  bool interrupted = false;  ///< The writer's paragraph is that of a nested run.
  bool inSpan = false;
  CharacterState characters;
  std::pmr::vector<CharacterState> scopes{memory};  ///< What each open attribute scope set aside.
  std::pmr::vector<LINKENTRY> links{memory};
  std::pmr::vector<OpenTable> tables{memory};
  ItemId spanningFramesEnd = 0;  ///< Those anchored before it have had their chance of a group.
  CellState cell;

  ItemRange Rest() const { return {cursor, last}; }
  uint32_t Nesting() const { return depth + static_cast<uint32_t>(tables.size()); }
};

/// Converts `items`, and ends the links and tables that they leave open.
Status HtmlProcessHandleTextFunc(ItemRange items, bool startParagraph, Run& run,
                                 HTMLINSTANCE& instance);

/// Fails the export when nothing more may be nested where `run` stands.
Status CheckNesting(const Run& run, HTMLINSTANCE& instance);

/// Converts `items` as paragraphs of their own in the middle of `outer`.
Status RunNested(ItemRange items, Run& outer, HTMLINSTANCE& instance);

/// Calls `write` inside an output context, which is left whatever happens. To reach the insert's
/// limit is no failure.
template <typename Write>
Status WriteInContext(Write write, HTMLINSTANCE& instance) {
  HtmlExportEnterContext(instance);
  const Status written = write();
  const Status left = HtmlExportLeaveContext(instance);
  return Failed(written) && written != Status::kInsertLimit ? written : left;
}

}  // namespace pagewright
