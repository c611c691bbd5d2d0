// The styles and formats of a document that is being built. Whatever names a style or a format
// that there is not names none.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <tuple>

#include "host/chunker/document_builder.h"
#include "host/chunker/draft.h"

namespace pagewright::host {

class Formats {
 public:
  explicit Formats(Draft& draft);

  StyleId AddStyle(const Style& style);
  /// Equal formats get the same handle, so that handles tell whether the formatting changes.
  CharFormat Add(const HTMLCHARFMT& direct);
  ParaFormat Add(const HTMLPARAFMT& direct, CharFormat characters);
  CellFormat Add(const HTMLCELLINFO& cell, CharFormat characters, StyleId style);

  /// The format of the built-in heading style of that level.
  ParaFormat Heading(uint32_t level);
  /// The tag that all cells with these formats share.
  ChangeId CellFormatTag(CellFormat cell, const ValueFormat& value);

  CharFormat Known(CharFormat format) const;
  ParaFormat Known(ParaFormat format) const;
  CellFormat Known(CellFormat format) const;

 private:
  static constexpr size_t kHeadingLevels = 9;

  using CharKey =
      std::tuple<uint32_t, uint32_t, StyleId, Charset, uint16_t, int16_t, uint16_t, Spacing, bool,
                 Colour, Colour, std::u16string_view, Charset, const SCRIPTFONTS*>;
  using CellKey = std::tuple<uint32_t, ValueFormat::Kind, uint32_t, Colour, Colour>;

  static CharKey KeyOf(const HTMLCHARFMT& format);
  StyleId KnownStyle(StyleId id) const;
  // Copies that point into the store alone.
  HTMLCHARFMT Keep(const HTMLCHARFMT& given);
  HTMLPARAFMT Keep(const HTMLPARAFMT& given);

  Draft& draft_;
  Chunker& store_;
  std::map<CharKey, CharFormat> charFormats_;
  std::map<CellKey, ChangeId> cellFormatTags_;
  std::array<ParaFormat, kHeadingLevels> headings_;
};

}  // namespace pagewright::host
