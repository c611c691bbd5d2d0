// Registers the styles and formats of a document with the builder, each once and on first use.
// Named styles stay styles; whatever else the text shows is stated as direct formatting.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "host/chunker/document_builder.h"
#include "host/odf/budget.h"
#include "host/odf/styles.h"

namespace pagewright::host::odf {

/// The formatting of a stretch of text.
struct Run {
  CharFormat format;
  HTMLCHARFMT shown;
  HTMLCHARFMT ofBlock;                       ///< What the paragraph's or cell's named style gives.
  const DocumentStyle* textStyle = nullptr;  ///< The innermost named one.
};

struct Indents {
  int16_t left = 0, first = 0;
  auto operator<=>(const Indents&) const = default;  // NOLINT(modernize-use-nullptr)
};

/// The formatting of a paragraph or cell, and of its text outside all spans.
template <typename Format>
struct Block {
  Format format;
  Run text;
};

class Formatting {
 public:
  static constexpr uint32_t kMaxHeadingLevel = 9;

  Formatting(DocumentBuilder& builder, Budget& budget) : builder_(builder), budget_(budget) {}

  // The results stay good as long as this object.

  /// `indents`, those of a list level, replace the style's.
  const Block<ParaFormat>& OfParagraph(const DocumentStyle& style, uint32_t headingLevel,
                                       std::optional<Indents> indents);
  const Block<CellFormat>& OfCell(const DocumentStyle& style, ValueKind kind);
  /// What the cell of that block shows beside its text.
  static HTMLCELLINFO LookOfCell(const DocumentStyle& style, ValueKind kind);
  const Run& OfSpan(const Run& outer, const DocumentStyle& style);
  /// `outer` with one attribute switched on.
  const Run& With(const Run& outer, CharAttr attribute);
  CharFormat OfNoteMark();

 private:
  struct Definition {
    StyleId id = kNoId;
    HTMLCHARFMT characters;
    ParaAttrs paragraphAttributes;
  };

  const Definition& Define(const DocumentStyle& style, uint32_t headingLevel);
  std::u16string UniqueName(const DocumentStyle& style, uint32_t headingLevel);
  Run TextOfBlock(const DocumentStyle& style, const Definition& definition);
  Run Register(Run run);

  DocumentBuilder& builder_;
  Budget& budget_;
  std::map<std::pair<const DocumentStyle*, uint32_t>, Definition> definitions_;
  std::unordered_set<std::u16string> names_;
  std::map<std::tuple<const DocumentStyle*, uint32_t, std::optional<Indents>>, Block<ParaFormat>>
      paragraphs_;
  std::map<std::pair<const DocumentStyle*, ValueKind>, Block<CellFormat>> cells_;
  std::map<std::pair<const Run*, const DocumentStyle*>, Run> spans_;
  std::map<std::pair<const Run*, CharAttr>, Run> switched_;
  std::optional<CharFormat> noteMark_;
};

}  // namespace pagewright::host::odf
