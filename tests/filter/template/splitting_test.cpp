#include <sys/resource.h>

#include <cstring>

#include "framework/charset.h"
#include "tests/filter/template/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

Settings Split(uint32_t characters) {
  return {.options = {{Option::kPieceCharacters, characters}}};
}

/// One section for each text.
host::Chunks Sections(const std::vector<std::string>& texts) {
  DocumentBuilder document;
  for (const std::string& text : texts) document.TextSection().Paragraph(UTUTF8ToWide(text));
  return document.Finish();
}

constexpr char kBody[] = "{## insert element=body suppress=tags}";

std::string Unit(const std::string& header, const std::string& body, const std::string& footer,
                 const std::string& attribute = "") {
  return "{## unit " + attribute + "}{## header}" + header + "{## /header}" + body + "{## footer}" +
         footer + "{## /footer}{## /unit}";
}

std::string EachSection(const std::string& body) {
  return "{## repeat element=sections}" + body + "{## /repeat}";
}

TEST(Splitting, RepeatsTheOpenUnitsAtEachCut) {
  const std::string number = "{## insert number=sections.current.value}";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> sections, pieces;
  } kCases[] = {
      {"a piece two thirds full takes what comes",
       Unit("[", EachSection(kBody), "]"),
       {"aaaaaa", "bbbbb", "c"},
       {"[aaaaaabbbbb]", "[c]"}},
      {"a fuller one takes what fits",
       Unit("[", EachSection(kBody), "]") + "dropped",
       {"aaaaaaa", "bb", "c"},
       {"[aaaaaaabb]", "[c]"}},
      {"a nested unit moves whole",
       Unit("[", EachSection(Unit("(" + number, kBody, ")")), "]"),
       {"aaaaaaa", "bbb"},
       {"[(1aaaaaaa)]", "[(2bbb)]"}},
      {"no piece is blank",
       Unit("[", EachSection("{## graphic}\n{## unit break}" + std::string(kBody) + "{## /unit}"),
            "]"),
       {"a", "", "b", ""},
       {"[\na\n]", "[\nb\n]"}},
      {"text outside header and footer is written once",
       "{## unit}<{## header}[{## /header}" + EachSection(kBody) +
           "{## footer}]{## /footer}>{## /unit}",
       {"aaaaaaa", "bbb"},
       {"<[aaaaaaa]", "[bbb]>"}},
      {"no unit, no split", EachSection(kBody), {"aaaaaaa", "bbb"}, {"aaaaaaabbb"}},
  };
  for (const auto& [what, text, sections, pieces] : kCases) {
    EXPECT_THAT(Render(text, Split(9), Sections(sections)).Ending(".htm"), ElementsAreArray(pieces))
        << what;
  }
}

TEST(Splitting, CutsAUnitThatBeginsAtABreakLikeAnyOther) {
  DocumentBuilder document;
  document.Paragraph(u"a").TextSection().Paragraph(u"bbbbbbbb").Paragraph(u"cccccccc");
  const std::string section =
      Unit("({## insert number=sections.current.value}", "{## insert element=body}", ")", "break");
  EXPECT_THAT(Render(Unit("[", "\n " + EachSection(section), "]"), Split(9), document.Finish())
                  .Ending(".htm"),
              ElementsAre("[(1<p>a</p>)]", "[(2<p>bbbbbbbb</p>)]", "[(2<p>cccccccc</p>)]"));
}

TEST(Splitting, AnchorsLeadThroughThePiecesOfTheirOwnFile) {
  std::string anchors;
  for (const char* target :
       {"home", "insertstart", "prev", "next", "next step=2", "insertend", "lastfile"}) {
    anchors += "{## anchor aref=" + std::string(target) + " format=\"%url \" alttext=\"- \"}";
  }
  Settings settings = Split(100);
  settings.files["b.htm"] = Unit(anchors, EachSection("{## unit break}x{## /unit}"), "");
  EXPECT_THAT(
      Render("{## link template=b.htm}", settings, Sections({"", "", ""})).Ending(".htm"),
      ElementsAre("out0001.htm", "out.htm - - out0002.htm out0003.htm out0003.htm out0003.htm x",
                  "out.htm out0001.htm out0001.htm out0003.htm - out0003.htm out0003.htm x",
                  "out.htm out0001.htm out0002.htm - - - - x"));
}

