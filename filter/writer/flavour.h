// The markup flavour of an export: which rows of the tag table and which features it may use.
#pragma once

#include <array>
#include <cstdint>

#include "filter/data/tags.h"
#include "framework/flags.h"

namespace pagewright {

/// Bit n is feature mask n.
enum class Feature : uint32_t {
  kNestedTableLines = 1 << 1,
  kEmptyRowLines = 1 << 2,
  kEmptyColumnLines = 1 << 3,
  kIndentBySpaces = 1 << 4,
  kMarginByBlockquote = 1 << 5,
  kFirstLineIsSpace = 1 << 7,
  kMarginByList = 1 << 8,
  kSpaceByBlankLines = 1 << 10,
  kFallbackTags = 1 << 12,
  kPlainLists = 1 << 13,
  kAlignByDiv = 1 << 14,
  kTabScript = 1 << 16,
  kNumericReferences = 1 << 17,
  kAlignByCentre = 1 << 18,
  kEmptyCells = 1 << 19,
  kPositionedFrames = 1 << 21,
  kNamedNoBreakSpace = 1 << 22,
};

/// The bits of `Option::kFontFlags`.
enum class FontFlag : uint32_t { kNoSizes = 0x1, kNoColours = 0x2, kNoFaces = 0x4 };

class Flavour {
 public:
  static constexpr uint32_t kDefault = 23;

  /// `number` is the value of `Option::kFlavour`.
  explicit Flavour(uint32_t number = kDefault);

  bool Allows(Tag tag) const { return allowed_[static_cast<size_t>(tag)]; }
  bool Has(Feature feature) const { return features_.Has(feature); }
  /// Whether class attributes, and so a style sheet, are used.
  bool UsesClasses() const {
    return Allows(Tag::kParaClass) || Allows(Tag::kDivClass) || Allows(Tag::kSpanClass);
  }
  Flags<FontFlag> fontFlags() const { return fontFlags_; }

  void Disable(Flags<Feature> features);
  void SetFontFlags(Flags<FontFlag> flags);

 private:
  void DecideTags();

  uint16_t bit_;
  Flags<Feature> features_;
  Flags<FontFlag> fontFlags_;
  std::array<bool, kTagCount> allowed_{};
};

}  // namespace pagewright
