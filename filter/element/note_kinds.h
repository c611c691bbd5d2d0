// What tells the three kinds of note apart.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "filter/element/path.h"
#include "filter/element/reference_id.h"
#include "framework/chunker.h"
#include "framework/description.h"

namespace pagewright {

// Ties each kind of note to its tag, its id class, its path steps and the record fields that list
// it, so that code can treat all three alike by looping over the rows. The two member pointers are
// applied to a section or heading record to reach its list.
struct NoteTraits {
  NoteKind kind;
  TagId referenceTag;
  ReferenceClass idClass;
  Step collection, reference;
  std::vector<NOTERECORD> SECTIONRECORD::*inSection;
  std::vector<uint32_t> HEADINGRECORD::*underHeading;
};

// A row's position is also the index into each `ByNoteKind` array, so counts and nodes kept there
// depend on this order.
inline constexpr std::array<NoteTraits, 3> kNoteKinds{{
    {NoteKind::kFootnote, TagId::kFootnoteReference, ReferenceClass::kFootnote, Step::kFootnotes,
     Step::kFootnoteReference, &SECTIONRECORD::footnotes, &HEADINGRECORD::footnotes},
    {NoteKind::kEndnote, TagId::kEndnoteReference, ReferenceClass::kEndnote, Step::kEndnotes,
     Step::kEndnoteReference, &SECTIONRECORD::endnotes, &HEADINGRECORD::endnotes},
    {NoteKind::kAnnotation, TagId::kAnnotationReference, ReferenceClass::kAnnotation,
     Step::kAnnotations, Step::kAnnotationReference, &SECTIONRECORD::annotations,
     &HEADINGRECORD::annotations},
}};

/// One value for each row of `kNoteKinds`.
template <typename Value>
using ByNoteKind = std::array<Value, kNoteKinds.size()>;

}  // namespace pagewright
