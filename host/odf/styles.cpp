/*
 * Turns style elements into finished style records, on demand. Filling an index only notes
 * elements by family and name, and a lookup then tries the automatic styles, the named ones and
 * the family's default in that order. Reading a style first reads its parent, copies the parent's
 * properties and lays its own over them. Finished records sit in a deque that only grows at its
 * end, so references handed out outlive a refilled index.
 */
#include "host/odf/styles.h"

#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

/// A longer chain of parents that have not been read yet is cut.
constexpr int kMaxUnreadAncestors = 64;

constexpr Keyword<Family> kFamilyNames[] = {
    {"paragraph", Family::kParagraph}, {"text", Family::kText},     {"table", Family::kTable},
    {"table-column", Family::kColumn}, {"table-row", Family::kRow}, {"table-cell", Family::kCell},
    {"graphic", Family::kGraphic},
};

constexpr size_t IndexOf(Family family) { return static_cast<size_t>(family); }

/// Not every program gives its heading styles their level, but all name them alike.
uint32_t HeadingLevel(Element style, std::string_view displayName) {
  if (const auto level = ParseNumber(style["style:default-outline-level"_name])) return *level;
  // Without a level attribute, "Heading 2" gives 2, and a name that starts with another word gives
  // 0.
  return TakeWord(displayName) == "Heading" ? ParseNumber(TakeWord(displayName)).value_or(0) : 0;
}

}  // namespace

void Styles::SetNamed(Element styles) { Fill(named_, styles); }

void Styles::SetAutomatic(Element styles) { Fill(automatic_, styles); }

void Styles::Fill(Index& index, Element styles) {
  // Drops the old entries but not the records made from them. Defaults and the outline style stay
  // unless the new element names others.
  index = {};
  for (const Element style : styles) {
    if (!budget_.Spend(Cost::kStyleName)) return;
    const auto family = ParseKeyword(style["style:family"_name], kFamilyNames);
    const std::string_view name = style["style:name"_name];
    if (style.name() == "style:style"_name && family && !name.empty()) {
      // The first of two styles with the same name and family wins, while a later default style
      // replaces an earlier one.
      index.styles[IndexOf(*family)].try_emplace(name, Entry{style});
    } else if (style.name() == "style:default-style"_name && family) {
      defaults_[IndexOf(*family)].element = style;
    } else if (style.name() == "text:list-style"_name) {
      index.listStyles.try_emplace(name, style);
    } else if (style.name() == "text:outline-style"_name) {
      outlineStyle_ = style;
      if (!name.empty()) index.listStyles.try_emplace(name, style);
    }
  }
}

const DocumentStyle& Styles::Find(Family family, std::string_view name) {
  if (name.empty()) return Default(family);
  auto& automatic = automatic_.styles[IndexOf(family)];
  const auto found = automatic.find(name);
  return found == automatic.end() ? FindNamed(family, name, 0)
                                  : Read(found->second, family, true, 0);
}

Element Styles::FindListStyle(std::string_view name) const {
  for (const Index* index : {&automatic_, &named_}) {
    if (const auto found = index->listStyles.find(name); found != index->listStyles.end()) {
      return found->second;
    }
  }
  return {};
}

const DocumentStyle& Styles::Default(Family family) {
  Entry& entry = defaults_[IndexOf(family)];
  if (entry.style == nullptr) {
    DocumentStyle& style = read_.emplace_back(DocumentStyle{family, "Defaults"});
    ReadProperties(entry.element, fonts_, style.properties);
    entry.style = &style;
  }
  return *entry.style;
}

const DocumentStyle& Styles::FindNamed(Family family, std::string_view name, int depth) {
  auto& named = named_.styles[IndexOf(family)];
  const auto found = named.find(name);
  // Parents are sought only among the named styles, so the parent of an automatic style is never
  // automatic itself.
  return found == named.end() ? Default(family) : Read(found->second, family, false, depth);
}

const DocumentStyle& Styles::Read(Entry& entry, Family family, bool isAutomatic, int depth) {
  if (entry.style != nullptr) return *entry.style;
  // Ends a circle of parents: if A and B name each other, reading A reads B, which finds A in
  // progress and inherits from the default. A refusal stores nothing in the entry.
  if (entry.isBeingRead || depth > kMaxUnreadAncestors || !budget_.Spend(Cost::kStyle)) {
    return Default(family);
  }
  entry.isBeingRead = true;
  const Element element = entry.element;
  const DocumentStyle& parent =
      FindNamed(family, element["style:parent-style-name"_name], depth + 1);

  std::string_view name = element["style:display-name"_name];
  if (name.empty()) name = element["style:name"_name];
  DocumentStyle& style =
      read_.emplace_back(DocumentStyle{family, name, &parent, parent.ancestors + 1, isAutomatic,
                                       HeadingLevel(element, name), parent.properties});
  ReadProperties(element, fonts_, style.properties);
  // Comes after the properties, so that a master page forces the break whatever they say. Children
  // inherit the break with the copied properties.
  if (const auto page = element["style:master-page-name"_name]; !page.empty()) {
    masterPages_.insert(page);
    style.properties.breakBefore = true;
  }
  entry.style = &style;
  return style;
}

}  // namespace pagewright::host::odf
