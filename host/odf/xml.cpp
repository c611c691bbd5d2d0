/*
 * Parses a document in place and then walks its tree once, replacing the spelling of each name
 * with a Name, so that later searches compare those instead of strings. XmlFile::Parse runs the
 * steps in order: estimate the memory, parse, resolve the names, publish the root. Prefixes are
 * resolved by the declarations in force at each element. The methods of Element rely on the
 * finished walk, as a name that has been overwritten can no longer be read as text.
 */
#include "host/odf/xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pagewright::host::odf {
namespace {

// White space between elements is kept, since it may separate words. Embedding stores the first
// text of an element in the element itself, which saves a node and is why Resolve measures the
// value of elements too.
constexpr unsigned kParseFlags =
    pugi::parse_escapes | pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;

constexpr size_t kNodeBytes = 64;
constexpr size_t kAttributeBytes = 40;
constexpr size_t kNodeWeight = 8;

/// Whether `xml` and its tree are sure to fit. A tag makes one node at most, be it the element or
/// the text behind it; an empty element and a CDATA section can make both.
bool Fits(std::string_view xml, size_t limit) {
  // Small files skip the count: under a limit of 64 MiB, those below 2 MiB pass at once.
  if (xml.size() < limit / kNodeBytes * 2) return true;
  size_t bytes = xml.size();
  char previous = 0;
  for (const char c : xml) {
    if (c == '<' || (c == '>' && (previous == '/' || previous == ']'))) bytes += kNodeBytes;
    if (c == '=') bytes += kAttributeBytes;
    // Zero bytes are passed over, so "/" and ">" still count as neighbours in UTF-16, where zeros
    // stand between them.
    if (c != 0) previous = c;
  }
  return bytes <= limit;
}

/// Writes over the start of each name in a tree the `Name` that it stands for in its scope. The
/// shortest name has room for that, with its terminator.
class NameResolver {
 public:
  Status Resolve(pugi::xml_node element, int depth) {
    // The walk is recursive, so this limit also bounds the stack.
    if (depth > XmlFile::kMaxDepth) return Status::kNestedTooDeep;
    const size_t outerBindings = hidden_.size();
    const pugi::xml_attribute first = element.first_attribute();
    // Declarations are bound in a pass of their own, because an attribute may use a prefix that is
    // declared behind it. Bind also reads the spelling that Store overwrites, so the passes cannot
    // be merged.
    for (auto attribute = first; attribute; attribute = attribute.next_attribute()) {
      Bind(attribute);
      if (usualPrefixes_.size() > kMaxPrefixes) return Status::kTooLarge;
    }
    for (auto attribute = first; attribute; attribute = attribute.next_attribute()) {
      Store(attribute.name());
    }
    Store(element.name());
    textSize_ += std::strlen(element.value());
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) {
        RETURN_IF_FAILED(Resolve(child, depth + 1));
      } else {
        textSize_ += std::strlen(child.value());
      }
    }
    // Declarations hold for the element and its children only, so the bindings that were there on
    // entry come back before its sibling is resolved.
    UnbindTo(outerBindings);
    return Status::kOk;
  }

  size_t textSize() const { return textSize_; }

 private:
  struct Recent {
    std::string spelling;
    // Starts below the first value of `scope_`, so an unused entry never matches.
    uint64_t scope = 0;
    Name name = kUnknownName;
  };
  static constexpr size_t kRecentNames = 509;
  static constexpr size_t kMaxPrefixes = 10'000;

  void Bind(pugi::xml_attribute attribute) {
    constexpr std::string_view kDeclaration = "xmlns";
    if (*attribute.name() != kDeclaration.front()) return;
    std::string_view prefix = attribute.name();
    if (prefix != kDeclaration && !prefix.starts_with("xmlns:")) return;
    // "xmlns:text" leaves "text"; a bare "xmlns" leaves the empty prefix, which LookUp uses for
    // names without a colon.
    prefix.remove_prefix(std::min(prefix.size(), kDeclaration.size() + 1));
    std::string_view& binding = usualPrefixes_[std::string(prefix)];
    // The pointer into the map stays valid as prefixes are added, because an unordered_map does
    // not move its elements when it rehashes.
    hidden_.emplace_back(&binding, std::exchange(binding, UsualPrefix(attribute.value())));
    ++scope_;
  }

  // Goes backwards, so a prefix that was bound twice ends with its outermost value. Entries are
  // restored but not removed, and so still count towards `kMaxPrefixes`.
  void UnbindTo(size_t count) {
    for (; hidden_.size() > count; hidden_.pop_back()) {
      *hidden_.back().first = hidden_.back().second;
      ++scope_;
    }
  }

  void Store(const char* place) {
    const std::string_view spelling = place;
    const auto at = [&](size_t index) { return size_t{static_cast<uint8_t>(spelling[index])}; };
    const size_t size = spelling.size();
    // A small cache with one slot for each hash of length, middle and last character. A collision
    // only costs another lookup, as the full spelling and the scope are compared. The name must
    // not be empty, since its last character is read.
    Recent& recent = recent_[(size << 16 | at(size / 2) << 8 | at(size - 1)) % kRecentNames];
    if (recent.scope != scope_ || recent.spelling != spelling) {
      recent.spelling = spelling;
      recent.scope = scope_;
      recent.name = LookUp(spelling);
    }
    std::memcpy(const_cast<char*>(place), &recent.name, sizeof(Name));
  }

  Name LookUp(std::string_view spelling) const {
    const size_t colon = spelling.find(':');
    const bool hasPrefix = colon != std::string_view::npos;
    const auto binding =
        usualPrefixes_.find(std::string(spelling.substr(0, hasPrefix ? colon : 0)));
    if (binding == usualPrefixes_.end()) return kUnknownName;
    // If the file binds "t" to the namespace usually called "text", "t:span" is looked up as
    // "text:span".
    std::string usual(binding->second);
    return FindName(usual.append(":").append(spelling.substr(hasPrefix ? colon + 1 : 0)));
  }

  /// By the file's own prefixes.
  std::unordered_map<std::string, std::string_view> usualPrefixes_{{"xml", "xml"}};
  /// What the declarations in force have replaced.
  std::vector<std::pair<std::string_view*, std::string_view>> hidden_;
  uint64_t scope_ = 1;  ///< Changes with every binding.
  std::array<Recent, kRecentNames> recent_;
  size_t textSize_ = 0;
};

}  // namespace

