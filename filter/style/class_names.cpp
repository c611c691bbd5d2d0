/*
 * Turns a style's name into a class name that no other style of the export has. The name is
 * reduced to letters, digits and hyphens, then lengthened until it and its character rule are both
 * free. Names taken stay in the style table, so each result depends on the calls before it.
 */
#include "filter/style/class_names.h"

#include <algorithm>
#include <cstdio>

#include "filter/instance.h"
#include "filter/services/encoding.h"

namespace pagewright {
namespace {

constexpr size_t kLongestName = 250;

constexpr bool IsLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

void AppendHex(const char* format, size_t number, ByteString& name) {
  char digits[2 * sizeof number + 2];
  std::snprintf(digits, sizeof digits, format, number);
  name += digits;
}

// "Heading 1" becomes Heading-00201, and a hyphen is doubled so that it cannot pass for an escape.
// Simple names drop the other characters, which can leave nothing.
ByteString HtmlExportValidateStyleName(std::u16string_view styleName, HTMLINSTANCE& instance) {
  const bool simple = instance.options.simpleClassNames;
  ByteString name(&instance.memory);
  for (const char16_t character : styleName.substr(0, kLongestName)) {
    if (name.size() >= kLongestName) break;
    if (IsLetterOrDigit(character)) {
      name += static_cast<char>(character);
    } else if (character == u'-') {
      name += simple ? "-" : "--";
    } else if (!simple) {
      name += name.empty() ? "dash" : "-";
      AppendHex("%04zx", character, name);
    }
  }
  return name;
}

/// A page without a document type does not tell classes apart by case.
bool Reserve(ByteString name, StyleTable& table) {
  std::ranges::transform(name, name.begin(), LowerAscii);
  ByteString charRule(name, table.memory);
  charRule += "--char";
  // Without simple names, a style "A-Char" becomes A--Char, which is also the character rule of a
  // style "A".
  if (table.classNames.contains(name) || table.classNames.contains(charRule)) return false;
  table.classNames.insert({name, charRule});
  return true;
}

}  // namespace

ByteString NewClassName(std::u16string_view styleName, HTMLINSTANCE& instance) {
  StyleTable& table = instance.style.table;
  ByteString name = HtmlExportValidateStyleName(styleName, instance);
  if (name.empty()) {
    name = kUnnamedStyle;
    AppendHex("%02zX", ++table.generatedNames, name);
  }
  // Each failure lengthens the name, as in Title-5 and then Title-5-5, so the loop comes to an
  // end.
  while (!Reserve(ByteString(name, &instance.memory), table))
    AppendHex("-%zX", table.byId.size(), name);
  return name;
}

}  // namespace pagewright
