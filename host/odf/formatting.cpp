/*
 * Turns the styles of a document into styles and formats of the builder and keeps the results in
 * maps, so that a repeated request finds them again. A paragraph or cell first has its named style
 * defined, after that style's parents; then its text is registered, and last its own format, which
 * refers to both. Spans build on the run around them and use its address as part of their key, so
 * runs must stay where the maps hold them. What a look shows beyond its named styles is stated as
 * a difference.
 */
#include "host/odf/formatting.h"

#include <algorithm>

#include "host/odf/appearance.h"
#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

/// The filter follows no more parents than these.
constexpr uint32_t kMaxAncestors = 15;
// Limits the display name only; what UniqueName appends comes on top.
constexpr size_t kMaxNameBytes = 100;

/// In points, for headings that have no style.
constexpr uint16_t kHeadingHeights[Formatting::kMaxHeadingLevel] = {24, 18, 14, 12, 11,
                                                                    10, 10, 10, 10};

// The level that a style brings by itself: 0 for other families, and at most 9, so that 12 becomes
// 9 and stays within `kHeadingHeights`.
uint32_t OwnLevel(const DocumentStyle& style) {
  if (style.family != Family::kParagraph) return 0;
  return std::min(style.headingLevel, Formatting::kMaxHeadingLevel);
}

/// A share of the height is left to the direct formatting of a span, where the height is known.
HTMLCHARFMT CharactersOf(const DocumentStyle& style, uint32_t headingLevel) {
  if (style.family == Family::kText) return style.properties.characters;
  HTMLCHARFMT characters = Styled({}, style.properties);
  // A heading gets a look made up here only when its style has no parent: level 2 becomes bold at
  // 18 points. Level 0 must stay out, since the index is the level less 1.
  if (headingLevel != 0 && style.parent == nullptr) {
    characters.Switch(CharAttr::kBold);
    characters.height = kHeadingHeights[headingLevel - 1] * kTwipsPerPoint;
  }
  return characters;
}

HTMLCELLINFO CellLook(const Properties& style, ValueKind kind) {
  HTMLCELLINFO cell{.valueKind = kind,
                    .alignment = kind == ValueKind::kNumber ? Alignment::kRight : Alignment::kLeft,
                    .verticalAlignment = style.grid.verticalAlignment,
                    .wraps = style.grid.wraps,
                    .shading = style.grid.shading};
  // The kind of value decides the side, right for numbers and left for the rest, unless the style
  // states an alignment and does not align by value.
  if (style.paragraph.stated.Has(ParaAttr::kAlignment) && !style.grid.alignsByValue) {
    cell.alignment = style.paragraph.alignment;
  }
  return cell;
}

// `make` runs before the insertion and may add to the same map itself, as Define does for parents.
// References into a std::map survive later insertions, so callers can keep them and use the
// addresses of runs as keys.
template <typename Map, typename Make>
const typename Map::mapped_type& FindOrMake(Map& map, const typename Map::key_type& key,
                                            Make make) {
  const auto found = map.find(key);
  return found != map.end() ? found->second : map.emplace(key, make()).first->second;
}

}  // namespace

const Block<ParaFormat>& Formatting::OfParagraph(const DocumentStyle& style, uint32_t headingLevel,
                                                 std::optional<Indents> indents) {
  return FindOrMake(paragraphs_, {&style, headingLevel, indents}, [&] {
    const Definition& definition = Define(style.named(), headingLevel);
    HTMLPARAFMT direct = ParagraphLook(style.properties);
    // Replaced before the comparison, so that list indents are stated where they differ from those
    // of the named style.
    if (indents) {
      direct.leftIndent = indents->left;
      direct.firstIndent = indents->first;
    }
    direct.stated = Differences(direct, ParagraphLook(style.named().properties));
    // The named style has a spacing that this one takes back to 0, so the natural spacing is
    // stated in its place.
    if (direct.stated.Has(ParaAttr::kLineSpacing) && direct.lineSpacing == 0) {
      direct.lineSpacing = NaturalLineSpacing(style.properties);
    }
    if (direct.rightToLeft) direct.stated.Set(ParaAttr::kDirection);
    direct.styleId = definition.id;
    direct.stated.Set(ParaAttr::kStyle, definition.id != kNoId);

    // Registered first, because the paragraph's format takes the format of its text.
    const Run text = TextOfBlock(style, definition);
    return Block<ParaFormat>{builder_.AddFormat(direct, text.format), text};
  });
}

const Block<CellFormat>& Formatting::OfCell(const DocumentStyle& style, ValueKind kind) {
  return FindOrMake(cells_, {&style, kind}, [&] {
    const Definition& definition = Define(style.named(), 0);
    const Run text = TextOfBlock(style, definition);
    const HTMLCELLINFO cell = CellLook(style.properties, kind);
    return Block<CellFormat>{builder_.AddFormat(cell, text.format, definition.id), text};
  });
}

HTMLCELLINFO Formatting::LookOfCell(const DocumentStyle& style, ValueKind kind) {
  return CellLook(style.properties, kind);
}