std::string_view Element::operator[](Name attribute) const {
  for (auto each = node_.first_attribute(); each; each = each.next_attribute()) {
    // An absent attribute and an empty one look the same to the caller.
    if (StoredName(each.name()) == attribute) return each.value();
  }
  return {};
}

Element Element::Child(Name child) const {
  for (const Element each : *this) {
    if (each.name() == child) return each;
  }
  return {};
}

std::string_view Element::Text() const { return node_.child_value(); }

std::string_view Element::TextBehind() const { return node_.next_sibling().value(); }

size_t Element::Weight() const {
  size_t weight = kNodeWeight;
  for (auto each = node_.first_attribute(); each; each = each.next_attribute()) {
    // An element with one attribute "10" and the text "abc" weighs 8 + 10 + 11 = 29.
    weight += kNodeWeight + std::strlen(each.value());
  }
  Visit([&](std::string_view text) { weight += kNodeWeight + text.size(); },
        [&](Element child) { weight += child.Weight(); });
  return weight;
}

Status XmlFile::Parse(std::string xml, size_t memoryLimit) {
  if (!Fits(xml, memoryLimit)) return Status::kTooLarge;
  // Must be in its final place before parsing, because the tree points into this buffer instead of
  // copying the strings.
  xml_ = std::move(xml);
  const auto parsed = tree_.load_buffer_inplace(xml_.data(), xml_.size(), kParseFlags);
  if (parsed.status == pugi::status_out_of_memory) return Status::kOutOfMemory;
  if (!parsed) return Status::kDamaged;

  NameResolver resolver;
  RETURN_IF_FAILED(resolver.Resolve(tree_.document_element(), 1));
  // Set only after the names are resolved; a failure above leaves `root_` as it was.
  root_ = Element(tree_.document_element());
  textSize_ = resolver.textSize();
  return Status::kOk;
}

}  // namespace pagewright::host::odf
