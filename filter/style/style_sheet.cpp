// The style sheet file.
#include "filter/instance.h"
#include "filter/style/class_names.h"
#include "filter/style/css.h"
#include "filter/style/style_tags.h"
#include "filter/style/styles.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

// Writes the style sheet: the fixed rules first, then the rules of the styles that class
// attributes have named. A style's record carries two flags, set as those attributes are written,
// and each flag that is set brings one rule, for the whole style or for its characters alone. The
// sheet therefore has to come after the last class attribute, as a style first named later would
// be left without a rule.
constexpr std::string_view kFixedLines[] = {
    "p { margin-top: 0pt; margin-bottom: 0pt;}",
    "h1 { margin-top: 0pt; margin-bottom: 0pt;}",
    "h2 { margin-top: 0pt; margin-bottom: 0pt;}",
    "h3 { margin-top: 0pt; margin-bottom: 0pt;}",
    "h4 { margin-top: 0pt; margin-bottom: 0pt;}",
    "h5 { margin-top: 0pt; margin-bottom: 0pt;}",
    "h6 { margin-top: 0pt; margin-bottom: 0pt;}",
    ("/* In certain situations, Netscape collapses vertical margins which results in unreadable "
     "tables. */"),
    "/* Forcing padding into the <p> tag prevents the collapse. */",
    "td p { padding-top: 1pt; padding-bottom: 1pt;}",
    "th p { padding-top: 1pt; padding-bottom: 1pt;}",
    // An item's number takes the face that its own item names, and no other.
    "li { --list-number-face: initial;}",
    "li::marker { font-family: var(--list-number-face);}",
};

void WriteLine(Pieces pieces, HTMLINSTANCE& instance) {
  HtmlExportTagString(pieces, instance);
  HtmlExportNewLine(instance);
}

// Writes the selector, the declarations and the closing brace. The class name must not be empty,
// since `substr(1)` throws on an empty string. A character rule passes no paragraph format, and
// its suffix has to be the one that the class attribute adds.
void HtmlExportWriteStyleCSS(const HTMLSTYLE& style, Rule rule, HTMLINSTANCE& instance) {
  // A selector's name cannot begin with a bare digit, nor always with a bare hyphen.
  const std::string_view first = std::string_view(style.className).substr(0, 1);
  // A class "1a" becomes ".\31 a": 31 is the hexadecimal code of the digit 1, and the space ends
  // the escape, so that the "a" is not read as part of it.
  const bool digit = first >= "0" && first <= "9";
  HtmlExportTagString({".",
                       digit          ? "\\3"
                       : first == "-" ? "\\"
                                      : "",
                       first, digit ? " " : ""},
                      instance);
  const bool charRule = rule == Rule::kCharacters;
  WriteLine({std::string_view(style.className).substr(1), charRule ? kCharRuleSuffix : "", "{"},
            instance);
  HtmlExportWriteStyleEntry(charRule ? nullptr : &style.paraFmt, &style.charFmt,
                            CssPlace::kStyleSheet, instance);
  WriteLine({"}"}, instance);
}

}  // namespace

void HtmlExportWriteStyles(IOFILE& file, HTMLINSTANCE& instance) {
  BeginSideFile(file, instance);
  for (std::string_view line : kFixedLines) WriteLine({line}, instance);
  for (const HTMLSTYLE& style : instance.style.table.styles) {
    if (style.used) HtmlExportWriteStyleCSS(style, Rule::kWholeStyle, instance);
    if (style.charRuleUsed) HtmlExportWriteStyleCSS(style, Rule::kCharacters, instance);
  }
}

}  // namespace pagewright
