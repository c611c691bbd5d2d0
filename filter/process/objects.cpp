#include "filter/process/objects.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/services/graphics.h"
#include "filter/writer/content.h"

namespace pagewright {
namespace {

/// In the order of `MarkerKind`.
constexpr const char* kMarkerPrefixes[] = {"table", "indexentry", "graphic"};
constexpr size_t kMaxMarkerName = 32;

constexpr Flags<LocatorFlag> kLinkedPicture = {LocatorFlag::kFile, LocatorFlag::kUrl};

bool ImagesAreOff(const Run& run, const HTMLINSTANCE& instance) {
  return instance.graphics.type == FileType::kNone ||
         run.flags.Has({ProcessFlag::kPlainText, ProcessFlag::kNoPictures});
}

/// Creates the next image file and has `convert` fill it. A picture that cannot be converted leaves
/// a placeholder, and is no failure.
template <typename Convert>
Status MakeImageFile(OutputFile& output, Convert convert, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(EUCreateFileEx(
      {.kind = CreationKind::kForeignFile, .type = instance.graphics.type}, output, instance));
  const Status converted = convert(*output.file);
  RETURN_IF_FAILED(CloseFile(output.file, instance));
  return converted == Status::kGraphicAborted ? converted : instance.failure;
}

Status WriteImage(ImageReference reference, ItemId item, const OBJECTINFO& object,
                  HTMLINSTANCE& instance) {
  const WideString name = HtmlProcessGetPropertyString(object.name, instance);
  reference.alternativeText = name;
  HtmlMarkupCreateElementMarker(MarkerKind::kGraphic, item, instance);
  return HtmlExportEmbeddedObject(reference, object, instance);
}

Status ReferToObject(ItemId item, const OBJECTINFO& object, const LinkDecision& decision,
                     HTMLINSTANCE& instance) {
  ImageReference reference{.source = decision.locator, .flags = decision.flags};
  if (!object.flags.Has(ObjectFlag::kIgnoreSize)) {
    reference.image.width = TwipsToPixels(object.width, instance.graphics.dotsPerInch);
    reference.image.height = TwipsToPixels(object.height, instance.graphics.dotsPerInch);
  }
  return WriteImage(reference, item, object, instance);
}

Status ConvertObject(ItemId item, const OBJECTINFO& object, HTMLINSTANCE& instance) {
  OutputFile output{&instance.memory};
  IMAGEINFO image;
  const auto convert = [&](IOFILE& file) {
    return EUDoConversion(EUSetupObjectConversion(item, object, file, instance), image, instance);
  };
  RETURN_IF_FAILED(MakeImageFile(output, convert, instance));
  return WriteImage({image, output.linkName}, item, object, instance);
}

Status HtmlMarkupHandleEmbeddedObject(const OBJECTINFO& object, const LOCATOR* locator,
                                      const Run& run, HTMLINSTANCE& instance) {
  if (locator && !locator->flags.empty() && (locator->flags - kLinkedPicture).empty()) {
    LinkDecision decision{&instance.memory};
    if (!Failed(EUProcessLink(run.item, object, *locator, decision, instance))) {
      if (decision.action == LinkAction::kLeaveOut) return Status::kOk;
      if (decision.action == LinkAction::kRefer) {
        return ReferToObject(run.item, object, decision, instance);
      }
    }
  }
  if (ImagesAreOff(run, instance) || HtmlExportSuppressGraphic(instance)) return Status::kOk;
  return ConvertObject(run.item, object, instance);
}

/// The text to write in place of the object, if there is one.
const ReferenceText* ReplacementOf(const OBJECTINFO& object, const LOCATOR* locator, const Run& run,
                                   const HTMLINSTANCE& instance) {
  if (!locator || !locator->flags.Has(LocatorFlag::kInlineText)) return nullptr;
  const ReferenceText* text =
      FindReferenceText(TagId::kDrawnObjectText, locator->textKey, instance);
  if (!text) text = FindReferenceText(TagId::kObjectText, locator->textKey, instance);
  if (!text || ImagesAreOff(run, instance)) return text;
  return object.flags.Has(ObjectFlag::kTextMayReplace) && !text->holdsObject ? text : nullptr;
}

Status HtmlMarkupHandleInlineEmbeddedObject(const ReferenceText& text, Run& run,
                                            HTMLINSTANCE& instance) {
  const bool empty = !text.items.exists() || text.items.first > text.items.last;
  return empty ? Status::kOk : RunNested(text.items, run, instance);
}

}  // namespace

Status HandleObject(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  const HCHUNKER chunker = instance.session.chunker;
  const auto* object = CHGetRecord<OBJECTINFO>(chunker, item.a);
  if (!object) return Status::kOk;
  const auto* locator = CHGetRecord<LOCATOR>(chunker, object->locator);
  if (const ReferenceText* text = ReplacementOf(*object, locator, run, instance)) {
    return HtmlMarkupHandleInlineEmbeddedObject(*text, run, instance);
  }
  return HtmlMarkupHandleEmbeddedObject(*object, locator, run, instance);
}

Status HandleDrawnObject(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  const auto* object = CHGetRecord<DRAWNOBJECT>(instance.session.chunker, item.a);
  if (!object) return Status::kNothingThere;
  if (!ImagesAreOff(run, instance)) return Status::kOk;
  const ReferenceText* text =
      FindReferenceText(TagId::kDrawnObjectText, object->textKey & kDrawnObjectKeyBits, instance);
  return text ? HtmlMarkupHandleInlineEmbeddedObject(*text, run, instance) : Status::kOk;
}

void HtmlMarkupCreateElementMarker(MarkerKind kind, ItemId item, HTMLINSTANCE& instance) {
  char name[kMaxMarkerName];
  char16_t wide[kMaxMarkerName];
  const int length =
      std::snprintf(name, sizeof name, "%s%02X", kMarkerPrefixes[static_cast<size_t>(kind)],
                    MarkerNumber(kind, item, instance));
  HtmlExportEBookmarkBegin({wide, std::copy_n(name, length, wide)}, instance);
}

Status HtmlProcessHandleSlideSectionFunc(uint32_t section, ReferenceId id, ImageSize size,
                                         HTMLINSTANCE& instance) {
  const auto& sections = instance.elements.description.sections;
  if (section >= sections.size()) return Status::kNothingThere;
  const auto write = [&] {
    if (id != kNoId) HtmlExportIBookmarkBegin(id, instance);
    if (instance.graphics.type == FileType::kNone || HtmlExportSuppressGraphic(instance)) {
      return Status::kOk;
    }
    OutputFile output{&instance.memory};
    IMAGEINFO image;
    const auto convert = [&](IOFILE& file) {
      const uint32_t source = sections[section].source;
      return EUDoConversion(
          EUSetupSelectionConversion(source, size.width, size.height, file, instance), image,
          instance);
    };
    RETURN_IF_FAILED(MakeImageFile(output, convert, instance));
    return HtmlExportGraphicObject({image, output.linkName}, instance);
  };
  return WriteInContext(write, instance);
}

}  // namespace pagewright
