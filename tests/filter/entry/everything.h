// A small document that makes an export do a little of all that it can.
#pragma once

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {

// The parts rely on each other: the paragraph format needs its tab, the items need the list, and
// the link to #top needs the bookmark. Dropping one takes a code path away from the tests that
// export this document.
inline void AddFormattedText(DocumentBuilder& document) {
  HTMLCHARFMT emphasis{.stated = CharAttr::kFace, .face = u"Liberation Serif"};
  emphasis.Switch(CharAttr::kBold);
  const host::CharFormat bold = document.AddFormat(emphasis);
  const HTMLTABSTOP stops[] = {{kTwipsPerInch}};
  const host::ParaFormat tabbed = document.AddFormat(HTMLPARAFMT{.tabStops = stops});
  const host::ListLevel levels[] = {{.suffix = u"."}};
  const uint32_t list = document.AddList(levels);

  document.Heading(1, u"Tides").Paragraph(tabbed).Bookmark(u"top").Text(u"High");
  // The euro sign does not exist in ISO 8859-1, so an export to that charset has to write it in
  // another way.
  document.Special(SpecialChar::kTab).Text(u"water € at noon", bold);
  document.BeginNote(NoteKind::kFootnote, u"1").Text(u"Local time.").EndNote();
  document.Paragraph({}, {.list = list}).BeginLink({.url = u"#top"}).Text(u"Up").EndLink();
  document.Paragraph({}, {.list = list, .level = 2});
  document.BeginLink({.url = u"https://example.org/tides"}).Text(u"Out").EndLink();
}

// Covers both sources of a picture: image data carried by the document, and a link to a file by
// name.
inline void AddTableAndPictures(DocumentBuilder& document) {
  const OBJECTINFO size{.width = 120, .height = 120};
  document.BeginTable().Row().Cell().Text(u"Ebb").Cell();
  document.Embed({.picture = PictureOf(2, 2), .info = size, .alternativeText = u"A wave"});
  document.EndTable();
  document.Paragraph().Embed({.picture = {.link = u"missing.png"}, .info = size});
  document.BeginFrame({.flags = FrameFlag::kWithParagraph, .width = 1440, .height = 720});
  document.Text(u"Boxed").EndFrame();
}

// Strings text, a sheet, a bitmap and text again into one document. Its users expect a least
// number of output files, so a section removed here can fail them.
inline host::Chunks Everything() {
  DocumentBuilder document;
  document.Property(PropertyId::kTitle, u"An almanac of the coast");
  AddFormattedText(document);
  AddTableAndPictures(document);
  const host::SheetColumn columns[2];
  document.Sheet(u"Heights", columns).SheetRow().TextCell().Text(u"Noon").ValueCell(4.5);
  document.GraphicSection(SectionType::kBitmap, PictureOf(2, 2));
  // Tab stops get their script only in a document that ends in text.
  document.TextSection().Paragraph(u"Low water");
  return document.Finish();
}

}  // namespace pagewright::test
