/*
 * Walks the items of a section before the conversion and notes what that has to know beforehand:
 * sections, titles, headings, bookmarks, marker numbers, frame sizes and the extent of a sheet.
 * `HtmlPreviewHandleSection` runs a `Scanner` over the section; its loop starts a paragraph where
 * one is due and then hands the item to a handler, which may move the loop's position past a tag.
 * Tags whose content is read recurse in the same scanner, while a frame gets a scanner of its own.
 * The scanners of a section share its `SectionScan`, and results go to `Inventory` and
 * `ElementState`.
 */
#include "filter/element/section_scan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "filter/element/frame_measure.h"
#include "filter/element/prescan.h"
#include "filter/element/sheet_extent.h"
#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/process/counters.h"
#include "filter/process/paragraphs.h"

namespace pagewright {
namespace {

constexpr BreakType kTitleEnds[] = {BreakType::kParagraph, BreakType::kCell, BreakType::kLine,
                                    BreakType::kOtherParagraph};
// A drawn title runs on over line breaks, unlike one that a style marks.
constexpr BreakType kDrawnTitleEnds[] = {BreakType::kParagraph};

/// From 1; 0 for a style that makes no heading.
uint32_t OutlineLevelOf(const STYLEENTRY& style) {
  // The predefined kind of the style wins; its own outline level counts only where that gives 0.
  const uint32_t level = HeadingLevelOf(style.info.predefined);
  return level != 0 ? level : HeadingLevelOf(style.outlineLevel);
}

/// Whether the item ends something that began before it, so that no paragraph begins with it.
bool IsClosing(const CHUNKITEM& item) {
  // In `Scanner`, a cell break makes a paragraph due and the row break behind it leaves it due, so
  // the paragraph starts with the first item of the next row and not with the break.
  return item.kind == ItemKind::kTableEnd || item.kind == ItemKind::kTagEnd ||
         (item.kind == ItemKind::kBreak && static_cast<BreakType>(item.a) == BreakType::kRow);
}

void KeepSmallest(int32_t& smallest, uint32_t margin) {
  const auto value = static_cast<int32_t>(margin);
  if (smallest == 0 || smallest > value) smallest = value;
}

/// Counts the numbers of one flow's list paragraphs as the conversion will, to learn which lists
/// can show theirs as list items.
class ListNumbers {
 public:
  explicit ListNumbers(HTMLINSTANCE& instance) : instance_(instance) {}

  /// `gathered` ends at `last` at the latest; `characters` are those in effect before it.
  Status Note(const HTMLPARAFMT& gathered, ItemId last, const HTMLCHARFMT& characters) {
    // No number form has to be checked here, but the paragraph is still kept as the one before the
    // next. One without a number also ends the run in `shown_`; under `textNumbers` a list
    // paragraph leaves the run alone.
    if (gathered.numbered != Numbered::kYes || instance_.options.textNumbers) {
      if (gathered.numbered != Numbered::kYes) shown_ = {};
      previous_ = gathered;
      return Status::kOk;
    }
    // A copy, because what `NoteNumberForm` leaves in it, and not the paragraph as gathered, is
    // what the next paragraph is compared with.
    HTMLPARAFMT paragraph = gathered;
    RETURN_IF_FAILED(NoteNumberForm(paragraph, previous_, last, characters, shown_, instance_));
    previous_ = paragraph;
    return Status::kOk;
  }

