// Writing an element.
#include <string>
#include <variant>

#include "filter/element/node.h"
#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/process/content.h"
#include "filter/services/charsets.h"
#include "filter/services/encoding.h"
#include "filter/writer/content.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// Makes the section the one in hand. An insert can begin anywhere in it, so this cannot wait for
/// its first item.
void EnterSection(uint32_t index, HTMLINSTANCE& instance) {
  instance.section = {};
  // An element outside any section leaves the cleared state in place; kNoId must not be used as an
  // index.
  if (index == kNoId) return;
  const SECTIONRECORD& record = instance.elements.description.sections[index];
  instance.section.type = record.type;
  instance.section.index = index;
  TakeSectionUnits(record.source, instance);
}

/// Writes the nodes of one insert.
class NodeWriter {
 public:
  NodeWriter(InsertFlags flags, ImageSize size, HTMLINSTANCE& instance)
      : instance_(instance),
        size_(size),
        writesAnchors_(!flags.Has({InsertFlag::kNoTags, InsertFlag::kNoBookmarks})) {
    // Leaving out tags also turns the content conversion to plain text, through the flags that are
    // passed along with each range.
    flags_.Set(ProcessFlag::kPlainText, flags.Has(InsertFlag::kNoTags));
  }

  Status HtmlElementProcessNode(const ELEMENTNODE& element) {
    // A pointer is written without its id, so no anchor appears for it. AddOwnId in the inserted
    // ids skips pointers too, and the two must agree.
    const ReferenceId id = element.role == NodeRole::kPointer ? kNoId : element.id;
    return std::visit([&](const auto& value) { return Write(value, id); }, element.value);
  }

  Status HtmlElementProcessTree(const ELEMENTNODE& composite) {
    return VisitParts(composite, [&](const ELEMENTNODE& part) {
      // A part that is left out still writes its anchor, so links to it have somewhere to lead.
      // This holds only for parts of a composite: an element asked for by itself is written in
      // full.
      return part.role == NodeRole::kLeftOut ? WriteAnchor(part.id) : HtmlElementProcessNode(part);
    });
  }

 private:
  // The content conversion writes the anchors of these.

  Status Write(node::Range value, ReferenceId id) {
    return HtmlProcessChunkerRangeAsText(value.items, id, nullptr, flags_ | value.flags, instance_);
  }

  Status Write(node::StateRange value, ReferenceId id) {
    return HtmlProcessChunkerRangeAsText(value.range->items, id, &value.range->state,
                                         flags_ | value.flags, instance_);
  }

  Status Write(node::SectionImage, ReferenceId id) {
    // The section index comes from the instance, so EnterSection must have run before any node is
    // written.
    return HtmlProcessHandleSlideSectionFunc(instance_.section.index, id, size_, instance_);
  }

  Status Write(node::Cells value, ReferenceId id) {
    return HtmlProcessHandleCellSectionFunc(value.grid, instance_.section.index, id, instance_);
  }

  // All others get theirs here.

  template <typename Value>
  Status Write(Value value, ReferenceId id) {
    RETURN_IF_FAILED(WriteAnchor(id));
    return WriteText(value);
  }

  Status WriteAnchor(ReferenceId id) {
    // An anchor is written only for an id that was marked as linked beforehand, by
    // HtmlElementGetId or HtmlElementAddInsertedId.
    if (!writesAnchors_ || !HtmlProcessCheckElementLinked(id, instance_)) return Status::kOk;
    // The empty range makes the conversion write the anchor with no content.
    return HtmlProcessChunkerRangeAsText({}, id, nullptr, flags_, instance_);
  }

  Status WriteText(node::Empty) { return Status::kOk; }
  Status WriteText(node::Collection) { return Status::kOk; }
  Status WriteText(node::Composite) { return Status::kOk; }
  Status WriteText(node::Text value) { return HtmlExportUnicodeText(value.text, true, instance_); }

  Status WriteText(node::Literal value) {
    return HtmlExportUnicodeText(value.text, false, instance_);
  }

  Status WriteText(node::Label value) {
    std::u16string_view word;
    RETURN_IF_FAILED(UTGetWordString(value.word, word));
    WideString label(word, &instance_.memory);
    // Number 0 means that the label has none. A word "Page" with number 3 gives "Page 3", and with
    // 0 just "Page".
    if (value.number != 0) {
      label += EUStrToWCS(' ' + std::to_string(value.number), &instance_.memory);
    }
    return WriteText(node::Text{label});
  }

  Status WriteText(node::DocumentString value) {
    const PROPERTYSTRING string = CUGetPropertyString(instance_.session.chunker, value.id);
    if (string.text.empty()) return Status::kOk;
    WideString text(string.text, &instance_.memory);
    // The string comes in its own character set and must be in Unicode before it can go out as
    // ordinary text.
    RETURN_IF_FAILED(HtmlExportMapDBText(text, string.charset, Charset::kUnicode, instance_));
    return WriteText(node::Text{text});
  }

  Status WriteText(node::ArchiveField value) {
    return HtmlProcessArchiveRecordChunkerRangeAsText(value.items, value.format, instance_);
  }

  HTMLINSTANCE& instance_;
  ImageSize size_;
  bool writesAnchors_;
  ProcessFlags flags_;
};

}  // namespace

// Finds the element first, so a path that leads nowhere returns before the insert flags and the
// section in hand are changed. The flags, the section and the character set must then be in place
// before NodeWriter starts, since the conversions it calls work on the same instance.
Status HtmlElementProcess(Steps path, InsertFlags flags, ImageSize size, HTMLINSTANCE& instance) {
  const auto [element, section] = FindElement(path, instance);
  if (!element) return Status::kNothingThere;

  instance.writer.insertFlags = flags;
  EnterSection(section, instance);
  RETURN_IF_FAILED(HtmlExportSetCharset(instance.elements.description.defaultCharset, instance));

  NodeWriter writer(flags, size, instance);
  const Status status = element->IsComposite() ? writer.HtmlElementProcessTree(*element)
                                               : writer.HtmlElementProcessNode(*element);
  // Reaching the insert limit is not reported as such: the caller gets the failure recorded in the
  // instance instead. Other statuses pass through.
  return status == Status::kInsertLimit ? instance.failure : status;
}

}  // namespace pagewright
