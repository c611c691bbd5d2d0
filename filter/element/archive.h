// Archives. Each record is a section of the description, and each file a member of `sections`.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "filter/element/node.h"
#include "filter/element/node_factory.h"
#include "filter/element/reference_link.h"
#include "framework/chunker.h"
#include "framework/description.h"

namespace pagewright {

class ArchiveBuilder {
 public:
  ArchiveBuilder(NodeFactory& factory, HTMLINSTANCE& instance);

  /// The fields of the next record, which becomes the member `number`. None when it is no file.
  Nodes Build(const SECTIONRECORD& section, uint32_t number);
  /// Prepares the sort orders, once `sections` has all its members.
  void Sort();

 private:
  void BeginArchive(uint32_t source);
  ItemRange Cell(uint32_t column) const;
  WideString ReadName() const;
  ELEMENTNODE Field(Step code, uint32_t column);
  Nodes Fields(std::u16string_view fullName, std::u16string_view baseName, uint32_t itemNumber);

  NodeFactory& factory_;
  HTMLINSTANCE& instance_;
  ReferenceLinks links_;

  // Of the archive in hand.
  uint32_t source_ = kNoId;
  uint32_t row_ = 0;
  ARCHIVECOLUMNINFO columns_;
  std::u16string_view separators_;
};

/// The member that stands at the place `number` in the sort order that is in force.
uint32_t HtmlElementResolveSectionNum(uint32_t number, const HTMLINSTANCE& instance);

}  // namespace pagewright
