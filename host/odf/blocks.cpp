/*
 * Walks block elements in document order and passes paragraphs, page breaks and list items on to
 * reading.builder. ReadBlocks goes through the children of an element, and ReadBlock picks a
 * reader by name; containers lead back to ReadBlocks. The state that spans blocks, such as a
 * pending page break, the open insertions and the flags for sections and indexes, lives in
 * Reading. Loops stop once the reading has failed.
 */
#include "host/odf/blocks.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "host/odf/frames.h"
#include "host/odf/line.h"
#include "host/odf/tables.h"

namespace pagewright::host::odf {
namespace {

/// What a list item gives to a paragraph in it.
struct InList {
  ListItem item;
  // Empty for a paragraph outside a list item, which lets a heading take its number from the
  // outline.
  std::optional<Indents> indents;
};

uint32_t HeadingLevel(Element paragraph, const Reading& reading) {
  // A heading inside an index counts as plain text, at level 0.
  if (paragraph.name() != "text:h"_name || reading.inIndex) return 0;
  return std::min(ParseCount(paragraph["text:outline-level"_name]), Formatting::kMaxHeadingLevel);
}

InList NumberHeading(Element heading, const DocumentStyle& style, Reading& reading) {
  const ListPlace place =
      reading.numbering.OfHeading(ParseCount(heading["text:outline-level"_name]));
  // Leaves before Count, so such a heading does not advance the numbers of those after it.
  if (place.style == nullptr || style.properties.listStyle == "" ||
      heading["text:is-list-header"_name] == "true") {
    return {};
  }
  std::optional<uint32_t> restart;
  if (heading["text:restart-numbering"_name] == "true") {
    // A start value matters only together with the restart; without one, the level's own start is
    // used.
    restart = ParseNumber(heading["text:start-value"_name]).value_or(place.look().start);
  }
  const ListItem item = reading.numbering.Count(place, restart);
  return item.list == 0 ? InList{} : InList{item, place.look().indents};
}

void ReadParagraph(Element paragraph, InList list, Reading& reading) {
  const DocumentStyle& style =
      reading.styles.Find(Family::kParagraph, paragraph["text:style-name"_name]);
  const uint32_t level = HeadingLevel(paragraph, reading);
  // A heading in a list item already has indents, so it is not counted a second time by the
  // outline.
  if (level != 0 && !list.indents) list = NumberHeading(paragraph, style, reading);
  const auto& block = reading.formatting.OfParagraph(style, level, list.indents);
  reading.builder.Paragraph(block.format, list.item);

  // Both flags are taken before the test, so even the first paragraph, which gets no break, clears
  // them. A break after one paragraph and a break before the next make a single page break.
  const bool isFirst = std::exchange(reading.atStart, false);
  const bool breakPending = std::exchange(reading.breakPending, false);
  if (!isFirst && (breakPending || style.properties.breakBefore)) {
    reading.builder.Special(SpecialChar::kPageBreak);
  }
  Line line(paragraph, block.text, reading);
  line.Read(paragraph);
  line.Finish();
  // The break is only noted here and written by the next paragraph, so one after the last
  // paragraph adds no empty page.
  reading.breakPending = style.properties.breakAfter;
}

void ReadBlock(Element block, Reading& reading);
void ReadList(Element list, const ListPlace& outer, Reading& reading);

/// Only the first paragraph of an item has a label, and none of a list's header.
void ReadListItem(Element item, const ListPlace& place, Reading& reading) {
  bool labelDue = item.name() != "text:list-header"_name;
  for (const Element block : item) {
    if (reading.failed()) return;
    if (block.name() == "text:p"_name || block.name() == "text:h"_name) {
      // A paragraph without a label keeps just the left indent of its level, in line with the text
      // above it.
      InList list{.indents = Indents{place.look().indents.left, 0}};
      if (std::exchange(labelDue, false)) {
        // Counting waits for the first paragraph, so an item that has none uses up no number.
        list.item = reading.numbering.Count(place, ParseNumber(item["text:start-value"_name]));
      }
      if (list.item.list != 0) list.indents = place.look().indents;
      ReadParagraph(block, list, reading);
    } else if (block.name() == "text:list"_name) {
      // An item that opens with a nested list has lost its label: paragraphs after that list get
      // none. Other blocks, such as a table, leave it due.
      labelDue = false;
      ReadList(block, place, reading);
    } else {
      ReadBlock(block, reading);
    }
  }
}

void ReadList(Element list, const ListPlace& outer, Reading& reading) {
  const ListPlace place = reading.numbering.OfList(list, outer);
  for (const Element item : list) ReadListItem(item, place, reading);
}

/// Reads `parent` with a switch of the reading on, if `on` says so.
void ReadBlocksWith(bool& flag, bool on, Element parent, Reading& reading) {
  // A flag that is already on stays on, so a visible section inside a hidden one is still hidden.
  // The old value comes back afterwards for the blocks that follow.
  const bool outer = std::exchange(flag, flag || on);
  ReadBlocks(parent, reading);
  flag = outer;
}

void ReadTrackedChanges(Element changes, Reading& reading) {
  for (const Element region : changes) {
    // Regions of other kinds are passed over, so TrackChange ignores their start marks.
    if (!region.Child("text:insertion"_name)) continue;
    for (const Name id : {"text:id"_name, "xml:id"_name}) reading.insertions.insert(region[id]);
  }
}

bool HasOwnText(Element element) {
  bool found = false;
  // Visits the direct text only; text within child elements does not count, so a wrapper around
  // paragraphs is read as a container.
  element.Visit([&](std::string_view text) { found = found || !IsBlank(text); }, [](Element) {});
  return found;
}

/// An element that is not known is a paragraph if it has text of its own, else it holds blocks.
void ReadOtherBlock(Element block, Reading& reading) {
  if (IsNotShown(block.name())) return;
  if (HasOwnText(block)) {
    ReadParagraph(block, {}, reading);
  } else {
    ReadBlocks(block, reading);
  }
}

void ReadBlock(Element block, Reading& reading) {
  switch (block.name()) {
    case "text:p"_name:
    case "text:h"_name: return ReadParagraph(block, {}, reading);
    case "text:list"_name: return ReadList(block, {}, reading);
    case "text:numbered-paragraph"_name:
      // Such an element is treated as a list item of its own, with its paragraph as the child that
      // gets the label.
      return ReadListItem(block, reading.numbering.OfNumberedParagraph(block), reading);
    case "table:table"_name: return ReadTable(block, reading);
    case "text:section"_name:
      return ReadBlocksWith(reading.inHiddenSection, block["text:display"_name] == "none", block,
                            reading);
    case "text:index-body"_name: return ReadBlocksWith(reading.inIndex, true, block, reading);
    case "text:tracked-changes"_name: return ReadTrackedChanges(block, reading);
    case "text:change-start"_name:
    case "text:change-end"_name: return TrackChange(block, reading);
    default: return ReadOtherBlock(block, reading);
  }
}

/// Drawings between paragraphs are anchored to pages. Those of one page share a paragraph.
void ReadPageDrawings(std::vector<Element>& drawings, Reading& reading) {
  const auto page = [](Element drawing) {
    return ParseCount(drawing["text:anchor-page-number"_name]);
  };
  // The sort is stable, so drawings of one page keep their document order. Pages 2, 1, 2 give one
  // paragraph with the second drawing, then one with the first and the third.
  std::ranges::stable_sort(drawings, {}, page);
  for (auto first = drawings.begin(); first != drawings.end();) {
    const auto last = std::ranges::upper_bound(first, drawings.end(), page(*first), {}, page);
    // A group with nothing to show must not leave an empty paragraph behind.
    if (std::any_of(first, last, ShowsAnything)) {
      reading.builder.Paragraph();
      ReadFrames({first, last}, reading);
    }
    first = last;
  }
  // ReadBlocks goes on filling the same vector, so drawings left in it would be read twice.
  drawings.clear();
}

}  // namespace

void ReadBlocks(Element parent, Reading& reading) {
  std::vector<Element> drawings;
  for (const Element block : parent) {
    if (reading.failed()) return;
    if (IsDrawing(block.name())) {
      // Drawings wait until another kind of block or the end of the parent, so that a whole run
      // can be grouped by page.
      drawings.push_back(block);
      continue;
    }
    if (!drawings.empty()) ReadPageDrawings(drawings, reading);
    ReadBlock(block, reading);
  }
  ReadPageDrawings(drawings, reading);
}

bool IsNotShown(Name name) {
  switch (name) {
    case "dc:creator"_name:
    case "dc:date"_name:
    case "meta:creator-initials"_name:
    case "meta:date-string"_name:
    case "loext:sender-initials"_name:
    case "office:binary-data"_name:
    case "office:event-listeners"_name:
    case "office:forms"_name:
    case "svg:desc"_name:
    case "svg:title"_name:
    case "table:content-validations"_name:
    case "table:dde-links"_name:
    case "table:detective"_name:
    case "text:alphabetical-index-source"_name:
    case "text:bibliography-source"_name:
    case "text:illustration-index-source"_name:
    case "text:object-index-source"_name:
    case "text:table-index-source"_name:
    case "text:table-of-content-source"_name:
    case "text:user-index-source"_name:
    case "text:number"_name:
    case "text:ruby-text"_name:
    case "text:script"_name: return true;
    default: return false;
  }
}

void TrackChange(Element mark, Reading& reading) {
  const std::string_view id = mark["text:change-id"_name];
  if (mark.name() == "text:change-end"_name) {
    reading.openInsertions.erase(id);
  } else if (reading.insertions.contains(id)) {
    reading.openInsertions.insert(id);
  }
}

}  // namespace pagewright::host::odf
