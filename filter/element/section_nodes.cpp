/*
 * Turns the section records of the description into the members of the `sections` collection.
 * Archive records go to `ArchiveBuilder`, the others to `SectionBuilder`, which picks text, grid
 * or graphic nodes by type and then adds notes, headers, footers and bookmarks. One
 * `SectionBuilder` serves the whole document because its note and bookmark counts must run on from
 * section to section. Nodes point into the records, so these must stay in place as long as the
 * tree is used.
 */
#include "filter/element/section_nodes.h"

#include <utility>
#include <vector>

#include "filter/element/archive.h"
#include "filter/element/grids.h"
#include "filter/element/note_kinds.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

constexpr uint32_t kMaxHeadingDepth = 10;
constexpr ProcessFlags kWithoutMarks{ProcessFlag::kSkipFootnotes, ProcessFlag::kSkipEndnotes,
                                     ProcessFlag::kSkipAnnotations};

/// Builds the sections one after the other, and numbers their notes and bookmarks through the
/// document as the pre-scan did.
class SectionBuilder {
 public:
  SectionBuilder(NodeFactory& factory, HTMLINSTANCE& instance)
      : factory_(factory), instance_(instance) {}

  /// The children of the member `number`. None when the section is not built.
  Nodes Build(const SECTIONRECORD& section, uint32_t number) {
    section_ = &section;
    number_ = number;
    // Comes before the test for skipped sections, so that their notes and bookmarks still use up
    // numbers. If a skipped section has two footnotes, the next footnote is number 3, as in the
    // pre-scan. The headings also need `notes_` filled before the text is built.
    for (size_t kind = 0; kind < kNoteKinds.size(); ++kind) notes_[kind] = Notes(kind);
    bookmarks_ = Bookmarks();
    if (section.skipped) return {};

    switch (section.type) {
      case SectionType::kWordProcessor: return WithExtras({TextBody(section.body, 0), {}});
      case SectionType::kSpreadsheet:
      case SectionType::kDatabase: return WithExtras(GridSection());
      case SectionType::kBitmap:
      case SectionType::kVectorGraphic:
      case SectionType::kPresentation:
      case SectionType::kChart: return WithExtras(GraphicSection());
      default: return {};
    }
  }

 private:
  using NodePair = std::pair<ELEMENTNODE, ELEMENTNODE>;

  Nodes WithExtras(const NodePair& own) {
    return factory_.Keep({own.first, own.second, notes_[0], notes_[1], notes_[2],
                          Subdocuments(Step::kHeaders, section_->headers),
                          Subdocuments(Step::kFooters, section_->footers), bookmarks_});
  }

  // Text.

  ELEMENTNODE TextBody(const HEADINGBODY& record, uint32_t depth) {
    // Bounds the recursion between `TextBody` and `Heading`: depth 10 is still built, depth 11
    // fails the build.
    if (depth > kMaxHeadingDepth) {
      factory_.Fail(Status::kBadElementTree);
      return {};
    }
    ELEMENTNODE body = factory_.Target(Step::kBody, node::Composite{});
    const ELEMENTNODE title = TextTitle(record, depth);
    ELEMENTNODE contents = factory_.Target(Step::kContents, node::Composite{});
    contents.children = factory_.Keep({
        RangeNode(Step::kPreface, record.preface),
        factory_.CollectionOf(HeadingsOfLevel(depth + 1), record.headings,
                              [&](const auto& heading) { return Heading(heading, depth + 1); }),
    });
    // `Keep` copies the nodes, so `contents` needs its children before this line.
    body.children = factory_.Keep({title, contents});
    return body;
  }

  // The section's title may come from a property, a heading's title only from its own range. A
  // section title taken from a property stands nowhere in the text, so it keeps its ordinary role
  // unless headings are outline asides.
  ELEMENTNODE TextTitle(const HEADINGBODY& record, uint32_t depth) {
    ELEMENTNODE title = depth == 0 ? OwnTitle({}) : RangeNode(Step::kTitle, record.title);
    // The paragraph that is a section's title also stands in a preface or a heading.
    const bool standsInText = depth == 0 && section_->titleProperty == kNoId;
    if (standsInText || instance_.elements.headingSource == HeadingSource::kOutlineAsides) {
      title.role = NodeRole::kLeftOut;
    }
    return title;
  }

