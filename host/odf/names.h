// The names of the elements and attributes that the reader knows. They are spelled here with the
// usual prefixes, whichever a file declares: `"text:p"_name` is a constant that a `switch` can
// take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace pagewright::host::odf {

// Has a constant of its own besides its row in `kNamespaces`, so that code which needs just this
// namespace and the table share one spelling. It must stay above the table, which uses it.
inline constexpr std::string_view kOfficeNamespace =
    "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

// Pairs the prefix used in `kNames` with the name of its namespace. A file may bind any prefix it
// likes: if it declares `t` for the text namespace, its `t:p` is looked up here by the namespace
// and becomes "text:p". The prefixes must therefore match those in `kNames` to the letter. The
// order of the rows is free, but a namespace should stand here once, since the first match wins.
// The prefix `xml` has no row, as XML itself binds it.
inline constexpr std::pair<std::string_view, std::string_view> kNamespaces[] = {
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"loext", "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"office", kOfficeNamespace},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xlink", "http://www.w3.org/1999/xlink"},
};

// clang-format off
inline constexpr std::string_view kNames[] = {
    "dc:creator", "dc:date", "dc:description", "dc:language", "dc:subject", "dc:title",
    "draw:a", "draw:caption", "draw:circle", "draw:connector", "draw:custom-shape", "draw:ellipse",
    "draw:enhanced-geometry", "draw:frame", "draw:g", "draw:image", "draw:line", "draw:measure",
    "draw:path", "draw:polygon", "draw:polyline", "draw:rect", "draw:regular-polygon",
    "draw:style-name", "draw:text-box", "draw:z-index",
    "fo:background-color", "fo:border", "fo:border-bottom", "fo:border-left", "fo:border-right",
    "fo:border-top", "fo:break-after", "fo:break-before", "fo:clip", "fo:color", "fo:font-family",
    "fo:font-size", "fo:font-style", "fo:font-variant", "fo:font-weight", "fo:letter-spacing",
    "fo:line-height", "fo:margin", "fo:margin-bottom", "fo:margin-left", "fo:margin-right",
    "fo:margin-top", "fo:min-height", "fo:padding", "fo:padding-bottom", "fo:padding-left",
    "fo:padding-right", "fo:padding-top", "fo:page-height", "fo:page-width", "fo:text-align",
    "fo:text-indent", "fo:text-shadow", "fo:text-transform", "fo:wrap-option",
    "loext:sender-initials",
    "meta:creation-date", "meta:creator-initials", "meta:date-string", "meta:generator",
    "meta:initial-creator", "meta:keyword", "meta:name", "meta:user-defined",
    "office:annotation", "office:automatic-styles", "office:binary-data", "office:body",
    "office:boolean-value", "office:date-value", "office:document", "office:event-listeners",
    "office:font-face-decls", "office:forms", "office:master-styles", "office:meta",
    "office:spreadsheet", "office:string-value", "office:styles", "office:text",
    "office:time-value", "office:title", "office:value", "office:value-type",
    "style:column-width", "style:default-outline-level", "style:default-style", "style:display",
    "style:display-name", "style:family", "style:font-name", "style:font-relief", "style:footer",
    "style:footer-first", "style:footer-left", "style:graphic-properties", "style:header",
    "style:header-first", "style:header-left", "style:horizontal-pos", "style:horizontal-rel",
    "style:line-height-at-least", "style:list-level-label-alignment", "style:list-level-properties",
    "style:list-style-name", "style:master-page", "style:master-page-name", "style:min-row-height",
    "style:name", "style:num-format", "style:num-letter-sync", "style:num-prefix", "style:num-suffix",
    "style:page-layout",
    "style:page-layout-name", "style:page-layout-properties", "style:paragraph-properties",
    "style:parent-style-name", "style:position", "style:rel-column-width", "style:row-height",
    "style:style", "style:tab-stop-distance", "style:tab-stops", "style:table-cell-properties",
    "style:table-column-properties", "style:table-properties", "style:table-row-properties",
    "style:text-align-source", "style:text-line-through-style", "style:text-outline",
    "style:text-position", "style:text-properties", "style:text-underline-mode",
    "style:text-underline-style", "style:text-underline-type", "style:use-optimal-row-height",
    "style:use-window-font-color", "style:vertical-align", "style:vertical-pos",
    "style:vertical-rel", "style:width", "style:writing-mode",
    "svg:desc", "svg:font-family", "svg:height", "svg:title", "svg:width", "svg:x", "svg:y",
    "table:align", "table:content-validations", "table:covered-table-cell", "table:dde-links",
    "table:default-cell-style-name", "table:detective", "table:display", "table:name",
    "table:number-columns-repeated", "table:number-columns-spanned", "table:number-rows-repeated",
    "table:number-rows-spanned", "table:shapes", "table:style-name", "table:table",
    "table:table-cell", "table:table-column", "table:table-column-group", "table:table-columns",
    "table:table-header-columns", "table:table-header-rows", "table:table-row",
    "table:table-row-group", "table:table-rows", "table:table-source", "table:visibility",
    "text:a", "text:alphabetical-index-mark", "text:alphabetical-index-mark-start",
    "text:alphabetical-index-source", "text:anchor-page-number", "text:anchor-type",
    "text:bibliography-source", "text:bookmark", "text:bookmark-ref", "text:bookmark-start",
    "text:bullet-char", "text:c", "text:change-end", "text:change-id", "text:change-start",
    "text:continue-list", "text:continue-numbering", "text:display", "text:display-levels",
    "text:h", "text:id", "text:illustration-index-source", "text:index-body", "text:insertion",
    "text:is-list-header", "text:label", "text:level", "text:line-break", "text:list",
    "text:list-header", "text:list-id", "text:list-level-style-number", "text:list-style",
    "text:min-label-width", "text:name", "text:note", "text:note-body", "text:note-citation",
    "text:note-class", "text:number", "text:numbered-paragraph", "text:object-index-source",
    "text:outline-level", "text:outline-level-style", "text:outline-style", "text:p",
    "text:ref-name", "text:reference-mark", "text:reference-mark-start", "text:reference-ref",
    "text:restart-numbering", "text:ruby-text", "text:s", "text:script", "text:section",
    "text:space-before", "text:span", "text:start-value", "text:string-value", "text:style-name",
    "text:tab", "text:table-index-source", "text:table-of-content-source", "text:tracked-changes",
    "text:user-index-mark", "text:user-index-mark-start", "text:user-index-source",
    "xlink:href",
    "xml:id",
};
// clang-format on
static_assert(std::ranges::is_sorted(kNames));