const Run& Formatting::OfSpan(const Run& outer, const DocumentStyle& style) {
  // After a failure no more runs are made, and the span looks like the text around it.
  if (style.parent == nullptr || Failed(budget_.status())) return outer;
  return FindOrMake(spans_, {&outer, &style}, [&] {
    Run run = outer;
    run.shown = Styled(outer.shown, style.properties);
    // Otherwise the text style of the outer run stays in force.
    if (style.named().parent != nullptr) run.textStyle = &style.named();
    return Register(run);
  });
}

const Run& Formatting::With(const Run& outer, CharAttr attribute) {
  return FindOrMake(switched_, {&outer, attribute}, [&] {
    Run run = outer;
    run.shown.Switch(attribute);
    return Register(run);
  });
}

CharFormat Formatting::OfNoteMark() {
  // One format serves the marks of all notes; it is added when the first note asks for it.
  if (!noteMark_) {
    HTMLCHARFMT raised;
    raised.Switch(CharAttr::kSuperscript);
    noteMark_ = builder_.AddFormat(raised);
  }
  return *noteMark_;
}

/// A style states all that it shows, so that it does not depend on how the filter merges parents.
/// The level of a heading belongs to its style: one that is used at another level is defined again.
const Formatting::Definition& Formatting::Define(const DocumentStyle& style,
                                                 uint32_t headingLevel) {
  return FindOrMake(definitions_, {&style, headingLevel}, [&] {
    // A style with more ancestors is defined without a parent and still keeps its look, since it
    // states everything itself.
    const bool hasParent = style.parent != nullptr && style.ancestors <= kMaxAncestors;
    const Definition parent =
        hasParent ? Define(*style.parent, OwnLevel(*style.parent)) : Definition{};
    Style defined{
        .kind = style.family == Family::kText ? StyleKind::kCharacter : StyleKind::kParagraph,
        .parent = parent.id,
        .headingLevel = headingLevel,
        .characters = CharactersOf(style, headingLevel)};
    // What a parent states is stated again even at its default: below a bold parent, a style that
    // is not bold must state bold as off.
    defined.characters.stated = Differences(defined.characters, {}) | parent.characters.stated;
    if (style.family == Family::kParagraph) {
      defined.isTitle = style.displayName == "Title";
      defined.paragraph = ParagraphLook(style.properties);
      defined.paragraph.stated =
          Differences(defined.paragraph, Properties().paragraph) | parent.paragraphAttributes;
    }

    Definition definition{kNoId, defined.characters, defined.paragraph.stated};
    const bool isBlank = defined.characters.stated.empty() && defined.paragraph.stated.empty();
    // A style without a parent that has nothing to state is not added. Its definition keeps
    // `kNoId`, and text that uses it names no style.
    if (style.parent != nullptr || !isBlank) {
      const std::u16string name = UniqueName(style, headingLevel);
      defined.name = name;
      definition.id = builder_.AddStyle(defined);
    }
    return definition;
  });
}

/// Names become class names, of which all families share one set.
std::u16string Formatting::UniqueName(const DocumentStyle& style, uint32_t headingLevel) {
  std::string name(style.displayName.substr(0, kMaxNameBytes));
  // The same style at another level needs its own name: "Quote" at level 3 becomes "QuoteLevel3".
  // A name already taken grows by the size of the set until it is new, so a second "Quote" among 4
  // names becomes "Quote4".
  if (headingLevel != OwnLevel(style)) {
    name += headingLevel == 0 ? "Text" : "Level" + std::to_string(headingLevel);
  }
  while (!names_.insert(Widen(name)).second) name += std::to_string(names_.size());
  return Widen(name);
}

Run Formatting::TextOfBlock(const DocumentStyle& style, const Definition& definition) {
  Run run{.shown = Styled({}, style.properties), .ofBlock = definition.characters};
  if (style.named().parent == nullptr) {
    // A heading without a style keeps the look that it was given.
    HTMLCHARFMT direct = run.shown;
    // Only what `style` changes against its named one is laid over the definition: a level 1
    // heading made italic stays bold at 24 points.
    direct.stated = Differences(direct, Styled({}, style.named().properties));
    run.shown = Changed(definition.characters, direct);
  }
  // The direction belongs to the paragraph, so it is set after both ways of finding the
  // characters.
  run.shown.Switch(CharAttr::kRightToLeft, style.properties.paragraph.rightToLeft);
  return Register(run);
}

Run Formatting::Register(Run run) {
  budget_.Spend(Cost::kFormat);
  const Definition textStyle = run.textStyle != nullptr ? Define(*run.textStyle, 0) : Definition{};
  HTMLCHARFMT direct = run.shown;
  // What the block's style and the text style already give drops out: bold italic text under a
  // bold text style states italic alone.
  direct.stated = Differences(run.shown, Changed(run.ofBlock, textStyle.characters));
  direct.on = direct.on & direct.stated;
  direct.styleId = textStyle.id;
  direct.stated.Set(CharAttr::kStyle, textStyle.id != kNoId);
  // Text that its styles describe in full needs no format of its own.
  run.format = direct.stated.empty() ? CharFormat{} : builder_.AddFormat(direct);
  return run;
}

}  // namespace pagewright::host::odf