 private:
  HTMLINSTANCE& instance_;
  HTMLPARAFMT previous_;  ///< As the conversion keeps it, for the counters.
  ShownNumbers shown_;
};

/// Notes the numbers of the list paragraphs of a note's text, which the scan of the flow that the
/// note stands in passes over.
Status ScanNoteNumbers(ItemRange items, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  // Counters of its own, so that the lists of the note neither continue nor disturb those of the
  // flow around it.
  ListNumbers numbers(instance);
  HTMLPARAFMT paragraph;
  // Stays in its initial state: this scan does not follow character changes.
  const HTMLCHARFMT characters;
  bool paragraphDue = true;
  uint32_t tableDepth = 0;
  CHUNKITEM item;
  for (ItemId id = items.first; id <= items.last && CHGetItem(chunker, id, item);
       id = CHNextItemId(id)) {
    if (paragraphDue && !IsClosing(item)) {
      paragraphDue = false;
      if (HtmlProcessCheckForParagraph(id, items.last, instance)) {
        ParagraphSurroundings surroundings;
        HtmlProcessGatherParaInfo(paragraph, {id, items.last}, surroundings, instance);
        RETURN_IF_FAILED(numbers.Note(paragraph, items.last, characters));
      }
    }
    // Has a meaning for breaks only, and is read only in their branch below.
    const auto breakType = static_cast<BreakType>(item.a);
    if (item.kind == ItemKind::kTableBegin) {
      ++tableDepth;
      paragraphDue = true;
    } else if (item.kind == ItemKind::kTableEnd) {
      // Takes away nothing at depth 0, so a table end without a beginning cannot wrap the unsigned
      // count.
      tableDepth -= std::min(tableDepth, 1u);
      paragraphDue = true;
    } else if (item.kind == ItemKind::kBreak) {
      paragraphDue = breakType == BreakType::kParagraph ||
                     breakType == BreakType::kOtherParagraph ||
                     (breakType == BreakType::kCell && tableDepth != 0);
    }
  }
  return Status::kOk;
}

/// What the scans of a section and of its frames share.
struct SectionScan {
  // An archive adds each of its records under this same number.
  uint32_t source;
  SectionType type;
  ItemId recordStart;  ///< Of the archive's record in hand.
  bool titleFound = false;
  SheetExtent sheet;
};

/// Scans one flow of paragraphs: that of a section, or that of a frame.
class Scanner {
 public:
  Scanner(ItemRange items, SectionScan& section, Inventory& inventory, HTMLINSTANCE& instance)
      : items_(items),
        section_(section),
        inventory_(inventory),
        instance_(instance),
        elements_(instance.elements),
        description_(instance.elements.description),
        chunker_(instance.session.chunker),
        hasParagraphs_(!IsGridSection(section.type) && section.type != SectionType::kArchive),
        paragraphDue_(hasParagraphs_) {}

  // Runs over a whole flow, or from `ScanInside` over the content of one tag. Handlers get `id` by
  // reference, so the step to the next item starts from wherever they left it.
  Status Scan(ItemRange range) {
    // Bounds the recursion through `ScanInside` and `ScanFrame`, which both come back here with a
    // deeper nesting.
    if (nesting_.depth > kMaxContentNesting) return Status::kNestedTooDeep;
    CHUNKITEM item;
    for (ItemId id = range.first; id <= range.last && CHGetItem(chunker_, id, item);
         id = CHNextItemId(id)) {
      // Comes before the item is handled, so the paragraph is gathered, and a heading recorded,
      // with the formatting in effect before its first item. A closing item leaves the paragraph
      // due.
      if (paragraphDue_ && !IsClosing(item)) RETURN_IF_FAILED(StartParagraph(id));
      RETURN_IF_FAILED(Handle(id, item));
    }
    return Status::kOk;
  }

