// Copying and comparing formatting attribute by attribute.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/formats.h"

namespace pagewright {

inline constexpr CharAttrs kBoldAttributes{CharAttr::kBold, CharAttr::kOutline, CharAttr::kShadow};
inline constexpr CharAttrs kGrayAttributes{CharAttr::kEmbossed, CharAttr::kEngraved};
inline constexpr CharAttrs kUnderlineAttributes{CharAttr::kUnderline, CharAttr::kDoubleUnderline,
                                                CharAttr::kWordUnderline,
                                                CharAttr::kDottedUnderline};
/// These are stated like attributes and have no look.
inline constexpr CharAttrs kUnseenAttributes{CharAttr::kStyle, CharAttr::kCharset,
                                             CharAttr::kAnimated};

inline constexpr Colour kGray = 0x808080;
inline constexpr uint32_t kDefaultPoints = 12;

/// Calls `visit` with each attribute that has a value, and the member that holds it.
template <typename Visit>
constexpr void ForEachValue(const HTMLCHARFMT&, Visit visit) {
  visit(CharAttr::kBaseline, &HTMLCHARFMT::baseline);
  visit(CharAttr::kHeight, &HTMLCHARFMT::height);
  visit(CharAttr::kColour, &HTMLCHARFMT::colour);
  visit(CharAttr::kBackground, &HTMLCHARFMT::background);
  visit(CharAttr::kFace, &HTMLCHARFMT::face);
  visit(CharAttr::kSpacing, &HTMLCHARFMT::spacing);
  visit(CharAttr::kSpacing, &HTMLCHARFMT::spacingMode);
}

template <typename Visit>
constexpr void ForEachValue(const HTMLPARAFMT&, Visit visit) {
  visit(ParaAttr::kAlignment, &HTMLPARAFMT::alignment);
  visit(ParaAttr::kSpaceBefore, &HTMLPARAFMT::spaceBefore);
  visit(ParaAttr::kSpaceAfter, &HTMLPARAFMT::spaceAfter);
  visit(ParaAttr::kExtraIndents, &HTMLPARAFMT::extraLeftIndent);
  visit(ParaAttr::kExtraIndents, &HTMLPARAFMT::extraRightIndent);
  visit(ParaAttr::kLeftIndent, &HTMLPARAFMT::leftIndent);
  visit(ParaAttr::kRightIndent, &HTMLPARAFMT::rightIndent);
  visit(ParaAttr::kFirstIndent, &HTMLPARAFMT::firstIndent);
  visit(ParaAttr::kLineSpacing, &HTMLPARAFMT::lineSpacing);
  visit(ParaAttr::kShading, &HTMLPARAFMT::shading);
  visit(ParaAttr::kBorders, &HTMLPARAFMT::borders);
  visit(ParaAttr::kDirection, &HTMLPARAFMT::rightToLeft);
}

/// Makes `to` state those of `which` that `from` states, with its values.
void CopyAttributes(const HTMLCHARFMT& from, CharAttrs which, HTMLCHARFMT& to);
void CopyAttributes(const HTMLPARAFMT& from, ParaAttrs which, HTMLPARAFMT& to);

template <typename Record>
void CopyAttributes(const Record& from, Record& to) {
  CopyAttributes(from, from.stated, to);
}

/// What `record` states and `reference` does not state alike.
CharAttrs NotGivenBy(const HTMLCHARFMT& reference, const HTMLCHARFMT& record);
ParaAttrs NotGivenBy(const HTMLPARAFMT& reference, const HTMLPARAFMT& record);

/// Faces are told apart by their first 40 characters.
constexpr bool SameFace(std::u16string_view a, std::u16string_view b) {
  constexpr size_t kSignificant = 40;
  return a.substr(0, kSignificant) == b.substr(0, kSignificant);
}

/// The colour that a shading looks like.
Colour Blend(const SHADING& shading);

}  // namespace pagewright
