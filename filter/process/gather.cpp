// Reading ahead through a paragraph for all that the writers must know before its first word.

#include <algorithm>

#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/process/counters.h"
#include "filter/process/paragraphs.h"

namespace pagewright {
namespace {

bool IsBreak(const CHUNKITEM& item, BreakType type) {
  return item.kind == ItemKind::kBreak && static_cast<BreakType>(item.a) == type;
}

// Looks at the tag id alone, not at the item's kind. Walk may ask it about items that are no tags,
// because both of its ways onward then lead to the next item.
bool IsGeneratedText(const CHUNKITEM& tag) { return IsGenerated(static_cast<TagId>(tag.a)); }

// A margin of 1800 against a smallest of 1440 gives 360; a narrower margin gives 0, never a
// negative indent. The subtraction is done in 64 bits so that it cannot overflow.
int32_t Beyond(int32_t margin, int32_t smallest) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{margin} - smallest, 0, INT32_MAX));
}

// Serves one paragraph: Walk fills the record, and StateExtraIndents then reads the margins that
// Walk left there, so the order matters.
class Gatherer {
 public:
  Gatherer(HTMLPARAFMT& record, ParagraphSurroundings& surroundings, const HTMLINSTANCE& instance)
      : record_(record), surroundings_(surroundings), instance_(instance) {}

  void Walk(ItemRange range) {
    const HCHUNKER chunker = instance_.session.chunker;
    CHUNKITEM item;
    for (ItemId id = range.first; id <= range.last && CHGetItem(chunker, id, item);) {
      // The item that ends the paragraph is taken before the walk stops, since a table's beginning
      // or an empty paragraph's break still changes the record.
      Take(id, item);
      if (EndsParagraph(item)) return;
      // Generated text is read like the rest unless the caller wants it skipped. NextInParagraph
      // would jump over it, so entering it needs a plain step.
      const bool enters = !surroundings_.skipsGeneratedText && IsGeneratedText(item);
      id = enters ? CHNextItemId(id) : NextInParagraph(id, item, chunker);
    }
  }

  /// A page whose margins are wider than the document's narrowest indents all its paragraphs.
  void StateExtraIndents() {
    const ElementState& document = instance_.elements;
    record_.extraLeftIndent = Beyond(record_.page.leftMargin, document.smallestLeftMargin);
    record_.extraRightIndent = Beyond(record_.page.rightMargin, document.smallestRightMargin);
    // Margins met on the way state the indents even when both are 0. Otherwise a return to the
    // narrowest margins would go unmentioned.
    if (metMargins_ || record_.extraLeftIndent != 0 || record_.extraRightIndent != 0) {
      record_.stated.Set(ParaAttr::kExtraIndents);
    }
  }

 private:
  void Take(ItemId id, const CHUNKITEM& item) {
    switch (item.kind) {
      case ItemKind::kText:
      case ItemKind::kValue:
      case ItemKind::kObject: return TakeContent(false);
      case ItemKind::kSpecial: return TakeSpecial(static_cast<SpecialChar>(item.a));
      case ItemKind::kBreak: return TakeBreak(item);
      case ItemKind::kCharHeight: return TakeHeight(item.a);
      case ItemKind::kTableBegin: return TakeTableBegin();
      case ItemKind::kSideMargins: return TakeSideMargins(item);
      case ItemKind::kVerticalMargins: return TakeVerticalMargins(item);
      case ItemKind::kFrameAnchor:
      case ItemKind::kStackedFrameAnchor: return TakeFrameAnchor();
      case ItemKind::kTagBegin:
      case ItemKind::kTagEnd: return TakeTag(item);
      case ItemKind::kParagraphStyle: return TakeParagraphStyle(id, item);
      default:
        if (kParagraphChanges.Has(item.kind)) TakeChange(item);
    }
  }

  void TakeContent(bool isBreak) {
    // Tabs, page breaks and line breaks are content as well, but the two breaks leave `onlyBreaks`
    // standing, and that decides the numbering later.
    surroundings_.foundParagraph = record_.hasContent = true;
    if (!isBreak) record_.onlyBreaks = false;
  }

  void TakeSpecial(SpecialChar character) {
    if (character == SpecialChar::kTab) ++record_.tabCount;
    TakeContent(character == SpecialChar::kPageBreak || character == SpecialChar::kLineBreak);
  }

  void TakeBreak(const CHUNKITEM& item) {
    // An empty paragraph is found through its closing break but gets no content, so it is not
    // numbered by default. A section's end is no paragraph by itself.
    if (EndsParagraph(item) && !IsBreak(item, BreakType::kSectionEnd)) {
      surroundings_.foundParagraph = true;
    }
  }

  void TakeHeight(uint32_t height) {
    record_.largestHeight = std::max(record_.largestHeight, height);
  }

  void TakeTableBegin() {
    // This item also ends the paragraph, so nothing later in the walk can undo these settings. The
    // explicit kNo keeps DecideNumbering from numbering text in front of a table by default.
    surroundings_.endsAtTable = true;
    record_.styleId = kNoId;
    record_.stated.Set(ParaAttr::kStyle);
    record_.numbered = Numbered::kNo;
  }