 private:
  /// Moves `id` on to the last item that it has dealt with.
  Status Handle(ItemId& id, const CHUNKITEM& item) {
    // Cases that end in `break` cannot fail. `kSpanBegin` gathers the paragraph's formatting anew
    // from the item behind it, but notes no list number and adds no heading.
    switch (item.kind) {
      case ItemKind::kBreak: return Break(id, static_cast<BreakType>(item.a));
      case ItemKind::kTagBegin: return BeginTag(id, item);
      case ItemKind::kNote: return Note(item);
      case ItemKind::kFrameAnchor:
      case ItemKind::kStackedFrameAnchor: return ScanFrame(id, item);
      case ItemKind::kRowHeight: return section_.sheet.AddRowHeight(item, description_);
      case ItemKind::kText: Text(item); break;
      case ItemKind::kSpecial: Special(static_cast<SpecialChar>(item.a)); break;
      case ItemKind::kObject: Object(id, item); break;
      case ItemKind::kDrawnObject: DrawnObject(id, item); break;
      case ItemKind::kTableBegin: BeginTable(id); break;
      case ItemKind::kTableEnd: EndTable(); break;
      case ItemKind::kSpanBegin: GatherParagraph(CHNextItemId(id)); break;
      case ItemKind::kPalette: EXDTAddPalette(description_, id); break;
      case ItemKind::kSectionProperty: SectionProperty(item); break;
      case ItemKind::kSideMargins: SideMargins(item); break;
      case ItemKind::kSubdocumentUse: inventory_.DeclareSubdocument(item); break;
      case ItemKind::kSubdocumentBody: inventory_.AddSubdocument(item); break;
      case ItemKind::kColumn:
      case ItemKind::kField: section_.sheet.AddColumn(); break;
      case ItemKind::kEmptyCells: section_.sheet.AddEmptyCells(item); break;
      default: CellOrChange(item);
    }
    return Status::kOk;
  }

  Status Note(const CHUNKITEM& note) {
    RETURN_IF_FAILED(inventory_.HtmlPreviewHandleNote(note));
    // The text of a note stands elsewhere, in the subdocument tag with the note's change id. Only
    // its list numbers are noted from there, and only if the flow has paragraphs at all.
    const ItemRange text = CUGetTagListChangeId(chunker_, note.b, TagId::kSubdocument);
    return hasParagraphs_ && text.exists() ? ScanNoteNumbers(ContentOf(text), instance_)
                                           : Status::kOk;
  }

  // Paragraphs, headings and titles.

  /// Gives whether the paragraph could be a heading.
  bool GatherParagraph(ItemId first) {
    ParagraphSurroundings surroundings;
    // `Change` can only raise this value. Without the reset, a paragraph of height 24 behind one
    // of height 48 would still count as 48.
    now_.paragraph.largestHeight = 0;
    HtmlProcessGatherParaInfo(now_.paragraph, {first, items_.last}, surroundings, instance_);
    // A number that is written as text sets the same flag as a tab character in `Special`.
    if (now_.paragraph.numbered == Numbered::kYes && instance_.options.textNumbers) {
      elements_.tabsFound = true;
    }
    return !surroundings.inGeneratedText && InMainText();
  }

  Status StartParagraph(ItemId first) {
    // Cleared even if no paragraph turns out to begin here, so that the check is not repeated at
    // each item up to the next break.
    paragraphDue_ = false;
    if (!HtmlProcessCheckForParagraph(first, items_.last, instance_)) return Status::kOk;
    // A range resumes in the formatting of the paragraph before it.
    const EXDTSTATE before = now_;
    const bool mayBeHeading = GatherParagraph(first);
    RETURN_IF_FAILED(numbers_.Note(now_.paragraph, items_.last, now_.characters));
    // Later the loop meets the same anchors again, and `ClaimFrame` then keeps their frames from
    // being scanned twice.
    if (now_.paragraph.hasFrames) RETURN_IF_FAILED(HtmlPreviewHandleParagraphFrames(first));
    return HtmlPreviewUpdateParaInfo(first, before, mayBeHeading);
  }

