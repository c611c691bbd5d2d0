// Asking the element tree through small templates.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {

/// It has tables and needs no style sheet, so a template need not link to one.
inline constexpr uint32_t kPlainFlavour = 20;

// Settings are taken by value, so the caller's stay as they were. A status other than kOk is
// recorded but the output is still returned, and the caller's own checks run on it.
inline Output Fill(const host::Chunks& document, std::string templateText, Settings settings = {}) {
  settings.templateText = std::move(templateText);
  // emplace leaves a flavour that the caller has set, as a test that needs style sheets does with
  // 23.
  settings.options.emplace(Option::kFlavour, kPlainFlavour);
  Output output = Convert(document, settings);
  EXPECT_EQ(output.status, Status::kOk);
  return output;
}

/// The visible text without its white space.
inline std::string Letters(std::string_view page) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  std::string text = VisibleText(page);
  // The no-break space is two bytes in UTF-8, which isspace does not recognise one by one. The
  // position stays put after an erase, so neighbouring ones are found too.
  for (size_t at = 0; (at = text.find(kNoBreakSpace, at)) != std::string::npos;) {
    text.erase(at, kNoBreakSpace.size());
  }
  // isspace is undefined for negative values, which bytes of UTF-8 beyond ASCII can be as plain
  // char.
  std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
  return text;
}

inline std::string Insert(const std::string& element) {
  return "{## insert element=" + element + "}";
}
inline std::string Number(const std::string& element) {
  return "{## insert number=" + element + "}";
}
inline std::string Exists(const std::string& element) {
  return "{## if element=" + element + "}yes{## else}no{## /if}";
}
inline std::string Repeat(const std::string& collection, const std::string& body) {
  return "{## repeat element=" + collection + "}" + body + "{## /repeat}";
}
inline std::string LinkTo(const std::string& element) {
  return "<a href=\"{## link element=" + element + "}\"></a>";
}

// letters is only a view, so it must refer to text that outlives the case, such as a literal.
struct TemplateCase {
  std::string templateText;
  std::string_view letters;
};

// The document is converted anew for each case, so no case depends on another.
inline void ExpectLetters(const host::Chunks& document, std::initializer_list<TemplateCase> cases,
                          const Settings& settings = {}) {
  for (const TemplateCase& test : cases) {
    SCOPED_TRACE(test.templateText);
    EXPECT_EQ(Letters(Fill(document, test.templateText, settings).root()), test.letters);
  }
}

}  // namespace pagewright::test