/// An index into `kNames`.
using Name = uint16_t;
// One past the last index, so it equals no known name and falls to the `default` of a switch. All
// unknown names share it: two elements that both have it need not be of the same kind. It must not
// be used to index `kNames`. The table has to stay short enough for this value to fit into 16
// bits.
inline constexpr Name kUnknownName = std::size(kNames);

/// Empty for a namespace that is not known.
constexpr std::string_view UsualPrefix(std::string_view namespaceName) {
  for (const auto& [prefix, name] : kNamespaces) {
    // Compares the whole name, letter by letter: a namespace that differs only in its version at
    // the end is a different one and is not found.
    if (name == namespaceName) return prefix;
  }
  return {};
}

// A binary search, which works only because `kNames` is sorted; the assertion below the table
// stops the build otherwise. A new name goes in its place by byte order, where "fo:margin" comes
// before "fo:margin-bottom". That shifts the indices of the names behind it, so a Name is good
// within one build only and should not be stored. The function serves both the compiler, through
// the literal operator, and names that are first known at run time.
constexpr Name FindName(std::string_view spelling) {
  // Gives the first entry that is not less than `spelling`, which need not be equal: "text:q"
  // lands on "text:ref-name".
  const auto* found = std::ranges::lower_bound(kNames, spelling);
  // The test for the end must come first, since a spelling behind the last entry, such as
  // "xml:lang", leaves nothing to compare with.
  if (found == std::end(kNames) || *found != spelling) return kUnknownName;
  // The distance from the start of the table is the index. The cast loses nothing as long as the
  // table fits the type.
  return static_cast<Name>(found - kNames);
}

/// Does not compile for a name that is missing from `kNames`.
consteval Name operator""_name(const char* spelling, size_t size) {
  // `size` leaves out the terminating zero of the literal, so the view holds just the name.
  const Name name = FindName({spelling, size});
  // As the operator is `consteval`, reaching this throw is an error of compilation and never an
  // exception at run time. A misspelled name thus cannot turn silently into `kUnknownName` and
  // match every unknown element.
  if (name == kUnknownName) throw std::invalid_argument(spelling);
  // The result is a constant, so it can label a case, and the compiler rejects a switch that lists
  // the same name twice.
  return name;
}

}  // namespace pagewright::host::odf
