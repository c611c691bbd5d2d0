#include "filter/process/tags.h"

#include <algorithm>
#include <string_view>

#include "filter/element/prescan.h"
#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/process/linked_documents.h"
#include "filter/process/objects.h"
#include "filter/process/text.h"
#include "filter/writer/content.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// How the names of the generated bookmarks that links lead to begin.
constexpr std::u16string_view kLinkedBookmarks[] = {u"_document", u"_heading", u"_top", u"_ref",
                                                    u"_hlt"};

TagId TagOf(const CHUNKITEM& item) { return static_cast<TagId>(item.a); }

bool IsInserted(ReferenceId id, const HTMLINSTANCE& instance) {
  return id != kNoId && HtmlProcessCheckElementInserted(id, instance);
}

Status SkipContent(Run& run, const HTMLINSTANCE& instance) {
  run.cursor = CUSkipTag(instance.session.chunker, run.item);
  return Status::kOk;
}

Status BeginBookmark(const CHUNKITEM& item, HTMLINSTANCE& instance) {
  const auto* bookmark = CHGetRecord<BOOKMARKDATA>(instance.session.chunker, item.c);
  if (!bookmark) return Status::kNothingThere;
  const ReferenceId id = FindBookmark(item.b, instance);
  if (IsInserted(id, instance) && HtmlProcessHandleAppGeneratedBookmark(*bookmark, instance)) {
    HtmlExportIBookmarkBegin(id, instance);
  }
  return Status::kOk;
}

Status BeginInternalLink(ReferenceId target, std::u16string_view title, const CHUNKITEM& item,
                         Run& run, HTMLINSTANCE& instance) {
  if (IsInserted(target, instance)) {
    run.links.push_back({TagOf(item), item.b, false});
    HtmlExportIHypertextBegin(target, title, instance);
  }
  return Status::kOk;
}

Status BeginExternalLink(std::u16string_view target, StringId title, const CHUNKITEM& item,
                         Run& run, HTMLINSTANCE& instance) {
  run.links.push_back({TagOf(item), item.b, true});
  HtmlExportEHypertextBegin(target, HtmlProcessGetPropertyString(title, instance), instance);
  return Status::kOk;
}

Status BeginUrlLink(const LOCATOR& locator, StringId title, const CHUNKITEM& item, Run& run,
                    HTMLINSTANCE& instance) {
  WideString url = HtmlProcessGetPropertyString(locator.url, instance);
  if (url.starts_with(u'#')) {
    const std::u16string_view name = std::u16string_view(url).substr(1);
    return BeginInternalLink(HtmlElementGetBookmarkIdByName(name, instance), url, item, run,
                             instance);
  }
  if (locator.flags.Has(LocatorFlag::kFragment)) {
    url += u'#';
    url += HtmlProcessGetPropertyString(locator.fragment, instance);
  }
  return BeginExternalLink(url, title, item, run, instance);
}

Status BeginHyperlink(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  if (run.flags.Has(ProcessFlag::kPlainText)) return Status::kOk;
  const HCHUNKER chunker = instance.session.chunker;
  const auto* link = CHGetRecord<HYPERLINKDATA>(chunker, item.c);
  const auto* locator = link ? CHGetRecord<LOCATOR>(chunker, link->locator) : nullptr;
  if (!locator) return Status::kNothingThere;
  const StringId title = TagOf(item) == TagId::kHyperlink ? link->title : kNoId;

  if (locator->flags.Has(LocatorFlag::kUrl)) {
    return BeginUrlLink(*locator, title, item, run, instance);
  }
  if (locator->flags.Has(LocatorFlag::kFile)) {
    const WideString file = HtmlProcessGetPropertyString(locator->file, instance);
    return BeginExternalLink(file, title, item, run, instance);
  }
  if (locator->flags.Has(LocatorFlag::kFragment)) {
    const WideString name = HtmlProcessGetPropertyString(locator->fragment, instance);
    const ReferenceId target =
        name.empty() ? kNoId : HtmlElementGetBookmarkIdByName(name, instance);
    return BeginInternalLink(target, name, item, run, instance);
  }
  if (locator->flags.Has(LocatorFlag::kLinkedDocument)) {
    std::u16string_view file;
    RETURN_IF_FAILED(BringLinkedDocument(*locator, file, instance));
    if (!file.empty()) return BeginExternalLink(file, title, item, run, instance);
  }
  return Status::kOk;
}