  Status HtmlPreviewUpdateParaInfo(ItemId first, const EXDTSTATE& before, bool mayBeHeading) {
    const StyleId styleId = now_.paragraph.styleId;
    const STYLEENTRY* style = styleId == kNoId ? nullptr : CULoadStyle(chunker_, styleId);
    if (!style) return Status::kOk;

    // The order of the conditions matters: `titleFound` is set only once the first two hold, so an
    // ordinary paragraph does not use up the title. A second title paragraph finds it true and
    // changes nothing.
    if (style->isTitle && IsText() && !std::exchange(section_.titleFound, true)) {
      const ItemId last = CUFindBreakEndId(chunker_, {first, items_.last}, kTitleEnds);
      EXDTSetSectionTitle(description_, before, {first, last});
    }
    const uint32_t level = mayBeHeading ? OutlineLevelOf(*style) : 0;
    if (level == 0) return Status::kOk;
    // Headings by style displace those from outlines. If outline tags have given two headings and
    // a heading style follows, the two are dropped before the new one is added, and `BeginTag`
    // records no outlines from then on.
    const HeadingSource earlier = std::exchange(elements_.headingSource, HeadingSource::kStyles);
    if (earlier == HeadingSource::kOutlineAsides || earlier == HeadingSource::kOutlineTags) {
      EXDTRestartHeadings(description_);
    }
    return inventory_.AddHeading(first, before, level);
  }

  Status Break(ItemId id, BreakType type) {
    switch (type) {
      case BreakType::kParagraph:
      case BreakType::kOtherParagraph: EndParagraph(id); break;
      // Outside a table a cell break begins no paragraph.
      case BreakType::kCell: paragraphDue_ = hasParagraphs_ && tableDepth_ != 0; break;
      case BreakType::kRecord: return EndRecord(id);
      default: break;
    }
    return Status::kOk;
  }

  void EndParagraph(ItemId id) {
    // A heading ends only where one can begin, so paragraph ends inside tables, tags or frames
    // leave it open.
    if (description_.awaitsParagraphEnd && InMainText()) EXDTEndParagraph(description_, now_, id);
    // The frame grows by a paragraph end only if another paragraph follows; the last break in the
    // frame adds none.
    if (measure_ && HtmlProcessCheckForParagraph(CHNextItemId(id), items_.last, instance_)) {
      measure_->EndParagraph(now_);
    }
    paragraphDue_ = hasParagraphs_;
  }

  Status EndRecord(ItemId id) {
    if (section_.type != SectionType::kArchive) return Status::kOk;
    // The record includes its closing break, and the next one starts right behind it. With
    // `recordStart` at item 10 and a break at item 14, the record is 10 to 14.
    const ItemId first = std::exchange(section_.recordStart, CHNextItemId(id));
    return inventory_.AddSection(section_.source, {first, id}, section_.type, false);
  }

  void SectionProperty(const CHUNKITEM& item) {
    // In an archive the sections are its records, so a title property gives none of them a title.
    if (item.b == kTitleProperty && section_.type != SectionType::kArchive) {
      EXDTSetSectionTitlePropertyString(description_, item.a);
    }
  }

  void DrawnObject(ItemId id, const CHUNKITEM& item) {
    const auto* object = CHGetRecord<DRAWNOBJECT>(chunker_, item.a);
    // The title is the text behind the object, so an object that is the last item of the flow has
    // none.
    if (!object || !object->isTitle || id == items_.last) return;
    const ItemId last = CUFindBreakEndId(chunker_, {id, items_.last}, kDrawnTitleEnds);
    EXDTSetSectionTitle(description_, now_, {CHNextItemId(id), last});
  }

  // Tags.

