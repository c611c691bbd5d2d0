// The XML of a document, with every element and attribute name resolved to a `Name`.
#pragma once

#include <cstddef>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "framework/status.h"
#include "host/odf/names.h"

namespace pagewright::host::odf {

/// An element of an `XmlFile`. The null element has no attributes and no content.
class Element {
 public:
  /// Walks the child elements.
  struct Iterator {
    pugi::xml_node node;

    Element operator*() const { return Element(node); }
    void operator++() { node = ElementFrom(node.next_sibling()); }
    bool operator==(const Iterator&) const = default;
  };

  Element() = default;
  explicit Element(pugi::xml_node node) : node_(node) {}

  explicit operator bool() const { return !node_.empty(); }
  bool operator<(const Element& other) const { return node_ < other.node_; }
  Name name() const { return node_.empty() ? kUnknownName : StoredName(node_.name()); }
  Iterator begin() const { return {ElementFrom(node_.first_child())}; }
  Iterator end() const { return {}; }

  /// The value of an attribute. Its `data()` is null when the element does not have it.
  std::string_view operator[](Name attribute) const;
  /// The first child of that name.
  Element Child(Name child) const;
  /// The text before the first child element.
  std::string_view Text() const;
  /// The text that directly follows the element, or that which the next element begins with.
  std::string_view TextBehind() const;
  bool IsEmpty() const { return *node_.value() == 0 && node_.first_child().empty(); }
  /// A measure of the work of reading the element, in characters.
  size_t Weight() const;

  /// Visits texts and child elements in their order.
  template <typename OnText, typename OnElement>
  void Visit(OnText onText, OnElement onElement) const {
    if (const char* first = node_.value(); *first != 0) onText(std::string_view(first));
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) {
        onElement(Element(child));
      } else {
        onText(std::string_view(child.value()));
      }
    }
  }

 private:
  static Name StoredName(const char* place) {
    Name stored;
    std::memcpy(&stored, place, sizeof stored);
    return stored;
  }
  static pugi::xml_node ElementFrom(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
  }

  pugi::xml_node node_;
};

class XmlFile {
 public:
  /// The reader recurses only as its elements nest, so this limits all of it.
  static constexpr int kMaxDepth = 256;

  /// `Status::kTooLarge` when the text and its tree could take more than `memoryLimit` bytes.
  Status Parse(std::string xml, size_t memoryLimit);

  /// Null until a file has been parsed.
  Element root() const { return root_; }
  /// No fewer than the characters of its texts.
  size_t textSize() const { return textSize_; }

 private:
  std::string xml_;
  pugi::xml_document tree_;
  Element root_;
  size_t textSize_ = 0;
};

}  // namespace pagewright::host::odf
