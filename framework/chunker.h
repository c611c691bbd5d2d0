// The chunker: a document's content as a sequence of items, and the queries over it. Item ids rise
// in document order. What a query gives by pointer, span or view stays good while the document is
// open. Any of them may throw `BailOut`.
//
// A text section is shaped like this; `inline` is anything that is not named here:
//
//   section   := kSectionChange kCharset unseen* block* break(kSectionEnd)
//   unseen    := what shows nothing where it stands: properties, number texts, headers, the page
//   block     := paragraph break(kParagraph) | table
//   paragraph := kParagraphStyle inline*
//   table     := kParagraphStyle kTableBegin (cell+ break(kRow))+ kTableEnd
//   cell      := block* paragraph break(kCell)
//   aside     := kTagBegin block* paragraph kTagEnd         (a note's text, a frame, a header)
//   note      := kNote kTagBegin(reference) mark kTagEnd aside(kSubdocument)
//   frame     := kFrameAnchor aside(kFrame) | kStackedFrameAnchor aside(kStackedFrame)
//
// A sheet or database has its columns, then its cells in reading order, each a cell item and its
// content, with a row's `kRowHeight` behind that row's cells. An empty cell has no items: a
// `kEmptyCells` counts the places of those before an item that stands at a place of its own. An
// archive is a database whose records end in break(kRecord).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "framework/charset.h"
#include "framework/flags.h"
#include "framework/formats.h"
#include "framework/status.h"

namespace pagewright {

class Chunker;
using HCHUNKER = const Chunker*;

enum class ItemKind : uint32_t {
  kBreak = 0,            ///< a: `BreakType`
  kPalette = 2,          ///< a: first colour, b: their number
  kSectionChange = 5,    ///< a: section record
  kSectionProperty = 6,  ///< a: string, b: `kTitleProperty` when it is the section's title
  kText = 7,             ///< a: first character, b: their number
  kCharAttributes = 8,   ///< Changes some character attributes and keeps the others.
  kCharHeight = 9,       ///< a: height
  kTableBegin = 16,
  kTableEnd = 17,
  kSideMargins = 20,     ///< a: left, b: right
  kSpecial = 24,         ///< a: `SpecialChar`
  kCharset = 25,         ///< a: `Charset`
  kObject = 26,          ///< a: object record
  kParagraphStyle = 28,  ///< b: style or `kNoId`. Sets all paragraph and character formatting anew.
  kCounter = 31,         ///< a: `kParagraphCounter`, b: list level from 0
  kPageSize = 34,        ///< a: width, b: height
  kVerticalMargins = 37,  ///< a: top, b: bottom
  kSubdocumentBody = 43,  ///< b: change id of its text, c: key
  kNote = 44,             ///< a: `NoteKind`, b: change id of its tags
  kFrameAnchor = 45,      ///< b: change id of its tag, c: `FRAMEDATA`
  kSubdocumentUse = 47,   ///< b: `SubdocumentKind` bits, c: key
  kTagBegin = 67,         ///< a: `TagId`, b: change id, c: the tag's data
  kTagEnd = 68,           ///< a: `TagId`, b: change id
  kPlainValueCell = 70,   ///< c: `Alignment` in the high half
  kPlainTextCell = 71,    ///< c: `Alignment` in the high half, `PlainCellFlag` bits
  kValueCell = 72,        ///< a: `CellFlag` bits, b: style, c: change id of its format tag
  kTextCell = 73,         ///< Like `kValueCell`.
  kFieldCell = 74,
  kColumnsBegin = 76,
  kColumn = 77,
  kColumnsEnd = 78,
  kFieldsBegin = 80,
  kFieldsEnd = 81,
  kField = 82,
  kFieldProperty = 83,  ///< b: in its top six bits, how a name field parts its path
  kNumberSystem = 84,   ///< a, b: `NUMBERSYSTEM`
  kEmptyCells = 86,     ///< a, b: the low and the high half of their number
  /// Like `kTextCell`, and in the high half of a the places that its text may take, its own
  /// among them.
  kSpillCell = 87,
  kWordString = 90,  ///< a: `Word`
  kCharStyle = 95,   ///< a: `kRunStyle`, b: style or `kNoId`. Sets all character formatting anew.
  kStackedFrameAnchor = 110,  ///< Like `kFrameAnchor`.
  kDocumentCharset = 123,     ///< a: `Charset`
  kRowHeight = 145,           ///< a: `RowHeight`, b: height
  kValue = 224,               ///< c: `kNoValue` when there is none
  kTransform = 265,           ///< a: `TRANSFORM`
  kDrawnObject = 804,         ///< a: `DRAWNOBJECT`
  kSpanBegin = 1024,
  kSpanEnd = 1025,
};

constexpr bool IsFrameAnchor(ItemKind kind) {
  return kind == ItemKind::kFrameAnchor || kind == ItemKind::kStackedFrameAnchor;
}

struct CHUNKITEM {
  ItemKind kind{};
  uint32_t a = 0, b = 0, c = 0;
};

/// A set of item kinds, by their numbers: the framework knows more kinds than it names here.
class ItemKinds {
 public:
  constexpr ItemKinds(std::initializer_list<uint32_t> kinds) {
    for (uint32_t kind : kinds) words_[kind / 64] |= uint64_t{1} << kind % 64;
  }
  constexpr bool Has(ItemKind kind) const {
    const auto number = static_cast<uint32_t>(kind);
    return number < 64 * std::size(words_) && (words_[number / 64] >> number % 64 & 1) != 0;
  }

