// The styles of a document by their names. Each is read, with its ancestors, when it is first used.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/odf/budget.h"
#include "host/odf/properties.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

enum class Family { kParagraph, kText, kTable, kColumn, kRow, kCell, kGraphic, kCount };

struct DocumentStyle {
  Family family = Family::kText;
  std::string_view displayName;
  const DocumentStyle* parent = nullptr;  ///< Null for the default style of a family.
  uint32_t ancestors = 0;
  bool isAutomatic = false;
  uint32_t headingLevel = 0;
  Properties properties;  ///< With all that it inherits.

  /// An automatic style is direct formatting over this one.
  const DocumentStyle& named() const { return isAutomatic ? *parent : *this; }
};

class Styles {
 public:
  explicit Styles(Budget& budget) : budget_(budget) {}

  Fonts& fonts() { return fonts_; }
  void SetNamed(Element styles);
  /// Each file of a package has automatic styles of its own. What was found before stays good.
  void SetAutomatic(Element styles);

  /// The family's default style when there is none of that name.
  const DocumentStyle& Find(Family family, std::string_view name);
  Element FindListStyle(std::string_view name) const;
  Element outlineStyle() const { return outlineStyle_; }
  /// Whether a style that was found so far begins a page of that kind.
  bool UsesMasterPage(std::string_view name) const { return masterPages_.contains(name); }

 private:
  static constexpr auto kFamilies = static_cast<size_t>(Family::kCount);

  struct Entry {
    Element element;
    const DocumentStyle* style = nullptr;
    bool isBeingRead = false;
  };
  struct Index {
    std::array<std::unordered_map<std::string_view, Entry>, kFamilies> styles;
    std::unordered_map<std::string_view, Element> listStyles;
  };

  void Fill(Index& index, Element styles);
  const DocumentStyle& Default(Family family);
  const DocumentStyle& FindNamed(Family family, std::string_view name, int depth);
  const DocumentStyle& Read(Entry& entry, Family family, bool isAutomatic, int depth);

  Budget& budget_;
  Fonts fonts_;
  Index named_, automatic_;
  std::array<Entry, kFamilies> defaults_;
  Element outlineStyle_;
  std::unordered_set<std::string_view> masterPages_;
  std::deque<DocumentStyle> read_;
};

}  // namespace pagewright::host::odf
