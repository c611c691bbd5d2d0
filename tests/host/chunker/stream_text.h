// A document's items as one line of text, to be compared with what a test expects.
//
//   P  a paragraph begins   /  it ends          ~  the character formatting is set anew, or amended
//   <  a table begins       |  a cell ends      ;  a row or a record ends       >  the table ends
//   [  a tag begins         ]  it ends          {  an aside begins              }  it ends
//   T  a sheet's text cell  V  a value cell     F  a field cell                 _3 three empty
//   cells
//
// Any other item is its kind's number in brackets.
#pragma once

#include <map>
#include <string>

#include "framework/chunker.h"
#include "host/chunker/document_builder.h"

namespace pagewright::test {

inline std::string ItemText(HCHUNKER chunker, const CHUNKITEM& item) {
  static const std::map<ItemKind, std::string> kSigns = {
      {ItemKind::kParagraphStyle, "P"}, {ItemKind::kCharStyle, "~"},
      {ItemKind::kCharAttributes, "~"}, {ItemKind::kTableBegin, "<"},
      {ItemKind::kTableEnd, ">"},       {ItemKind::kTextCell, "T"},
      {ItemKind::kValueCell, "V"},      {ItemKind::kFieldCell, "F"},
      {ItemKind::kSectionChange, ""},   {ItemKind::kCharset, ""},
      {ItemKind::kColumnsBegin, ""},    {ItemKind::kColumn, ""},
      {ItemKind::kColumnsEnd, ""},      {ItemKind::kFieldsBegin, ""},
      {ItemKind::kField, ""},           {ItemKind::kFieldsEnd, ""}};
  static const std::map<BreakType, std::string> kBreakSigns = {{BreakType::kParagraph, "/"},
                                                               {BreakType::kCell, "|"},
                                                               {BreakType::kRow, ";"},
                                                               {BreakType::kRecord, ";"},
                                                               {BreakType::kSectionEnd, "$"}};
  switch (item.kind) {
    case ItemKind::kText: return UTWideToUTF8(CHGetText(chunker, item));
    case ItemKind::kBreak: return kBreakSigns.at(BreakType{item.a});
    case ItemKind::kTagBegin: return IsAside(TagId{item.a}) ? "{" : "[";
    case ItemKind::kTagEnd: return IsAside(TagId{item.a}) ? "}" : "]";
    case ItemKind::kEmptyCells: return "_" + std::to_string(uint64_t{item.b} << 32 | item.a);
    case ItemKind::kSpillCell: return "S" + std::to_string(item.a >> 16);
    default:
      return kSigns.contains(item.kind) ? kSigns.at(item.kind)
                                        : "(" + std::to_string(static_cast<int>(item.kind)) + ")";
  }
}

inline std::string StreamText(const host::Chunks& document, ItemRange range = {0, kNoId}) {
  std::string text;
  CHUNKITEM item;
  for (ItemId id = range.first; id <= range.last && CHGetItem(document.get(), id, item); ++id) {
    text += ItemText(document.get(), item);
  }
  return text;
}

/// The id of item number `nth`, from 0, of that kind.
inline ItemId NthItem(const host::Chunks& document, ItemKind kind, int nth = 0) {
  CHUNKITEM item;
  for (ItemId id = 0; CHGetItem(document.get(), id, item); ++id) {
    if (item.kind == kind && nth-- == 0) return id;
  }
  return kNoId;
}

inline CHUNKITEM ItemAt(const host::Chunks& document, ItemId id) {
  CHUNKITEM item;
  CHGetItem(document.get(), id, item);
  return item;
}

}  // namespace pagewright::test