  Status BeginTag(ItemId& id, const CHUNKITEM& item) {
    const auto tag = static_cast<TagId>(item.a);
    // Read anew for each tag, since a heading style found in between turns outlines off for the
    // rest of the document.
    const bool outlinesCount = elements_.headingSource != HeadingSource::kStyles;
    switch (tag) {
      case TagId::kBookmark: return inventory_.AddBookmark(id, item, nesting_.shelter);
      case TagId::kGeneratedContents:
      case TagId::kGeneratedIndex: return ScanInside(id, tag);
      case TagId::kAttributeScope: return AttributeScope(id);
      case TagId::kOutline: return outlinesCount ? Outline(id, item) : Status::kOk;
      case TagId::kOutlineAside: return outlinesCount ? OutlineAside(id, item) : PassOver(id, item);
      case TagId::kIndexEntry: MarkerNumber(MarkerKind::kIndexEntry, id, instance_); break;
      case TagId::kProperty: inventory_.HtmlPreviewHandleProperty(id, item); break;
      default: break;
    }
    // An aside that no case above has read is stepped over as a whole, so its text adds neither
    // characters nor paragraphs to the flow.
    return IsAside(tag) ? PassOver(id, item) : Status::kOk;
  }

  Status PassOver(ItemId& id, const CHUNKITEM& tag) {
    // `begin` takes the old position while `id` moves to the end tag, from where the loop goes on.
    const ItemId begin = std::exchange(id, CUFindTagEndId(chunker_, id));
    // The content of a claimed frame has been scanned by way of its anchor.
    if (inventory_.IsFrameClaimed(begin)) return Status::kOk;
    return inventory_.HtmlExportPreviewHandleBeginTag(begin, tag, nesting_);
  }

  Status ScanInside(ItemId& id, TagId tag) {
    const ItemId begin = std::exchange(id, CUFindTagEndId(chunker_, id));
    // Only the nesting is put aside here. `now_`, `paragraphDue_` and the list counters run on
    // through the content and keep what it changed, so a caller that needs them as before has to
    // save them itself.
    const Nesting outer = std::exchange(nesting_, nesting_.Inside(tag, begin));
    const Status status = Scan(ContentOf({begin, id}));
    nesting_ = outer;
    return status;
  }

  Status AttributeScope(ItemId& id) {
    // The content starts from initial character formatting, and what it changes ends with the
    // scope.
    const HTMLCHARFMT outer = std::exchange(now_.characters, {});
    const Status status = ScanInside(id, TagId::kAttributeScope);
    now_.characters = outer;
    return status;
  }

  Status Outline(ItemId id, const CHUNKITEM& tag) {
    const bool isAside = IsAside(static_cast<TagId>(tag.a));
    elements_.headingSource =
        std::max(elements_.headingSource,
                 isAside ? HeadingSource::kOutlineAsides : HeadingSource::kOutlineTags);
    // The level comes from the tag's record; without one there is no heading. The heading begins
    // with the item behind the tag.
    const auto* outline = CHGetRecord<OUTLINEDATA>(chunker_, tag.c);
    if (!outline || !InMainText()) return Status::kOk;
    return inventory_.AddHeading(CHNextItemId(id), now_, outline->level);
  }

  /// Behind the aside its paragraph goes on as it was.
  Status OutlineAside(ItemId& id, const CHUNKITEM& tag) {
    // Has to come before the content is read, while the nesting is still that of the text around
    // the aside; inside it `InMainText` would refuse the heading.
    RETURN_IF_FAILED(Outline(id, tag));
    const EXDTSTATE outer = now_;
    RETURN_IF_FAILED(ScanInside(id, TagId::kOutlineAside));
    now_ = outer;
    // A paragraph end inside the aside may have set this. Left so, the rest of the outer paragraph
    // would be taken for a new one.
    paragraphDue_ = false;
    return Status::kOk;
  }

  // Frames.

  /// A paragraph's frames can be written before it, so what is in them is numbered first.
  Status HtmlPreviewHandleParagraphFrames(ItemId first) {
    CHUNKITEM item;
    for (ItemId id = first;
         id <= items_.last && CHGetItem(chunker_, id, item) && !EndsParagraph(item);
         id = NextInParagraph(id, item, chunker_)) {
      if (IsFrameAnchor(item.kind)) RETURN_IF_FAILED(ScanFrame(id, item));
    }
    return Status::kOk;
  }

