// The styles of an export, and the character formatting that is wanted and written.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filter/common.h"
#include "framework/flags.h"
#include "framework/formats.h"

namespace pagewright {

struct HTMLSTYLE {
  ByteString className;
  /// With all that the style inherits.
  HTMLPARAFMT paraFmt;
  HTMLCHARFMT charFmt;
  bool used = false;
  bool charRuleUsed = false;
};

struct StyleTable {
  Memory* memory;
  std::pmr::deque<HTMLSTYLE> styles{memory};
  /// Null for an unnamed style that states nothing. Unnamed styles that are alike share a record.
  std::pmr::unordered_map<StyleId, HTMLSTYLE*> byId{memory};
  std::pmr::unordered_map<ByteString, HTMLSTYLE*> unnamedByContent{memory};
  std::pmr::unordered_set<ByteString> classNames{memory};  ///< In lower case.
  size_t generatedNames = 0;  ///< Given to styles without a name of their own, from 1.
  std::pmr::set<WideString> mappedFaces{memory};
};

/// The formatting of the text to come, sorted by the means that will show it.
struct CharacterFormatting {
  HTMLSTYLE* charStyle = nullptr;
  HTMLCHARFMT direct;      ///< What the document states beside the styles.
  HTMLCHARFMT totalStyle;  ///< By the class rules in effect.
  HTMLCHARFMT byCss;       ///< By style attributes.
  HTMLCHARFMT byTags;      ///< By the font tag, attribute tags or a comment.
};

/// In the order in which the tags nest.
enum class AttributeTag : uint8_t {
  kSubscript = 0x1,
  kSuperscript = 0x2,
  kBold = 0x4,
  kItalic = 0x8,
  kStrikeout = 0x10,
  kEmphasis = 0x20,
  kWordUnderline = 0x40,
  kUnderline = 0x80,
};

/// The attributes of a font tag; 0 or empty for none.
struct HTMLFONTSTATE {
  Colour colour = kBlack;
  uint32_t size = 0;
  std::u16string_view face;

  bool operator==(const HTMLFONTSTATE&) const = default;
};

struct StyleSpan {
  HTMLCHARFMT characters;  ///< All that holds inside it by style attributes.
  bool rightToLeft = false;
  bool gray = false;  ///< It declares the gray colour, whatever `characters` says.
};

/// The inline markup that is open.
struct WrittenCharacters {
  Memory* memory;
  HTMLSTYLE* classSpan = nullptr;
  std::pmr::vector<StyleSpan> spans{memory};
  std::optional<HTMLFONTSTATE> font;
  Flags<AttributeTag> attributeTags;
  bool blockRightToLeft = false;
  bool runRightToLeft = false;  ///< Of the last run that was marked.
};

/// How much of a layer of inline markup is to be closed.
enum class Closing { kOutdated, kAll };

struct StyleState {
  Memory* memory;
  StyleTable table{memory};
  CharAttrs cssAttributes;  ///< Those that the flavour can state in CSS.

  HTMLSTYLE* paraStyle = nullptr;
  HTMLPARAFMT paragraph;  ///< With what its style states. What is not stated is 0.
  CharacterFormatting characters;
  std::u16string_view face;  ///< The last one set, which decides what a generic charset means.

  WrittenCharacters written{memory};
};

}  // namespace pagewright
