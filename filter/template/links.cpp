/*
 * Maps a parsed link and its resolved target to an output link that points at a request in the
 * anchor registry. A link without a path requests a template's file, an archive item is exported
 * on its own and requested by URL, and other elements are assigned to a template. The last two
 * fill their request on first use and reuse it for later links, and a target that cannot be
 * reached yields nothing.
 */
#include "filter/template/links.h"

#include "filter/element/reference_id.h"
#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/template/child_export.h"
#include "filter/template/source.h"

namespace pagewright {
namespace {

std::optional<output::Link> LinkToArchiveItem(const statement::Link& link, ReferenceId id,
                                              const Template& current, HTMLINSTANCE& instance) {
  TemplateState& state = instance.templates;
  LINKREQUEST& request = state.anchors.Request(id);
  if (!request.url) {
    // An item without a named template uses the one that holds the link. A name is resolved
    // against the main template's file, which must still be open here.
    const std::optional<FileSpec> itemTemplate =
        link.templateName.empty() ? current.spec
                                  : EUGetFileSpec(link.templateName, *state.mainFile);
    WideString url(&instance.memory);
    if (Failed(BIGetArchivedFileURL(ReferenceNumber(id) - 1, itemTemplate, url, instance)))
      url.clear();
    // A failed export is stored as an empty URL, so later links to the same item give up without
    // exporting again.
    request.url = state.store.Keep(url);
  }
  if (request.url->empty()) return std::nullopt;
  return output::Link{&request};
}

}  // namespace

std::optional<output::Link> ResolveLink(const statement::Link& link, const PathBuffer& target,
                                        const Template& current, HTMLINSTANCE& instance) {
  TemplateState& state = instance.templates;
  // `linked` is not null here: the parser refuses a link with neither path nor template name, and
  // `LoadLinked` skips only links that have a path.
  if (!link.path.exists()) return output::Link{&state.anchors.RequestFile(*link.linked)};
  const ReferenceId id = HtmlElementGetId(target.steps(), instance).value_or(kNoId);
  if (id == kNoId) return std::nullopt;
  if (ClassOf(id) == ReferenceClass::kArchiveItem) {
    return LinkToArchiveItem(link, id, current, instance);
  }

  LINKREQUEST& request = state.anchors.Request(id, link.linked);
  // A null source marks a request that has not been assigned yet, so target and sort order are
  // taken from the first link that asks.
  if (request.source == nullptr) {
    request.target = target.KeepIn(state.store);
    request.sort = HtmlElementGetSortType(instance);
    state.anchors.Assign(request, link.linked != nullptr ? *link.linked : current);
  }
  return output::Link{&request, link.top ? output::Reach::kPiece : output::Reach::kAnchor};
}

const LINKREQUEST* RequestAlternative(const BIELEMENT& target, HTMLINSTANCE& instance) {
  if (!target.exists()) return nullptr;
  const ReferenceId id = HtmlElementGetId(target.steps, instance).value_or(kNoId);
  return id != kNoId ? &instance.templates.anchors.Request(id) : nullptr;
}

}  // namespace pagewright
