/*
 * Walks the element tree from its root along a path of steps, and answers questions about the node
 * it reaches, such as whether it exists, how many members it has and which number comes next to
 * another. `FindElement` takes one step at a time through `HtmlElementFindChildNodeByElement`.
 * Under the sections, it first turns the number asked for into the member that holds that place in
 * the sort order in force. Section numbers lead on to the description's records through
 * `sectionOfMember`.
 */
#include "filter/element/node.h"

#include <algorithm>

#include "filter/element/archive.h"
#include "filter/element/tree.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

/// The position in the description of the section with that number, or `kNoId`.
uint32_t SectionIndex(uint32_t number, const ElementState& elements) {
  // Numbers count from 1, so 0 must be caught before the subtraction below wraps.
  if (number == 0) return kNoId;
  // Members and records can drift apart: for the records file, folder, file the table holds 0 and
  // 2, so number 2 gives position 2.
  if (number <= elements.sectionOfMember.size()) return elements.sectionOfMember[number - 1];
  // An archive without files has no members, but still has a type.
  return number <= elements.description.sections.size() ? number - 1 : kNoId;
}

// A path that leads nowhere, or to something other than a collection, gives count 0, first 1 and
// last 0, which a loop from first to last runs through zero times.
node::Collection CollectionAt(Steps path, const HTMLINSTANCE& instance) {
  const ELEMENTNODE* element = FindElement(path, instance).node;
  const auto* collection = element ? std::get_if<node::Collection>(&element->value) : nullptr;
  return collection ? *collection : node::Collection{};
}

/// The member of `collection` that a path step with `number` finds.
const ELEMENTNODE* MemberOf(const ELEMENTNODE& collection, uint32_t number,
                            const HTMLINSTANCE& instance) {
  if (collection.code == Step::kSections) number = HtmlElementResolveSectionNum(number, instance);
  return HtmlElementFindChildNodeByElement(collection, Member(number));
}

}  // namespace

const ELEMENTNODE* HtmlElementFindChildNodeByElement(const ELEMENTNODE& parent, Step step) {
  if (std::holds_alternative<node::Collection>(parent.value)) {
    // Step 0 wraps to the largest number, and the codes of named elements lie far above the node
    // limit, so the test below turns both away.
    const uint32_t position = NumberOf(step) - 1;
    if (position >= parent.children.size()) return nullptr;
    return parent.children[position].exists() ? &parent.children[position] : nullptr;
  }
  // A section with both an image and a body gives its image.
  if (step == Step::kBodyOrImage) {
    const ELEMENTNODE* image = HtmlElementFindChildNodeByElement(parent, Step::kImage);
    return image ? image : HtmlElementFindChildNodeByElement(parent, Step::kBody);
  }
  const auto child = std::ranges::find(parent.children, step, &ELEMENTNODE::code);
  return child == parent.children.end() ? nullptr : &*child;
}

FoundElement FindElement(Steps path, const HTMLINSTANCE& instance) {
  const ElementState& elements = instance.elements;
  FoundElement found{elements.root};
  for (Step step : path) {
    // `section` may already be set when a later step fails, so `node` alone tells whether the path
    // was found.
    if (!found.node) break;
    if (found.node->code == Step::kSections) {
      step = Member(HtmlElementResolveSectionNum(NumberOf(step), instance));
      found.section = SectionIndex(NumberOf(step), elements);
    }
    found.node = HtmlElementFindChildNodeByElement(*found.node, step);
  }
  return found;
}

const SECTIONRECORD* FindSection(uint32_t number, const HTMLINSTANCE& instance) {
  const uint32_t index = SectionIndex(number, instance.elements);
  return index == kNoId ? nullptr : &instance.elements.description.sections[index];
}

bool HtmlElementExist(Steps path, HTMLINSTANCE& instance) {
  return FindElement(path, instance).node != nullptr;
}

uint32_t HtmlElementCountMembers(Steps path, HTMLINSTANCE& instance) {
  return CollectionAt(path, instance).count;
}

uint32_t HtmlElementFirstMember(Steps path, HTMLINSTANCE& instance) {
  return CollectionAt(path, instance).first;
}

uint32_t HtmlElementLastMember(Steps path, HTMLINSTANCE& instance) {
  return CollectionAt(path, instance).last;
}

uint32_t HtmlElementNeighbourMember(Steps path, uint32_t current, Step direction,
                                    HTMLINSTANCE& instance) {
  const bool forward = direction == Step::kNext;
  uint32_t number = forward ? current + 1 : current - 1;
  const ELEMENTNODE* element = FindElement(path, instance).node;
  const auto* collection = element ? std::get_if<node::Collection>(&element->value) : nullptr;
  if (collection == nullptr || !collection->passesGaps) return number;
  // The gaps cost no more than the repeat that walks over them.
  while (number != 0 && number <= element->children.size() &&
         MemberOf(*element, number, instance) == nullptr) {
    // With a gap at 2, the step forward from 1 passes 2 and stops at 3. Past either end the result
    // is a number without a member.
    forward ? ++number : --number;
  }
  return number;
}

std::optional<SectionType> HtmlElementGetSectionType(uint32_t section,
                                                     const HTMLINSTANCE& instance) {
  const SECTIONRECORD* record = FindSection(section, instance);
  return record ? std::optional(record->type) : std::nullopt;
}

}  // namespace pagewright