  // The body's headings are one level deeper than the body: a section's text, at depth 0, holds
  // headings of level 1.
  Nodes Heading(const HEADINGRECORD& heading, uint32_t depth) {
    return factory_.Keep({TextBody(heading.body, depth), HeadingNotes(heading, 0),
                          HeadingNotes(heading, 1), HeadingNotes(heading, 2)});
  }

  // Keeps a pointer to `range`, so the caller must pass one that lies in the description, not a
  // temporary.
  ELEMENTNODE RangeNode(Step code, const STATERANGE& range, ProcessFlags flags = {}) {
    if (!range.items.exists()) return {};
    return factory_.Target(code, node::StateRange{&range, flags});
  }

  // Sheets, databases and graphics.

  NodePair GridSection() {
    ELEMENTNODE body = factory_.Target(Step::kBody, node::Cells{});
    body.children = factory_.Keep({Title()});
    return {body, HtmlElementBuildGridNodes(*section_, factory_, instance_)};
  }

  // Gives both an image and a body, so `kBodyOrImage` finds the image while the body can still be
  // asked for by its own step.
  NodePair GraphicSection() {
    const bool isDrawn = section_->type == SectionType::kVectorGraphic ||
                         section_->type == SectionType::kPresentation;
    const ProcessFlags flags = isDrawn ? ProcessFlag::kNoPictures : ProcessFlags{};
    const ItemRange items = CHGetSectionInfo(instance_.session.chunker, section_->source)->items;

    const ELEMENTNODE image = factory_.Target(Step::kImage, node::SectionImage{});
    ELEMENTNODE body = factory_.Target(Step::kBody, node::Range{items, flags});
    body.children = factory_.Keep({Title()});
    return {image, body};
  }

  // Sheets and vector graphics fall back on a numbered word when they have no title. Bitmaps and
  // charts take the word even when they have one, and the remaining types go without a title if
  // there is none.
  ELEMENTNODE Title() {
    switch (section_->type) {
      case SectionType::kSpreadsheet: return OwnTitleOr(Word::kSheet);
      case SectionType::kVectorGraphic: return OwnTitleOr(Word::kImage);
      case SectionType::kBitmap: return DefaultTitle(Word::kImage);
      case SectionType::kChart: return DefaultTitle(Word::kChart);
      default: return OwnTitle(ProcessFlag::kPlainText);
    }
  }

  // A title property wins over the title range. With neither, the node does not exist and `Keep`
  // drops it.
  ELEMENTNODE OwnTitle(ProcessFlags flags) {
    const StringId property = section_->titleProperty;
    if (property == kNoId) return RangeNode(Step::kTitle, section_->body.title, flags);
    return factory_.Target(Step::kTitle, node::DocumentString{property});
  }

  ELEMENTNODE OwnTitleOr(Word word) {
    const ELEMENTNODE title = OwnTitle(ProcessFlag::kPlainText);
    return title.exists() ? title : DefaultTitle(word);
  }

  ELEMENTNODE DefaultTitle(Word word) {
    // The number is the section's place among all sections, not among those of its type: a sheet
    // that follows one text section gets 2.
    return factory_.Target(Step::kTitle, node::Label{word, number_});
  }

  // What any section can have.

  ELEMENTNODE Notes(size_t kind) {
    const NoteTraits& traits = kNoteKinds[kind];
    return factory_.CollectionOf(
        traits.collection, section_->*traits.inSection, [&](const NOTERECORD& note) {
          // Counting up first makes the numbers start at 1, so the document's first footnote gets
          // the id 0x2000001. These ids must match those of the pre-scan, so notes have to be
          // visited in the same order.
          const ReferenceId id = MakeReference(traits.idClass, ++noteCounts_[kind]);
          // Body and contents share the id and the text, but the contents leave out the note
          // marks. The reference has no id of its own.
          return factory_.Keep({{Step::kBody, id, node::Range{note.text}},
                                {traits.reference, kNoId, node::Range{note.mark}},
                                {Step::kContents, id, node::Range{note.text, kWithoutMarks}}});
        });
  }

