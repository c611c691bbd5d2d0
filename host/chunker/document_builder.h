// The way of a document into the chunker. The calls follow the document's reading order, and the
// builder adds the breaks and end items that the shape in framework/chunker.h asks for:
//
//   DocumentBuilder document;
//   document.Heading(1, u"Tides").Paragraph(u"High water");
//   document.BeginNote(NoteKind::kFootnote, u"1").Text(u"At noon.").EndNote();
//
// Content begins a plain paragraph, and a text section, where none is open. Everything that is
// passed by view or span is copied. An end without its beginning does nothing, and an end closes
// what is still open inside. The limits are in host/chunker/limits.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/chunker.h"
#include "framework/formats.h"
#include "framework/numbers.h"
#include "framework/status.h"
#include "framework/utility.h"
#include "host/chunker/picture.h"

namespace pagewright::host {

/// A finished document.
using Chunks = std::shared_ptr<const Chunker>;

struct Style {
  std::u16string_view name;
  StyleKind kind = StyleKind::kParagraph;
  StyleId parent = kNoId;
  uint32_t headingLevel = 0;  ///< 1 to 9 for a heading.
  bool isTitle = false;
  HTMLPARAFMT paragraph;
  HTMLCHARFMT characters;
  HTMLCELLINFO cell{.alignment = Alignment::kGeneral,
                    .verticalAlignment = VerticalAlignment::kBottom};
  uint32_t outlineLevel = 0;  ///< 1 to 9 for a style that is a heading in the outline only.
};

/// Formatting, registered once and then named by handle. The default handle is no formatting.
struct CharFormat {
  uint32_t index = 0;
  bool operator==(const CharFormat&) const = default;
};
struct ParaFormat {
  uint32_t index = 0;
};
struct CellFormat {
  uint32_t index = 0;
};

struct ListLevel {
  NUMBERFORMAT format{NumberKind::kDecimal};
  std::u16string_view prefix, suffix;  ///< A bullet is its prefix.
  uint32_t levelsShown = 1;            ///< 3 on the third level gives "1.2.3".
  uint32_t start = 1, step = 1;
  Flags<LevelFlag> flags;
  uint32_t textPosition = 0;  ///< The tab stop behind the number.
  HTMLCHARFMT characters;     ///< What the number states beyond its paragraph.
};

/// A paragraph's place in a list.
struct ListItem {
  uint32_t list = 0;  ///< 0 for a plain paragraph.
  uint32_t level = 1;
  std::optional<uint32_t> number;  ///< Absent: one step on from the item before.
  bool ownNumbering = false;
};

struct Link {
  std::u16string_view url;  ///< "#name" leads to a bookmark.
  std::u16string_view title;
  std::u16string_view fragment;
  std::u16string_view file;
  std::u16string_view linkedDocument;  ///< A path from the document's folder.
};

struct Object {
  Picture picture;
  OBJECTINFO info;  ///< The builder fills in the locator and the name.
  std::u16string_view alternativeText;
  std::u16string_view referenceText;  ///< Can stand for the picture.
};

struct ValueFormat {
  enum Kind { kGeneral, kFixed, kPercent, kDate, kDateAndTime } kind = kGeneral;
  uint32_t decimals = 0;
  Colour negativeColour = kNoColour;
  Colour textColour = kNoColour;
};

struct SheetColumn {
  uint32_t width = kTwipsPerInch;  ///< 0 hides it.
};

struct Field {
  std::u16string_view name;
  uint32_t width = kTwipsPerInch;
  ValueFormat format;
};

struct ArchiveRecord {
  std::u16string_view name;  ///< A folder's ends with a slash.
  uint64_t size = 0;
  int64_t modified = 0;  ///< Seconds since 1970 on the archive's own clock.
};

class Assembly;

class DocumentBuilder {
 public:
  DocumentBuilder();
  ~DocumentBuilder();

  /// `Status::kTooLarge` or `Status::kNestedTooDeep` once the document has passed a limit. From
  /// then on calls do nothing, so a reader need only ask now and then.
  Status status() const;
  /// Ends whatever is open. Null when `status` is a failure. Another call gives the same document.
  Chunks Finish();
  /// A hint, in characters, that spares the copies of growing.
  void ReserveText(size_t characters);

  // Definitions, at any time. A parent is defined before the styles based on it.

  StyleId AddStyle(const Style& style);
  /// `direct.styleId` is the character style.
  CharFormat AddFormat(const HTMLCHARFMT& direct);
  /// `direct.styleId` is the paragraph style; `characters` formats the paragraph as a whole.
  ParaFormat AddFormat(const HTMLPARAFMT& direct, CharFormat characters = {});
  CellFormat AddFormat(const HTMLCELLINFO& cell, CharFormat characters, StyleId style = kNoId);
  /// Each list counts on its own. Levels beyond those given repeat the last.
  uint32_t AddList(std::span<const ListLevel> levels);
  /// A list that looks like `list` and counts on its own.
  uint32_t AddListLike(uint32_t list);
  DocumentBuilder& Property(PropertyId id, std::u16string_view value);
  DocumentBuilder& Property(std::u16string_view name, std::u16string_view value);

  // Sections. Each ends the one before. A document may have several of any type.

