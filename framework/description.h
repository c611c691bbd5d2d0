// The document description: what the pre-scan records of a document, and the element tree reads.
// The calls add to the last section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/charset.h"
#include "framework/chunker.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

/// Items with the formatting in force at the first of them.
struct STATERANGE {
  ItemRange items;
  EXDTSTATE state;
};

struct HEADINGRECORD;

/// The titles and prefaces of a section's headings, and its own preface, cover every item of the
/// section exactly once. The section's own title lies inside one of them.
struct HEADINGBODY {
  STATERANGE title;
  STATERANGE preface;
  std::vector<HEADINGRECORD> headings;
};

struct HEADINGRECORD {
  uint32_t level = 0;
  HEADINGBODY body;
  /// Positions in the section's lists of the notes in this heading's title and preface.
  std::vector<uint32_t> footnotes, endnotes, annotations;
};

struct NOTERECORD {
  ItemRange text;
  ItemRange mark;
};

struct BOOKMARKRECORD {
  ItemId tag = kNoId;
  StringId name = kNoId;
};

struct PROPERTYRECORD {
  PropertyId id{};
  ItemRange name;
  ItemRange value;
};

struct CELLFRAME {
  ChangeId change = kNoId;
  ItemRange tag;
  uint32_t row = 0, column = 0;
};

struct ROWRECORD {
  RowHeight heightMode = RowHeight::kUnstated;
  uint32_t height = 0;
  std::vector<CELLFRAME> frames;
};

struct SECTIONRECORD {
  SectionType type{};
  uint32_t source = 0;  ///< The chunker's section. All records of an archive have the same.
  bool skipped = false;
  ItemRange items;
  StringId titleProperty = kNoId;  ///< When it is set, `body.title` is not.
  HEADINGBODY body;
  ItemId palette = kNoId;

  uint32_t rows = 0, columns = 0;
  uint32_t rowsPerGrid = 0, columnsPerGrid = 0;
  std::vector<ROWRECORD> rowRecords;  ///< By row; the last rows may have none.

  std::vector<NOTERECORD> footnotes, endnotes, annotations;
  std::vector<ItemRange> headers, footers;
  std::vector<BOOKMARKRECORD> bookmarks;
};

struct EXDTDOCUMENT {
  Charset defaultCharset = Charset::kUnset;
  std::u16string sourceFileName, cssFileName, jsFileName;
  std::vector<PROPERTYRECORD> properties;
  std::vector<SECTIONRECORD> sections;
  bool awaitsParagraphEnd = false;  ///< A heading's title is open: call `EXDTEndParagraph`.
};

EXDTSTATE EXDTInitState();

/// `items.last` may be `kNoId`: to the end of the document.
void EXDTAddSection(EXDTDOCUMENT& description, uint32_t source, ItemRange items, SectionType type,
                    bool skipped);
/// A heading that begins inside a table or an aside stays part of the text around it.
void EXDTAddHeadingLevel(EXDTDOCUMENT& description, ItemId first, const EXDTSTATE& state,
                         uint32_t level);
void EXDTRestartHeadings(EXDTDOCUMENT& description);
void EXDTEndParagraph(EXDTDOCUMENT& description, const EXDTSTATE& state, ItemId paragraphEnd);
void EXDTSetSectionTitle(EXDTDOCUMENT& description, const EXDTSTATE& state, ItemRange items);
void EXDTSetSectionTitlePropertyString(EXDTDOCUMENT& description, StringId title);
void EXDTAddNote(EXDTDOCUMENT& description, NoteKind kind, const NOTERECORD& note);
void EXDTAddBookmark(EXDTDOCUMENT& description, const BOOKMARKRECORD& bookmark);
void EXDTAddProperty(EXDTDOCUMENT& description, const PROPERTYRECORD& property);
void EXDTAddSubdoc(EXDTDOCUMENT& description, SubdocumentKind kind, ItemRange items);
void EXDTAddPalette(EXDTDOCUMENT& description, ItemId palette);
void EXDTAddRowHeight(EXDTDOCUMENT& description, uint32_t row, RowHeight mode, uint32_t height);
void EXDTAddSpreadSheetDimension(EXDTDOCUMENT& description, uint32_t rows, uint32_t columns);
void EXDTAddCellFrame(EXDTDOCUMENT& description, const CELLFRAME& frame);

/// Nests the headings and closes every open range. Only after it is the description whole.
Status EXDTPatchup(EXDTDOCUMENT& description, HCHUNKER chunker);

}  // namespace pagewright
