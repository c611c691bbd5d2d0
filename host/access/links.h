// Following a document's links to other files. A document reaches what lies in the folder of the
// source that the application opened, or below it, and nothing else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/status.h"
#include "host/access/handle.h"
#include "host/chunker/picture.h"

namespace pagewright::host {

/// The most that is read of a file that a document holds or links to.
inline constexpr size_t kMaxInnerFileBytes = 256 << 20;

/// The `Origin::boundary` of a source with that path.
std::filesystem::path BoundaryOf(const std::filesystem::path& source);

/// The real path of the file that `link` names. Empty when it is missing or out of reach.
std::filesystem::path ResolveLink(const Origin& origin, std::u16string_view link);
std::filesystem::path ResolveLink(const Document& document, const LOCATOR& locator);

/// The bytes of a picture, whether it is embedded or linked.
Status LoadPicture(HDOC reader, const Picture* picture, std::shared_ptr<const std::string>& bytes);

}  // namespace pagewright::host