  void TakeSideMargins(const CHUNKITEM& item) {
    record_.page.leftMargin = static_cast<int32_t>(item.a);
    record_.page.rightMargin = static_cast<int32_t>(item.b);
    // Set even if the margins are the same as before. The vertical ones do not set it, as they
    // indent nothing.
    metMargins_ = true;
  }

  void TakeVerticalMargins(const CHUNKITEM& item) {
    record_.page.topMargin = static_cast<int32_t>(item.a);
    record_.page.bottomMargin = static_cast<int32_t>(item.b);
  }

  // Not content: a paragraph holding frames alone is found, yet not numbered by default.
  void TakeFrameAnchor() { surroundings_.foundParagraph = record_.hasFrames = true; }

  void TakeTag(const CHUNKITEM& item) {
    if (IsGeneratedText(item)) {
      // Kept in the surroundings and not cleared for a new paragraph, so it still holds for one
      // that begins inside the generated text.
      surroundings_.inGeneratedText = item.kind == ItemKind::kTagBegin;
    }
  }

  /// The paragraph is known by this item, wherever before it a range may begin.
  void TakeParagraphStyle(ItemId id, const CHUNKITEM& item) {
    // With a range from item 40 and the first style at 43, the paragraph begins at 43 and heights
    // met before it are dropped. If text came at 41, it keeps 40 and its heights. The reset must
    // precede TakeChange, which adds the style's own height.
    if (!surroundings_.foundParagraph) {
      record_.firstItem = id;
      record_.largestHeight = 0;
    }
    surroundings_.foundParagraph = true;
    TakeChange(item);
  }

  void TakeChange(const CHUNKITEM& item) {
    CUGatherChangeInfo(instance_.session.chunker, item, record_, characters_);
    // Read after the change is gathered, because a style can alter the height as well.
    TakeHeight(characters_.height);
  }

  HTMLPARAFMT& record_;
  ParagraphSurroundings& surroundings_;
  const HTMLINSTANCE& instance_;
  HTMLCHARFMT characters_;
  bool metMargins_ = false;
};

/// Text is numbered unless it says otherwise; page and line breaks alone never are.
void DecideNumbering(HTMLPARAFMT& record, HCHUNKER chunker) {
  // A stated list level blocks the default, as does a stated yes or no.
  if (record.hasContent && !record.onlyBreaks && record.numbered == Numbered::kUnstated &&
      !record.stated.Has(ParaAttr::kListLevel)) {
    record.numbered = Numbered::kYes;
  }
  HtmlProcessFixUpCounterInfo(record, chunker);
  // Runs after the fix-up, which therefore still sees a stated kYes. The result is kUnstated
  // rather than kNo: the number is withheld without being refused.
  if (record.hasContent && record.onlyBreaks && record.numbered == Numbered::kYes) {
    record.numbered = Numbered::kUnstated;
  }
}

}  // namespace

// The frame walk uses this too, so both agree on where a paragraph stops. Line and page breaks are
// special characters and do not end one.
bool EndsParagraph(const CHUNKITEM& item) {
  switch (item.kind) {
    case ItemKind::kBreak:
      return IsBreak(item, BreakType::kParagraph) || IsBreak(item, BreakType::kOtherParagraph) ||
             IsBreak(item, BreakType::kCell) || IsBreak(item, BreakType::kSectionEnd);
    // Only the closing item counts; the opening of the same tag leaves the paragraph running.
    case ItemKind::kTagEnd: {
      const auto tag = static_cast<TagId>(item.a);
      return tag == TagId::kSubdocument || tag == TagId::kOtherSubdocument ||
             tag == TagId::kNumberText || tag == TagId::kAttributeScope;
    }
    case ItemKind::kTableBegin:
    case ItemKind::kSpanEnd: return true;
    default: return kCellItems.Has(item.kind);
  }
}

ItemId NextInParagraph(ItemId id, const CHUNKITEM& item, HCHUNKER chunker) {
  const bool skipped = item.kind == ItemKind::kTagBegin &&
                       (IsAside(static_cast<TagId>(item.a)) || IsGeneratedText(item));
  return skipped ? CUSkipTag(chunker, id) : CHNextItemId(id);
}

bool HtmlProcessCheckForParagraph(ItemId id, ItemId last, const HTMLINSTANCE& instance) {
  CHUNKITEM item;
  // Looks at a single item. The range's last item does not count as a paragraph, nor does an item
  // that cannot be read.
  return id < last && CHGetItem(instance.session.chunker, id, item) &&
         !IsBreak(item, BreakType::kSectionEnd);
}

void HtmlProcessGatherParaInfo(HTMLPARAFMT& record, ItemRange range,
                               ParagraphSurroundings& surroundings, const HTMLINSTANCE& instance) {
  surroundings.endsAtTable = surroundings.foundParagraph = false;
  record.firstItem = range.first;
  record.tabCount = 0;
  record.hasContent = record.hasFrames = false;
  // Starts true and is cleared by the first real content, so it means something only together with
  // `hasContent`.
  record.onlyBreaks = true;

  Gatherer gatherer(record, surroundings, instance);
  gatherer.Walk(range);
  gatherer.StateExtraIndents();
  DecideNumbering(record, instance.session.chunker);
  // No height was met and the record brought none, so the previous one carries on.
  if (record.largestHeight == 0) record.largestHeight = instance.process.previousHeight;
}

}  // namespace pagewright
