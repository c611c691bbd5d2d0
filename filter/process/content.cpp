/*
 * Converts ranges of items and single strings of the document, each range with a Run of its own.
 * HtmlProcessChunkerRangeAsText starts from a given or an initial state and lets
 * HtmlProcessHandleTextFunc walk the range. HtmlProcessArchiveRecordChunkerRangeAsText walks the
 * items itself and handles only text, values and character changes. Both do their writing in a
 * lambda that WriteInContext is given.
 */
#include "filter/process/content.h"

#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/process/run.h"
#include "filter/process/text.h"
#include "filter/services/charsets.h"
#include "filter/style/styles.h"
#include "filter/writer/content.h"
#include "framework/description.h"
#include "framework/numbers.h"

namespace pagewright {
namespace {

constexpr size_t kMaxStyleName = 127;

/// The page holds from wherever it was stated.
void InstallState(const EXDTSTATE& state, Run& run) {
  // The state's paragraph serves as the one before; the new paragraph takes over only its page.
  run.previousParagraph = state.paragraph;
  run.paragraph.page = state.paragraph.page;
  run.characters = {state.characters, state.characters.stated};
}

Status WriteFieldItem(const CHUNKITEM& item, ItemId format, Run& run, HTMLINSTANCE& instance) {
  if (item.kind == ItemKind::kText) return HandleText(item, run, instance);
  if (kCharacterChanges.Has(item.kind)) return HandleCharacterChange(run, instance);
  if (item.kind != ItemKind::kValue || item.c == kNoValue) return Status::kOk;
  const HCHUNKER chunker = instance.session.chunker;
  // What the format does to colour or charset is dropped here.
  CELLLOOK ignored;
  const std::u16string_view text = FMTFormatNumber(chunker, format, FMTDataVal(chunker, run.item),
                                                   {}, ignored, instance.process.generatedText);
  return text.empty() ? Status::kOk : HtmlExportText(text, instance);
}

}  // namespace

Status HtmlProcessChunkerRangeAsText(ItemRange range, ReferenceId id, const EXDTSTATE* state,
                                     ProcessFlags flags, HTMLINSTANCE& instance) {
  RangeState shared{&instance.memory};
  Run run{&instance.memory, shared, flags};
  InstallState(state ? *state : EXDTInitState(), run);
  const auto write = [&] {
    RETURN_IF_FAILED(HtmlExportSetCharset(run.characters.record.charset, instance));
    if (id != kNoId && HtmlProcessCheckElementInserted(id, instance) &&
        HtmlProcessCheckElementLinked(id, instance)) {
      HtmlExportIBookmarkBegin(id, instance);
    }
    // The anchor above is written even without a range, so that a link to an empty element still
    // has its target.
    if (!range.exists()) return Status::kOk;
    if (range.first > range.last) return Status::kBadRange;
    return HtmlProcessHandleTextFunc(range, true, run, instance);
  };
  return WriteInContext(write, instance);
}

Status HtmlProcessArchiveRecordChunkerRangeAsText(ItemRange range, ItemId format,
                                                  HTMLINSTANCE& instance) {
  RangeState shared{&instance.memory};
  Run run{&instance.memory, shared};
  const auto write = [&] {
    RETURN_IF_FAILED(HtmlExportSetCharset(Charset::kUnset, instance));
    CHUNKITEM item;
    // The last item belongs to the range. The cursor is set before the item is written and read
    // afterwards, so a handler that moves it decides where the loop goes on.
    for (run.item = range.first;
         run.item <= range.last && CHGetItem(instance.session.chunker, run.item, item);
         run.item = run.cursor) {
      run.cursor = CHNextItemId(run.item);
      RETURN_IF_FAILED(WriteFieldItem(item, format, run, instance));
    }
    return Status::kOk;
  };
  return WriteInContext(write, instance);
}

WideString HtmlProcessGetPropertyString(StringId id, HTMLINSTANCE& instance) {
  const PROPERTYSTRING string = CUGetPropertyString(instance.session.chunker, id);
  WideString text(string.text, &instance.memory);
  if (!text.empty() &&
      Failed(HtmlExportMapDBText(text, string.charset, Charset::kUnicode, instance))) {
    // Text that could not be mapped must not be taken for Unicode, so the caller gets an empty
    // string.
    text.clear();
  }
  return text;
}

void HtmlMarkupSendStyleInfo(const STYLEENTRY& style, HTMLINSTANCE& instance) {
  const WideString name = HtmlProcessGetPropertyString(style.info.name, instance);
  // Cuts the name after 127 UTF-16 units. The view points into the local string, which therefore
  // has to outlive the call.
  HtmlExportNewStyle(style.block, style.info, std::u16string_view(name).substr(0, kMaxStyleName),
                     instance);
}

}  // namespace pagewright