  DocumentBuilder& TextSection(uint32_t unitsPerInch = kTwipsPerInch);
  /// A hidden sheet shows only where an export asks for hidden content.
  DocumentBuilder& Sheet(std::u16string_view name, std::span<const SheetColumn> columns,
                         bool hidden = false);
  DocumentBuilder& Database(std::u16string_view name, std::span<const Field> fields);
  /// A bitmap, drawing, slide or chart. Its text, if it has any, follows as paragraphs.
  DocumentBuilder& GraphicSection(SectionType type, Picture picture, bool skipped = false);
  DocumentBuilder& Archive(std::span<const ArchiveRecord> records);
  DocumentBuilder& SectionTitle(std::u16string_view title);
  /// Holds from the open paragraph on while that is empty, else from the next.
  DocumentBuilder& Page(const PAGEGEOMETRY& page);
  DocumentBuilder& Palette(std::span<const Colour> colours);

  // Text.

  /// As the first call in a cell or an aside it formats the paragraph that is there already. In a
  /// sheet's cell it begins a line.
  DocumentBuilder& Paragraph(ParaFormat format = {}, const ListItem& item = {});
  DocumentBuilder& Paragraph(std::u16string_view text);
  /// A paragraph in a style "Heading N" that the builder defines.
  DocumentBuilder& Heading(uint32_t level, std::u16string_view text);
  /// The formatting of the text that follows, in place of the last; a paragraph begins with its
  /// own.
  DocumentBuilder& Format(CharFormat format);
  /// Changes what `change` states and keeps the rest.
  DocumentBuilder& Amend(const HTMLCHARFMT& change);
  /// Text that directly follows text joins its item.
  DocumentBuilder& Text(std::u16string_view text);
  DocumentBuilder& Text(std::u16string_view text, CharFormat format);  ///< Then as before.
  DocumentBuilder& Special(SpecialChar character);
  /// Where a paragraph's number, as the document gives it, ends and its text begins.
  DocumentBuilder& NumberEnd();
  DocumentBuilder& Bookmark(std::u16string_view name, bool generated = false);
  DocumentBuilder& IndexEntry(std::u16string_view text);
  DocumentBuilder& BeginLink(const Link& link);
  DocumentBuilder& EndLink();
  DocumentBuilder& Embed(const Object& object);

  // Asides. Each holds paragraphs and tables; behind it the text goes on as it was.

  /// The note's first paragraph begins with its mark. `markFormat` is that of both marks.
  DocumentBuilder& BeginNote(NoteKind kind, std::u16string_view mark, CharFormat markFormat = {});
  DocumentBuilder& EndNote();
  DocumentBuilder& BeginSubdocument(SubdocumentKind kind);
  DocumentBuilder& EndSubdocument();
  /// In a sheet, the frame belongs to the cell that is open.
  DocumentBuilder& BeginFrame(const FRAMEDATA& frame);
  DocumentBuilder& EndFrame();

  // Tables in text. Every row has a cell for each of its places, also those that a merge covers.

  DocumentBuilder& BeginTable();
  DocumentBuilder& Row(const TABLEROWINFO& row = {});  ///< The builder counts the cells.
  DocumentBuilder& Cell(const TABLECELLINFO& cell = {.width = kTwipsPerInch});
  DocumentBuilder& EndTable();

  // Sheets and databases. A short row is filled up with empty cells; a long one goes on in the
  // next.

  DocumentBuilder& SheetRow(RowHeight mode = RowHeight::kAutomatic, uint32_t height = 0);
  /// A cell whose content follows: text, formats, links, frames.
  DocumentBuilder& TextCell(CellFormat format = {}, const ValueFormat& valueFormat = {});
  DocumentBuilder& ValueCell(double value, const ValueFormat& valueFormat = {},
                             CellFormat format = {});
  /// A text cell whose text may run over the empty places to its right. It takes `places` of
  /// its row, its own among them, and shows its format's look as a text cell does.
  DocumentBuilder& SpillCell(uint32_t places, CellFormat format = {});
  /// A row that holds what the last one holds, as a file repeats it. False, and nothing done,
  /// unless that one's cells hold only text, values and their formatting, or there is none.
  bool RepeatRow(RowHeight mode = RowHeight::kAutomatic, uint32_t height = 0);
  /// Empty cells without a format take no room.
  DocumentBuilder& EmptyCells(uint32_t count, CellFormat format = {});
  DocumentBuilder& Merge(const MERGEDBLOCK& block);
  /// Keeps the text of the open sheet's cells in their own places.
  DocumentBuilder& NoSpill();

  // The rarer items.

  /// An item that needs no record, as it stands. In a sheet a cell item begins a cell.
  DocumentBuilder& Item(const CHUNKITEM& item);
  DocumentBuilder& BeginTag(TagId tag);
  DocumentBuilder& BeginOutline(uint32_t level, TagId tag = TagId::kOutline);
  DocumentBuilder& EndTag();
  DocumentBuilder& Value(double value);
  DocumentBuilder& Transform(const TRANSFORM& transform);
  DocumentBuilder& DrawnObject(bool isTitle, std::u16string_view referenceText = {});

 private:
  /// Runs `step`, unless the document is finished or has failed.
  template <typename Step>
  DocumentBuilder& Do(Step step);

  std::unique_ptr<Assembly> assembly_;
};

}  // namespace pagewright::host
