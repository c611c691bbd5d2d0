#include "filter/template/source.h"

#include <climits>

#include "filter/data/built_in_template.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/services/encoding.h"
#include "filter/template/engine.h"
#include "filter/template/error_report.h"
#include "framework/charset.h"
#include "framework/export.h"

namespace pagewright {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSwappedByteOrderMark = 0xFFFE;
constexpr char16_t kEndOfText = 0xFFFF;

int TakeByte(CHARSTREAM& stream) {
  if (stream.next == stream.buffer.size()) return EXFillBuf(stream);
  return static_cast<unsigned char>(stream.buffer[stream.next++]);
}

char16_t EUxgetc(CHARSTREAM& stream, Encoding encoding) {
  const int first = TakeByte(stream);
  if (first == kEndOfStream) return kEndOfText;
  if (!IsSixteenBit(encoding)) return static_cast<char16_t>(first);
  const int second = TakeByte(stream);
  if (second == kEndOfStream) return kEndOfText;
  return static_cast<char16_t>(encoding == Encoding::kBigEndian ? first << CHAR_BIT | second
                                                                : second << CHAR_BIT | first);
}

/// Leaves the stream behind the mark, if there is one.
Encoding ReadByteOrderMark(CHARSTREAM& stream, Encoding inForce) {
  const char16_t first = EUxgetc(stream, Encoding::kBigEndian);
  if (first == kByteOrderMark) return Encoding::kBigEndian;
  if (first == kSwappedByteOrderMark) return Encoding::kLittleEndian;
  EXCharSeek(stream, 0);
  return inForce;
}

void DecodeIfUtf8(TemplateSource& source, const HTMLINSTANCE& instance) {
  const ByteString bytes(source.text.begin(), source.text.end(), source.memory);
  const std::u16string decoded = UTUTF8ToWide(bytes);
  if (UTWideToUTF8(decoded) != std::string_view(bytes)) return;
  source.form = SourceForm::kUtf8;
  source.text = std::u16string_view(decoded);
  // A 16-bit page gets a mark of its own.
  if (instance.charset.output == Charset::kUnicode && source.text.starts_with(kByteOrderMark)) {
    source.text.erase(0, 1);
  }
}

Status ReadText(TemplateSource& source, HTMLINSTANCE& instance) {
  TemplateState& state = instance.templates;
  RETURN_IF_FAILED(state.templateFiles.Spend(1));
  CHARSTREAM stream = EXBlockToChar(*source.file);
  EXCharSeek(stream, 0);
  state.encoding = ReadByteOrderMark(stream, state.encoding);
  for (char16_t character; (character = EUxgetc(stream, state.encoding)) != kEndOfText;) {
    if (source.text.size() == kMaxTemplateBytes) return Status::kTemplateOverLimit;
    source.text.push_back(character);
  }
  RETURN_IF_FAILED(stream.status);
  RETURN_IF_FAILED(state.templateBytes.Spend(EXCharTell(stream)));

  if (IsSixteenBit(state.encoding)) {
    source.form = SourceForm::kWide;
  } else {
    DecodeIfUtf8(source, instance);
  }
  BIInitUnicodeFlags(instance);
  return Status::kOk;
}

}  // namespace

FileSpec EUGetFileSpec(std::u16string_view path, const IOFILE& file) { return file.Relative(path); }

Status OpenTemplateInput(const FileSpec& spec, FileHandle& file, HTMLINSTANCE& instance) {
  const Status status = EXOpenInput(instance.session.handle, spec, file);
  if (Failed(status)) instance.templates.unopened = status;
  return status;
}

Status BIOpenTemplateFile(const FileSpec& spec, TemplateSource& source, HTMLINSTANCE& instance) {
  const Status status = OpenTemplateInput(spec, source.file, instance);
  if (status == Status::kNoSuchFile || status == Status::kNoFileSpec) {
    return Status::kTemplateNotFound;
  }
  RETURN_IF_FAILED(status);
  source.name = std::u16string_view(source.file->Name());
  const Status read = ReadText(source, instance);
  // A want of memory is no fault of the file.
  if (IsFaultOfWholeFile(read)) NoteTemplateFault(source, std::nullopt, read, instance);
  return read;
}

Status EUCreateDefaultTemplateFile(TemplateSource& source, HTMLINSTANCE& instance) {
  if (Failed(IOOpen({.kind = SpecKind::kMemory, .memory = kBuiltInTemplate}, source.file))) {
    return Status::kNoBuiltInTemplate;
  }
  source.name = kBuiltInTemplateName;
  return ReadText(source, instance);
}

std::string_view BIGetLineEnder(std::u16string_view text) {
  const size_t found = text.find_first_of(u"\r\n");
  if (found == text.npos || text.substr(found).starts_with(u"\r\n")) return "\r\n";
  return text[found] == u'\r' ? "\r" : "\n";
}

std::u16string_view KeepUndecoded(const TemplateSource& source, std::u16string_view characters,
                                  HTMLINSTANCE& instance) {
  TemplateStore& store = instance.templates.store;
  if (source.form != SourceForm::kUtf8) return store.Keep(characters);
  return store.Keep(EUStrToWCS(UTWideToUTF8(characters), &instance.memory));
}

statement::Text BICreateWTextCmd(const TemplateSource& source, std::u16string_view characters,
                                 HTMLINSTANCE& instance) {
  if (IsUnicode(instance.charset.output)) return {instance.templates.store.Keep(characters)};
  return {KeepUndecoded(source, characters, instance), source.form == SourceForm::kWide};
}

Status WriteText(IOFILE& file, const statement::Text& text, HTMLINSTANCE& instance) {
  return EUWriteUnicodeText(file, text.characters, text.map, instance);
}

}  // namespace pagewright
