/*
 * Hands character formatting to the writer and splits text by font. HtmlMarkupSendTextInfo applies
 * what a record states: the style first, the attributes on top of it, and the charset last.
 * HtmlMarkupAltFontText cuts a text into runs that share a font slot and writes each with the
 * slot's face and height, putting the ordinary formatting back after each run.
 */
#include "filter/process/characters.h"

#include <algorithm>

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/style/characters.h"
#include "filter/writer/content.h"
#include "filter/writer/escapes.h"

namespace pagewright {
namespace {

/// Null for the record's ordinary font.
const FONTSLOT* SlotOf(char16_t character, const HTMLCHARFMT& record) {
  const SCRIPTFONTS& fonts = *record.scriptFonts;
  // The first match wins: right-to-left formatting goes before any look at the character, and
  // ASCII is tested before the scripts, so a space between Asian words falls in the ASCII slot. A
  // slot without a face counts as the ordinary font.
  const FONTSLOT* slot = record.stated.Has(CharAttr::kRightToLeft) ? &fonts.rightToLeft
                         : character < kAsciiEnd                   ? &fonts.ascii
                         : UTIsMidEast(character, record.charset)  ? &fonts.middleEastern
                         : UTIsAsian(character, record.charset)    ? &fonts.asian
                                                                   : nullptr;
  return slot != nullptr && !slot->face.empty() ? slot : nullptr;
}

}  // namespace

Status HtmlMarkupSendTextInfo(const HTMLCHARFMT& record, HTMLINSTANCE& instance) {
  if (record.stated.Has(CharAttr::kStyle)) HtmlExportSetStyle(record.styleId, instance);
  HtmlExportSetCharAttr(record, instance);

  // What a generic charset means depends on the face.
  const bool changesMeaning =
      IsGeneric(record.charset) && record.stated.Has({CharAttr::kFace, CharAttr::kStyle});
  if (record.charset == Charset::kUnset ||
      !(record.stated.Has(CharAttr::kCharset) || changesMeaning))
    return Status::kOk;
  return HtmlExportSetCharset(record.charset, instance);
}

Status HtmlMarkupAltFontText(std::u16string_view text, const HTMLCHARFMT& record,
                             HTMLINSTANCE& instance) {
  if (record.scriptFonts == nullptr) return HtmlExportText(text, instance);
  const CharacterFormatting ordinary = instance.style.characters;
  while (!text.empty()) {
    const FONTSLOT* slot = SlotOf(text.front(), record);
    // A low surrogate never starts a new run, so a pair is not torn between two fonts.
    const auto end = std::ranges::find_if(
        text, [&](char16_t unit) { return !IsLowSurrogate(unit) && SlotOf(unit, record) != slot; });
    const size_t length = std::max<size_t>(end - text.begin(), 1);
    if (slot != nullptr) {
      HtmlExportSetCharAttr({.stated = {CharAttr::kFace, CharAttr::kHeight},
                             .height = slot->height,
                             .face = slot->face,
                             .faceCharset = slot->charset},
                            instance);
    }
    // A Unicode text stays one, whatever charset a font of it has.
    const bool slotsCharset = slot != nullptr && !IsUnicode(record.charset);
    RETURN_IF_FAILED(HtmlExportSetCharset(slotsCharset ? slot->charset : record.charset, instance));
    const Status status = HtmlExportText(text.substr(0, length), instance);
    // Put back before the status is checked, so that a failure does not leave the slot's font
    // behind.
    instance.style.characters = ordinary;
    RETURN_IF_FAILED(status);
    text.remove_prefix(length);
  }
  // The last run may have set the charset of its slot.
  return HtmlExportSetCharset(record.charset, instance);
}

}  // namespace pagewright
