// Pages cut down to what the tests of the content conversion compare.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {

inline constexpr uint32_t kPlainFlavour = 20;
inline constexpr uint32_t kFontFlavour = 22;
inline constexpr uint32_t kCssFlavour = 23;

inline std::string WithoutSpaces(std::string text) {
  for (std::string_view space : {" ", "\r", "\n", "\u00A0"}) {
    for (size_t at = 0; (at = text.find(space, at)) != text.npos;) text.erase(at, space.size());
  }
  return text;
}

/// The text of `page` without white space, and the tags of `elements` with no attributes but spans
/// and link targets. Fails the test when the page is ill nested.
inline std::string Outline(std::string_view page,
                           std::initializer_list<std::string_view> elements = {}) {
  EXPECT_EQ(NestingFault(page), "");
  std::string outline;
  for (size_t open; (open = page.find('<')) != page.npos;) {
    outline += WithoutSpaces(VisibleText(page.substr(0, open)));
    const std::string_view tag = page.substr(open, page.find('>', open) + 1 - open);
    page.remove_prefix(open + std::max<size_t>(tag.size(), 1));
    const std::string_view name = tag.substr(1, tag.find_first_of(" />\r\n", 2) - 1);
    if (!std::ranges::count(elements, name.substr(name.starts_with('/')))) continue;
    outline.append("<").append(name);
    for (const std::string attribute : {"colspan", "rowspan", "href"}) {
      for (const std::string& value : AttributeValues(tag, name, attribute)) {
        outline.append(" ").append(attribute).append("=\"").append(value).append("\"");
      }
    }
    outline += '>';
  }
  return outline + WithoutSpaces(VisibleText(page));
}

/// The text of `flavour`'s body, in which list numbers are text, too.
inline std::string TextOf(DocumentBuilder& document, uint32_t flavour = kCssFlavour) {
  return Outline(BodyMarkup(document, flavour, {{Option::kTextNumbers, 1}}));
}

/// Converts in a flavour without a style sheet, which the template would have to name.
template <typename Document>
Output ConvertWithFonts(Document& document, Settings settings) {
  settings.options.emplace(Option::kFlavour, kFontFlavour);
  return Convert(document, settings);
}

inline size_t CountOf(std::string_view part, std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
  return count;
}

inline HTMLCHARFMT Switched(CharAttr attribute) {
  HTMLCHARFMT format;
  format.Switch(attribute);
  return format;
}

inline uint32_t AddDecimalList(DocumentBuilder& document, host::ListLevel level = {}) {
  level.suffix = u".";
  return document.AddList({&level, 1});
}

}  // namespace pagewright::test
