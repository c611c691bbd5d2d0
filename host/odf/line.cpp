/*
 * Walks the content of one block in document order and passes text, marks, links and notes to the
 * builder. ReadElement picks the handler by name, and the run is handed down the recursion, so
 * that a span changes the format of its own content only. Use brings the builder's format up to
 * date before text goes out, and `afterSpace_` carries the handling of white space from one
 * element to the next. Drawings that do not stand in the text are set aside for Finish, which must
 * come after all content.
 */
#include "host/odf/line.h"

#include <algorithm>
#include <string>

#include "host/odf/blocks.h"
#include "host/odf/frames.h"

namespace pagewright::host::odf {
namespace {

constexpr uint32_t kMaxSpaces = 1024;
/// A long text is decoded in pieces of about this size, so that it is not held twice.
constexpr size_t kPieceBytes = 1 << 16;

/// A bookmark's name stands in a link as it does in any URL.
std::u16string TargetOf(Element link) {
  // A reference name wins over an address. Only links within the document are decoded,
  // "#My%20Mark" to "#My Mark", so that they match the name of the bookmark.
  if (const auto name = link["text:ref-name"_name]; !name.empty()) return u'#' + Widen(name);
  const std::string_view url = link["xlink:href"_name];
  return url.starts_with('#') ? Widen(DecodeUrl(url)) : Widen(url);
}

}  // namespace

void Line::Break() {
  AddSpecial(SpecialChar::kLineBreak, text_);
  // Must follow AddSpecial, which clears the flag. The new line then starts like a block, where
  // the flag is set as well.
  afterSpace_ = true;
}

void Line::Finish() {
  if (!frames_.empty()) ReadFrames(frames_, reading_);
}

void Line::ReadContent(Element parent, const Run& run) {
  parent.Visit([&](std::string_view text) { AddText(text, run); },
               [&](Element child) { ReadElement(child, run); });
}

void Line::ReadElement(Element element, const Run& run) {
  switch (element.name()) {
    case "text:span"_name: return ReadContent(element, RunOf(element, run));
    case "text:s"_name: return AddSpaces(element, run);
    case "text:tab"_name: return AddSpecial(SpecialChar::kTab, run);
    case "text:line-break"_name: return AddSpecial(SpecialChar::kLineBreak, run);
    case "text:a"_name:
    case "text:bookmark-ref"_name:
    case "text:reference-ref"_name:
    case "draw:a"_name: return ReadLink(element, RunOf(element, run));
    case "text:bookmark"_name:
    case "text:bookmark-start"_name:
    case "text:reference-mark"_name:
    case "text:reference-mark-start"_name:
      reading_.builder.Bookmark(Widen(element["text:name"_name]));
      // The format leaves these empty, but some programs have put the marked text inside.
      return ReadContent(element, run);
    case "text:alphabetical-index-mark"_name:
    case "text:user-index-mark"_name: return AddIndexEntry(element["text:string-value"_name]);
    case "text:alphabetical-index-mark-start"_name:
    // A start mark stands before the words that it marks, so the entry is taken from the text
    // behind it.
    case "text:user-index-mark-start"_name: return AddIndexEntry(element.TextBehind());
    case "text:note"_name: return ReadNote(element, run);
    case "office:annotation"_name: return ReadAnnotation(element);
    case "text:change-start"_name:
    case "text:change-end"_name: return TrackChange(element, reading_);
    default: return ReadOther(element, run);
  }
}

/// A field, like any element that is not known, is the text that it stores.
void Line::ReadOther(Element element, const Run& run) {
  if (IsDrawing(element.name())) {
    ReadDrawing(element, run);
  } else if (!IsNotShown(element.name())) {
    ReadContent(element, run);
  }
}

const Run& Line::RunOf(Element span, const Run& outer) {
  // Links come through here too, so that a text style of their own applies to their content.
  return reading_.formatting.OfSpan(
      outer, reading_.styles.Find(Family::kText, span["text:style-name"_name]));
}

void Line::Use(const Run& run) {
  const Run* shown = &run;
  // Insertion and hiding are laid over whatever the run shows. With returns the same run for the
  // same request, so text in an unchanged state has an equal format and the builder is not called
  // again.
  if (!reading_.openInsertions.empty())
    shown = &reading_.formatting.With(*shown, CharAttr::kInserted);
  if (reading_.inHiddenSection) shown = &reading_.formatting.With(*shown, CharAttr::kHidden);
  if (shown->format == format_) return;
  format_ = shown->format;
  reading_.builder.Format(format_);
}

void Line::AddText(std::string_view text, const Run& run) {
  while (!text.empty()) {
    // Takes the piece off the front of `text`, which is what ends the loop.
    const std::string_view piece = TakeCharacters(text, kPieceBytes);
    const std::u16string_view decoded = reading_.decoder.Decode(piece, afterSpace_);
    // A piece that decodes to nothing must not change the builder's format.
    if (decoded.empty()) continue;
    Use(run);
    reading_.builder.Text(decoded);
  }
}

void Line::AddSpaces(Element spaces, const Run& run) {
  // Bounds what a single element can ask for: a count of 5000 gives 1024 spaces.
  const uint32_t count = std::min(ParseCount(spaces["text:c"_name]), kMaxSpaces);
  if (!reading_.budget.Spend(Cost::kCharacter, count)) return;
  Use(run);
  reading_.builder.Text(std::u16string(count, u' '));
  // These spaces are explicit, so they do not swallow a space at the start of the text behind
  // them.
  afterSpace_ = false;
}

void Line::AddSpecial(SpecialChar character, const Run& run) {
  Use(run);
  reading_.builder.Special(character);
  afterSpace_ = false;
}

void Line::AddIndexEntry(std::string_view text) {
  if (!IsBlank(text)) reading_.builder.IndexEntry(Widen(text));
}

void Line::ReadLink(Element link, const Run& run) {
  const std::u16string target = TargetOf(link);
  // Links do not nest: an inner one leaves only its content, as does one without a target.
  if (inLink_ || target.empty()) return ReadContent(link, run);
  reading_.builder.BeginLink({target, Widen(link["office:title"_name])});
  inLink_ = true;
  ReadContent(link, run);
  inLink_ = false;
  reading_.builder.EndLink();
}

void Line::ReadNote(Element note, const Run& run) {
  const bool isEndnote = note["text:note-class"_name] == "endnote";
  const Element citation = note.Child("text:note-citation"_name);
  const std::string_view mark =
      citation.Text().empty() ? citation["text:label"_name] : citation.Text();
  Use(run);
  reading_.builder.BeginNote(isEndnote ? NoteKind::kEndnote : NoteKind::kFootnote, Widen(mark),
                             reading_.formatting.OfNoteMark());
  ReadBlocks(note.Child("text:note-body"_name), reading_);
  reading_.builder.EndNote();
  afterSpace_ = false;
}

// Leaves `afterSpace_` as it was, because the annotation puts nothing into the line: the text
// behind it goes on from the text before it.
void Line::ReadAnnotation(Element annotation) {
  reading_.builder.BeginNote(NoteKind::kAnnotation, {});
  ReadBlocks(annotation, reading_);
  reading_.builder.EndNote();
}

/// A picture stands in the text at its anchor, unless it is laid out together with other frames.
void Line::ReadDrawing(Element drawing, const Run& run) {
  // Found out at the first drawing and then kept, since the answer takes a walk through the block.
  if (!hasLayout_) hasLayout_ = HasLayout(block_);
  if (IsPicture(drawing) && !(*hasLayout_ && IsPlaced(drawing))) {
    Use(run);
    EmbedPicture(drawing, reading_);
    afterSpace_ = false;
  } else {
    frames_.push_back(drawing);
  }
}

}  // namespace pagewright::host::odf
