#include "filter/process/text.h"

#include <algorithm>
#include <limits>

#include "filter/instance.h"
#include "filter/process/characters.h"
#include "filter/process/counters.h"
#include "filter/services/charsets.h"
#include "filter/writer/content.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

constexpr uint32_t kPointsPerInch = kTwipsPerInch / kTwipsPerPoint;
constexpr Colour kColourKindMask = 0xFF000000;
constexpr Colour kPaletteIndexMask = 0xFFFF;

/// Black for what the section's palette lacks.
Colour HtmlProcessGetColorFromPalette(Colour colour, const HTMLINSTANCE& instance) {
  const auto& sections = instance.elements.description.sections;
  CHUNKITEM item;
  if (instance.section.index >= sections.size() ||
      !CHGetItem(instance.session.chunker, sections[instance.section.index].palette, item)) {
    return kBlack;
  }
  const std::span<const Colour> palette = CHGetPalette(instance.session.chunker, item);
  const uint32_t index = colour & kPaletteIndexMask;
  return index < palette.size() ? palette[index] : kBlack;
}

void ResolveColour(Colour& colour, const HTMLINSTANCE& instance) {
  if ((colour & kColourKindMask) == kPaletteColour) {
    colour = HtmlProcessGetColorFromPalette(colour, instance);
  }
}

/// The text of a span grows and shrinks with the drawing that it is part of.
Status ApplyTransforms(const Run& run, HTMLINSTANCE& instance) {
  const HTMLCHARFMT& record = run.characters.record;
  if (!run.range.scale || !record.stated.Has(CharAttr::kHeight)) return Status::kOk;
  constexpr double kLargestHeight = std::numeric_limits<uint16_t>::max();
  const double height = record.height * *run.range.scale;
  if (!(height >= 1)) return Status::kOk;
  return HtmlMarkupSendTextInfo({.stated = CharAttr::kHeight,
                                 .height = static_cast<uint16_t>(std::min(height, kLargestHeight))},
                                instance);
}

/// Whether the next thing to be written is the end of a line that parted a word.
bool HyphenatedLineEndFollows(ItemId id, HCHUNKER chunker) {
  for (CHUNKITEM item; CHGetItem(chunker, id, item); id = CHNextItemId(id)) {
    if (item.kind == ItemKind::kText || item.kind == ItemKind::kBreak) return false;
    if (item.kind == ItemKind::kSpecial) {
      return static_cast<SpecialChar>(item.a) == SpecialChar::kHyphenatedLineEnd;
    }
  }
  return false;
}

}  // namespace

Status HandleText(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  if (run.inSpan) RETURN_IF_FAILED(ApplyTransforms(run, instance));
  const HCHUNKER chunker = instance.session.chunker;
  std::u16string_view text = CHGetText(chunker, item);
  if (text.ends_with(u'-') && HyphenatedLineEndFollows(run.cursor, chunker)) text.remove_suffix(1);

  HTMLCHARFMT& record = run.characters.record;
  if (!record.altFont) return HtmlExportText(text, instance);
  const Status status = HtmlMarkupAltFontText(text, record, instance);
  record.altFont = false;
  return status;
}

Status HandleSpecialCharacter(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  auto character = static_cast<SpecialChar>(item.a);
  if (run.inSpan) {
    RETURN_IF_FAILED(ApplyTransforms(run, instance));
    if (character == SpecialChar::kSoftLineEnd) character = SpecialChar::kSpace;
  }
  return character == SpecialChar::kNone ? Status::kOk : HtmlExportSpecialText(character, instance);
}

Status HandleCounterField(const CHUNKITEM& item, const Run& run, HTMLINSTANCE& instance) {
  if (item.a != kParagraphCounter) return Status::kOk;
  const std::u16string_view text = FormatParagraphCounter(run.paragraph, instance);
  return text.empty() ? Status::kOk : HtmlExportText(text, instance);
}

Status HandleWordString(const CHUNKITEM& item, HTMLINSTANCE& instance) {
  std::u16string_view text;
  if (Failed(UTGetWordString(static_cast<Word>(item.a), text))) return Status::kOk;
  return HtmlExportText(text, instance);
}

Status HandleCharacterChange(Run& run, HTMLINSTANCE& instance) {
  HTMLCHARFMT& record = run.characters.record;
  run.cursor = std::max(run.cursor, CUGatherTextInfo(instance.session.chunker, run.item, record));
  if (record.stated.Has(CharAttr::kHeight)) {
    run.paragraph.largestHeight = std::max<uint32_t>(run.paragraph.largestHeight, record.height);
  }
  return SendCharacters(run.characters, instance);
}

Status SendCharacters(CharacterState& characters, HTMLINSTANCE& instance) {
  const CharAttrs stated = characters.record.stated;
  characters.inForce = stated.Has(CharAttr::kStyle) ? stated : characters.inForce | stated;
  ResolveColours(characters.record, instance);
  return HtmlMarkupSendTextInfo(characters.record, instance);
}

Status RestoreCharacters(CharacterState& characters, HTMLINSTANCE& instance) {
  // Stating the style, even none, drops all other formatting.
  characters.record.stated = characters.inForce | CharAttr::kStyle;
  RETURN_IF_FAILED(SendCharacters(characters, instance));
  return HtmlExportSetCharset(characters.record.charset, instance);
}

void ResolveColours(HTMLCHARFMT& record, const HTMLINSTANCE& instance) {
  if (record.stated.Has(CharAttr::kColour)) ResolveColour(record.colour, instance);
  if (record.stated.Has(CharAttr::kBackground)) ResolveColour(record.background, instance);
}

void TakeSectionUnits(uint32_t source, HTMLINSTANCE& instance) {
  const SECTIONINFO* section = CHGetSectionInfo(instance.session.chunker, source);
  const uint32_t units = section ? section->unitsPerInch / kPointsPerInch : 0;
  instance.section.unitsPerPoint = units != 0 ? units : kTwipsPerPoint;
}

}  // namespace pagewright
