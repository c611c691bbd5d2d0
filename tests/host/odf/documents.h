// Small OpenDocument files for the reader's tests, and what a browser would show of their pages.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "host/odf/names.h"
#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {

// The table tests convert with this flavour when they look for attributes such as bgcolor in the
// page.
inline constexpr uint32_t kTagFlavour = 22;

// Nothing is escaped: content and attributes go in as they stand, so callers bring their own
// quotes and entities. Without attributes the start tag still keeps its space, which XML allows.
inline std::string Wrapped(const std::string& element, const std::string& content,
                           const std::string& attributes = "") {
  return "<" + element + " " + attributes + ">" + content + "</" + element + ">";
}

inline std::string P(const std::string& content) { return Wrapped("text:p", content); }

inline std::string Repeated(std::string_view text, size_t count) {
  std::string repeated;
  while (count-- > 0) repeated += text;
  return repeated;
}

/// A file whose root declares the usual prefixes.
inline std::string XmlFile(const std::string& root, const std::string& content) {
  std::string declarations;
  // Every prefix in the reader's own table is declared on the root, so a test may use any of them
  // without declaring it.
  for (const auto& [prefix, name] : host::odf::kNamespaces) {
    declarations.append(" xmlns:").append(prefix).append("='").append(name).append("'");
  }
  return Wrapped(root, content, declarations);
}

inline std::string Body(const std::string& kind, const std::string& content) {
  return Wrapped("office:body", Wrapped(kind, content));
}

/// `head` is what stands before the body: styles and the like.
inline std::string FlatText(const std::string& text, const std::string& head = "") {
  return XmlFile("office:document", head + Body("office:text", text));
}

// `table` is what stands inside one table element, so columns and rows go in bare. A file with
// several sheets is put together from XmlFile and Body instead.
inline std::string FlatSheet(const std::string& table, const std::string& head = "") {
  return XmlFile("office:document",
                 head + Body("office:spreadsheet", Wrapped("table:table", table)));
}

inline Settings BodyOnly(std::map<Option, uint32_t> options = {}) {
  // emplace leaves a kNoNewlines that the caller passed as it is; the 1 is a default.
  options.emplace(Option::kNoNewlines, 1);
  return {.templateText =
              "{## if element=pragma.cssfile}<link href=\"{## insert element=pragma.cssfile}\" "
              "/>{## /if}"
              "{## repeat element=sections}{## insert element=sections.current.body}{## /repeat}",
          .options = std::move(options)};
}

inline Output Read(const std::string& file, const Settings& settings = BodyOnly()) {
  Output output = ConvertFile("source", file, settings);
  // These expectations do not end the test, so the output is returned even after a failure.
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_EQ(NestingFault(output.files["out.htm"]), "");
  return output;
}

/// The visible text without its white space.
inline std::string Printed(std::string_view page) {
  std::string text = VisibleText(page);
  for (const std::string_view space : {" ", "\r", "\n", "\u00A0"}) {
    // `at` stays put after an erasure, so a run of spaces goes as a whole. The no-break space
    // takes two bytes in UTF-8, hence the erasure by size.
    for (size_t at = 0; (at = text.find(space, at)) != text.npos;) text.erase(at, space.size());
  }
  return text;
}

}  // namespace pagewright::test
