// Offering a linked picture to the application.
#include <string_view>

#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/charsets.h"
#include "filter/services/graphics.h"

namespace pagewright {
namespace {

/// The bytes of a text whose double-byte characters have one code each.
ByteString BytesOf(std::u16string_view codes, Memory* memory) {
  ByteString bytes(memory);
  for (const char16_t code : codes) {
    // A code below 0x100 is a single byte, so 0x0041 gives 41, while 0x8140 gives 81 40.
    if (const auto lead = static_cast<char>(code >> 8); lead != 0) bytes += lead;
    bytes += static_cast<char>(code);
  }
  return bytes;
}

/// The reverse of `BytesOf`. Fails when the text ends inside a character.
Status HtmlProcessByteStrToWordText(std::string_view bytes, Charset charset, WideString& codes) {
  codes.clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The cast keeps a byte such as 0x81 from being sign-extended to 0xFF81 where `char` is
    // signed.
    char16_t code = static_cast<unsigned char>(bytes[i]);
    if (UTIsLeadByte(charset, code)) {
      if (++i == bytes.size()) return Status::kBadValue;
      // Lead byte 81 and trail byte 40 become 0x8140. The index has already moved on to the trail
      // byte.
      code = code << 8 | static_cast<unsigned char>(bytes[i]);
    }
    codes += code;
  }
  return Status::kOk;
}

// `FileType::kNone` means that the linked document did not open, `FileType::kUnknown` that it
// opened but was not identified.
FileType IdentifyLinkedFile(ItemId objectItem, const HTMLINSTANCE& instance) {
  OwnedDocument document;
  if (Failed(DAOpenDocument(instance.session.handle, objectItem, document))) return FileType::kNone;
  const FileType type = DAGetFileId(document.get());
  return type == FileType::kNotIdentified ? FileType::kUnknown : type;
}

Status ReadLocator(const EULINKINFO& record, WideString& locator, HTMLINSTANCE& instance) {
  if (record.locator == nullptr) return Status::kBadValue;
  // Without a stated charset the locator is taken to be in the output's.
  const Charset charset =
      record.flags.Has(LinkFlag::kCharsetStated) ? record.charset : instance.charset.output;
  if (charset == Charset::kUnicode) {
    locator = static_cast<const char16_t*>(record.locator);
    return Status::kOk;
  }
  const std::string_view bytes = static_cast<const char*>(record.locator);
  if (charset == Charset::kUtf8) {
    locator = UTUTF8ToWide(bytes);
    return Status::kOk;
  }
  // Other charsets take two steps: bytes are joined into codes, then the codes are mapped to
  // Unicode in place.
  RETURN_IF_FAILED(HtmlProcessByteStrToWordText(bytes, charset, locator));
  return HtmlExportMapDBText(locator, charset, Charset::kUnicode, instance);
}

}  // namespace

Status EUProcessLink(ItemId objectItem, const OBJECTINFO& object, const LOCATOR& locator,
                     LinkDecision& decision, HTMLINSTANCE& instance) {
  // Asked first, because filling the record means opening the linked file.
  if (!CallbackEnabled(Callback::kProcessLink, instance)) return Status::kNotHandled;

  const PROPERTYSTRING target = CUGetPropertyString(
      instance.session.chunker, locator.flags.Has(LocatorFlag::kUrl) ? locator.url : locator.file);
  // Both forms must outlive `ReadLocator`, since the record still points to one of them if the
  // application leaves the locator alone.
  const WideString wide(target.text, &instance.memory);
  const ByteString narrow = BytesOf(target.text, &instance.memory);
  const bool hasSize =
      object.width != 0 && object.height != 0 && !object.flags.Has(ObjectFlag::kIgnoreSize);
  EULINKINFO record{.locator = narrow.c_str(),
                    .charset = target.charset,
                    .fileType = IdentifyLinkedFile(objectItem, instance),
                    .flags = {LinkFlag::kCharsetStated, LinkFlag::kBorder}};
  // The locator's pointer carries no type, so the charset has to tell which form it points to.
  if (target.charset == Charset::kUnicode) record.locator = wide.c_str();
  record.flags.Set(LinkFlag::kSize, hasSize);
  RETURN_IF_FAILED(RaiseCallback(Callback::kProcessLink, &record, instance));

  // Read before the action and flags are taken over, so that an unreadable locator leaves those
  // two as they were.
  RETURN_IF_FAILED(ReadLocator(record, decision.locator, instance));
  decision.action = record.action;
  // An object without a usable size cannot gain the size flag, even if the application sets it.
  decision.flags = hasSize ? record.flags : record.flags - LinkFlag::kSize;
  return Status::kOk;
}

}  // namespace pagewright
