/*
 * Turns calls for paragraphs, formats, text and tags into items of the body. `wanted_` is the
 * formatting that the next content should have and `shown_` what the items so far amount to; a
 * character item is written only when content arrives and the two differ, so formats without
 * content leave nothing behind. A provisional paragraph can still have its first item overwritten.
 * Open tags form a stack that also saves both formats, so that an aside can give them back.
 */
#include "host/chunker/flow.h"

#include <utility>

#include "host/chunker/changes.h"

namespace pagewright::host {
namespace {

constexpr CHUNKITEM kPlainParagraph{ItemKind::kParagraphStyle, 0, kNoId};

bool IsHeading(const StoredStyle* style) {
  return style != nullptr && (style->entry.info.predefined != PredefinedStyle::kNone ||
                              style->entry.outlineLevel != PredefinedStyle::kNone);
}

}  // namespace

void Flow::MakeSheetCell(CharFormat characters, StyleId style) {
  isSheetCell_ = true;
  wanted_ = cellCharacters_ = characters;
  cellStyle_ = style;
}

// A sheet's cell never gets a paragraph item, so `paragraph_` stays `kNoId` there and no paragraph
// break is written.
void Flow::Open() {
  if (paragraph_ != kNoId || isSheetCell_) return;
  paragraph_ = body_.Add(kPlainParagraph);
  begun_ = provisional_ = true;
  restated_ = false;
  wanted_ = shown_ = {};
}

void Flow::Paragraph(ParaFormat format, uint32_t listItem) {
  const Chunker& store = draft_.store();
  const StoredParaFormat& stored = store.paraFormats[format.index];
  if (isSheetCell_) return BeginLine(stored.characters);
  if (!provisional_) BreakParagraph();
  Open();

  const StyleId style = stored.paragraph.styleId;
  // Overwrites the item that `Open` added just now, or the provisional one from before.
  body_[paragraph_] = {ItemKind::kParagraphStyle, format.index, style, listItem};
  if (IsHeading(ElementAt(store.styles, style))) draft_.CountHeading();
  provisional_ = false;
  wanted_ = stored.characters;
  // The paragraph's item already brings its own characters. If a later item, such as that of a
  // note's mark, has restated them, `shown_` must stay so that the next content states the format
  // again.
  if (!restated_) shown_ = wanted_;
  // The pre-scan learns of a character style only by an item that names it.
  if (store.charFormats[wanted_.index].styleId != kNoId) Show(wanted_);
}

void Flow::HoldTable() {
  // An empty provisional paragraph becomes the table's own. One with a note's mark in it has
  // content, so it is ended and another added.
  if (!provisional_ || hasContent_) {
    BreakParagraph();
    body_.Add(kPlainParagraph);
  }
  paragraph_ = kNoId;
  begun_ = true;
  provisional_ = false;
  shown_ = {};
}

void Flow::Format(CharFormat format) {
  Open();
  wanted_ = format;
}

void Flow::Amend(const CHUNKITEM& change) {
  Open();
  // The change builds on what is in force, so a pending format has to be written before it.
  if (shown_ != wanted_) Show(wanted_);
  body_.Add(change);
  restated_ = true;
  HTMLCHARFMT amended = draft_.store().charFormats[wanted_.index];
  ApplyChange(draft_.store(), change, amended);
  wanted_ = shown_ = formats_.Add(amended);
}

void Flow::Add(const CHUNKITEM& content) {
  BeginContent();
  body_.Add(content);
}

void Flow::Text(std::u16string_view text) {
  if (text.empty()) return Open();
  BeginContent();
  body_.AddText(text);
}

void Flow::Text(std::u16string_view text, CharFormat format) {
  // Has to come before the exchange, because opening a paragraph resets `wanted_`.
  Open();
  const CharFormat before = std::exchange(wanted_, format);
  Text(text);
  wanted_ = before;
}

ChangeId Flow::Mark(TagId reference, ChangeId shared, std::u16string_view mark, CharFormat format) {
  const Stream::OpenTag tag = body_.BeginTag(reference, kNoId, shared);
  const CharFormat before = shown_;
  // With A shown and a mark in B, the items are tag begin, B, mark, A, tag end. An empty mark
  // writes no formatting.
  if (!mark.empty() && shown_ != format) Show(format);
  body_.AddText(mark);
  if (shown_ != before) Show(before);
  body_.EndTag(tag);
  return tag.change;
}

void Flow::BeginNoteText(TagId reference, ChangeId note, std::u16string_view mark,
                         CharFormat format) {
  Open();
  Mark(reference, note, mark, format);
  // The paragraph now has content and is still provisional: a following `Paragraph` formats it in
  // place, and the mark stays.
  hasContent_ = !mark.empty();
  if (hasContent_) body_.AddText(u" ");
}

void Flow::BeginTag(TagId tag, uint32_t data) {
  Open();
  tags_.push_back({body_.BeginTag(tag, data), wanted_, shown_});
  draft_.Admit(tags_.size(), kMaxNesting, Status::kNestedTooDeep);
}

void Flow::EndTag(std::optional<TagId> tag) {
  for (size_t index = tags_.size(); index-- > 0;) {
    if (!tag || tags_[index].tag.id == tag) return EndTagsFrom(index);
  }
}

void Flow::EndOpen() {
  Open();
  EndTagsFrom(0);
}

// Unlike `EndOpen`, this adds no paragraph to a flow that has none and no open tags.
void Flow::EndWithBreak() {
  EndTagsFrom(0);
  BreakParagraph();
}

void Flow::FixParagraph() {
  Open();
  provisional_ = false;
  hasContent_ = true;
}

void Flow::BreakParagraph() {
  if (paragraph_ != kNoId) body_.AddBreak(BreakType::kParagraph);
  paragraph_ = kNoId;
  hasContent_ = false;
}

void Flow::BeginLine(CharFormat characters) {
  // The first line needs no break before it, but an empty line counts: three calls without text
  // give two breaks.
  if (begun_ || hasContent_) {
    body_.Add({ItemKind::kSpecial, static_cast<uint32_t>(SpecialChar::kLineBreak)});
  }
  begun_ = true;
  wanted_ = characters != CharFormat{} ? characters : cellCharacters_;
}

void Flow::Show(CharFormat format) {
  const StyleId style = draft_.store().charFormats[format.index].styleId;
  body_.Add({ItemKind::kCharStyle, kRunStyle, style != kNoId ? style : cellStyle_, format.index});
  shown_ = format;
  restated_ = true;
}

void Flow::EndTagsFrom(size_t first) {
  for (; tags_.size() > first; tags_.pop_back()) {
    const OpenTag& open = tags_.back();
    // The end item needs a paragraph to stand in, and behind a table none is open. Opening one
    // resets the formats, so an aside's are put back only afterwards.
    Open();
    body_.EndTag(open.tag);
    // What an aside does to the formatting stays inside it.
    if (IsAside(open.tag.id)) {
      wanted_ = open.wanted;
      shown_ = open.shown;
    }
  }
}

}  // namespace pagewright::host