  /// They share their nodes with the section's notes.
  ELEMENTNODE HeadingNotes(const HEADINGRECORD& heading, size_t kind) {
    // The heading lists positions, from 0, in the section's notes. For positions 2 and 3 its
    // members 1 and 2 show the section's third and fourth note, with the ids these already have.
    const NoteTraits& traits = kNoteKinds[kind];
    const Nodes notes = notes_[kind].children;
    return factory_.CollectionOf(traits.collection, heading.*traits.underHeading,
                                 [&](uint32_t position) {
                                   if (position < notes.size()) return notes[position].children;
                                   // After an earlier failure the section's notes can be empty and
                                   // lead here too, but `Fail` keeps the first status.
                                   factory_.Fail(Status::kBadElementTree);
                                   return Nodes{};
                                 });
  }

  ELEMENTNODE Subdocuments(Step code, const std::vector<ItemRange>& bodies) {
    return factory_.CollectionOf(code, bodies, [&](ItemRange items) {
      return factory_.Keep({factory_.Target(Step::kBody, node::Range{items})});
    });
  }

  /// A bookmark has no content, but a repeat only steps through members that have a body.
  ELEMENTNODE Bookmarks() {
    return factory_.CollectionOf(
        Step::kBookmarks, section_->bookmarks, [&](const BOOKMARKRECORD& bookmark) {
          // Both nodes carry the one id that the bookmark is known by, counted through the whole
          // document like the notes.
          const ReferenceId id = MakeReference(ReferenceClass::kBookmark, ++bookmarkCount_);
          return factory_.Keep(
              {{Step::kName, id, node::DocumentString{bookmark.name}, {}, NodeRole::kPointer},
               {Step::kBody, id, node::Empty{}, {}, NodeRole::kPointer}});
        });
  }

  NodeFactory& factory_;
  HTMLINSTANCE& instance_;
  ByNoteKind<uint32_t> noteCounts_{};
  uint32_t bookmarkCount_ = 0;

  // Of the section in hand.
  const SECTIONRECORD* section_ = nullptr;
  // Its number as a member of `sections`, used in default titles.
  uint32_t number_ = 0;
  ByNoteKind<ELEMENTNODE> notes_;
  ELEMENTNODE bookmarks_;
};

}  // namespace

ELEMENTNODE HtmlElementBuildElementTreeSections(NodeFactory& factory, HTMLINSTANCE& instance) {
  ElementState& elements = instance.elements;
  SectionBuilder sections(factory, instance);
  ArchiveBuilder archive(factory, instance);
  std::pmr::vector<Nodes> members(&instance.memory);

  const std::vector<SECTIONRECORD>& records = elements.description.sections;
  for (uint32_t index = 0; index < records.size() && !Failed(factory.status()); ++index) {
    const SECTIONRECORD& section = records[index];
    // Taken from the members so far and not from `index`, so a record passed over below uses up no
    // number.
    const auto number = static_cast<uint32_t>(members.size() + 1);
    const bool inArchive = section.type == SectionType::kArchive;
    const Nodes member =
        inArchive ? archive.Build(section, number) : sections.Build(section, number);
    // A section that is not built leaves a gap in the numbers; a folder does not.
    if (inArchive && member.empty()) continue;
    members.push_back(member);
    // Grows in step with `members`, because `SectionIndex` looks up a member's record by its
    // number.
    elements.sectionOfMember.push_back(index);
  }
  archive.Sort();
  // With three sections of which the second is skipped, a repeat sees count 2, first 1 and last 3,
  // and the third section keeps its number.
  return factory.Collection(
      Step::kSections, members.size(), [&](uint32_t position) { return members[position]; },
      Gaps::kPassedOver);
}

}  // namespace pagewright
