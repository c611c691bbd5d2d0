// The parts of a document that the pre-scan records wherever it meets them: styles, notes,
// bookmarks, properties, headers and footers, and the texts that can stand for objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filter/common.h"
#include "filter/element/note_kinds.h"
#include "filter/element/prescan.h"
#include "framework/chunker.h"
#include "framework/description.h"
#include "framework/status.h"

namespace pagewright {

// A document with more than these is refused with `Status::kTooLarge`.
inline constexpr size_t kMaxSectionsAndHeadings = 250'000;
inline constexpr size_t kMaxNotesAndBookmarks = 1'000'000;
static_assert(kMaxNotesAndBookmarks <= kMaxReferenceNumber);

/// Where a scan stands among the tags around it.
struct Nesting {
  uint32_t depth = 0;
  ItemId shelter = 0;  ///< As in `BookmarkPlace`.

  /// The nesting inside the tag that begins at `begin`.
  Nesting Inside(TagId tag, ItemId begin) const;
};

/// What a tag holds, with its end item.
constexpr ItemRange ContentOf(ItemRange tag) { return {CHNextItemId(tag.first), tag.last}; }

class Inventory {
 public:
  explicit Inventory(HTMLINSTANCE& instance);

  Status AddSection(uint32_t source, ItemRange items, SectionType type, bool skipped);
  Status AddHeading(ItemId first, const EXDTSTATE& state, uint32_t level);

  /// Registers the style and those that it is based on, the base first.
  void HtmlPreviewBuildStyle(StyleId id);
  Status HtmlPreviewHandleNote(const CHUNKITEM& note);
  Status AddBookmark(ItemId id, const CHUNKITEM& tag, ItemId shelter);
  void HtmlPreviewHandleProperty(ItemId id, const CHUNKITEM& tag);
  void DeclareSubdocument(const CHUNKITEM& use);
  void AddSubdocument(const CHUNKITEM& body);

  /// Goes through a tag whose content is no part of the text around it, for the styles, bookmarks
  /// and reference texts in it.
  Status HtmlExportPreviewHandleBeginTag(ItemId begin, const CHUNKITEM& tag, Nesting outer);

  /// Notes that the frame whose tag begins at `begin` is being scanned. False when it was before.
  bool ClaimFrame(ItemId begin) { return frames_.insert(begin).second; }
  bool IsFrameClaimed(ItemId begin) const { return frames_.contains(begin); }

  /// Makes the bookmarks ready to be looked up.
  void Finish();

 private:
  struct AsideBookmark {
    ItemId tag;
    ItemId shelter;
    ChangeId change;
    StringId name;
  };

  Status CountSectionOrHeading();
  Status CountNoteOrBookmark();
  const BOOKMARKDATA* UsefulBookmark(const CHUNKITEM& tag) const;
  Status AddAsideBookmark(ItemId id, const CHUNKITEM& tag, ItemId shelter);
  void NumberBookmark(ItemId tag, ItemId shelter, ChangeId change, StringId name);
  ReferenceText HtmlPreviewHandleReferenceText(ItemRange content) const;

  HTMLINSTANCE& instance_;
  HCHUNKER chunker_;
  EXDTDOCUMENT& description_;

  size_t sectionsAndHeadings_ = 0, notesAndBookmarks_ = 0;
  ByNoteKind<uint32_t> noteCounts_{};
  StyleId lastStyle_ = kNoId;
  std::pmr::unordered_set<StyleId> stylesMet_;
  std::pmr::unordered_set<ItemId> frames_;
  std::pmr::unordered_map<uint32_t, Flags<SubdocumentKind>> subdocumentKinds_;  ///< By key.
  /// Links can lead to these, but no section lists them. They are numbered behind all others.
  std::pmr::vector<AsideBookmark> asideBookmarks_;
};

}  // namespace pagewright
