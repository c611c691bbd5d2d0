// What the tests of the template engine share.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <utility>

#include "tests/support/conversion.h"
#include "tests/support/markup.h"

namespace pagewright::test {

/// It has no style sheet, so a template need not link one.
inline constexpr uint32_t kPlainFlavour = 21;

/// A text with a title property, two headings and three footnotes, then a sheet.
inline host::Chunks Almanac() {
  DocumentBuilder document;
  document.Property(PropertyId::kTitle, u"Almanac").Property(u"Port", u"Leith");
  document.Paragraph(u"Preface").Heading(1, u"Tides").Paragraph(u"High");
  document.BeginNote(NoteKind::kFootnote, u"1").Text(u"noon").EndNote().Bookmark(u"high");
  document.Heading(2, u"Neaps").Paragraph(u"Low");
  document.BeginNote(NoteKind::kFootnote, u"2").Text(u"dusk").EndNote();
  document.Heading(1, u"Winds and other weather").Paragraph(u"West");
  document.BeginNote(NoteKind::kFootnote, u"3").Text(u"gale").EndNote();
  const host::SheetColumn columns[1];
  document.Sheet(u"Depths", columns).SheetRow().TextCell().Text(u"nine");
  return document.Finish();
}

inline Output Render(std::string text, Settings settings = {},
                     const host::Chunks& document = Almanac()) {
  settings.templateText = std::move(text);
  settings.options.emplace(Option::kFlavour, kPlainFlavour);
  settings.options.emplace(Option::kNoNewlines, 1);
  return Convert(document, settings);
}

/// The export has succeeded, its pages are well nested and its links land.
inline void ExpectSound(const Output& output) {
  EXPECT_EQ(output.status, Status::kOk);
  for (const std::string& page : output.Ending(".htm")) EXPECT_EQ(NestingFault(page), "") << page;
  EXPECT_EQ(LinkFault(output.files), "");
}

/// Where the link with the text `label` leads; empty when the page has none.
inline std::string TargetOf(const std::string& page, std::string_view label) {
  const size_t end = page.find(">" + std::string(label) + "</a>");
  if (end == page.npos) return "";
  const size_t begin = page.rfind("href=\"", end) + std::string_view("href=\"").size();
  return page.substr(begin, page.find('"', begin) - begin);
}

inline std::string Times(size_t count, std::string_view text) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

}  // namespace pagewright::test
