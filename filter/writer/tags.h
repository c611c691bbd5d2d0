// Writing markup from the rows of the tag table. A `Try` writes only a row that the flavour allows,
// and tells whether it did. Nothing is written while markup is off or after a failure.
//
// The output is well nested whatever the callers do: closing an element first closes all that is
// open inside it, and closing one that is not open does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/writer/output.h"
#include "framework/formats.h"

namespace pagewright {

enum class TagForm {
  kStart,      ///< `<p`, to be ended by `EndStartTag` or `EndEmptyElement`
  kStartTag,   ///< `<p>`
  kBare,       ///< ` nowrap="nowrap"`, ` color:`, ` bold`
  kOpenValue,  ///< ` style="`
};

enum class ValueForm {
  kQuoted,   ///< ` width="12"`
  kPercent,  ///< ` width="12%"`
  kPoints,   ///< ` width: 12pt;`
  kCss,      ///< ` z-index: 12;`
};

bool HtmlExportTryTag(Tag tag, TagForm form, HTMLINSTANCE& instance);
/// `value` is plain ASCII that needs no escaping.
bool HtmlExportTryTagStr(Tag tag, std::string_view value, HTMLINSTANCE& instance,
                         ValueForm form = ValueForm::kQuoted);
bool HtmlExportTryTagNum(Tag tag, int64_t value, HTMLINSTANCE& instance,
                         ValueForm form = ValueForm::kQuoted);
bool HtmlExportTryTagColor(Tag tag, Colour colour, HTMLINSTANCE& instance,
                           ValueForm form = ValueForm::kQuoted);
/// The row's two attributes, each unless its value is 0.
void HtmlExportTryDimTagsDW(Tag tag, uint32_t first, uint32_t second, HTMLINSTANCE& instance);
/// An attribute whose value is any Unicode text.
bool TryTextAttribute(Tag tag, std::u16string_view value, HTMLINSTANCE& instance);
/// An attribute whose value is a link's address.
bool TryUrlAttribute(Tag tag, std::u16string_view url, HTMLINSTANCE& instance);
/// A CSS property with a keyword.
bool TryDeclaration(Tag property, Tag keyword, HTMLINSTANCE& instance);
/// A style attribute that holds one property with a keyword, and no semicolon.
bool TryLoneDeclaration(Tag attribute, Tag property, Tag keyword, HTMLINSTANCE& instance);

/// Markup that is no row.
void HtmlExportTagString(Pieces pieces, HTMLINSTANCE& instance);
void CloseValue(HTMLINSTANCE& instance);
void EndStartTag(HTMLINSTANCE& instance);

/// Begins an element without content, in the form that the flavour prefers.
bool TryEmptyElement(Tag selfClosing, Tag paired, HTMLINSTANCE& instance);
void EndEmptyElement(HTMLINSTANCE& instance);

void CloseElement(Tag tag, HTMLINSTANCE& instance);
/// How many elements are open.
uint32_t OpenDepth(const HTMLINSTANCE& instance);
/// Closes all that was opened since `OpenDepth` was `depth`.
void CloseElementsTo(uint32_t depth, HTMLINSTANCE& instance);

/// A number or a colour as text, without allocating.
class ShortText {
 public:
  static ShortText Number(int64_t number);
  static ShortText Hex(Colour colour);
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[20] = {};
  size_t size_ = 0;
};

}  // namespace pagewright
