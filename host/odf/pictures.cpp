#include "host/odf/pictures.h"

#include <memory>
#include <optional>
#include <utility>

#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

/// A picture is decoded for each of its uses, and these pixels take as long as a character.
constexpr uint64_t kPixelsPerCharacter = 32;

std::string_view WithoutPrefix(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

}  // namespace

PictureFile Pictures::OfFrame(Element frame) {
  std::optional<PictureFile> first;
  for (const Element image : frame) {
    if (image.name() != "draw:image"_name || !budget_.Spend(Cost::kPicture)) continue;
    PictureFile file = Load(image);
    if (file.header.type != FileType::kNotIdentified) return file;
    if (!first) first = std::move(file);
  }
  return first.value_or(PictureFile{});
}

PictureFile Pictures::Load(Element image) {
  if (const Element data = image.Child("office:binary-data"_name)) {
    return Keep(DecodeBase64(data.Text()));
  }
  std::string_view url = WithoutPrefix(image["xlink:href"_name], "./");
  if (package_ != nullptr) {
    for (const std::string& name : {std::string(url), DecodeUrl(url)}) {
      if (const auto index = package_->Find(name)) return LoadEntry(*index);
    }
    // Paths start inside the package, as if it were a folder.
    url = WithoutPrefix(url, "../");
  }
  const bool hasScheme = url.find(':') != std::string_view::npos;
  return {{.link = hasScheme ? Widen(url) : Widen(DecodeUrl(url))}};
}

PictureFile Pictures::LoadEntry(size_t index) {
  const auto [entry, isNew] = entries_.try_emplace(index);
  if (isNew) {
    std::string bytes;
    budget_.Keep(package_->Read(index, bytesLeft_, bytes));
    entry->second = Keep(std::move(bytes));
  } else {
    PayForPixels(entry->second.header);
  }
  return entry->second;
}

/// What the header says is paid for before anything is decoded, so that pictures which claim
/// more than a document may show are refused here.
PictureFile Pictures::Keep(std::string bytes) {
  if (bytes.size() > bytesLeft_) budget_.Keep(Status::kTooLarge);
  if (Failed(budget_.status())) return {};
  bytesLeft_ -= bytes.size();
  const PictureHeader header = ReadPictureHeader(bytes);
  if (!PayForPixels(header)) return {};
  return {{std::make_shared<const std::string>(std::move(bytes))}, header};
}

bool Pictures::PayForPixels(const PictureHeader& header) {
  return budget_.Spend(Cost::kCharacter, header.size.area() / kPixelsPerCharacter);
}

}  // namespace pagewright::host::odf
