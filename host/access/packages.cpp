#include "host/access/packages.h"

#include <algorithm>
#include <string_view>

namespace pagewright::host {
namespace {

/// A package begins with a member of this name that holds its media type, stored as it is.
constexpr std::string_view kMediaTypeMember = "mimetype";
/// The most that a media type may take, and the most that is read of the member that states it.
constexpr size_t kMaxMediaType = 127;
constexpr size_t kMaxMediaTypeMember = 256;
/// Packages of one other office format list the types of their parts in this member.
constexpr std::string_view kContentTypesMember = "[Content_Types].xml";

struct KnownType {
  std::string_view type;  ///< Also its variants: "…text-template" is of "…text".
  std::string_view name;  ///< Empty for a type that is read.
};

constexpr KnownType kKnownTypes[] = {
    {"application/vnd.oasis.opendocument.text", {}},
    {"application/vnd.oasis.opendocument.spreadsheet", {}},
    {"application/vnd.oasis.opendocument.presentation", "an OpenDocument presentation"},
    {"application/vnd.oasis.opendocument.graphics", "an OpenDocument drawing"},
    {"application/vnd.oasis.opendocument.chart", "an OpenDocument chart"},
    {"application/vnd.oasis.opendocument.formula", "an OpenDocument formula"},
    {"application/vnd.oasis.opendocument.image", "an OpenDocument image"},
    {"application/vnd.oasis.opendocument.base", "an OpenDocument database"},
    {"application/epub+zip", "an EPUB publication"},
};

bool IsTypeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$&-^_.+").find(c) != std::string_view::npos;
}

/// `text` in lower case when it is a media type, type and subtype, and else empty. What a file
/// holds is shown only when it is no more than that.
std::string MediaType(std::string text) {
  while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
    text.pop_back();
  std::ranges::transform(text, text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const size_t slash = text.find('/');
  const bool isType =
      text.size() <= kMaxMediaType && slash != 0 && slash != text.npos && slash + 1 < text.size() &&
      std::ranges::count(text, '/') == 1 &&
      std::ranges::all_of(text, [](char c) { return c == '/' || IsTypeCharacter(c); });
  return isType ? text : std::string();
}

/// The media type that the first member states, or empty.
std::string StatedType(ZipArchive& zip) {
  std::string text;
  if (zip.size() == 0 || zip.At(0).name != kMediaTypeMember) return {};
  if (Failed(zip.Read(0, kMaxMediaTypeMember, text))) return {};
  return MediaType(std::move(text));
}

std::string NameOfType(std::string_view type) {
  for (const auto& [known, name] : kKnownTypes) {
    if (type == known || (type.starts_with(known) && type[known.size()] == '-')) {
      return std::string(name);
    }
  }
  return "a package of the type " + std::string(type);
}

}  // namespace

std::string ForeignPackage(ZipArchive& zip) {
  if (const std::string type = StatedType(zip); !type.empty()) return NameOfType(type);
  if (zip.Find(std::string(kContentTypesMember))) return "an Office Open XML package";
  return {};
}

}  // namespace pagewright::host
