// Break locations, and cutting a buffered insert into parts at them.
//
// A cut is decided when content has been written, and falls at an earlier location. So no part is
// empty but a first one that lets its insert begin a new piece, a list or table is reopened only if
// more of it follows, and a heading stays with the text behind it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/writer/state.h"

namespace pagewright {

inline bool MayBeCut(const INSERTSTATE& insert) {
  return insert.limits.buffered && !insert.limits.grid && insert.hardLimit == 0;
}

/// Where truncation would cut: after the last word or character that fitted; 0 for nowhere.
inline uint64_t LastTextBreak(const INSERTSTATE& insert) {
  return std::max(insert.Break(BreakKind::kWord).progress.bytes,
                  insert.Break(BreakKind::kCharacter).progress.bytes);
}
/// Whether the stretch under the truncate limit has a place to be cut yet.
inline bool CanBeTruncated(const INSERTSTATE& insert) {
  return LastTextBreak(insert) > insert.limitedFrom.value_or(0);
}

/// The size that the current part would have if it ended here.
uint64_t BytesOfPartIfClosed(const HTMLINSTANCE& instance);

/// Records the present place, or one that lies `unwritten` further on, unless it is in a comment.
void RecordBreak(BreakKind kind, HTMLINSTANCE& instance, const Progress& unwritten = {});
void ForgetBreak(BreakKind kind, HTMLINSTANCE& instance);

/// A heading is about to begin: it should go with the text behind it.
void RecordBreakBeforeHeading(HTMLINSTANCE& instance);
void RecordPageBreak(HTMLINSTANCE& instance);
/// An image of `bytes` is about to be written: if the part cannot hold it, chooses where to cut.
void HtmlExportImageDeckBreak(uint64_t bytes, HTMLINSTANCE& instance);
/// A heading has just ended, shown as one or not.
void NoteHeadingEnd(HTMLINSTANCE& instance);
/// The end tag of `tag` has just been written.
void NoteEndTag(Tag tag, HTMLINSTANCE& instance);

/// Leaves room for an anchor's name or a link's target, to be filled in at rendering.
void LeaveGap(ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance);

void CutIfDue(HTMLINSTANCE& instance);
/// Ends the current part at `end`.
void EndPart(const Progress& end, INSERTSTATE& insert);

}  // namespace pagewright