/// The mark that stands inside its own note leads nowhere.
Status HtmlProcessHandleNoteRefFunc(const CHUNKITEM& item, ProcessFlag skip, Run& run,
                                    HTMLINSTANCE& instance) {
  if (run.flags.Has(skip)) return SkipContent(run, instance);
  const ItemRange note =
      CUGetTagListChangeId(instance.session.chunker, item.b, TagId::kSubdocument);
  if (!note.exists() || (note.first <= run.item && run.item <= note.last)) return Status::kOk;
  return BeginInternalLink(FindNote(TagOf(item), item.b, instance), {}, item, run, instance);
}

Status BeginIndexEntry(Run& run, HTMLINSTANCE& instance) {
  HtmlMarkupCreateElementMarker(MarkerKind::kIndexEntry, run.item, instance);
  return SkipContent(run, instance);
}

/// The scope's formatting follows as changes.
Status BeginScope(Run& run) {
  run.scopes.push_back(run.characters);
  run.characters.record = {};
  run.characters.inForce = {};
  return Status::kOk;
}

Status EndScope(Run& run, HTMLINSTANCE& instance) {
  if (run.scopes.empty()) return Status::kOk;
  run.characters = run.scopes.back();
  run.scopes.pop_back();
  return RestoreCharacters(run.characters, instance);
}

void EndLink(Run& run, HTMLINSTANCE& instance) {
  (run.links.back().external ? HtmlExportEHypertextEnd : HtmlExportIHypertextEnd)(instance);
  run.links.pop_back();
}

Status BeginTag(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  switch (TagOf(item)) {
    case TagId::kBookmark: return BeginBookmark(item, instance);
    case TagId::kHyperlink:
    case TagId::kUntitledHyperlink: return BeginHyperlink(item, run, instance);
    case TagId::kFootnoteReference:
      return HtmlProcessHandleNoteRefFunc(item, ProcessFlag::kSkipFootnotes, run, instance);
    case TagId::kEndnoteReference:
      return HtmlProcessHandleNoteRefFunc(item, ProcessFlag::kSkipEndnotes, run, instance);
    case TagId::kAnnotationReference:
      return HtmlProcessHandleNoteRefFunc(item, ProcessFlag::kSkipAnnotations, run, instance);
    case TagId::kIndexEntry: return BeginIndexEntry(run, instance);
    case TagId::kAttributeScope: return BeginScope(run);
    case TagId::kGeneratedContents:
    case TagId::kGeneratedIndex: return SkipContent(run, instance);
    default: return IsAside(TagOf(item)) ? SkipContent(run, instance) : Status::kOk;
  }
}

/// Tags nest, so only the last link can end here.
Status EndTag(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  if (TagOf(item) == TagId::kAttributeScope) return EndScope(run, instance);
  if (!run.links.empty() && run.links.back().tag == TagOf(item) &&
      run.links.back().change == item.b) {
    EndLink(run, instance);
  }
  return Status::kOk;
}

}  // namespace

Status HtmlProcessHandleTagFunc(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance) {
  return item.kind == ItemKind::kTagBegin ? BeginTag(item, run, instance)
                                          : EndTag(item, run, instance);
}

void EndOpenLinks(Run& run, HTMLINSTANCE& instance) {
  while (!run.links.empty()) EndLink(run, instance);
}

bool HtmlProcessHandleAppGeneratedBookmark(const BOOKMARKDATA& bookmark, HTMLINSTANCE& instance) {
  if (!bookmark.generated) return true;
  const WideString name = HtmlProcessGetPropertyString(bookmark.name, instance);
  return std::ranges::any_of(kLinkedBookmarks, [&](std::u16string_view prefix) {
    return UTwstrcmpi(std::u16string_view(name).substr(0, prefix.size()), prefix) == 0;
  });
}

}  // namespace pagewright
