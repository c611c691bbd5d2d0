// List styles, and the counting of list items and numbered headings.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "host/chunker/document_builder.h"
#include "host/odf/budget.h"
#include "host/odf/formatting.h"
#include "host/odf/styles.h"

namespace pagewright::host::odf {

/// Deeper levels count as the last.
inline constexpr uint32_t kListLevels = 10;

struct Sequence;

struct ListStyle {
  struct Level {
    NumberKind kind = NumberKind::kNone;
    uint32_t start = 1;
    Indents indents;
  };
  std::array<Level, kListLevels> levels;
  uint32_t pattern = 0;      ///< The builder's list that all of this style look like.
  Sequence* last = nullptr;  ///< Of the last list in this style.
};

/// Lists that count as one.
struct Sequence {
  std::array<std::optional<uint32_t>, kListLevels> numbers;
  std::map<const ListStyle*, uint32_t> lists;  ///< The builder's.
};

/// A level of a list.
struct ListPlace {
  ListStyle* style = nullptr;
  Sequence* sequence = nullptr;
  uint32_t level = 0;  ///< From 1.

  const ListStyle::Level& look() const { return style->levels[level - 1]; }
};

class Numbering {
 public:
  Numbering(Styles& styles, DocumentBuilder& builder, Budget& budget)
      : styles_(styles), builder_(builder), budget_(budget) {}

  /// The place of the items of `list`. `outer` is that of the item which holds it, if one does.
  ListPlace OfList(Element list, const ListPlace& outer);
  ListPlace OfNumberedParagraph(Element paragraph);
  ListPlace OfHeading(uint32_t level);

  /// Counts an item. It is a plain paragraph when its level shows no label.
  ListItem Count(const ListPlace& place, std::optional<uint32_t> restart);

 private:
  ListStyle& StyleOf(Element list);
  ListStyle& Define(Element element);
  Sequence& NewSequence();

  Styles& styles_;
  DocumentBuilder& builder_;
  Budget& budget_;
  std::map<Element, ListStyle> listStyles_;
  std::deque<Sequence> sequences_;
  std::unordered_map<std::string_view, Sequence*> sequencesById_;
  Sequence outline_;
};

}  // namespace pagewright::host::odf
