// The element namespace: the tree of names that the element paths of templates walk.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "filter/element/path.h"

namespace pagewright {

// Tells a walk along a path what may follow a name. A part can end a path and still have names
// below it: "body" in row 9 is a part, yet its first child is row 42, "title".
enum class NameKind : uint8_t {
  kPart,
  kGroup,       ///< Only a name below it can end a path.
  kCollection,  ///< A group whose name is followed by an index.
};

/// Rows name each other by number; 0 is none.
struct ElementName {
  // Equals the index of the row in `kElementNames`, so a link is followed by plain indexing,
  // without a search. The assertion below the table holds the two together.
  uint8_t row;
  // Unique only among the children of one parent. "title" stands in rows 32, 42 and 87 and "body"
  // in many more, so a name has to be looked up below the row that the path has reached, not in
  // the whole table.
  std::string_view name;
  // Says whether an index belongs behind the name, which cannot be told from the links: "toc" is a
  // collection although it has no children.
  NameKind kind;
  // What the name means to the code behind the path. Several names can share a step: "sections",
  // "sheets", "slides" and "pictures" all give `Step::kSections`. One name can also give different
  // steps, as "title" does: `kPropertyTitle` below "property" but `kTitle` below "body".
  Step step;
  // The children of a row are its `firstChild` and then each `nextSibling` until 0. Rows 2 to 5
  // share the children that begin at row 8, and those name row 2 as their parent, so climbing from
  // a child of "slides" leads to "sections". The type limits the table to row numbers up to 255.
  uint8_t parent, firstChild, nextSibling;
};

// Row 0 is a placeholder that makes 0 free to mean "none". For `sections.body.title` the walk
// starts at the children of row 1, finds "sections" in row 2, goes to its first child 8, on to the
// sibling 9 for "body", and to that row's first child 42 for "title". A row put in the middle
// shifts all later ones, so their numbers, every link to them and the constants below must change
// too. A row added at the end needs only a link from its parent or from the last sibling.
inline constexpr ElementName kElementNames[] = {
    {0, "", NameKind::kPart, Step::kDocuments, 0, 0, 0},
    {1, "documents", NameKind::kCollection, Step::kDocuments, 0, 2, 0},
    {2, "sections", NameKind::kCollection, Step::kSections, 1, 8, 3},
    {3, "sheets", NameKind::kCollection, Step::kSections, 1, 8, 4},
    {4, "slides", NameKind::kCollection, Step::kSections, 1, 8, 5},
    {5, "pictures", NameKind::kCollection, Step::kSections, 1, 8, 6},
    {6, "property", NameKind::kGroup, Step::kProperty, 1, 30, 7},
    {7, "pragma", NameKind::kGroup, Step::kPragma, 1, 38, 0},
    {8, "bodyorimage", NameKind::kPart, Step::kBodyOrImage, 2, 0, 9},
    {9, "body", NameKind::kPart, Step::kBody, 2, 42, 10},
    {10, "image", NameKind::kPart, Step::kImage, 2, 0, 11},
    {11, "type", NameKind::kPart, Step::kType, 2, 0, 12},
    {12, "footnotes", NameKind::kCollection, Step::kFootnotes, 2, 51, 13},
    {13, "endnotes", NameKind::kCollection, Step::kEndnotes, 2, 55, 14},
    {14, "annotations", NameKind::kCollection, Step::kAnnotations, 2, 59, 15},
    {15, "headers", NameKind::kCollection, Step::kHeaders, 2, 61, 16},
    {16, "footers", NameKind::kCollection, Step::kFooters, 2, 62, 17},
    {17, "bookmarks", NameKind::kCollection, Step::kBookmarks, 2, 63, 18},
    {18, "comments", NameKind::kCollection, Step::kComments, 2, 65, 19},
    {19, "watermarks", NameKind::kCollection, Step::kWatermarks, 2, 66, 20},
    {20, "othernotes", NameKind::kPart, Step::kOtherNotes, 2, 0, 21},
    {21, "grids", NameKind::kCollection, Step::kGrids, 2, 67, 22},
    {22, "fullname", NameKind::kPart, Step::kFullName, 2, 0, 23},
    {23, "basename", NameKind::kPart, Step::kBaseName, 2, 0, 24},
    {24, "path", NameKind::kPart, Step::kPath, 2, 0, 25},
    {25, "reflink", NameKind::kPart, Step::kRefLink, 2, 0, 26},
    {26, "itemnum", NameKind::kPart, Step::kItemNumber, 2, 0, 27},
    {27, "decompressedfile", NameKind::kPart, Step::kDecompressedFile, 2, 0, 28},
    {28, "size", NameKind::kPart, Step::kSize, 2, 0, 29},
    {29, "date", NameKind::kPart, Step::kDate, 2, 0, 0},
    {30, "all", NameKind::kCollection, Step::kAll, 6, 68, 31},
    {31, "author", NameKind::kPart, Step::kAuthor, 6, 0, 32},
    {32, "title", NameKind::kPart, Step::kPropertyTitle, 6, 0, 33},
    {33, "subject", NameKind::kPart, Step::kSubject, 6, 0, 34},
    {34, "keywords", NameKind::kPart, Step::kKeywords, 6, 0, 35},
    {35, "comment", NameKind::kPart, Step::kComment, 6, 0, 36},
    {36, "annotators", NameKind::kCollection, Step::kAnnotators, 6, 70, 37},
    {37, "others", NameKind::kCollection, Step::kOthers, 6, 71, 0},
    {38, "charset", NameKind::kPart, Step::kCharset, 7, 0, 39},
    {39, "sourcefilename", NameKind::kPart, Step::kSourceFileName, 7, 0, 40},
    {40, "cssfile", NameKind::kPart, Step::kCssFile, 7, 0, 41},
    {41, "jsfile", NameKind::kPart, Step::kJsFile, 7, 0, 0},
    {42, "title", NameKind::kPart, Step::kTitle, 9, 0, 43},
    {43, "contents", NameKind::kPart, Step::kContents, 9, 73, 44},
    {44, "graphics", NameKind::kCollection, Step::kGraphics, 9, 75, 45},
    {45, "tables", NameKind::kCollection, Step::kTables, 9, 76, 46},
    {46, "toc", NameKind::kCollection, Step::kTableOfContents, 9, 0, 47},
    {47, "tof", NameKind::kCollection, Step::kTableOfFigures, 9, 0, 48},
    {48, "toa", NameKind::kCollection, Step::kTableOfAuthorities, 9, 0, 49},
    {49, "index", NameKind::kCollection, Step::kIndex, 9, 78, 50},
    {50, "frames", NameKind::kCollection, Step::kFrames, 9, 80, 0},
    {51, "body", NameKind::kPart, Step::kBody, 12, 0, 52},
    {52, "reference", NameKind::kPart, Step::kFootnoteReference, 12, 0, 53},
    {53, "content", NameKind::kPart, Step::kContents, 12, 0, 54},
    {54, "separator", NameKind::kPart, Step::kSeparator, 12, 0, 0},
    {55, "body", NameKind::kPart, Step::kBody, 13, 0, 56},
    {56, "reference", NameKind::kPart, Step::kEndnoteReference, 13, 0, 57},
    {57, "content", NameKind::kPart, Step::kContents, 13, 0, 58},
    {58, "separator", NameKind::kPart, Step::kSeparator, 13, 0, 0},
    {59, "body", NameKind::kPart, Step::kBody, 14, 0, 60},
    {60, "reference", NameKind::kPart, Step::kAnnotationReference, 14, 0, 0},
    {61, "body", NameKind::kPart, Step::kBody, 15, 0, 0},
    {62, "body", NameKind::kPart, Step::kBody, 16, 0, 0},
    {63, "body", NameKind::kPart, Step::kBody, 17, 0, 64},
    {64, "name", NameKind::kPart, Step::kName, 17, 0, 0},
    {65, "body", NameKind::kPart, Step::kBody, 18, 0, 0},
    {66, "body", NameKind::kPart, Step::kBody, 19, 0, 0},
    {67, "body", NameKind::kPart, Step::kBody, 21, 0, 0},
    {68, "name", NameKind::kPart, Step::kName, 30, 0, 69},
    {69, "body", NameKind::kPart, Step::kBody, 30, 0, 0},
    {70, "body", NameKind::kPart, Step::kBody, 36, 0, 0},
    {71, "name", NameKind::kPart, Step::kName, 37, 0, 72},
    {72, "body", NameKind::kPart, Step::kBody, 37, 0, 0},
    {73, "preface", NameKind::kPart, Step::kPreface, 43, 0, 74},
    {74, "headings", NameKind::kCollection, Step::kHeadings, 43, 81, 0},
    {75, "body", NameKind::kPart, Step::kBody, 44, 0, 0},
    {76, "body", NameKind::kPart, Step::kBody, 45, 0, 77},
    {77, "caption", NameKind::kPart, Step::kCaption, 45, 0, 0},
    {78, "tocentries", NameKind::kCollection, Step::kDocuments, 49, 85, 79},
    {79, "indexentries", NameKind::kCollection, Step::kIndexEntries, 49, 86, 0},
    {80, "caption", NameKind::kPart, Step::kCaption, 50, 0, 0},
    {81, "body", NameKind::kPart, Step::kBody, 74, 87, 82},
    {82, "footnotes", NameKind::kCollection, Step::kFootnotes, 74, 89, 83},
    {83, "endnotes", NameKind::kCollection, Step::kEndnotes, 74, 92, 84},
    {84, "annotations", NameKind::kCollection, Step::kAnnotations, 74, 95, 0},
    {85, "body", NameKind::kPart, Step::kBody, 78, 0, 0},
    {86, "body", NameKind::kPart, Step::kBody, 79, 0, 0},
    {87, "title", NameKind::kPart, Step::kTitle, 81, 0, 88},
    {88, "contents", NameKind::kPart, Step::kContents, 81, 97, 0},
    {89, "body", NameKind::kPart, Step::kBody, 82, 0, 90},
    {90, "reference", NameKind::kPart, Step::kFootnoteReference, 82, 0, 91},
    {91, "content", NameKind::kPart, Step::kContents, 82, 0, 0},
    {92, "body", NameKind::kPart, Step::kBody, 83, 0, 93},
    {93, "reference", NameKind::kPart, Step::kEndnoteReference, 83, 0, 94},
    {94, "content", NameKind::kPart, Step::kContents, 83, 0, 0},
    {95, "body", NameKind::kPart, Step::kBody, 84, 0, 96},
    {96, "reference", NameKind::kPart, Step::kAnnotationReference, 84, 0, 0},
    {97, "preface", NameKind::kPart, Step::kPreface, 88, 0, 98},
    {98, "headings", NameKind::kCollection, Step::kHeadings, 88, 0, 0},
};

/// Paths begin at its children.
inline constexpr uint8_t kRootName = 1;
/// Behind any "headings" a path goes on from this row, so headings nest to any depth.
inline constexpr uint8_t kHeadingsName = 74;

// Stops the build when the numbering and the table drift apart. It covers the row numbers and the
// place of "headings" but not the links between rows, so `parent`, `firstChild` and `nextSibling`
// have to be checked by hand after a change.
static_assert([] {
  for (size_t row = 0; row < std::size(kElementNames); ++row) {
    // Catches a row inserted without renumbering the rest: with a new row 6 ahead of "property",
    // index 7 would hold the old row 6.
    if (kElementNames[row].row != row) return false;
  }
  // Catches the opposite case, a table that was renumbered as a whole while `kHeadingsName` stayed
  // behind. After one insertion further up, row 74 would be "preface", whose step is `kPreface`.
  return kElementNames[kHeadingsName].step == Step::kHeadings;
}());

}  // namespace pagewright
