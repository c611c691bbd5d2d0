// The nodes of the element tree. They lie in an arena, never change once the tree is built, and
// point into the document description instead of copying from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "filter/common.h"
#include "filter/element/path.h"
#include "filter/process/content.h"
#include "framework/description.h"
#include "framework/status.h"
#include "framework/utility.h"

namespace pagewright {

/// What a node stands for, and so how it is written.
namespace node {

/// No text of its own.
struct Empty {};
/// Its children are its members by number. `count`, `first` and `last` are those of the members
/// that a repeat reaches.
struct Collection {
  uint32_t count = 0;
  uint32_t first = 1;       ///< Its number; 1 when there is none.
  uint32_t last = 0;        ///< Its number.
  bool passesGaps = false;  ///< A repeat, and the member next to another, pass over the gaps.
};
/// Written by writing its children.
struct Composite {};

struct Text {
  std::u16string_view text;
};
/// Text that is never cut, such as a link's target.
struct Literal {
  std::u16string_view text;
};
/// A localised word, and behind it `number` unless that is 0.
struct Label {
  Word word{};
  uint32_t number = 0;
};
struct DocumentString {
  StringId id = kNoId;
};

struct Range {
  ItemRange items;
  ProcessFlags flags;
};
struct StateRange {
  const STATERANGE* range = nullptr;
  ProcessFlags flags;
};
struct ArchiveField {
  ItemRange items;
  ItemId format = kNoId;
};

struct SectionImage {};
struct Cells {
  uint32_t grid = kNoId;  ///< `kNoId` for the whole section.
  uint32_t graphics = 0;
};

}  // namespace node

enum class NodeRole : uint8_t {
  kOrdinary,
  /// A composite writes only its anchor: its text stands in another node, or is not to be shown.
  kLeftOut,
  /// Its id names something else, which inserting this node does not bring into the output.
  kPointer,
};

struct ELEMENTNODE {
  using Value = std::variant<node::Empty, node::Collection, node::Composite, node::Text,
                             node::Literal, node::Label, node::DocumentString, node::Range,
                             node::StateRange, node::ArchiveField, node::SectionImage, node::Cells>;

  Step code{};  ///< None for an element that the document does not have.
  ReferenceId id = kNoId;
  Value value;
  std::span<const ELEMENTNODE> children;
  NodeRole role = NodeRole::kOrdinary;

  bool exists() const { return code != Step{}; }
  bool IsComposite() const { return std::holds_alternative<node::Composite>(value); }
};

/// Null when there is no such child. Constant time: only a collection has more than a few.
const ELEMENTNODE* HtmlElementFindChildNodeByElement(const ELEMENTNODE& parent, Step step);

/// Calls `visit` for a composite and for each node that is written with it, in their order, until
/// one fails. The notes under its headings are not among them.
template <typename Visit>
Status VisitParts(const ELEMENTNODE& element, Visit&& visit) {
  if (element.code == Step::kFootnotes || element.code == Step::kEndnotes ||
      element.code == Step::kAnnotations) {
    return Status::kOk;
  }
  RETURN_IF_FAILED(visit(element));
  for (const ELEMENTNODE& child : element.children) RETURN_IF_FAILED(VisitParts(child, visit));
  return Status::kOk;
}

/// Where a path leads.
struct FoundElement {
  const ELEMENTNODE* node = nullptr;
  uint32_t section = kNoId;  ///< In the description, from 0; `kNoId` outside the sections.
};

/// Walks `path`. An archive's members are taken in the sort order that is in force.
FoundElement FindElement(Steps path, const HTMLINSTANCE& instance);

/// The record behind a member of `sections`, or null.
const SECTIONRECORD* FindSection(uint32_t number, const HTMLINSTANCE& instance);

}  // namespace pagewright
