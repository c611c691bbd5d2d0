/*
 * Writes tags, attributes and style declarations from the tag table and keeps the tag log in step
 * with them. The Try functions write nothing and return false if the tag is not allowed, markup is
 * off or the export has failed. An element begins with HtmlExportTryTag, which logs it; attributes
 * may follow until EndStartTag, and the closing functions take elements off the log from the
 * innermost outwards. All of the text passes through HtmlExportTagString, which also advances the
 * source column.
 */
#include "filter/writer/tags.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "filter/instance.h"
#include "filter/writer/cuts.h"
#include "filter/writer/text.h"

namespace pagewright {
namespace {

struct Brackets {
  std::string_view before, after;
};

// Both tables are indexed by the numeric value of TagForm and ValueForm, so their rows must stay
// in the order of those enums.
constexpr Brackets kTagBrackets[] = {{"<", ""}, {"<", ">"}, {" ", ""}, {" ", "\""}};
constexpr Brackets kValueBrackets[] = {{"\"", "\""}, {"\"", "%\""}, {" ", "pt;"}, {" ", ";"}};

bool MarkupIsOn(const HTMLINSTANCE& instance) {
  return !instance.writer.context.markupOff && !Failed(instance.failure);
}

bool MayWrite(Tag tag, const HTMLINSTANCE& instance) {
  return instance.Allows(tag) && MarkupIsOn(instance);
}

/// `opening` is what the end tag begins with.
void CloseInnermost(std::string_view opening, HTMLINSTANCE& instance) {
  // Read before Pop, which uncovers the entry below. The entry is popped even if the end tag
  // cannot be written, so callers check MarkupIsOn first where that matters.
  const Tag tag = instance.writer.log.top().tag;
  instance.writer.log.Pop();
  // A comment's end tag has no opening bracket, so its closing text stands alone before the final
  // one.
  HtmlExportTagString({tag == Tag::kComment ? "" : opening, RowOf(tag).closing, ">"}, instance);
  if (tag == Tag::kComment) instance.writer.context.commentMode = false;
  NoteEndTag(tag, instance);
}

/// Logs the element that begins, first forgetting what has ended where no break location leads.
void LogStart(Tag tag, HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  if (writer.log.IsCrowded()) {
    // Forget renumbers entries, so it gets the address of the log state in each break location and
    // updates it in place. A state stored anywhere else would afterwards name the wrong entry.
    std::array<TagLogState*, std::tuple_size_v<decltype(writer.insert.breaks)>> kept;
    std::ranges::transform(writer.insert.breaks, kept.begin(),
                           [](BREAKLOC& location) { return &location.log; });
    writer.log.Forget(kept);
  }
  writer.log.Push(tag);
}

}  // namespace

ShortText ShortText::Number(int64_t number) {
  ShortText text;
  // to_chars writes no terminator, so the size comes from the end pointer. The lowest int64_t
  // takes 20 characters.
  text.size_ = std::to_chars(text.text_, std::end(text.text_), number).ptr - text.text_;
  return text;
}

ShortText ShortText::Hex(Colour colour) {
  ShortText text;
  text.text_[text.size_++] = '#';
  // Red is in the lowest byte, and each byte gives its high digit first: 0x332211 becomes #112233.
  for (int shift : {4, 0, 12, 8, 20, 16})
    text.text_[text.size_++] = "0123456789ABCDEF"[colour >> shift & 0xF];
  return text;
}

void HtmlExportTagString(Pieces pieces, HTMLINSTANCE& instance) {
  if (!MarkupIsOn(instance)) return;
  // Counts ASCII characters and not bytes, so the column is the same in a 16-bit encoding. The
  // text is passed as uncounted because markup adds nothing to the size of a piece.
  instance.writer.context.column += HtmlMarkupWriteToUnicode(pieces, false, instance);
}

bool HtmlExportTryTag(Tag tag, TagForm form, HTMLINSTANCE& instance) {
  if (!MayWrite(tag, instance)) return false;
  // Logged before the tag is written, so that its bytes are captured as they pass. The kStart form
  // leaves the start tag open for attributes until EndStartTag.
  if (form == TagForm::kStart || form == TagForm::kStartTag) LogStart(tag, instance);
  const auto [before, after] = kTagBrackets[static_cast<size_t>(form)];
  HtmlExportTagString({before, RowOf(tag).opening, after}, instance);
  if (form == TagForm::kStartTag) instance.writer.log.EndStartTag();
  return true;
}

bool HtmlExportTryTagStr(Tag tag, std::string_view value, HTMLINSTANCE& instance, ValueForm form) {
  if (!MayWrite(tag, instance)) return false;
  const auto [before, after] = kValueBrackets[static_cast<size_t>(form)];
  HtmlExportTagString({" ", RowOf(tag).opening, before, value, after}, instance);
  return true;
}

bool HtmlExportTryTagNum(Tag tag, int64_t value, HTMLINSTANCE& instance, ValueForm form) {
  return HtmlExportTryTagStr(tag, ShortText::Number(value), instance, form);
}

bool HtmlExportTryTagColor(Tag tag, Colour colour, HTMLINSTANCE& instance, ValueForm form) {
  return HtmlExportTryTagStr(tag, ShortText::Hex(colour), instance, form);
}

void HtmlExportTryDimTagsDW(Tag tag, uint32_t first, uint32_t second, HTMLINSTANCE& instance) {
  if (first != 0) HtmlExportTryTagNum(tag, first, instance);
  // Zero stands for a dimension that is not given. This one uses the row's second name, which
  // HtmlExportTryTagNum does not write, so permission is tested here.
  if (second != 0 && instance.Allows(tag)) {
    HtmlExportTagString({" ", RowOf(tag).second, "\"", ShortText::Number(second), "\""}, instance);
  }
}

bool TryTextAttribute(Tag tag, std::u16string_view value, HTMLINSTANCE& instance) {
  // On false no quote has been opened, so there is none to close.
  if (!HtmlExportTryTag(tag, TagForm::kOpenValue, instance)) return false;
  HtmlExportTagText(value, instance);
  CloseValue(instance);
  return true;
}

bool TryUrlAttribute(Tag tag, std::u16string_view url, HTMLINSTANCE& instance) {
  if (!HtmlExportTryTag(tag, TagForm::kOpenValue, instance)) return false;
  HtmlExportTagUrl(url, instance);
  CloseValue(instance);
  return true;
}

bool TryDeclaration(Tag property, Tag keyword, HTMLINSTANCE& instance) {
  // The keyword's table text serves as the value; only the property's permission is tested.
  return HtmlExportTryTagStr(property, RowOf(keyword).opening, instance, ValueForm::kCss);
}

bool TryLoneDeclaration(Tag attribute, Tag property, Tag keyword, HTMLINSTANCE& instance) {
  // Both permissions are settled before the quote is opened, so a refused property does not leave
  // an empty attribute behind.
  if (!instance.Allows(property) || !HtmlExportTryTag(attribute, TagForm::kOpenValue, instance))
    return false;
  HtmlExportTagString({" ", RowOf(property).opening, " ", RowOf(keyword).opening, "\""}, instance);
  return true;
}

void CloseValue(HTMLINSTANCE& instance) { HtmlExportTagString({"\""}, instance); }

void EndStartTag(HTMLINSTANCE& instance) {
  HtmlExportTagString({">"}, instance);
  // Follows the bracket, so that the captured start tag is complete and can be written again as it
  // stands.
  instance.writer.log.EndStartTag();
}

// The tag is left open for attributes, and EndEmptyElement must finish it.
bool TryEmptyElement(Tag selfClosing, Tag paired, HTMLINSTANCE& instance) {
  return HtmlExportTryTag(instance.Allows(selfClosing) ? selfClosing : paired, TagForm::kStart,
                          instance);
}

void EndEmptyElement(HTMLINSTANCE& instance) {
  // The logged tag tells which form was begun. A self-closing one needs only a space before its
  // slash; a paired one needs its start tag ended and its end tag begun.
  const bool selfClosing = RowOf(instance.writer.log.top().tag).closing == "/";
  CloseInnermost(selfClosing ? " " : "><", instance);
}

uint32_t OpenDepth(const HTMLINSTANCE& instance) { return instance.writer.log.top().depth; }

// Stops when markup goes off, because CloseInnermost would go on popping entries whose end tags
// are not written.
void CloseElementsTo(uint32_t depth, HTMLINSTANCE& instance) {
  while (OpenDepth(instance) > depth && MarkupIsOn(instance)) CloseInnermost("<", instance);
}

void CloseElement(Tag tag, HTMLINSTANCE& instance) {
  const TagLog& log = instance.writer.log;
  // Without Holds the loop below would run past the bottom of the log when the tag is not open. It
  // also keeps most tags outside a cell from being closed within it. Elements inside the one named
  // are closed first.
  if (!MarkupIsOn(instance) || !log.Holds(tag)) return;
  while (log.top().tag != tag) CloseInnermost("<", instance);
  CloseInnermost("<", instance);
}

}  // namespace pagewright
