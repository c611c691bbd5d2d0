// The state of paragraphs, lists and tab stops. A depth is that of the tag log before the markup in
// question was opened; closing goes back to it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/style/state.h"
#include "framework/formats.h"

namespace pagewright {

/// Margins in steps of half an inch.
struct MarginLevels {
  uint32_t left = 0, right = 0;

  bool operator==(const MarginLevels&) const = default;
};

struct ListKind {
  Tag tag = Tag::kBulletList;
  std::string_view type;
  Tag styleValue = Tag::kEmpty;  ///< `Tag::kEmpty` for a level that only holds a deeper one.
  bool plain = false;            ///< Its items are mere lines.
  bool rightToLeft = false;

  bool operator==(const ListKind&) const = default;
};

struct HTMLLISTLEVEL {
  ListKind kind;
  uint32_t prevNumber = 0;  ///< What a browser showed for the last item.
  uint32_t depth = 0;
};

/// How deep the lists of a document nest.
inline constexpr uint32_t kListLevels = 10;
/// This level and all beyond it stand for a list outside the nesting.
inline constexpr uint32_t kLoneListLevel = kListLevels + 1;

/// What a browser showed for the items of one list, by level, as the pre-scan reckons it.
struct ShownNumbers {
  uint32_t list = 0;
  std::array<std::optional<uint32_t>, kLoneListLevel + 1> levels{};
};

struct HTMLLISTSTATE {
  uint32_t openLevel = 0;
  /// The levels are kept track of and not written, and their items show their numbers as text.
  bool asText = false;
  std::array<HTMLLISTLEVEL, kLoneListLevel + 1> levels{};
  std::optional<uint32_t> itemDepth;
  bool itemIsHeading = false;  ///< Whether or not the flavour lets it show as one.
  std::optional<uint32_t> nestingDepth;
  MarginLevels margins;
};

/// The number of the list paragraph that was taken in.
struct PendingNumber {
  Memory* memory;
  uint32_t list = 0;
  uint32_t level = 0;
  NUMBERFORMAT format;
  uint32_t value = 0;
  WideString text{memory};
  CharacterFormatting formatting;
  CharacterFormatting setAside;  ///< The text's, while the number's is being set.
};

/// What decides whether two paragraphs share one box.
struct ParagraphBox {
  BORDERS borders;
  int16_t leftIndent = 0, rightIndent = 0, firstIndent = 0;

  bool operator==(const ParagraphBox&) const = default;
};

struct HTMLPARASTATE {
  Memory* memory;

  // The paragraph that was taken in.
  bool paraChangePending = false;  ///< It is a plain one, and its block has not been started.
  bool numberPending = false;      ///< It is a list paragraph, and its item has not been started.
  bool listParagraph = false;
  bool numberWritten = false;  ///< Its number's markup is out.
  /// The document's own number ended after the number's markup was written, so what is pending
  /// behind it goes out before the next paragraph is taken in.
  bool tagsPending = false;
  uint32_t headingLevel = 0;
  Alignment paraAlign = Alignment::kLeft;
  MarginLevels margins;
  int32_t extraLeftIndent = 0, extraRightIndent = 0;  ///< The last that were stated.
  PendingNumber number{memory};

  // What is owed before the next content.
  uint64_t pendingSpace = 0;
  int32_t pendingIndent = 0;
  uint64_t emptyParas = 0;

  // What is open.
  std::optional<uint32_t> blockDepth;
  std::optional<ParagraphBox> box;  ///< Of the last block.
  bool boxEnded = false;  ///< A table, cell or frame came since, so the next block is a box anew.
  HTMLLISTSTATE list;
};

struct TabState {
  Memory* memory;
  std::pmr::vector<int32_t> stops{memory};  ///< Of the paragraph; none unless they are drawn.
  bool spanOpen = false;
  bool spanIsComplete = false;  ///< The next content needs a span of its own.
  uint32_t tabLine = 0;
  std::optional<uint32_t> tabRun;  ///< None until the line has a span.
  ByteString lineArray{memory}, inlineTabArray{memory};
};

}  // namespace pagewright
