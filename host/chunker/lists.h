// The lists of a document that is being built: their levels, with the text of each level's number.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/chunker/document_builder.h"
#include "host/chunker/draft.h"
#include "host/chunker/formats.h"

namespace pagewright::host {

class Lists {
 public:
  Lists(Draft& draft, Formats& formats) : draft_(draft), store_(draft.store()), formats_(formats) {}

  uint32_t Add(std::span<const ListLevel> levels);
  /// 0 when there is no such list.
  uint32_t AddLike(uint32_t list);
  /// The index by which a paragraph names its place; 0 for no list.
  uint32_t AddItem(ListItem item);

 private:
  /// Gives the look one more level.
  void AddLevel(uint32_t look, const ListLevel& level);
  /// `levels` ends with the level that the text is for.
  ChangeId AddNumberText(std::span<const LISTLEVELSTYLE> levels, const ListLevel& level);
  void AddNumberFormat(const HTMLCHARFMT& characters);

  Draft& draft_;
  Chunker& store_;
  Formats& formats_;
  std::vector<ListLevel> lastLevels_;  ///< By look: what its deeper levels repeat.
};

}  // namespace pagewright::host