TEST(Splitting, TheApplicationNamesWhatLiesBeyondTheEnds) {
  Settings settings = Split(3);
  settings.callback = [](Callback code, void* record) {
    if (code != Callback::kAlternativeLink) return Status::kNotHandled;
    const auto& info = *static_cast<ALTLINKINFO*>(record);
    std::strcpy(info.answer->narrow, info.direction == LinkDirection::kNext ? "after" : "before");
    return Status::kOk;
  };
  const std::string text = Unit("{## anchor aref=prev format=%url alttext=-} ", EachSection(kBody),
                                "|{## anchor aref=next format=%url alttext=-}");
  EXPECT_THAT(Render(text, settings, Sections({"aaa", "bbb"})).Ending(".htm"),
              ElementsAre("before aaa|out0001.htm", "out.htm bbb|after"));
  settings.options[Option::kCallbackGates] = 0;
  EXPECT_THAT(Render(text, settings, Sections({"aaa"})).Ending(".htm"), ElementsAre("- aaa|-"));
}

/// Each paragraph has a bookmark, a footnote and a link to a far paragraph.
host::Chunks LinkedBook(int paragraphs) {
  DocumentBuilder document;
  for (int number = 0; number < paragraphs; ++number) {
    const std::u16string name = UTUTF8ToWide("p" + std::to_string(number));
    document.Paragraph().Bookmark(name).Text(u"The words of " + name + u", ");
    document.BeginLink({.url = u"#p" + UTUTF8ToWide(std::to_string(paragraphs - 1 - number))});
    document.Text(u"far").EndLink().BeginNote(NoteKind::kFootnote, u"*").Text(u"A note.").EndNote();
  }
  return document.Finish();
}

TEST(Splitting, NextAndPrevLeadThroughTheBuiltInTemplatesPieces) {
  const Output output = Convert(LinkedBook(30), Split(60));
  ExpectSound(output);
  std::string previous;
  size_t visited = 0;
  for (std::string name = "out.htm"; !name.empty() && visited <= output.files.size(); ++visited) {
    const std::string& page = output.files.at(name);
    EXPECT_EQ(TargetOf(page, "Prev"), previous);
    EXPECT_EQ(page.find("\\r\\n"), page.npos);
    previous = std::exchange(name, TargetOf(page, "Next"));
  }
  EXPECT_GT(visited, 10U);
  EXPECT_EQ(visited, output.Ending(".htm").size());
}

TEST(Splitting, LinksInAHeaderLandFromEveryPiece) {
  const std::string text = Unit("<body>",
                                "{## insert element=footnotes.all.body}" +
                                    Unit("{## insert element=headings.1.body.contents.preface}",
                                         "{## insert element=headings.2.body}", ""),
                                "</body>");
  const Output output = Render(text, Split(6));
  ExpectSound(output);
  const std::string& last = output.files.rbegin()->second;
  EXPECT_THAT(VisibleText(last), HasSubstr("High"));
  EXPECT_THAT(AttributeValues(last, "a", "href"),
              testing::Contains(testing::StartsWith("out.htm#")));
}

TEST(Splitting, EachSlideOfTheBuiltInTemplateIsAPiece) {
  DocumentBuilder slides;
  for (int slide = 0; slide < 3; ++slide)
    slides.GraphicSection(SectionType::kPresentation, PictureOf(8, 6));
  const Output output = Convert(slides, Split(1000));
  ExpectSound(output);
  EXPECT_THAT(output.Ending(".htm"),
              testing::AllOf(testing::SizeIs(3), Each(HasSubstr("width=\"640\""))));
}

TEST(Splitting, PiecesNamedEarlyHoldNoDescriptors) {
  constexpr size_t kPieces = 2000;
  const std::string text =
      Unit("",
           EachSection("<a href=\"{## link element=body}\">x</a>") +
               EachSection("{## unit break}{## insert element=body}{## /unit}"),
           "");
  const host::Chunks document = Sections(std::vector<std::string>(kPieces, "text"));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const rlimit low{64, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const Output output = Render(text, Split(1000), document);
  setrlimit(RLIMIT_NOFILE, &before);
  ExpectSound(output);
  EXPECT_EQ(output.files.size(), kPieces + 1);
}

}  // namespace
}  // namespace pagewright::test
