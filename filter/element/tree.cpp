// Building the element tree: its root, the properties and the pragmas.
#include "filter/element/tree.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filter/element/node.h"
#include "filter/element/node_factory.h"
#include "filter/element/section_nodes.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"

namespace pagewright {
namespace {

// Pairs a property with the step of its node. The order of the rows in the table below counts: the
// tree refers to them by position, as `named(0)` to `named(4)`, so a new row also needs a call
// there.
struct NamedProperty {
  PropertyId id;
  Step code;
};

/// Every other property is a member of `others`.
constexpr NamedProperty kNamedProperties[] = {
    {PropertyId::kComment, Step::kComment},     {PropertyId::kKeywords, Step::kKeywords},
    {PropertyId::kAuthor, Step::kAuthor},       {PropertyId::kSubject, Step::kSubject},
    {PropertyId::kTitle, Step::kPropertyTitle},
};

ELEMENTNODE PlainRange(Step code, ItemRange items) {
  return {code, kNoId, node::Range{items, ProcessFlag::kPlainText}};
}

ELEMENTNODE PropertyName(const PROPERTYRECORD& property) {
  // An id of 0 gives an empty node. From `kFirstNamed` on, the name is text in the document. Below
  // that it is a word found by offset, id 3 being the third behind `kPropertyNames`, so the words
  // have to stay in the order of the ids.
  if (property.id == PropertyId{}) return {};
  if (property.id >= PropertyId::kFirstNamed) return PlainRange(Step::kName, property.name);
  const uint32_t word =
      static_cast<uint32_t>(Word::kPropertyNames) + static_cast<uint32_t>(property.id);
  return {Step::kName, kNoId, node::Label{static_cast<Word>(word)}};
}

ELEMENTNODE HtmlElementBuildElementTreeProperties(NodeFactory& factory, HTMLINSTANCE& instance) {
  const std::vector<PROPERTYRECORD>& properties = instance.elements.description.properties;
  if (properties.empty()) return {};

  // Filled as a side effect of building `all`, which therefore has to come before the collection
  // of `others`. It is needed only during this call and so stays out of the arena, which frees
  // nothing until the export ends.
  std::pmr::vector<Nodes> others(&instance.memory);
  const ELEMENTNODE all =
      factory.CollectionOf(Step::kAll, properties, [&](const PROPERTYRECORD& property) {
        const Nodes member =
            factory.Keep({PropertyName(property), PlainRange(Step::kBody, property.value)});
        if (!std::ranges::count(kNamedProperties, property.id, &NamedProperty::id)) {
          others.push_back(member);
        }
        return member;
      });
  const auto named = [&](size_t row) {
    // If a property occurs twice, the first one counts. A missing one gives an empty node, so that
    // the others keep their positions among the children.
    const auto first = std::ranges::find(properties, kNamedProperties[row].id, &PROPERTYRECORD::id);
    if (first == properties.end()) return ELEMENTNODE{};
    return PlainRange(kNamedProperties[row].code, first->value);
  };
  return {.code = Step::kProperty,
          .children = factory.Keep({factory.CollectionOf(Step::kOthers, others, std::identity{}),
                                    all, named(0), named(1), named(2), named(3), named(4)})};
}

ELEMENTNODE SideFile(Step code, const std::u16string& name) {
  if (name.empty()) return {};
  return {code, kNoId, node::Literal{name}};
}

ELEMENTNODE HtmlElementBuildElementTreePragmas(NodeFactory& factory, HTMLINSTANCE& instance) {
  const EXDTDOCUMENT& description = instance.elements.description;
  const std::u16string_view charset = HtmlExportGetCharsetString(instance.charset.output);
  return {.code = Step::kPragma,
          .children = factory.Keep({
              {Step::kCharset, kNoId, node::Literal{charset}},
              {Step::kSourceFileName, kNoId, node::Text{description.sourceFileName}},
              SideFile(Step::kCssFile, description.cssFileName),
              SideFile(Step::kJsFile, description.jsFileName),
          })};
}

}  // namespace

Status HtmlElementBuildElementTree(HTMLINSTANCE& instance) {
  ElementState& elements = instance.elements;
  // The tree is built once; later calls keep the one there is.
  if (elements.root) return Status::kOk;
  if (elements.description.sections.empty()) return Status::kNothingThere;

  NodeFactory factory(&elements.arena);
  const Nodes branches = factory.Keep({HtmlElementBuildElementTreeSections(factory, instance),
                                       HtmlElementBuildElementTreeProperties(factory, instance),
                                       HtmlElementBuildElementTreePragmas(factory, instance)});
  // The factory is asked once for all three branches. On failure `root` stays null, so no partly
  // built tree can be reached through it.
  RETURN_IF_FAILED(factory.status());
  std::pmr::polymorphic_allocator<> arena(&elements.arena);
  // Lives in the same arena as its branches, and so as long as they do.
  elements.root = arena.new_object<ELEMENTNODE>(ELEMENTNODE{.children = branches});
  return Status::kOk;
}

}  // namespace pagewright
