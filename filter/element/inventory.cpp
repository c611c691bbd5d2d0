/*
 * Records what the pre-scan meets, partly in the document's description and partly in the
 * instance's lookup tables, and hands out the reference ids of notes and bookmarks. Sections,
 * headings, notes and bookmarks are counted against limits as they come in. A header or footer
 * must be declared before its body is added, because the body is matched to the declared kind by
 * key. Content outside the text flow goes through a recursive walk of its own, whose bookmarks are
 * held back. Finish must run once after the scan, before bookmarks are looked up by place.
 */
#include "filter/element/inventory.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/style/styles.h"

namespace pagewright {
namespace {

constexpr Flags<SubdocumentKind> kHeaderAndFooter{SubdocumentKind::kHeader,
                                                  SubdocumentKind::kFooter};

/// Whether the content loop writes what the tag holds when it converts the text around it.
constexpr bool IsWrittenInPlace(TagId tag) {
  // Frames and attribute scopes count as in place whatever IsAside or IsGenerated says of them.
  if (tag == TagId::kFrame || tag == TagId::kStackedFrame) return true;
  return tag == TagId::kAttributeScope || (!IsAside(tag) && !IsGenerated(tag));
}

ItemRange ContentAt(HCHUNKER chunker, ItemId begin) {
  return ContentOf({begin, CUFindTagEndId(chunker, begin)});
}

bool Holds(HCHUNKER chunker, ItemRange items, Content content) {
  return CUCheckForText(chunker, items, content) != kNoId;
}

}  // namespace

Nesting Nesting::Inside(TagId tag, ItemId begin) const {
  // Content written in place keeps the shelter around it. For other tags the shelter becomes the
  // first item inside, so that a range starting earlier can tell that it does not write the
  // bookmarks in there.
  return {depth + 1, IsWrittenInPlace(tag) ? shelter : CHNextItemId(begin)};
}

Inventory::Inventory(HTMLINSTANCE& instance)
    : instance_(instance),
      chunker_(instance.session.chunker),
      description_(instance.elements.description),
      stylesMet_(&instance.memory),
      frames_(&instance.memory),
      subdocumentKinds_(&instance.memory),
      asideBookmarks_(&instance.memory) {}

Status Inventory::CountSectionOrHeading() {
  // Sections and headings share this counter. Callers count before they add, so nothing beyond the
  // limit reaches the description.
  return ++sectionsAndHeadings_ > kMaxSectionsAndHeadings ? Status::kTooLarge : Status::kOk;
}

Status Inventory::CountNoteOrBookmark() {
  // The limit also keeps each number handed to MakeReference within kMaxReferenceNumber, as the
  // static_assert in the header demands.
  return ++notesAndBookmarks_ > kMaxNotesAndBookmarks ? Status::kTooLarge : Status::kOk;
}

Status Inventory::AddSection(uint32_t source, ItemRange items, SectionType type, bool skipped) {
  RETURN_IF_FAILED(CountSectionOrHeading());
  EXDTAddSection(description_, source, items, type, skipped);
  return Status::kOk;
}

Status Inventory::AddHeading(ItemId first, const EXDTSTATE& state, uint32_t level) {
  RETURN_IF_FAILED(CountSectionOrHeading());
  EXDTAddHeadingLevel(description_, first, state, level);
  return Status::kOk;
}

void Inventory::HtmlPreviewBuildStyle(StyleId id) {
  // Text often repeats one style in a row, and this skips the lookups for it.
  if (id == kNoId || std::exchange(lastStyle_, id) == id) return;
  std::pmr::vector<const STYLEENTRY*> chain(&instance_.memory);
  // Climbs from the style to its bases until one is registered, was met before or cannot be
  // loaded. Inserting into stylesMet_ also ends the climb if styles are based on each other in a
  // circle.
  while (id != kNoId && !IsStyleRegistered(id, instance_) && stylesMet_.insert(id).second) {
    const STYLEENTRY* style = CULoadStyle(chunker_, id);
    if (!style) break;
    chain.push_back(style);
    id = style->info.basedOn;
  }
  // Unwinds from the far end: if 5 is based on 3 and 3 on 1, the chain is 5, 3, 1 and the styles
  // go out as 1, 3, 5.
  for (; !chain.empty(); chain.pop_back()) HtmlMarkupSendStyleInfo(*chain.back(), instance_);
}

Status Inventory::HtmlPreviewHandleNote(const CHUNKITEM& note) {
  const auto traits =
      std::ranges::find(kNoteKinds, static_cast<NoteKind>(note.a), &NoteTraits::kind);
  if (traits == kNoteKinds.end()) return Status::kOk;
  const ItemRange text = CUGetTagListChangeId(chunker_, note.b, TagId::kSubdocument);
  const ItemRange mark = CUGetTagListChangeId(chunker_, note.b, traits->referenceTag);
  // A note needs both its text and its mark. One that lacks either is passed over before it is
  // counted, so it uses up no number.
  if (!text.exists() || !mark.exists()) return Status::kOk;

  RETURN_IF_FAILED(CountNoteOrBookmark());
  EXDTAddNote(description_, traits->kind, {ContentOf(text), mark});
  // Each kind has its own sequence from 1; the class in the id keeps equal numbers of different
  // kinds apart.
  const uint32_t number = ++noteCounts_[traits - kNoteKinds.begin()];
  instance_.elements.notes.try_emplace(note.b, MakeReference(traits->idClass, number));
  return Status::kOk;
}

const BOOKMARKDATA* Inventory::UsefulBookmark(const CHUNKITEM& tag) const {
  const auto* bookmark = CHGetRecord<BOOKMARKDATA>(chunker_, tag.c);
  return bookmark && HtmlProcessHandleAppGeneratedBookmark(*bookmark, instance_) ? bookmark
                                                                                 : nullptr;
}

Status Inventory::AddBookmark(ItemId id, const CHUNKITEM& tag, ItemId shelter) {
  const BOOKMARKDATA* bookmark = UsefulBookmark(tag);
  if (!bookmark) return Status::kOk;
  RETURN_IF_FAILED(CountNoteOrBookmark());
  EXDTAddBookmark(description_, {id, bookmark->name});
  NumberBookmark(id, shelter, tag.b, bookmark->name);
  return Status::kOk;
}

Status Inventory::AddAsideBookmark(ItemId id, const CHUNKITEM& tag, ItemId shelter) {
  const BOOKMARKDATA* bookmark = UsefulBookmark(tag);
  if (!bookmark) return Status::kOk;
  // Held back until Finish for its number, but counted against the limit at once.
  asideBookmarks_.push_back({id, shelter, tag.b, bookmark->name});
  return CountNoteOrBookmark();
}

void Inventory::NumberBookmark(ItemId tag, ItemId shelter, ChangeId change, StringId name) {
  ElementState& elements = instance_.elements;
  // The number comes from the size of the list, so it must be taken before the push below.
  const auto number = static_cast<uint32_t>(elements.bookmarkPlaces.size() + 1);
  const ReferenceId id = MakeReference(ReferenceClass::kBookmark, number);
  elements.bookmarks.try_emplace(change, id);
  elements.bookmarkPlaces.push_back({tag, shelter, id});
  // The first bookmark with a name keeps it, and the same goes for the change above. Since Finish
  // comes last, a bookmark in the text wins over one of the same name in aside content.
  elements.bookmarkNames.try_emplace(HtmlProcessGetPropertyString(name, instance_), id);
}

void Inventory::Finish() {
  for (const AsideBookmark& bookmark : asideBookmarks_) {
    NumberBookmark(bookmark.tag, bookmark.shelter, bookmark.change, bookmark.name);
  }
  // The held-back bookmarks were appended behind the others, so the list is out of tag order until
  // now. AddBookmarks searches it by halving.
  std::ranges::sort(instance_.elements.bookmarkPlaces, {}, &BookmarkPlace::tag);
}

void Inventory::HtmlPreviewHandleProperty(ItemId id, const CHUNKITEM& tag) {
  const auto* data = CHGetRecord<PROPERTYDATA>(chunker_, tag.c);
  if (!data) return;
  PROPERTYRECORD property{.id = data->id, .value = ContentAt(chunker_, id)};
  // A property without text is dropped, and so is one from kFirstNamed on whose name is absent or
  // has no text.
  if (!Holds(chunker_, property.value, Content::kText)) return;

  if (property.id >= PropertyId::kFirstNamed) {
    const ItemId name = CUFindTagBeginId(chunker_, property.value, TagId::kPropertyName);
    if (name == kNoId) return;
    property.name = ContentAt(chunker_, name);
    if (!Holds(chunker_, property.name, Content::kText)) return;
  }
  EXDTAddProperty(description_, property);
}

void Inventory::DeclareSubdocument(const CHUNKITEM& use) {
  const auto kinds = Flags<SubdocumentKind>::FromWord(use.b) & kHeaderAndFooter;
  // Uses that are neither header nor footer leave no entry, so AddSubdocument ignores their
  // bodies.
  if (!kinds.empty()) subdocumentKinds_[use.c] = kinds;
}

void Inventory::AddSubdocument(const CHUNKITEM& body) {
  const auto declared = subdocumentKinds_.find(body.c);
  // A key declared as both header and footer is ambiguous and skipped. Past this check exactly one
  // kind is left, which is what taking the first flag below depends on.
  if (declared == subdocumentKinds_.end() || declared->second == kHeaderAndFooter) return;
  ItemRange tag = CUGetTagListChangeId(chunker_, body.b, TagId::kSubdocument);
  if (!tag.exists()) tag = CUGetTagListChangeId(chunker_, body.b, TagId::kOtherSubdocument);
  if (tag.exists() && Holds(chunker_, ContentOf(tag), Content::kTextOrObjects)) {
    EXDTAddSubdoc(description_, *declared->second.begin(), ContentOf(tag));
  }
}

ReferenceText Inventory::HtmlPreviewHandleReferenceText(ItemRange content) const {
  ReferenceText text{content};
  CHUNKITEM item;
  for (ItemId id = content.first;
       !text.holdsObject && id < content.last && CHGetItem(chunker_, id, item);
       id = CHNextItemId(id)) {
    if (item.kind == ItemKind::kTagBegin) {
      // Jumps to the end tag, so objects inside nested tags do not count; the loop then steps past
      // it.
      id = CUFindTagEndId(chunker_, id);
    } else if (IsFrameAnchor(item.kind)) {
      const ItemRange frame = FrameOf(chunker_, item);
      // The object may sit in a frame that is merely anchored here, so the frame's own content is
      // searched.
      text.holdsObject = frame.exists() && CUCheckForEmbeddedObject(chunker_, ContentOf(frame));
    } else {
      text.holdsObject = item.kind == ItemKind::kObject;
    }
  }
  return text;
}

// Recursion happens just for nested aside or generated tags. Other tags are not jumped over, so
// their items pass through this same loop with the same shelter.
Status Inventory::HtmlExportPreviewHandleBeginTag(ItemId begin, const CHUNKITEM& tag,
                                                  Nesting outer) {
  const auto tagId = static_cast<TagId>(tag.a);
  const Nesting nesting = outer.Inside(tagId, begin);
  // Checked before any content is read, so a deeply nested document ends with a status instead of
  // exhausting the stack.
  if (nesting.depth > kMaxContentNesting) return Status::kNestedTooDeep;

  const ItemRange content = ContentAt(chunker_, begin);
  if (tagId == TagId::kObjectText) {
    instance_.elements.objectTexts.try_emplace(tag.b, HtmlPreviewHandleReferenceText(content));
  } else if (tagId == TagId::kDrawnObjectText) {
    // The first text stored under a key stays. The mask must match the one in FindReferenceText.
    instance_.elements.drawnObjectTexts.try_emplace(tag.b & kDrawnObjectKeyBits,
                                                    HtmlPreviewHandleReferenceText(content));
  }

  CHUNKITEM item;
  for (ItemId id = content.first; id < content.last && CHGetItem(chunker_, id, item);
       id = CHNextItemId(id)) {
    if (item.kind == ItemKind::kParagraphStyle || item.kind == ItemKind::kCharStyle) {
      HtmlPreviewBuildStyle(item.b);
    }
    if (item.kind != ItemKind::kTagBegin) continue;
    const auto inner = static_cast<TagId>(item.a);
    if (inner == TagId::kBookmark) {
      RETURN_IF_FAILED(AddAsideBookmark(id, item, nesting.shelter));
    } else if (IsAside(inner) || IsGenerated(inner)) {
      RETURN_IF_FAILED(HtmlExportPreviewHandleBeginTag(id, item, nesting));
      // The recursive call has dealt with everything up to the end tag; without this jump its
      // styles and bookmarks would be met twice.
      id = CUFindTagEndId(chunker_, id);
    }
  }
  return Status::kOk;
}

}  // namespace pagewright
