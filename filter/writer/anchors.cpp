/*
 * Collects the bookmarks and links that the document begins, and writes them as `a` elements once
 * content or the end of the context calls for them. Begin and end calls only change the lists in
 * `AnchorState`; the innermost link is the one wanted, and `writtenLink` holds the serial of the
 * one that stands open in the output. When `LinkChanges` reports a difference, the written link
 * has to be closed first, then the bookmarks written, then the wanted link opened.
 */
#include "filter/writer/anchors.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/style/characters.h"
#include "filter/writer/content.h"
#include "filter/writer/cuts.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr std::string_view kScriptSchemes[] = {"javascript", "vbscript", "data"};

/// A browser passes over white space and control characters in a scheme.
bool RunsScript(std::u16string_view url, Memory* memory) {
  const size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos) return false;
  // For "java script:x" this leaves "javascript", which is refused. A relative address without a
  // colon has returned already.
  WideString scheme(url.substr(0, colon), memory);
  std::erase_if(scheme, [](char16_t character) { return character <= u' '; });
  return std::ranges::any_of(kScriptSchemes,
                             [&](std::string_view name) { return EUw2scmpi(scheme, name) == 0; });
}

void BeginLink(HYPERTEXTREC link, AnchorState& anchors) {
  // Serials start at 1, which leaves 0 in `writtenLink` to mean that no link is open.
  link.serial = ++anchors.linksBegun;
  anchors.links.push_back(std::move(link));
}

void EndLink(bool external, AnchorState& anchors) {
  // Takes off the innermost link of the same kind, even from under one of the other kind, so the
  // two may overlap. An end without a beginning changes nothing.
  const auto link = std::ranges::find(anchors.links.rbegin(), anchors.links.rend(), external,
                                      &HYPERTEXTREC::external);
  // `base()` of a reverse iterator points one element further on, hence the step before it.
  if (link != anchors.links.rend()) anchors.links.erase(std::next(link).base());
}

const HYPERTEXTREC* WantedLink(const AnchorState& anchors) {
  // A refused link on top also hides the links around it, so its text does not fall to an outer
  // target.
  return anchors.links.empty() || anchors.links.back().refused ? nullptr : &anchors.links.back();
}

/// Only the template engine knows the value, and for a buffered insert only later.
void WriteReference(Tag attribute, ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance) {
  HtmlExportTryTag(attribute, TagForm::kOpenValue, instance);
  if (instance.writer.insert.limits.buffered) {
    // The gap is recorded at the number of bytes written so far, so it has to be left between the
    // opening of the value and `CloseValue`.
    LeaveGap(form, id, instance);
  } else {
    instance.Keep(BIURLCallback(*instance.writer.output, form, id, instance));
  }
  CloseValue(instance);
}

void WriteAnchor(const BOOKMARKREC& bookmark, HTMLINSTANCE& instance) {
  if (!HtmlExportTryTag(Tag::kAnchor, TagForm::kStart, instance)) return;
  if (bookmark.id == kNoId) {
    TryTextAttribute(Tag::kAnchorName, bookmark.name, instance);
  } else {
    WriteReference(Tag::kAnchorName, ReferenceForm::kAnchorName, bookmark.id, instance);
  }
  EndStartTag(instance);
  CloseElement(Tag::kAnchor, instance);
}

}  // namespace

void HtmlExportEBookmarkBegin(std::u16string_view name, HTMLINSTANCE& instance) {
  if (instance.writer.context.anchorsOff) return;
  instance.writer.anchors.bookmarks.push_back({WideString(name, &instance.memory)});
}

void HtmlExportIBookmarkBegin(ReferenceId id, HTMLINSTANCE& instance) {
  if (!instance.writer.context.anchorsOff) instance.writer.anchors.bookmarks.push_back({.id = id});
}

void HtmlExportEHypertextBegin(std::u16string_view url, std::u16string_view title,
                               HTMLINSTANCE& instance) {
  // A refused link is listed too. Otherwise its end would take an outer external link off the
  // list.
  BeginLink({.url = WideString(url, &instance.memory),
             .title = WideString(title, &instance.memory),
             .external = true,
             .refused = RunsScript(url, &instance.memory)},
            instance.writer.anchors);
}

void HtmlExportEHypertextEnd(HTMLINSTANCE& instance) { EndLink(true, instance.writer.anchors); }

void HtmlExportIHypertextBegin(ReferenceId target, std::u16string_view title,
                               HTMLINSTANCE& instance) {
  if (instance.writer.context.anchorsOff) return;
  BeginLink({.title = WideString(title, &instance.memory), .target = target},
            instance.writer.anchors);
}

void HtmlExportIHypertextEnd(HTMLINSTANCE& instance) { EndLink(false, instance.writer.anchors); }

void HtmlExportWriteBookmarks(HTMLINSTANCE& instance) {
  auto& bookmarks = instance.writer.anchors.bookmarks;
  const ContextState& context = instance.writer.context;
  // The bookmarks stay listed here, and are written once markup is possible again.
  if (bookmarks.empty() || context.markupOff || context.commentMode) return;
  // Two passes: first the bookmarks that carry a name, then those known by an id.
  for (const bool markers : {true, false}) {
    for (const BOOKMARKREC& bookmark : bookmarks) {
      if ((bookmark.id == kNoId) == markers) WriteAnchor(bookmark, instance);
    }
  }
  bookmarks.clear();
}

bool LinkChanges(const HTMLINSTANCE& instance) {
  const AnchorState& anchors = instance.writer.anchors;
  const HYPERTEXTREC* wanted = WantedLink(anchors);
  if (wanted == nullptr) return anchors.writtenLink != 0;
  // Waiting bookmarks interrupt even an unchanged link, as their anchors may not stand inside it.
  // If link 2 begins within written link 1, the serials differ; they differ again when 2 ends and
  // 1 is wanted once more.
  return wanted->serial != anchors.writtenLink || !anchors.bookmarks.empty();
}

void HtmlExportWriteHypertextBegins(HTMLINSTANCE& instance) {
  AnchorState& anchors = instance.writer.anchors;
  const HYPERTEXTREC* link = WantedLink(anchors);
  // If the tag cannot be written, `writtenLink` stays 0, so `LinkChanges` goes on asking for the
  // link.
  if (link == nullptr || anchors.writtenLink != 0 ||
      !HtmlExportTryTag(Tag::kAnchor, TagForm::kStart, instance)) {
    return;
  }
  if (link->external) {
    TryUrlAttribute(Tag::kHref, link->url, instance);
  } else {
    WriteReference(Tag::kHref, ReferenceForm::kLinkTarget, link->target, instance);
  }
  if (!link->title.empty()) TryTextAttribute(Tag::kLinkTitle, link->title, instance);
  // Browsers underline links by themselves, so text that is explicitly not underlined has to say
  // so on the link.
  if (UnderlineIsStatedOff(instance) &&
      HtmlExportTryTag(Tag::kParaStyle, TagForm::kOpenValue, instance)) {
    TryDeclaration(Tag::kCssTextDecoration, Tag::kCssDecorationNone, instance);
    CloseValue(instance);
  }
  EndStartTag(instance);
  anchors.writtenLink = link->serial;
}

void HtmlExportWriteHypertextEnds(HTMLINSTANCE& instance) {
  // The link stays in `links`, so it can be opened again for the rest of its text. A second call
  // writes nothing.
  if (std::exchange(instance.writer.anchors.writtenLink, 0) != 0)
    CloseElement(Tag::kAnchor, instance);
}

}  // namespace pagewright