 private:
  uint64_t words_[16] = {};
};

inline constexpr ItemKinds kCharacterChanges{8, 9, 10, 25, 28, 60, 61, 62, 63, 64, 65, 94, 95, 119};
inline constexpr ItemKinds kParagraphChanges{12, 13, 14, 21, 22, 23, 28, 29,  30,  34,  56,  57,
                                             58, 59, 93, 95, 97, 98, 99, 100, 101, 102, 103, 172};
inline constexpr ItemKinds kNumberTextChanges{8, 9, 10, 25, 60, 108, 119};
inline constexpr ItemKinds kCellItems{70, 71, 72, 73, 74, 87};
inline constexpr ItemKinds kTransformEnds{776, 779, 783, 803, 805};

inline constexpr uint32_t kTitleProperty = 1;
inline constexpr uint32_t kParagraphCounter = 10;
inline constexpr uint32_t kRunStyle = 32;
inline constexpr uint32_t kNoValue = 9;

enum class BreakType : uint32_t {
  kParagraph = 1,
  kSectionEnd = 2,
  kDocumentEnd = 3,
  kRecord = 5,
  kNumberEnd = 12,
  kRow = 19,
  kCell = 20,
  kLine = 21,
  kOtherParagraph = 22,
};

enum class SpecialChar : uint16_t {
  kNone = 0,
  kTab = 1,
  kPageBreak = 4,
  kLineBreak = 5,
  kNoBreakSpace = 6,
  kNoBreakHyphen = 7,
  kPageNumber = 8,
  kDate = 9,
  kTime = 10,
  kSoftLineEnd = 13,
  kSpace = 14,
  kOtherSpace = 15,
  kHyphenatedLineEnd = 16,
};

enum class TagId : uint32_t {
  kGeneratedContents = 0x00170000,
  kGeneratedIndex = 0x00180000,
  kOutline = 0x00160008,  ///< `OUTLINEDATA`
  kIndexEntry = 0x200C0000,
  kOutlineAside = 0x20160008,  ///< `OUTLINEDATA`
  kPropertyName = 0x201C0000,
  kAttributeScope = 0x20200008,
  kBookmark = 0x80020008,   ///< `BOOKMARKDATA`
  kHyperlink = 0x8003000C,  ///< `HYPERLINKDATA`
  kFootnoteReference = 0x80050000,
  kAnnotationReference = 0x80060000,
  kEndnoteReference = 0x80070000,
  kUntitledHyperlink = 0x801D0010,  ///< `HYPERLINKDATA`
  kProperty = 0xA0010004,           ///< `PROPERTYDATA`
  kFrame = 0xA0090000,
  kSubdocument = 0xA00A0000,
  kCellFormat = 0xA0100000,
  kNumberText = 0xA0120000,
  kObjectText = 0xA0150000,
  kOtherSubdocument = 0xA0250000,
  kStackedFrame = 0xA0260000,
  kDrawnObjectText = 0xE0240000,
};

/// Whether the tag's content stands aside from the text around it.
constexpr bool IsAside(TagId tag) { return (static_cast<uint32_t>(tag) & 0x20000000) != 0; }
/// Whether the tag holds a contents or index that the application made.
constexpr bool IsGenerated(TagId tag) {
  return tag == TagId::kGeneratedContents || tag == TagId::kGeneratedIndex;
}

enum class SectionType : uint32_t {
  kWordProcessor = 0,
  kSpreadsheet = 1,
  kDatabase = 2,
  kUnconverted = 3,
  kBitmap = 4,
  kArchive = 5,
  kVectorGraphic = 6,
  kPresentation = 7,
  kChart = 8,
};

constexpr bool IsGridSection(SectionType type) {
  return type == SectionType::kSpreadsheet || type == SectionType::kDatabase;
}

enum class NoteKind : uint32_t { kFootnote = 1, kEndnote = 2, kAnnotation = 3 };
enum class SubdocumentKind : uint32_t { kHeader = 8, kFooter = 16 };
enum class CellFlag : uint32_t { kHasStyle = 0x1, kFormatByChangeId = 0x2 };
enum class PlainCellFlag : uint32_t {
  kBold = 0x1,
  kItalic = 0x2,
  kUnderline = 0x4,
  kStrikeout = 0x8
};

/// Ids up to 61 have localised names; from `kFirstNamed` up a property brings its own.
enum class PropertyId : uint32_t {
  kComment = 1,
  kKeywords = 2,
  kLastAuthor = 3,
  kAuthor = 4,
  kSubject = 5,
  kTitle = 6,
  kCreated = 7,
  kModified = 8,
  kLanguage = 9,
  kApplication = 10,
  kFirstNamed = 62,
};

/// Both ends belong to it.
struct ItemRange {
  ItemId first = kNoId, last = kNoId;
  constexpr bool exists() const { return first != kNoId; }
};

struct SECTIONINFO {
  SectionType type{};
  bool skipped = false;  ///< A hidden slide, in the formats that have them.
  /// A sheet that its document hides. It is hidden content, shown only where an export asks for
  /// that.
  bool hidden = false;
  ItemRange items;
  uint32_t unitsPerInch = 0;  ///< Of character heights; 0 for twips.
};

/// A string of the document, in 16-bit codes of its charset.
struct PROPERTYSTRING {
  std::u16string_view text;
  Charset charset = Charset::kUnicode;
};

struct OUTLINEDATA {
  uint32_t level = 1;
};

struct BOOKMARKDATA {
  bool generated = false;  ///< By the application, not by the author.
  StringId name = kNoId;
};

struct HYPERLINKDATA {
  uint32_t locator = kNoId;
  StringId title = kNoId;
};

struct PROPERTYDATA {
  PropertyId id{};
};

enum class FramePosition : uint32_t {
  kFarSide = 0x4,
  kOnPage = 0x8,
  kInMargins = 0x20,
  kCentred = 0x80
};
enum class FrameFlag : uint32_t { kWithParagraph = 0x20, kSpansParagraphs = 0x40 };
enum class FrameSize : uint32_t {
  kOpenWidth = 0x2,
  kOpenHeight = 0x4,
  kGrows = 0x8,
  kFillsLine = 0x10
};

struct FRAMEDATA {
  Flags<FramePosition> horizontal, vertical;
  int32_t x = 0, y = 0;
  Flags<FrameFlag> flags;  ///< Without any, the frame stays in the flow.
  Flags<FrameSize> sizing;
  uint32_t width = 0, height = 0;  ///< 0 when open.
  uint32_t stackingOrder = 0;
  uint32_t row = 0, column = 0;  ///< In a sheet, the cell that holds it.
};

enum class LocatorFlag : uint32_t {
  kFile = 0x2,
  kUrl = 0x80,
  kLinkedDocument = 0x100,
  kFragment = 0x200,
  kInlineText = 0x4000,
};

struct LOCATOR {
  Flags<LocatorFlag> flags;
  StringId url = kNoId, file = kNoId, fragment = kNoId;
  StringId linkedDocument = kNoId;  ///< For `CHDoFilterSpecial`.
  uint32_t textKey = 0;             ///< Finds the text that can stand for an inline object.
};

enum class ObjectFlag : uint32_t { kIgnoreSize = 0x4, kTextMayReplace = 0x100 };

struct OBJECTINFO {
  uint32_t nativeWidth = 0, nativeHeight = 0;
  uint32_t width = 0, height = 0;                                    ///< As shown.
  int32_t cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;  ///< Of the native size.
  Flags<LineStyle> horizontalBorder = LineStyle::kNone, verticalBorder = LineStyle::kNone;
  Flags<ObjectFlag> flags;
  uint32_t locator = kNoId;
  StringId name = kNoId;     ///< Its alternative text.
  uint32_t exportValue = 0;  ///< For `Option::kGraphicObjectValue`.
};

struct DRAWNOBJECT {
  bool isTitle = false;  ///< The rest of its paragraph is the section's title.
  uint32_t textKey = 0;
};

struct TRANSFORM {
  bool resets = false;  ///< Ends all transforms instead of adding one.
  double scale = 1;
};

enum class CellMerge : uint32_t {
  kWithLeft = 0x1,
  kWithRight = 0x2,
  kWithAbove = 0x4,
  kWithBelow = 0x8
};

struct TABLECELLINFO {
  uint32_t width = 0;
  Flags<CellMerge> merge;
  SHADING shading;
  BORDERSIDE top, left, bottom, right;
};

struct TABLEROWINFO {
  int32_t leftOffset = 0;
  uint32_t height = 0;
  RowHeight heightMode = RowHeight::kAutomatic;
  Alignment alignment = Alignment::kLeft;
  uint32_t cellCount = 0;
};

struct TABLEINFO {
  uint32_t id = 0;
  uint32_t rows = 0;
  uint32_t columns = 0;  ///< The cells of its longest row.
};

/// Rows and columns count from 0.
struct MERGEDBLOCK {
  uint32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
};

struct ARCHIVECOLUMNINFO {
  uint32_t name = kNoId, size = kNoId, date = kNoId;
  uint32_t count = 0;
};

// Items. A false or null result means that there is no such thing.

bool CHGetItem(HCHUNKER chunker, ItemId id, CHUNKITEM& item);
/// Ids are dense, so these only say what a step means.
constexpr ItemId CHNextItemId(ItemId id) { return id + 1; }
constexpr ItemId CHPrevItemId(ItemId id) { return id - 1; }

const SECTIONINFO* CHGetSectionInfo(HCHUNKER chunker, uint32_t section);
std::u16string_view CHGetText(HCHUNKER chunker, const CHUNKITEM& text);
std::span<const Colour> CHGetPalette(HCHUNKER chunker, const CHUNKITEM& palette);
/// Empty for `kNoId`.
PROPERTYSTRING CUGetPropertyString(HCHUNKER chunker, StringId id);

/// The record that an item names by its id: any of the `...DATA` records, `LOCATOR`, `OBJECTINFO`,
/// `DRAWNOBJECT` or `TRANSFORM`.
template <typename Record>
const Record* CHGetRecord(HCHUNKER chunker, uint32_t id);

// Tags, each found in constant time.

/// The end item of the tag that begins at `begin`.
ItemId CUFindTagEndId(HCHUNKER chunker, ItemId begin);
/// The item behind the end of the tag that begins at `begin`.
inline ItemId CUSkipTag(HCHUNKER chunker, ItemId begin) {
  return CHNextItemId(CUFindTagEndId(chunker, begin));
}
/// From the begin item to the end item of the first `tag` with that change id.
ItemRange CUGetTagListChangeId(HCHUNKER chunker, ChangeId change, TagId tag);
/// From the begin item to the end item of the anchor's frame.
inline ItemRange FrameOf(HCHUNKER chunker, const CHUNKITEM& anchor) {
  const bool stacked = anchor.kind == ItemKind::kStackedFrameAnchor;
  return CUGetTagListChangeId(chunker, anchor.b, stacked ? TagId::kStackedFrame : TagId::kFrame);
}

// Searches through a range. They pass over what stands aside, and give `kNoId` for nothing.

ItemId CUFindTagBeginId(HCHUNKER chunker, ItemRange range, TagId tag);
/// The first break of one of `types`, or the range's last item when there is none.
ItemId CUFindBreakEndId(HCHUNKER chunker, ItemRange range, std::span<const BreakType> types);
enum class Content { kText, kTextOrObjects };
ItemId CUCheckForText(HCHUNKER chunker, ItemRange range, Content content);
bool CUCheckForEmbeddedObject(HCHUNKER chunker, ItemRange range);

// Formatting.

/// Merges the character change at `id` and those that follow it into `record`, whose `stated`
/// becomes what they state. A change that sets all anew states the style and the charset, too.
/// Returns the item behind them.
ItemId CUGatherTextInfo(HCHUNKER chunker, ItemId id, HTMLCHARFMT& record);

/// Merges one change into both records. `characters.stated` only grows, and its height becomes
/// that which the text is shown in, whether the change or a style gives it.
void CUGatherChangeInfo(HCHUNKER chunker, const CHUNKITEM& change, HTMLPARAFMT& paragraph,
                        HTMLCHARFMT& characters);

/// Sets `record` to the formatting of the paragraph that begins `range` as a whole, which its
/// number takes. It states the style and the charset.
void CUGatherParaFontInfo(HCHUNKER chunker, ItemRange range, HTMLCHARFMT& record);

/// The formatting in force at `id`.
EXDTSTATE CUGatherChunkStateInfo(HCHUNKER chunker, ItemId id);

// Styles and lists.

struct STYLEENTRY {
  HTMLSTYLEINFO info;
  STYLEBLOCK block;
  PredefinedStyle outlineLevel = PredefinedStyle::kNone;  ///< A heading only by its outline level.
  bool isTitle = false;
};

const STYLEENTRY* CULoadStyle(HCHUNKER chunker, StyleId id);
/// `level` counts from 0.
const LISTLEVELSTYLE* CULoadListLevelStyle(HCHUNKER chunker, uint32_t list, uint32_t level);

// Tables in text.

std::optional<TABLEINFO> CUGetTableInfo(HCHUNKER chunker, ItemId tableBegin);
const TABLEROWINFO& CUGetRowInfo(HCHUNKER chunker, const TABLEINFO& table, uint32_t row);
const TABLECELLINFO& CUGetCellInfo(HCHUNKER chunker, const TABLEINFO& table, uint32_t row,
                                   uint32_t cell);

// Sheets, databases and archives. `section` counts the chunker's sections from 0.

/// A cell's items, found in the row by halving. An empty cell has none, and nor have the places
/// that a `kSpillCell` takes beyond its own.
ItemRange CUGetSSCellRange(HCHUNKER chunker, uint32_t section, uint32_t row, uint32_t column);
/// Whether the text of the section's cells stays in them, however empty their neighbours are.
bool CUGetSSNoSpill(HCHUNKER chunker, uint32_t section);
std::span<const MERGEDBLOCK> CUGetSSCellMergeInfo(HCHUNKER chunker, uint32_t section);
/// 0 for a hidden column and for one that does not exist.
uint32_t CUGetSSDBCellWidth(HCHUNKER chunker, uint32_t section, uint32_t column);
/// The column's letters, or the field's name.
StringId CUFindSSDBCellNameId(HCHUNKER chunker, uint32_t section, uint32_t column);
/// Completes `cell` by what the cell item at `id` states.
void CUGatherSSDBCellInfo(HCHUNKER chunker, ItemId id, HTMLCELLINFO& cell);
/// The format tag among the items of the cell that begins at `id`.
ItemId CUFindSSCellTagInLineId(HCHUNKER chunker, ItemId id);
/// The `kFieldsBegin` item of a database or archive.
ItemId CUFindDBStartFieldInfoId(HCHUNKER chunker, uint32_t section);
ItemId CUGetDBCellFormatId(HCHUNKER chunker, uint32_t section, uint32_t column);
ARCHIVECOLUMNINFO CUGetArchiveTreeRecordColInfo(HCHUNKER chunker, uint32_t section);

}  // namespace pagewright
