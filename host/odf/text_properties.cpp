/*
 * Translates the text attributes of an element into character formatting. An attribute that is
 * absent leaves the properties as they were, so the same Properties can be passed through several
 * elements and a later one overrides only what it mentions. `stated` records that a property was
 * given and `on` whether it holds, which keeps an explicit "none" apart from silence. Font names
 * go through Fonts, where declarations must be read before the first lookup of a name, because a
 * lookup stores its own answer and a later declaration does not replace it.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/odf/properties.h"
#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

constexpr size_t kMaxFaceBytes = 255;
constexpr uint32_t kLightestBold = 600;
constexpr double kMaxHeight = 1000 * kTwipsPerPoint;

/// An attribute that is on with any value but one.
struct Switch {
  Name name;
  std::string_view off;
  CharAttr attribute;
};

constexpr Switch kSwitches[] = {
    {"fo:font-style"_name, "normal", CharAttr::kItalic},
    {"fo:font-variant"_name, "normal", CharAttr::kSmallCapitals},
    {"fo:text-shadow"_name, "none", CharAttr::kShadow},
    {"style:text-outline"_name, "false", CharAttr::kOutline},
    {"style:text-line-through-style"_name, "none", CharAttr::kStrikeout},
};

constexpr CharAttrs kUnderlines{CharAttr::kUnderline, CharAttr::kDoubleUnderline,
                                CharAttr::kWordUnderline, CharAttr::kDottedUnderline};

constexpr Keyword<CharAttr> kCases[] = {{"uppercase", CharAttr::kCapitals},
                                        {"lowercase", CharAttr::kLowerCase},
                                        {"capitalize", CharAttr::kCapitalised}};
constexpr Keyword<CharAttr> kReliefs[] = {{"embossed", CharAttr::kEmbossed},
                                          {"engraved", CharAttr::kEngraved}};
constexpr Keyword<CharAttr> kDisplays[] = {{"none", CharAttr::kHidden}};

// Cuts at the first comma, then strips blanks and quotes from both ends: "'Open Sans', serif"
// becomes "Open Sans". If only padding is left, the last search finds nothing, its result plus 1
// wraps to 0, and the family is empty.
std::u16string FirstFamily(std::string_view families) {
  families = families.substr(0, std::min(families.find(','), kMaxFaceBytes));
  constexpr std::string_view kPadding = " '\"";
  families.remove_prefix(std::min(families.find_first_not_of(kPadding), families.size()));
  return Widen(families.substr(0, families.find_last_not_of(kPadding) + 1));
}

/// Of attributes that exclude each other, switches on the one that `value` names.
template <size_t kCount>
void Choose(std::string_view value, const Keyword<CharAttr> (&choices)[kCount],
            HTMLCHARFMT& characters) {
  // An absent value changes nothing, while one that matches no choice, such as "none", switches
  // them all off.
  if (value.empty()) return;
  for (const auto& [word, attribute] : choices) characters.Switch(attribute, word == value);
}

void ReadUnderline(Element element, HTMLCHARFMT& characters) {
  const auto style = element["style:text-underline-style"_name];
  const auto type = element["style:text-underline-type"_name];
  if (style.empty() && type.empty()) return;
  // The four kinds are stated and cleared together, so a double underline set earlier does not
  // survive beside a new single one. With "none" the work ends here, and the underline is
  // explicitly off.
  characters.stated.Set(kUnderlines);
  characters.on.Clear(kUnderlines);
  if (style == "none" || type == "none") return;

  // One kind at most is switched on: double goes before word by word, and that before dotted.
  if (type == "double") {
    characters.Switch(CharAttr::kDoubleUnderline);
  } else if (element["style:text-underline-mode"_name] == "skip-white-space") {
    characters.Switch(CharAttr::kWordUnderline);
  } else {
    characters.Switch(style == "dotted" ? CharAttr::kDottedUnderline : CharAttr::kUnderline);
  }
}

void ReadPosition(std::string_view value, HTMLCHARFMT& characters) {
  const std::string_view position = TakeWord(value);
  if (position.empty()) return;
  // Only the first word counts: "super 58%" raises the text by its keyword, "-33%" lowers it by
  // its sign, and "0%" switches both attributes off.
  const double rise = ParsePercentage(position).value_or(0);
  characters.Switch(CharAttr::kSuperscript, position == "super" || rise > 0);
  characters.Switch(CharAttr::kSubscript, position == "sub" || rise < 0);
}

void ReadHeight(std::string_view value, Properties& properties) {
  HTMLCHARFMT& characters = properties.characters;
  if (const uint32_t height = ParseSize(value); height != 0) {
    characters.stated.Set(CharAttr::kHeight);
    characters.height = ClampHeight(height);
  } else if (const double factor = ParsePercentage(value).value_or(0); factor > 0) {
    // At a height of 240 twips, "150%" gives 360 and multiplies the factor by 1.5. While no height
    // is known, only the factor is kept. Its upper limit stops a long chain of percentages from
    // growing without bound.
    if (characters.height != 0) characters.height = ClampHeight(characters.height * factor);
    properties.heightFactor = std::min(properties.heightFactor * factor, kMaxHeight);
  }
}

void ReadColours(Element element, HTMLCHARFMT& characters) {
  const bool isAutomatic = element["style:use-window-font-color"_name] == "true";
  if (const auto colour = ParseColour(element["fo:color"_name]); colour || isAutomatic) {
    characters.stated.Set(CharAttr::kColour);
    // The automatic colour wins over a colour given beside it.
    characters.colour = isAutomatic ? kBlack : *colour;
  }
  if (const auto background = element["fo:background-color"_name]; !background.empty()) {
    characters.stated.Set(CharAttr::kBackground);
    // A background that is no colour, such as "transparent", is stated as white, which covers a
    // background set earlier.
    characters.background = ParseColour(background).value_or(kWhite);
  }
}

void ReadSpacing(std::string_view value, HTMLCHARFMT& characters) {
  if (value.empty()) return;
  // A word such as "normal" is no length and counts as 0, which states that there is no extra
  // spacing. A negative length keeps its size and becomes condensed.
  const int32_t spacing = ParseLength(value).value_or(0);
  characters.stated.Set(CharAttr::kSpacing);
  characters.spacing = ClampIndent(std::abs(spacing));
  characters.spacingMode = spacing < 0 ? Spacing::kCondensed : Spacing::kExpanded;
  if (spacing == 0) characters.spacingMode = Spacing::kNone;
}

}  // namespace

void Fonts::Declare(Element declarations) {
  for (const Element font : declarations) {
    const auto family = font["svg:font-family"_name];
    if (!family.empty()) faces_.try_emplace(font["style:name"_name], FirstFamily(family));
  }
}

// A name without a declaration is itself read as a list of families, and the result is stored for
// the next lookup.
std::u16string_view Fonts::Face(std::string_view name) {
  const auto [face, isNew] = faces_.try_emplace(name);
  if (isNew) face->second = FirstFamily(name);
  return face->second;
}

uint16_t ClampHeight(double height) {
  // Clamped before it is rounded: the limits of 20 and 20000 twips fit into 16 bits.
  return static_cast<uint16_t>(std::lround(std::clamp<double>(height, kTwipsPerPoint, kMaxHeight)));
}

void ReadTextProperties(Element element, Fonts& fonts, Properties& properties) {
  HTMLCHARFMT& characters = properties.characters;
  for (const auto& [name, off, attribute] : kSwitches) {
    if (const auto value = element[name]; !value.empty())
      characters.Switch(attribute, value != off);
  }
  if (const auto weight = element["fo:font-weight"_name]; !weight.empty()) {
    // An empty optional compares less than any number, so "normal" is not bold; "700" is, and
    // "500" is not.
    characters.Switch(CharAttr::kBold, weight == "bold" || ParseNumber(weight) >= kLightestBold);
  }
  Choose(element["fo:text-transform"_name], kCases, characters);
  Choose(element["style:font-relief"_name], kReliefs, characters);
  Choose(element["text:display"_name], kDisplays, characters);
  ReadUnderline(element, characters);
  ReadPosition(element["style:text-position"_name], characters);
  ReadHeight(element["fo:font-size"_name], properties);
  ReadColours(element, characters);
  ReadSpacing(element["fo:letter-spacing"_name], characters);

  // The order matters: when both attributes give a face, `style:font-name` comes last and wins.
  for (const Name name : {"fo:font-family"_name, "style:font-name"_name}) {
    if (const auto face = fonts.Face(element[name]); !face.empty()) {
      characters.stated.Set(CharAttr::kFace);
      characters.face = face;
    }
  }
}

}  // namespace pagewright::host::odf
