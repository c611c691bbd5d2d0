/*
 * Copies and compares formatting records, and blends shadings into one colour. A record's value
 * counts only where its attribute is stated, so copying narrows the request to what the source
 * states, and comparing reports only what the record itself states. Which member belongs to which
 * attribute comes from `ForEachValue`.
 */
#include "filter/style/attributes.h"

#include <algorithm>

namespace pagewright {
namespace {

template <typename Record, typename Attrs>
void CopyValues(const Record& from, Attrs which, Record& to) {
  ForEachValue(from, [&](auto attribute, auto member) {
    if (which.Has(attribute)) to.*member = from.*member;
  });
}

}  // namespace

void CopyAttributes(const HTMLCHARFMT& from, CharAttrs which, HTMLCHARFMT& to) {
  which = which & from.stated;
  to.stated.Set(which);
  to.on = (to.on - which) | (from.on & which);
  CopyValues(from, which, to);
}

void CopyAttributes(const HTMLPARAFMT& from, ParaAttrs which, HTMLPARAFMT& to) {
  which = which & from.stated;
  // Only attributes that `ForEachValue` visits become stated; `ParaAttr::kStyle` is not among
  // them, as no style id is copied.
  ForEachValue(from, [&](ParaAttr attribute, auto) { to.stated.Set(which & attribute); });
  CopyValues(from, which, to);
}

CharAttrs NotGivenBy(const HTMLCHARFMT& reference, const HTMLCHARFMT& record) {
  const CharAttrs shared = record.stated & reference.stated;
  CharAttrs differing = record.on ^ reference.on;
  differing.Set(CharAttr::kBaseline, record.baseline != reference.baseline);
  differing.Set(CharAttr::kHeight, record.height != reference.height);
  differing.Set(CharAttr::kColour, record.colour != reference.colour);
  differing.Set(CharAttr::kBackground, record.background != reference.background);
  differing.Set(CharAttr::kFace,
                shared.Has(CharAttr::kFace) && !SameFace(record.face, reference.face));
  // Compared in whole points: at 20 twips to the point, spacings of 20 and 39 are alike.
  differing.Set(CharAttr::kSpacing,
                record.spacing / kTwipsPerPoint != reference.spacing / kTwipsPerPoint ||
                    record.spacingMode != reference.spacingMode);
  // If both state italic and height and only the heights differ, `shared - differing` is italic,
  // and height is left as the result.
  return record.stated - (shared - differing);
}

ParaAttrs NotGivenBy(const HTMLPARAFMT& reference, const HTMLPARAFMT& record) {
  ParaAttrs differing = record.stated - reference.stated;
  ForEachValue(record, [&](ParaAttr attribute, auto member) {
    // Where two members share an attribute, as the extra indents do, a difference in either is
    // enough.
    if (record.*member != reference.*member) differing.Set(record.stated & attribute);
  });
  return differing;
}

Colour Blend(const SHADING& shading) {
  constexpr uint32_t kFull = 255, kOfAPattern = 64;
  const auto intensity = static_cast<int>(shading.pattern == ShadingPattern::kByIntensity
                                              ? std::min(shading.intensity, kFull)
                                              : kOfAPattern);
  const auto channel = [&](int shift) {
    const int back = static_cast<uint8_t>(shading.background >> shift);
    const int fore = static_cast<uint8_t>(shading.foreground >> shift);
    // Signed arithmetic, as the foreground may be the darker one: from 255 towards 0 at intensity
    // 64 gives 255 - 64 = 191.
    return static_cast<uint8_t>(back + (fore - back) * intensity / static_cast<int>(kFull));
  };
  return Rgb(channel(0), channel(8), channel(16));
}

}  // namespace pagewright
