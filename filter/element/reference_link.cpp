/*
 * Makes the link for an item of an archive, which may itself lie in other archives. The
 * constructor climbs once to the outermost document and keeps its URL and the way down from it.
 * Each request then adds the item's number, asks the application, and falls back on the kept URL.
 */
#include "filter/element/reference_link.h"

#include <algorithm>
#include <string>

#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/encoding.h"
#include "framework/access.h"
#include "framework/callbacks.h"

namespace pagewright {
namespace {

constexpr std::string_view kTopSpecification = "item";

std::string ItemSuffix(uint32_t itemNumber) { return '.' + std::to_string(itemNumber); }

WideString UrlOf(const IOFILE& file, Memory* memory) {
  const FileSpec spec = file.Path();
  if (spec.kind == SpecKind::kWidePath) return EUEncodeURLW(spec.widePath, memory);
  return EUStrToWCS(EUEncodeURL(spec.path, memory), memory);
}

}  // namespace

ReferenceLinks::ReferenceLinks(HTMLINSTANCE& instance)
    : instance_(instance), specification_(&instance.memory), archiveUrl_(&instance.memory) {
  HDOC document = instance.session.handle;
  for (MODULEDATA place = DAGetModuleData(document); place.itemNumber != 0 && place.parent;
       place = DAGetModuleData(document)) {
    // The climb goes from the inside out, so each number goes in front. An archive that is item 4
    // of an archive that is item 2 gives "item.2.4", and its own item 3 becomes "item.2.4.3".
    specification_.insert(0, ItemSuffix(place.itemNumber));
    document = place.parent;
  }
  specification_.insert(0, kTopSpecification);
  if (const IOFILE* file = DAGetHFile(document)) archiveUrl_ = UrlOf(*file, &instance.memory);
}

WideString ReferenceLinks::HtmlElementGetRefLink(uint32_t itemNumber,
                                                 std::u16string_view fullName) const {
  Memory* memory = &instance_.memory;
  ByteString specification(specification_, memory);
  specification += ItemSuffix(itemNumber);
  // A view need not end in a null, but the request passes a C string.
  const WideString terminatedName(fullName, memory);

  REFLINKINFO request{.specification = specification.c_str(), .fullName = terminatedName.c_str()};
  if (!Failed(RaiseCallback(Callback::kReferenceLink, &request, instance_))) {
    // The URL ends at the first null, or at the end of the field when it has none.
    return EUStrToWCS({request.url, std::ranges::find(request.url, '\0')}, memory);
  }
  WideString link(archiveUrl_, memory);
  if (!link.empty()) link.append(u"?").append(EUStrToWCS(specification, memory));
  return link;
}

}  // namespace pagewright
