/*
 * Replays formatting items from the stream onto a record of character or paragraph formatting. The
 * two `ApplyChange` overloads read the same item: a paragraph style sets the characters anew in
 * one and the paragraph and its list state in the other. Items carry indices into the store's
 * format lists, which are looked up here. Since each change builds on the record as it stands,
 * items have to be applied in stream order.
 */
#include "host/chunker/changes.h"

#include "host/chunker/store.h"

namespace pagewright::host {
namespace {

// These belong to the page, so a new paragraph style must not clear them.
constexpr ParaAttrs kPageAttributes{ParaAttr::kPageSize, ParaAttr::kVerticalMargins,
                                    ParaAttr::kHorizontalMargins};

/// An item may name a format that there is not; it then has the first, which states nothing.
template <typename Format>
const Format& FormatAt(const std::vector<Format>& formats, uint32_t index) {
  // The list must have at least its first entry, since any index out of range falls back to it.
  return formats[index < formats.size() ? index : 0];
}

// Replaces the whole record, so nothing of the earlier formatting remains. Style and charset count
// as stated afterwards, even if the format leaves them open.
void Reset(const HTMLCHARFMT& format, StyleId style, HTMLCHARFMT& record) {
  record = format;
  record.styleId = style;
  if (record.charset == Charset::kUnset) record.charset = Charset::kUnicode;
  record.stated.Set({CharAttr::kStyle, CharAttr::kCharset});
}

void SetParagraph(const HTMLPARAFMT& format, StyleId style, HTMLPARAFMT& record) {
  // Only the page bits survive from the old record. The fields are copied one by one for the same
  // reason: assigning the whole format would overwrite `page`.
  record.stated = (record.stated & kPageAttributes) | format.stated | ParaAttr::kStyle;
  record.styleId = style;
  record.alignment = format.alignment;
  record.rightToLeft = format.rightToLeft;
  record.lineSpacing = format.lineSpacing;
  record.spaceBefore = format.spaceBefore;
  record.spaceAfter = format.spaceAfter;
  record.leftIndent = format.leftIndent;
  record.rightIndent = format.rightIndent;
  record.firstIndent = format.firstIndent;
  record.tabInterval = format.tabInterval;
  record.tabStops = format.tabStops;
  record.shading = format.shading;
  record.borders = format.borders;
  record.largestHeight = 0;
  record.extraLeftIndent = record.extraRightIndent = 0;
}

void SetListItem(const Chunker& store, const ListItem& item, HTMLPARAFMT& record) {
  // List levels count from 1 in an item but from 0 in the store, so level 1 asks for entry 0.
  const LISTLEVELSTYLE* level = store.ListLevel(item.list, item.level - 1);
  const bool inList = level != nullptr;
  record.numbered = inList ? Numbered::kYes : Numbered::kNo;
  record.list = item.list;
  record.listLevel = inList ? item.level : 0;
  record.statedCounter = item.number.value_or(0);
  record.ownNumbering = item.ownNumbering;
  record.levelStyle = inList ? *level : LISTLEVELSTYLE{};
  // The second argument clears the bits outside a list, so that no numbering lingers from the
  // paragraph before.
  record.stated.Set({ParaAttr::kList, ParaAttr::kListLevel}, inList);
  record.stated.Set(ParaAttr::kCounterValue, item.number.has_value());
}

// The stream's words are unsigned; the cast brings negative measures back, so 0xFFFFFFFF is read
// as -1.
void SetPair(const CHUNKITEM& item, int32_t& first, int32_t& second) {
  first = static_cast<int32_t>(item.a);
  second = static_cast<int32_t>(item.b);
}

}  // namespace

void MergeCharacters(const HTMLCHARFMT& change, CharAttrs wanted, HTMLCHARFMT& record) {
  const CharAttrs taken = change.stated & wanted;
  record.stated.Set(taken);
  // Attributes taken are first switched off and then set as the change has them. If the record has
  // A and B on and the change states A as off, only B remains.
  record.on = (record.on - taken) | (change.on & taken);
  if (taken.Has(CharAttr::kStyle)) record.styleId = change.styleId;
  if (taken.Has(CharAttr::kCharset)) record.charset = change.charset;
  if (taken.Has(CharAttr::kHeight)) record.height = change.height;
  if (taken.Has(CharAttr::kBaseline)) record.baseline = change.baseline;
  if (taken.Has(CharAttr::kColour)) record.colour = change.colour;
  if (taken.Has(CharAttr::kBackground)) record.background = change.background;
  if (taken.Has(CharAttr::kSpacing)) {
    record.spacing = change.spacing;
    record.spacingMode = change.spacingMode;
  }
  if (taken.Has(CharAttr::kFace)) {
    record.face = change.face;
    record.faceCharset = change.faceCharset;
  }
  // Script fonts are not checked against `stated`: a pointer that is not null is what marks them
  // as given.
  if (wanted.Has(CharAttr::kFace) && change.scriptFonts != nullptr) {
    record.scriptFonts = change.scriptFonts;
    record.altFont = change.altFont;
  }
}

void ApplyChange(const Chunker& store, const CHUNKITEM& item, HTMLCHARFMT& record) {
  switch (item.kind) {
    case ItemKind::kParagraphStyle: {
      const HTMLCHARFMT& own =
          store.charFormats[FormatAt(store.paraFormats, item.a).characters.index];
      // The style comes from the character format itself, as the item's `b` names the paragraph's
      // style.
      return Reset(own, own.styleId, record);
    }
    // Here `c` is the format and `b` the style. An item that leaves `c` at 0 returns the text to
    // the first format.
    case ItemKind::kCharStyle: return Reset(FormatAt(store.charFormats, item.c), item.b, record);
    case ItemKind::kCharAttributes:
      // Unlike the two resets above, this leaves alone whatever the format does not state.
      return MergeCharacters(FormatAt(store.charFormats, item.c), kAllCharAttrs, record);
    case ItemKind::kCharHeight:
      record.height = static_cast<uint16_t>(item.a);
      return record.stated.Set(CharAttr::kHeight);
    case ItemKind::kCharset:
      record.charset = Charset{item.a};
      return record.stated.Set(CharAttr::kCharset);
    default: return;
  }
}

void ApplyChange(const Chunker& store, const CHUNKITEM& item, HTMLPARAFMT& record) {
  PAGEGEOMETRY& page = record.page;
  switch (item.kind) {
    case ItemKind::kParagraphStyle:
      SetParagraph(FormatAt(store.paraFormats, item.a).paragraph, item.b, record);
      // Must run on each paragraph style, since `SetParagraph` drops the stated list bits and does
      // not touch the list fields.
      return SetListItem(store, FormatAt(store.listItems, item.c), record);
    case ItemKind::kPageSize:
      SetPair(item, page.width, page.height);
      return record.stated.Set(ParaAttr::kPageSize);
    case ItemKind::kSideMargins:
      SetPair(item, page.leftMargin, page.rightMargin);
      return record.stated.Set(ParaAttr::kHorizontalMargins);
    case ItemKind::kVerticalMargins:
      SetPair(item, page.topMargin, page.bottomMargin);
      return record.stated.Set(ParaAttr::kVerticalMargins);
    default: return;
  }
}

}  // namespace pagewright::host