  Status ScanFrame(ItemId id, const CHUNKITEM& anchor) {
    const ItemRange tag = FrameOf(chunker_, anchor);
    // Two ways lead to a frame, its paragraph and the loop, and the first claims it. The claim
    // comes before the content is scanned, so a frame that contains its own anchor does not
    // recurse either.
    if (!tag.exists() || !inventory_.ClaimFrame(tag.first)) return Status::kOk;
    const auto* frame = CHGetRecord<FRAMEDATA>(chunker_, anchor.c);
    // A frame inside a cell's frame is written with that one.
    if (frame && IsGridSection(section_.type) && !inFrame_) {
      const CELLFRAME cellFrame{anchor.b, tag, frame->row, frame->column};
      RETURN_IF_FAILED(section_.sheet.AddFrame(cellFrame, description_));
    }

    // A separate scanner has its own formatting, table depth and list counters, so the paragraph
    // around the anchor goes on undisturbed. Only the nesting and the width and height of the page
    // are handed on.
    Scanner inner(ContentOf(tag), section_, inventory_, instance_);
    inner.inFrame_ = true;
    inner.nesting_ = nesting_.Inside(TagId::kFrame, tag.first);
    inner.now_.paragraph.page = {now_.paragraph.page.width, now_.paragraph.page.height};
    // The measure has to exist before the scan, as the handlers feed it item by item. Where there
    // is none they skip that work, and no size is recorded for the anchor.
    if (frame && IsText() && instance_.Has(Feature::kPositionedFrames) &&
        FrameMeasure::IsNeeded(*frame)) {
      inner.measure_.emplace(*frame, inner.now_.paragraph.page);
    }
    RETURN_IF_FAILED(inner.Scan(inner.items_));
    if (inner.measure_) elements_.frameSizes[id] = inner.measure_->size();
    return Status::kOk;
  }

  // Content.

  void Text(const CHUNKITEM& text) {
    // Text in frames counts as well, since their scanners share `elements_`.
    elements_.leastPageCharacters += text.b;
    if (measure_) measure_->AddText(text.b, now_);
  }

  void Special(SpecialChar character) {
    if (character == SpecialChar::kTab) elements_.tabsFound = true;
  }

  void Object(ItemId id, const CHUNKITEM& item) {
    MarkerNumber(MarkerKind::kGraphic, id, instance_);
    if (!measure_) return;
    if (const auto* object = CHGetRecord<OBJECTINFO>(chunker_, item.a))
      measure_->AddObject(*object);
  }

  void BeginTable(ItemId id) {
    MarkerNumber(MarkerKind::kTable, id, instance_);
    if (measure_) measure_->HtmlPreviewAdjustFrameSize(chunker_, id);
    ++tableDepth_;
    paragraphDue_ = hasParagraphs_;
  }

  void EndTable() {
    // A wrapped count would keep `InMainText` false for the rest of the flow, and no heading would
    // be found there.
    if (tableDepth_ != 0) --tableDepth_;
    paragraphDue_ = hasParagraphs_;
  }

  void SideMargins(const CHUNKITEM& item) {
    KeepSmallest(elements_.smallestLeftMargin, item.a);
    KeepSmallest(elements_.smallestRightMargin, item.b);
  }

  void CellOrChange(const CHUNKITEM& item) {
    if (kCellItems.Has(item.kind)) {
      Cell(item);
    } else if (kCharacterChanges.Has(item.kind)) {
      Change(item);
    }
  }

  void Cell(const CHUNKITEM& cell) {
    // Any cell adds one place, except that a spilling one adds the number in the upper half of
    // `a`, at least 1: with 3 there, it takes three places.
    section_.sheet.AddCells(cell);
    const bool canHaveStyle = cell.kind == ItemKind::kValueCell ||
                              cell.kind == ItemKind::kTextCell || cell.kind == ItemKind::kSpillCell;
    // `b` is taken for a style only if the flag in `a` says so.
    if (canHaveStyle && Flags<CellFlag>::FromWord(cell.a).Has(CellFlag::kHasStyle)) {
      inventory_.HtmlPreviewBuildStyle(cell.b);
    }
  }

