#include "filter/writer/cuts.h"

#include <algorithm>

#include "filter/instance.h"
#include "filter/writer/output.h"

namespace pagewright {
namespace {

constexpr uint64_t kAnchorNameReserve = 16;

/// A part should not end before it holds this share of its limit.
constexpr uint64_t LeastShareOf(uint64_t limit) { return limit * 33 / 100; }

constexpr bool IsHeading(Tag tag) { return tag >= Tag::kHeading1 && tag <= Tag::kHeading6; }

/// Whether a cut at `location` would leave the current part some content.
bool IsUsable(const BREAKLOC& location, const INSERTSTATE& insert) {
  return location.progress.contents > insert.partStart.contents &&
         location.progress.bytes >= insert.partStart.bytes;
}

/// Whether a cut at `location` would leave the current part some content, or leave the first part
/// empty where the insert may begin a new piece.
bool MayEndPart(const BREAKLOC& location, const INSERTSTATE& insert) {
  return IsUsable(location, insert) ||
         (insert.limits.mayBeginPiece && insert.results.parts.empty() &&
          location.progress.contents == 0);
}

/// A heading goes with its text: a cut that would end a part with one falls before it instead.
/// Where that would leave the part nothing, there is no cut yet, so the heading takes the block
/// behind it along. A cut elsewhere stays as it is.
const BREAKLOC* KeepHeadingWithText(const BREAKLOC* cut, const INSERTSTATE& insert) {
  if (cut == nullptr || !cut->afterHeading) return cut;
  const BREAKLOC& before = insert.Break(BreakKind::kBeforeHeading);
  return MayEndPart(before, insert) && !before.afterHeading ? &before : nullptr;
}

bool FillsEnough(const BREAKLOC& location, const INSERTSTATE& insert) {
  if (!IsUsable(location, insert)) return false;
  const uint64_t bytes = location.progress.bytes - insert.partStart.bytes;
  const uint64_t characters = location.progress.characters - insert.partStart.characters;
  const uint64_t byteLimit = insert.ByteLimit();
  if (byteLimit != 0 && bytes > byteLimit) return false;
  return (byteLimit != 0 && bytes > LeastShareOf(byteLimit)) ||
         (insert.CharacterLimit() != 0 && characters > LeastShareOf(insert.CharacterLimit()));
}

template <typename Test>
const BREAKLOC* FirstBreak(std::initializer_list<BreakKind> kinds, const INSERTSTATE& insert,
                           Test test) {
  for (BreakKind kind : kinds) {
    if (test(insert.Break(kind), insert)) return &insert.Break(kind);
  }
  return nullptr;
}

const BREAKLOC* ChooseCut(const HTMLINSTANCE& instance) {
  using enum BreakKind;
  const INSERTSTATE& insert = instance.writer.insert;
  if (const BREAKLOC* forced = FirstBreak({kPageBreak, kBeforeImage}, insert, IsUsable))
    return forced;

  const bool fullOfBytes = RoomBeforeLimit(instance) == 0;
  const bool fullOfCharacters =
      insert.CharacterLimit() != 0 &&
      insert.progress.characters - insert.partStart.characters >= insert.CharacterLimit();
  if (!fullOfBytes && !fullOfCharacters) return nullptr;

  const BREAKLOC* cut = FirstBreak({kTableRow, kListItem}, insert, IsUsable);
  if (cut == nullptr) cut = FirstBreak({kBeforeHeading, kNothingOpen}, insert, FillsEnough);
  if (cut == nullptr && fullOfBytes) cut = FirstBreak({kWord, kCharacter}, insert, IsUsable);
  return KeepHeadingWithText(cut, insert);
}

/// The markup that goes into a cut: end tags for one part, and start tags for the next.
struct Seam {
  Memory* memory;
  ByteString bytes{memory};
  size_t closingSize = 0;
  std::pmr::vector<InsertGap> gaps{memory};  ///< From the start of the seam.
};

Seam HtmlExportTryTagStack(TagLogState state, HTMLINSTANCE& instance) {
  const TagLog& log = instance.writer.log;
  Seam seam{&instance.memory};
  std::pmr::vector<const TAGSTACKENTRY*> outermostFirst(log.At(state).depth, &instance.memory);
  for (; state != kEmptyLog; state = log.At(state).below) {
    const TAGSTACKENTRY& entry = log.At(state);
    outermostFirst[entry.depth - 1] = &entry;
    for (std::string_view piece : Pieces{"<", RowOf(entry.tag).closing, ">"}) {
      AppendAscii(piece, instance.charset.encoding, seam.bytes);
    }
  }
  seam.closingSize = seam.bytes.size();
  for (const TAGSTACKENTRY* entry : outermostFirst) {
    if (entry->link != kNoId) {
      seam.gaps.push_back(
          {seam.bytes.size() + entry->linkOffset, ReferenceForm::kLinkTarget, entry->link});
    }
    seam.bytes.append(log.StartTag(*entry));
  }
  return seam;
}

/// Puts the seam into the buffer at `offset`, and moves all that was recorded behind it.
void Sew(Seam& seam, uint64_t offset, INSERTSTATE& insert) {
  insert.results.bytes.insert(offset - insert.partStart.bytes, seam.bytes);
  insert.progress.bytes += seam.bytes.size();
  for (BREAKLOC& location : insert.breaks) {
    if (location.progress.bytes > offset) location.progress.bytes += seam.bytes.size();
  }

  auto& gaps = insert.results.gaps;
  const auto behind = std::ranges::upper_bound(gaps, offset, {}, &InsertGap::offset);
  for (auto gap = behind; gap != gaps.end(); ++gap) gap->offset += seam.bytes.size();
  for (InsertGap& gap : seam.gaps) gap.offset += offset;
  gaps.insert(behind, seam.gaps.begin(), seam.gaps.end());
}

void Cut(BREAKLOC location, HTMLINSTANCE& instance) {
  Seam seam = HtmlExportTryTagStack(location.log, instance);
  Sew(seam, location.progress.bytes, instance.writer.insert);
  location.progress.bytes += seam.closingSize;
  EndPart(location.progress, instance.writer.insert);

  // The widths of a table's columns stayed behind with its first row.
  if (!instance.tables.open.empty()) instance.tables.open.back().rowOrdinal = 0;
}

}  // namespace

uint64_t BytesOfPartIfClosed(const HTMLINSTANCE& instance) {
  const INSERTSTATE& insert = instance.writer.insert;
  return insert.progress.bytes - insert.partStart.bytes + insert.progress.reservedBytes -
         insert.partStart.reservedBytes +
         instance.writer.log.top().closingLength *
             BytesPerAsciiCharacter(instance.charset.encoding);
}

void RecordBreak(BreakKind kind, HTMLINSTANCE& instance, const Progress& unwritten) {
  WriterState& writer = instance.writer;
  if (writer.context.commentMode) return;
  BREAKLOC& location = writer.insert.Break(kind);
  location = {writer.insert.progress, writer.log.state()};
  location.progress.bytes += unwritten.bytes;
  location.progress.characters += unwritten.characters;
  location.progress.contents += unwritten.contents;
  location.afterHeading = writer.insert.headingEnd == location.progress.contents;
}

void ForgetBreak(BreakKind kind, HTMLINSTANCE& instance) {
  instance.writer.insert.Break(kind) = {};
}

void RecordBreakBeforeHeading(HTMLINSTANCE& instance) {
  using enum BreakKind;
  INSERTSTATE& insert = instance.writer.insert;
  // Headings with nothing between them go together.
  if (insert.headingEnd == insert.progress.contents) return;
  // In a list or a table, the last item or row that ended.
  const BREAKLOC* latest = &insert.Break(kNothingOpen);
  for (BreakKind kind : {kTableRow, kListItem}) {
    if (insert.Break(kind).progress.bytes > latest->progress.bytes) latest = &insert.Break(kind);
  }
  insert.Break(kBeforeHeading) = *latest;
}

void RecordPageBreak(HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  const BREAKLOC& lastBlockEnd = insert.Break(BreakKind::kNothingOpen);
  // Anchors written since the last block belong to what follows them.
  if (instance.writer.log.state() == kEmptyLog &&
      lastBlockEnd.progress.contents == insert.progress.contents) {
    insert.Break(BreakKind::kPageBreak) = lastBlockEnd;
  } else {
    RecordBreak(BreakKind::kPageBreak, instance);
  }
}

void HtmlExportImageDeckBreak(uint64_t bytes, HTMLINSTANCE& instance) {
  using enum BreakKind;
  INSERTSTATE& insert = instance.writer.insert;
  const uint64_t weight = insert.progress.imageBytes - insert.partStart.imageBytes;
  // A part without images would not be lighter for a cut: the image passes the limit by itself.
  if (!MayBeCut(insert) || insert.ImageLimit() == 0 || weight == 0 ||
      weight + bytes <= insert.ImageLimit())
    return;

  const auto followsLastImage = [](const BREAKLOC& location, const INSERTSTATE& state) {
    return IsUsable(location, state) &&
           location.progress.bytes > state.Break(kAfterImage).progress.bytes;
  };
  const auto fillsEnough = [&](const BREAKLOC& location, const INSERTSTATE& state) {
    return followsLastImage(location, state) &&
           location.progress.bytes - state.partStart.bytes > LeastShareOf(state.ByteLimit());
  };
  const BREAKLOC* cut = FirstBreak({kPageBreak, kTableRow, kListItem}, insert, followsLastImage);
  if (cut == nullptr) cut = FirstBreak({kBeforeHeading, kNothingOpen}, insert, fillsEnough);
  if (cut == nullptr && insert.ByteLimit() != 0 && RoomBeforeLimit(instance) > 0) {
    return RecordBreak(kBeforeImage, instance);
  }
  if (cut == nullptr) cut = FirstBreak({kWord, kNothingOpen}, insert, followsLastImage);
  const BREAKLOC& chosen = cut != nullptr ? *cut : insert.Break(kAfterImage);
  const BREAKLOC* moved = KeepHeadingWithText(&chosen, insert);
  insert.Break(kBeforeImage) = moved != nullptr ? *moved : chosen;
}

void NoteHeadingEnd(HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  insert.headingEnd = insert.progress.contents;
}

void NoteEndTag(Tag tag, HTMLINSTANCE& instance) {
  using enum BreakKind;
  WriterState& writer = instance.writer;
  if (!MayBeCut(writer.insert) || tag == Tag::kComment) return;

  if (IsHeading(tag)) NoteHeadingEnd(instance);
  // A cut just before an end tag would open the next part with an empty element.
  for (BreakKind kind : {kPageBreak, kWord, kCharacter, kAfterImage, kBeforeImage}) {
    const BREAKLOC& location = writer.insert.Break(kind);
    if (location.progress.contents == writer.insert.progress.contents &&
        writer.log.At(location.log).depth > writer.log.top().depth) {
      RecordBreak(kind, instance);
    }
  }
  if (writer.log.state() == kEmptyLog && tag != Tag::kAnchor) RecordBreak(kNothingOpen, instance);
}

void LeaveGap(ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  insert.results.gaps.push_back({insert.progress.bytes, form, id});
  if (form == ReferenceForm::kLinkTarget) instance.writer.log.MarkLinkTarget(id);
  insert.progress.reservedBytes += form == ReferenceForm::kAnchorName
                                       ? kAnchorNameReserve
                                       : uint64_t{2} * instance.session.sampleUrlLength;
}

void CutIfDue(HTMLINSTANCE& instance) {
  if (!MayBeCut(instance.writer.insert)) return;
  if (const BREAKLOC* location = ChooseCut(instance)) Cut(*location, instance);
}

void EndPart(const Progress& end, INSERTSTATE& insert) {
  ByteString& bytes = insert.results.bytes;
  const size_t length = end.bytes - insert.partStart.bytes;
  insert.results.parts.push_back(
      {ByteString(std::string_view(bytes).substr(0, length), insert.memory),
       end.characters - insert.partStart.characters, end.imageBytes - insert.partStart.imageBytes});
  bytes.erase(0, length);
  insert.partStart = end;
}

}  // namespace pagewright
