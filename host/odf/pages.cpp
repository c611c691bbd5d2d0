/*
 * Reads the paper size and margins from the standard master page's layout, and the headers and
 * footers from the master pages in use. Geometry needs only the style tree, but the headers and
 * footers go through the shared Reading into the builder, so they must be read after the text that
 * decides which pages are used.
 */
#include "host/odf/pages.h"

#include <utility>

#include "host/odf/blocks.h"

namespace pagewright::host::odf {
namespace {

constexpr PAGEGEOMETRY kA4{11906,         16838,         kTwipsPerInch,
                           kTwipsPerInch, kTwipsPerInch, kTwipsPerInch};

constexpr std::pair<Name, int32_t PAGEGEOMETRY::*> kPageLengths[] = {
    {"fo:page-width"_name, &PAGEGEOMETRY::width},
    {"fo:page-height"_name, &PAGEGEOMETRY::height},
    {"fo:margin-left"_name, &PAGEGEOMETRY::leftMargin},
    {"fo:margin-right"_name, &PAGEGEOMETRY::rightMargin},
    {"fo:margin-top"_name, &PAGEGEOMETRY::topMargin},
    {"fo:margin-bottom"_name, &PAGEGEOMETRY::bottomMargin},
};

constexpr std::pair<Name, SubdocumentKind> kRegions[] = {
    {"style:header"_name, SubdocumentKind::kHeader},
    {"style:header-first"_name, SubdocumentKind::kHeader},
    {"style:header-left"_name, SubdocumentKind::kHeader},
    {"style:footer"_name, SubdocumentKind::kFooter},
    {"style:footer-first"_name, SubdocumentKind::kFooter},
    {"style:footer-left"_name, SubdocumentKind::kFooter},
};

Element FindByName(Element parent, Name kind, std::string_view name) {
  for (const Element child : parent) {
    if (child.name() == kind && child["style:name"_name] == name) return child;
  }
  return {};
}

// The page named Standard is preferred wherever it stands; without it the first master page
// serves.
Element StandardPage(Element styles) {
  const Element pages = styles.Child("office:master-styles"_name);
  const Element standard = FindByName(pages, "style:master-page"_name, "Standard");
  return standard ? standard : pages.Child("style:master-page"_name);
}

void ReadRegions(Element page, Reading& reading) {
  for (const auto& [name, kind] : kRegions) {
    const Element region = page.Child(name);
    if (region.IsEmpty() || region["style:display"_name] == "false") continue;
    reading.builder.BeginSubdocument(kind);
    ReadBlocks(region, reading);
    reading.builder.EndSubdocument();
  }
}

}  // namespace

PAGEGEOMETRY ReadPageGeometry(Element styles) {
  const Element layout =
      FindByName(styles.Child("office:automatic-styles"_name), "style:page-layout"_name,
                 StandardPage(styles)["style:page-layout-name"_name]);
  const Element properties = layout.Child("style:page-layout-properties"_name);
  PAGEGEOMETRY page = kA4;
  // The margin for all sides goes in first so that single sides can override it: 1134 for all and
  // 1440 for the left leave the other three at 1134.
  if (const auto margin = ParseLength(properties["fo:margin"_name])) {
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = *margin;
  }
  for (const auto& [name, length] : kPageLengths) {
    page.*length = ParseLength(properties[name]).value_or(page.*length);
  }
  // Margins that leave no width for text discard the whole layout, height included: a width of
  // 2880 with two margins of 1440 gives A4.
  return page.width > page.leftMargin + page.rightMargin ? page : kA4;
}

void ReadHeadersAndFooters(Element styles, Reading& reading) {
  const std::string_view standard = StandardPage(styles)["style:name"_name];
  // A page break or insertion still open at the end of the text must not carry over into the first
  // header.
  reading.breakPending = false;
  reading.openInsertions.clear();
  for (const Element page : styles.Child("office:master-styles"_name)) {
    const std::string_view name = page["style:name"_name];
    if (name == standard || reading.styles.UsesMasterPage(name)) ReadRegions(page, reading);
  }
}

}  // namespace pagewright::host::odf
