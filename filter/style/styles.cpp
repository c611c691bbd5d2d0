/*
 * Turns the style blocks of a document into records that hold all that a style inherits, and finds
 * them again by id. A new block is normalised, filled up from its parent's record and, for a
 * heading, from plain defaults, and then stored under a class name. Unnamed styles with equal
 * content share a record. Parents have to be registered before their children, because inheritance
 * is resolved once, on registration.
 */
#include "filter/style/styles.h"

#include <algorithm>
#include <type_traits>

#include "filter/instance.h"
#include "filter/style/attributes.h"
#include "filter/style/characters.h"
#include "filter/style/class_names.h"

namespace pagewright {
namespace {

HTMLSTYLE Normalise(const STYLEBLOCK& block, HTMLINSTANCE& instance) {
  HTMLSTYLE style{ByteString(&instance.memory)};
  HTMLPARAFMT& paragraph = style.paraFmt;
  HTMLCHARFMT& characters = style.charFmt;
  CopyAttributes(block.paraFmt, paragraph);
  CopyAttributes(UsableAttributes(block.charFmt, instance), characters);

  paragraph.spaceBefore = std::max(paragraph.spaceBefore, 0);
  paragraph.spaceAfter = std::max(paragraph.spaceAfter, 0);
  // "No colour" counts as not stated, so the parent's value can come in later. This precedes the
  // shading test, so that a background of no colour gives way to the paragraph's shading.
  if (characters.colour == kNoColour) characters.stated.Clear(CharAttr::kColour);
  if (characters.background == kNoColour) characters.stated.Clear(CharAttr::kBackground);
  if (paragraph.shading.pattern != ShadingPattern::kNone &&
      !characters.stated.Has(CharAttr::kBackground)) {
    characters.stated.Set(CharAttr::kBackground);
    characters.background = Blend(paragraph.shading);
  }
  // A spacing of 0 is the font's own.
  if (paragraph.lineSpacing != 0)
    paragraph.lineSpacing = std::max<uint32_t>(paragraph.lineSpacing, characters.height);
  return style;
}

template <typename Record>
void TakeMissing(const Record& parent, Record& child) {
  // The difference of the two sets is what the parent states and the child does not, so the
  // child's own values stay.
  CopyAttributes(parent, parent.stated - child.stated, child);
}

void HtmlExportMergeStyles(HTMLSTYLE& child, const HTMLSTYLE& parent) {
  TakeMissing(parent.paraFmt, child.paraFmt);
  TakeMissing(parent.charFmt, child.charFmt);
}

/// A browser has its own idea of a heading, which must not show where the style says nothing.
void CompleteHeading(HTMLCHARFMT& characters, const HTMLINSTANCE& instance) {
  // Bold is stated but not switched on, which turns off the browser's bold. The height is
  // converted from points to the document's units.
  const HTMLCHARFMT plain{
      .stated = {CharAttr::kBold, CharAttr::kHeight, CharAttr::kColour},
      .height = static_cast<uint16_t>(kDefaultPoints * instance.section.unitsPerPoint)};
  TakeMissing(plain, characters);
}

template <typename Value>
void AppendValue(const Value& value, ByteString& bytes) {
  // Padding bytes could make equal values differ as bytes, so types that have any are rejected
  // here.
  static_assert(std::has_unique_object_representations_v<Value>);
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendValue(std::u16string_view text, ByteString& bytes) {
  // The length goes first, so that neighbouring texts cannot run together: "ab", "c" and "a", "bc"
  // give different bytes.
  AppendValue(text.size(), bytes);
  bytes += DescribeWide(text).bytes;
}

template <typename Record>
void AppendValues(const Record& record, ByteString& bytes) {
  // The set of stated attributes leads, and values outside it are left out, so leftovers in
  // unstated members cannot tell two styles apart.
  AppendValue(record.stated, bytes);
  ForEachValue(record, [&](auto attribute, auto member) {
    if (record.stated.Has(attribute)) AppendValue(record.*member, bytes);
  });
}

/// The same for two styles that look the same.
ByteString ContentOf(const HTMLSTYLE& style, Memory* memory) {
  ByteString bytes(memory);
  AppendValues(style.paraFmt, bytes);
  AppendValues(style.charFmt, bytes);
  // Two styles may both state bold while one of them switches it off, so the switches belong to
  // the key too.
  AppendValue(style.charFmt.on, bytes);
  return bytes;
}

HTMLSTYLE* Add(HTMLSTYLE style, std::u16string_view name, HTMLINSTANCE& instance) {
  style.className = NewClassName(name, instance);
  // A deque keeps its elements in place when it grows at the end, so the pointers held elsewhere
  // stay valid.
  return &instance.style.table.styles.emplace_back(std::move(style));
}

HTMLSTYLE* AddUnnamed(HTMLSTYLE style, std::u16string_view name, HTMLINSTANCE& instance) {
  if (style.paraFmt.stated.empty() && style.charFmt.stated.empty()) return nullptr;
  // A new key starts with a null pointer, which the next line fills in. The key is built before
  // `style` is moved from.
  HTMLSTYLE*& sameAs = instance.style.table.unnamedByContent[ContentOf(style, &instance.memory)];
  if (sameAs == nullptr) sameAs = Add(std::move(style), name, instance);
  return sameAs;
}

}  // namespace

void HtmlExportNewStyle(const STYLEBLOCK& block, const HTMLSTYLEINFO& info,
                        std::u16string_view name, HTMLINSTANCE& instance) {
  if (IsStyleRegistered(info.id, instance)) return;
  HTMLSTYLE style = Normalise(block, instance);
  // One step up is enough, as the parent's record already holds what it inherited. A parent that
  // is unknown or states nothing adds nothing.
  if (const HTMLSTYLE* parent = HtmlExportRetrieveStyleAttributes(info.basedOn, instance)) {
    HtmlExportMergeStyles(style, *parent);
  }
  // This follows the merge, so that what a heading inherits wins over the plain defaults.
  if (info.predefined >= PredefinedStyle::kHeading1 &&
      info.predefined <= PredefinedStyle::kHeading6) {
    CompleteHeading(style.charFmt, instance);
  }
  const bool unnamed =
      name.empty() || std::ranges::equal(name.substr(0, kUnnamedStyle.size()), kUnnamedStyle);
  HTMLSTYLE* const record = (unnamed ? AddUnnamed : Add)(std::move(style), name, instance);
  // A null record is stored as well, so that the id counts as registered and is not worked out
  // again.
  instance.style.table.byId.emplace(info.id, record);
}

bool IsStyleRegistered(StyleId id, const HTMLINSTANCE& instance) {
  return id == kNoId || instance.style.table.byId.contains(id);
}

HTMLSTYLE* HtmlExportRetrieveStyleAttributes(StyleId id, const HTMLINSTANCE& instance) {
  if (id == kNoId) return nullptr;
  const auto found = instance.style.table.byId.find(id);
  return found != instance.style.table.byId.end() ? found->second : nullptr;
}

}  // namespace pagewright
