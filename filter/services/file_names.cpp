#include "filter/services/file_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "filter/instance.h"
#include "filter/services/encoding.h"
#include "framework/charset.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

struct Extension {
  FileType type;
  std::u16string_view text;
};

constexpr Extension kExtensions[] = {
    {FileType::kHtml, u"htm"}, {FileType::kStyleSheet, u"css"}, {FileType::kXml, u"xml"},
    {FileType::kWml, u"wml"},  {FileType::kScript, u"js"},      {FileType::kGif, u"gif"},
    {FileType::kCgm, u"cgm"},  {FileType::kJpeg, u"jpg"},       {FileType::kPng, u"png"},
};

/// The last part of `path` by the separators of any system; empty when it cannot name a file.
std::u16string_view NameAlone(std::u16string_view path) {
  const std::u16string_view name = path.substr(path.find_last_of(u"/\\:") + 1);
  const bool usable = name != u"." && name != u".." && name.find(u'\0') == name.npos;
  return usable ? name : std::u16string_view();
}

/// The length of the dot and the extension that end `name`. A leading dot begins none.
template <typename Unit>
size_t SuffixLength(std::basic_string_view<Unit> name) {
  const size_t dot = name.rfind('.');
  return dot == name.npos || dot == 0 ? 0 : name.size() - dot;
}

std::u16string_view ExtensionFor(FileType type, std::u16string_view desiredName) {
  const Extension* row = std::ranges::find(kExtensions, type, &Extension::type);
  if (row != std::end(kExtensions)) return row->text;
  const std::u16string_view name = NameAlone(desiredName);
  const size_t length = SuffixLength(name);
  return length == 0 ? std::u16string_view() : name.substr(name.size() - length + 1);
}

/// As in "002a.png".
std::string CounterSuffix(uint32_t counter, std::u16string_view extension) {
  std::array<char, sizeof "ffffffff."> number;
  std::snprintf(number.data(), number.size(), "%04x.", counter);
  return number.data() + UTWideToUTF8(extension);
}

/// The path keeps its width, since an 8-bit one need not be well-formed UTF-8.
FileSpec WithSuffix(FileSpec spec, std::string_view suffix) {
  if (spec.kind == SpecKind::kWidePath) {
    std::u16string& path = spec.widePath;
    path.resize(path.size() - SuffixLength(UTGetWideFileNameFromPath(path)));
    path += UTUTF8ToWide(suffix);
  } else {
    std::string& path = spec.path;
    path.resize(path.size() - SuffixLength(UTGetFileNameFromPath(path)));
    path += suffix;
  }
  return spec;
}

/// Why a file does not open is left for its creation to find out.
bool IsTaken(const FileSpec& spec) {
  FileHandle file;
  return !Failed(IOOpen(spec, file));
}

bool HasPath(const IOFILE& file) { return !file.Name().empty(); }

}  // namespace

Status EUGetSecFileName(FileType type, std::u16string_view desiredName, FileName& name,
                        HTMLINSTANCE& instance) {
  const IOFILE& reference = *instance.files.reference;
  const std::u16string_view alone = NameAlone(desiredName);
  if (!alone.empty() && HasPath(reference)) {
    name.spec = reference.Relative(alone);
    if (!IsTaken(name.spec)) return Status::kOk;
  }
  return NextCounterName(type, desiredName, name, instance);
}

Status NextCounterName(FileType type, std::u16string_view desiredName, FileName& name,
                       HTMLINSTANCE& instance) {
  FileState& files = instance.files;
  if (!HasPath(*files.reference)) return Status::kNoFileSpec;
  const FileSpec root = files.reference->Path();
  const std::u16string_view extension = ExtensionFor(type, desiredName);
  do {
    ++files.counter;
    name = {WithSuffix(root, CounterSuffix(files.counter, extension)), Naming::kByCounter,
            files.counter};
    if (!IsTaken(name.spec)) return Status::kOk;
  } while (files.counter < kLastFileCounter);
  return Status::kNoFreeName;
}

ByteString LinkNameOf(const FileSpec& spec, Memory* memory) {
  if (spec.kind == SpecKind::kFileObject && spec.file != nullptr) {
    return LinkNameOf(spec.file->Path(), memory);
  }
  if (spec.kind == SpecKind::kWidePath) {
    return EncodeFileName(UTWideToUTF8(UTGetWideFileNameFromPath(spec.widePath)), memory);
  }
  return EncodeFileName(UTGetFileNameFromPath(spec.path), memory);
}

}  // namespace pagewright
