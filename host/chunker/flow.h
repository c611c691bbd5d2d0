// One flow of text while it is being built: a section's, a cell's or an aside's. It begins and
// ends the paragraphs, and states the character formatting where content needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/chunker/document_builder.h"
#include "host/chunker/draft.h"
#include "host/chunker/formats.h"

namespace pagewright::host {

class Flow {
 public:
  Flow(Draft& draft, Formats& formats) : draft_(draft), body_(draft.body()), formats_(formats) {}

  /// Makes it the content of a sheet's cell, which has lines in place of paragraphs.
  void MakeSheetCell(CharFormat characters, StyleId style);

  /// Whether it has had a paragraph.
  bool begun() const { return begun_; }
  /// Whether a paragraph with content is open.
  bool hasContent() const { return hasContent_; }

  /// Opens a plain paragraph unless one is open. Until it has content it is provisional: the next
  /// `Paragraph` or table takes it over.
  void Open();
  void Paragraph(ParaFormat format, uint32_t listItem);
  /// Adds the paragraph that a table stands in. None is open behind the table.
  void HoldTable();

  void Format(CharFormat format);
  /// Adds a character change that keeps the rest of the formatting.
  void Amend(const CHUNKITEM& change);

  /// Readies the paragraph for content.
  void BeginContent() {
    if (!hasContent_ || provisional_) FixParagraph();
    if (shown_ != wanted_) Show(wanted_);
  }
  void Add(const CHUNKITEM& content);
  void Text(std::u16string_view text);
  void Text(std::u16string_view text, CharFormat format);
  /// A note's mark. The formatting goes back inside its tag, which the filter may pass over.
  ChangeId Mark(TagId reference, ChangeId shared, std::u16string_view mark, CharFormat format);
  /// Begins a note's text with its own mark, which leaves the paragraph provisional.
  void BeginNoteText(TagId reference, ChangeId note, std::u16string_view mark, CharFormat format);

  void BeginTag(TagId tag, uint32_t data = kNoId);
  /// Ends the innermost tag, or the innermost one of `tag` with all inside it.
  void EndTag(std::optional<TagId> tag);

  /// Ends its tags and leaves its last paragraph, which it makes sure of, without a break.
  void EndOpen();
  /// Ends its tags and its last paragraph.
  void EndWithBreak();

 private:
  struct OpenTag {
    Stream::OpenTag tag;
    CharFormat wanted, shown;
  };

  void FixParagraph();
  void BreakParagraph();
  void BeginLine(CharFormat characters);
  void Show(CharFormat format);
  void EndTagsFrom(size_t first);

  Draft& draft_;
  Stream& body_;
  Formats& formats_;
  std::vector<OpenTag> tags_;

  ItemId paragraph_ = kNoId;  ///< The first item of the open paragraph.
  bool begun_ = false;
  bool provisional_ = false;
  bool hasContent_ = false;
  bool restated_ = false;  ///< An item has changed the paragraph's own character formatting.
  CharFormat wanted_, shown_;

  bool isSheetCell_ = false;
  CharFormat cellCharacters_;
  StyleId cellStyle_ = kNoId;
};

}  // namespace pagewright::host
