// A store while it is being filled: the appending of items, text and records, held to the limits.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/chunker.h"
#include "framework/status.h"
#include "host/chunker/limits.h"
#include "host/chunker/store.h"

namespace pagewright::host {

class Draft;

/// A sequence of items that grows at its end.
class Stream {
 public:
  /// A tag between its begin and its end.
  struct OpenTag {
    TagId id{};
    ChangeId change = kNoId;
    uint32_t index = kNoId;
  };

  Stream(Draft& draft, std::vector<CHUNKITEM>& items, ItemId firstId)
      : draft_(draft), items_(items), firstId_(firstId) {}

  ItemId nextId() const { return firstId_ + static_cast<ItemId>(items_.size()); }
  /// The change id that the next tag gets, for an item that announces it.
  ChangeId nextChange() const;
  CHUNKITEM& operator[](ItemId id) { return items_[id - firstId_]; }

  ItemId Add(const CHUNKITEM& item);
  void AddBreak(BreakType type) { Add({ItemKind::kBreak, static_cast<uint32_t>(type)}); }
  void AddText(std::u16string_view text);
  /// With `shared`, the tag bears the change id of an earlier one.
  OpenTag BeginTag(TagId id, uint32_t data = kNoId, ChangeId shared = kNoId);
  void EndTag(const OpenTag& tag);
  /// A tag that holds nothing but `text`.
  ChangeId AddTag(TagId id, uint32_t data, std::u16string_view text = {});

 private:
  Draft& draft_;
  std::vector<CHUNKITEM>& items_;
  ItemId firstId_;
};

/// A passed limit is only noted. The step in hand runs to its end, and no other follows.
class Draft {
 public:
  Draft();

  Chunker& store() { return *store_; }
  /// The document in reading order.
  Stream& body() { return body_; }
  /// Tags that show nothing and can be made at any time. They end up in the first section.
  Stream& definitions() { return definitions_; }

  /// Makes room for that much text, and for the items that are likely to go with it.
  void Reserve(size_t characters);

  Status status() const { return status_; }
  /// Whether `count` is within `limit`. If not, the document has failed.
  bool Admit(size_t count, size_t limit, Status failure = Status::kTooLarge) {
    if (count > limit && !Failed(status_)) status_ = failure;
    return count <= limit;
  }

  // What has a limit and is not the size of an array.
  void CountHeading() { Admit(++headings_, kMaxHeadings); }
  void CountTableCell() { Admit(++tableCells_, kMaxTableCells); }
  bool CountSheetCells(size_t count) { return Admit(sheetCells_ += count, kMaxSheetCells); }
  bool CountSections(size_t count) { return Admit(sections_ += count, kMaxSections); }
  bool CountTabStops(size_t count) { return Admit(tabStops_ += count, kMaxTabStops); }
  void CountListLevel() { Admit(++listLevels_, kMaxListLevels); }

  /// Adds `element` and gives its index.
  template <typename Element>
  uint32_t Append(std::vector<Element>& elements, Element element, size_t limit) {
    elements.push_back(std::move(element));
    Admit(elements.size(), limit);
    return static_cast<uint32_t>(elements.size() - 1);
  }
  template <typename Record>
  uint32_t AddRecord(const Record& record) {
    return Append(std::get<std::vector<Record>>(store_->records), record, kMaxRecords);
  }
  /// `kNoId` for an empty one.
  StringId AddString(std::u16string_view text);
  /// A copy that lives as long as the document.
  std::u16string_view Keep(std::u16string_view text);

  /// Gives up the store, with the definitions put before the item `place`.
  Chunks Finish(ItemId place);

 private:
  std::shared_ptr<Chunker> store_;
  std::vector<CHUNKITEM> definitionItems_;
  Stream body_, definitions_;
  Status status_ = Status::kOk;
  size_t headings_ = 0, tableCells_ = 0, sheetCells_ = 0, sections_ = 0;
  size_t tabStops_ = 0, listLevels_ = 0, stringCharacters_ = 0;
};

inline ItemId Stream::Add(const CHUNKITEM& item) {
  return firstId_ + draft_.Append(items_, item, kMaxItems);
}

}  // namespace pagewright::host