  void Change(const CHUNKITEM& change) {
    // Styles are built for sheets and archives too, so this comes before the return for sections
    // without paragraphs.
    if (change.kind == ItemKind::kParagraphStyle || change.kind == ItemKind::kCharStyle) {
      inventory_.HtmlPreviewBuildStyle(change.b);
    }
    if (!hasParagraphs_) return;
    CUGatherChangeInfo(chunker_, change, unusedParagraph_, now_.characters);
    now_.paragraph.largestHeight =
        std::max<uint32_t>(now_.paragraph.largestHeight, now_.characters.height);
  }

  bool IsText() const { return section_.type == SectionType::kWordProcessor; }
  /// Only here can the text be cut into ranges, and so only here can a heading begin or end.
  bool InMainText() const { return IsText() && tableDepth_ == 0 && nesting_.depth == 0; }

  // The whole flow, even while `Scan` is inside a tag: paragraphs are gathered and titles searched
  // up to its end.
  const ItemRange items_;
  SectionScan& section_;
  Inventory& inventory_;
  HTMLINSTANCE& instance_;
  ElementState& elements_;
  EXDTDOCUMENT& description_;
  const HCHUNKER chunker_;

  // Has to stay declared before `paragraphDue_`, which is initialised from it; members are
  // initialised in the order of their declaration.
  const bool hasParagraphs_;  ///< Nothing is to be learnt from those of cells.
  bool paragraphDue_;
  bool inFrame_ = false;
  Nesting nesting_;
  uint32_t tableDepth_ = 0;
  EXDTSTATE now_ = EXDTInitState();
  ListNumbers numbers_{instance_};
  HTMLPARAFMT unusedParagraph_;  ///< The paragraph in hand has been gathered as a whole.
  std::optional<FrameMeasure> measure_;
};

/// A place of a grid is a cell, or a paragraph where there are no tables, empty or not.
uint64_t LeastPlaceCharacters(const HTMLINSTANCE& instance) {
  constexpr size_t kBrackets = 4;
  // A lower bound, since attributes and the content of the place are left out.
  const TAGENTRY& row = RowOf(instance.Allows(Tag::kTable) ? Tag::kCell : Tag::kParagraph);
  return row.opening.size() + row.closing.size() + kBrackets;
}

}  // namespace

Status HtmlPreviewHandleSection(uint32_t source, const SECTIONINFO& info, Inventory& inventory,
                                HTMLINSTANCE& instance) {
  EXDTDOCUMENT& description = instance.elements.description;
  const bool isArchive = info.type == SectionType::kArchive;
  // Comes before the scan, because calls such as `EXDTSetSectionTitle` name no section. An
  // archive's sections are added during the scan, at its record breaks.
  if (!isArchive)
    RETURN_IF_FAILED(inventory.AddSection(source, info.items, info.type, info.skipped));

  SectionScan section{source, info.type, info.items.first};
  RETURN_IF_FAILED(Scanner(info.items, section, inventory, instance).Scan(info.items));
  // Without a record break nothing has been added. The archive then becomes one section, as the
  // element tree is not built for a description that has none.
  if (isArchive && description.sections.empty()) {
    return inventory.AddSection(source, info.items, info.type, false);
  }
  if (!IsGridSection(info.type)) return Status::kOk;
  // Also checks the extents. Behind it, rows and columns are at most 2^24 each, so their product
  // below fits 64 bits. Seven cells in three columns make three rows and thus nine places.
  RETURN_IF_FAILED(section.sheet.Record(description));
  // No page writes a section that is not built.
  if (!info.skipped) {
    instance.elements.leastPageCharacters +=
        section.sheet.Places() * LeastPlaceCharacters(instance);
  }
  return Status::kOk;
}

}  // namespace pagewright
