/*
 * Resolves the links of a document to real paths within the boundary of its origin, and opens or
 * reads what they lead to. A refused link becomes an empty path instead of an error; LoadPicture
 * and CHDoFilterSpecial hand that path to IOOpen and return its status on failure. Once a file is
 * open, both pass the same spec to NoteInput.
 */
#include "host/access/links.h"

#include <algorithm>

#include "framework/charset.h"
#include "host/export/export.h"
#include "host/util/files.h"

namespace pagewright {
namespace host {
namespace {

namespace fs = std::filesystem;

/// A colon before the first slash ends a scheme.
bool IsUrl(std::u16string_view link) { return link.find(u':') < link.find(u'/'); }

bool LiesIn(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, so /a/b holds /a/b/c but not /a/bc.
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
         folder.end();
}

}  // namespace

fs::path BoundaryOf(const fs::path& source) {
  if (source.empty()) return {};
  std::error_code error;
  // The dot serves a bare file name, whose parent is empty: "." is the current folder. On failure
  // canonical() gives an empty path, and ResolveLink then refuses every link.
  return fs::canonical(source.parent_path() / ".", error);
}

fs::path ResolveLink(const Origin& origin, std::u16string_view link) {
  if (origin.boundary.empty() || IsUrl(link) || link.find(u'\0') != link.npos) return {};
  std::error_code error;
  // An absolute link replaces the folder here, and ".." may leave it, so the check needs the
  // canonical result.
  const fs::path path = fs::canonical(origin.path.parent_path() / UTWideToUTF8(link), error);
  return LiesIn(path, origin.boundary) ? path : fs::path();
}

fs::path ResolveLink(const Document& document, const LOCATOR& locator) {
  return ResolveLink(document.origin,
                     CUGetPropertyString(document.chunks.get(), locator.linkedDocument).text);
}

Status LoadPicture(HDOC reader, const Picture* picture, std::shared_ptr<const std::string>& bytes) {
  const Origin& origin = reader->document->origin;
  if (picture == nullptr) return Status::kNothingThere;
  if (picture->bytes) {
    bytes = picture->bytes;
    return Status::kOk;
  }
  FileHandle file;
  const FileSpec spec{.path = ResolveLink(origin, picture->link)};
  RETURN_IF_FAILED(IOOpen(spec, file));
  RETURN_IF_FAILED(NoteInput(reader, spec));
  std::string content;
  RETURN_IF_FAILED(ReadWholeFile(*file, kMaxInnerFileBytes, content));
  origin.allowance->Earn(content.size());
  bytes = std::make_shared<const std::string>(std::move(content));
  return Status::kOk;
}

}  // namespace host

Status CHDoFilterSpecial(HDOC handle, const LOCATOR& locator, FileHandle& file) {
  if (handle->document->origin.allowance->left() == 0) return Status::kTooLarge;
  const FileSpec spec{.path = host::ResolveLink(*handle->document, locator)};
  RETURN_IF_FAILED(IOOpen(spec, file));
  return host::NoteInput(handle, spec);
}

}  // namespace pagewright
