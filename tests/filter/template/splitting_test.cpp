/*
 * Renders templates with a limit on the characters of a piece and checks where the output is cut,
 * what is repeated around a cut and where links lead afterwards. Small helpers build the input:
 * Split() sets the limit, Sections() and the other builders make documents, and Unit() and
 * EachSection() compose template text. Some tests compare short pieces exactly, while others
 * convert larger generated documents and check bounds that must hold for each piece. The expected
 * lists give the pieces in the order of their file names, the root first.
 */
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <regex>

#include "framework/charset.h"
#include "tests/filter/template/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

Settings Split(uint32_t characters) {
  return {.options = {{Option::kPieceCharacters, characters}}};
}

/// One section for each text.
host::Chunks Sections(const std::vector<std::string>& texts) {
  DocumentBuilder document;
  for (const std::string& text : texts) document.TextSection().Paragraph(UTUTF8ToWide(text));
  return document.Finish();
}

// Suppressing the tags leaves just the section's text, so the expected pieces can be written out
// and counted by hand.
constexpr char kBody[] = "{## insert element=body suppress=tags}";

// The header and footer are what a cut repeats; the body is what gets divided. The attribute lands
// inside the opening command, so "break" makes "{## unit break}", a unit that starts a new piece.
std::string Unit(const std::string& header, const std::string& body, const std::string& footer,
                 const std::string& attribute = "") {
  return "{## unit " + attribute + "}{## header}" + header + "{## /header}" + body + "{## footer}" +
         footer + "{## /footer}{## /unit}";
}

std::string EachSection(const std::string& body) {
  return "{## repeat element=sections}" + body + "{## /repeat}";
}

// With a limit of 9, six characters are two thirds, so the piece still accepts "bbbbb" and ends at
// 11. Seven are more than that, so "bb" is taken because 7 + 2 = 9 fits, and "c" moves on. The
// brackets from header and footer do not count towards the 9. After a forced break the count
// restarts: "bbbbbb" has 6 of its own, where a running count would have reached 12.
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
      {"a forced break starts the count again",
       Unit("[", EachSection("{## unit break}" + std::string(kBody) + kBody + "{## /unit}"), "]"),
       {"aaa", "bbb"},
       {"[aaaaaa]", "[bbbbbb]"}},
  };
  for (const auto& [what, text, sections, pieces] : kCases) {
    EXPECT_THAT(Render(text, Split(9), Sections(sections)).Ending(".htm"), ElementsAreArray(pieces))
        << what;
  }
}

// The text has 19 characters, but std::size() of the array is 20, since it includes the
// terminator.
constexpr char16_t kFiveWords[] = u"five words in a row";

/// Headings of 1 to 12 paragraphs of five words each.
host::Chunks Chapters(int headings) {
  DocumentBuilder document;
  for (int heading = 0; heading < headings; ++heading) {
    document.Heading(1, u"Heading " + UTUTF8ToWide(std::to_string(heading)));
    // The product is taken before the remainder: headings 0, 1 and 2 get 1, 8 and 3 paragraphs. As
    // 7 and 12 share no factor, twelve headings in a row cover each length from 1 to 12 once.
    for (int paragraph = 0; paragraph <= heading * 7 % 12; ++paragraph)
      document.Paragraph(kFiveWords);
  }
  return document.Finish();
}

struct SplitTemplate {
  const char* what;
  std::optional<std::string> text;  ///< Absent: the built-in template.
};

/// Templates that cut a document of headings into pieces in each of the ways a template can.
std::vector<SplitTemplate> SplitTemplates() {
  const std::string body = "{## insert element=headings.current.body}";
  // The second template has one unit, so cuts fall between or inside the inserts. The third wraps
  // each heading in a unit of its own, so a whole unit may move to the next piece.
  return {
      {"the built-in template", std::nullopt},
      {"a repeat of inserts", Unit("", "{## repeat element=headings}" + body + "{## /repeat}", "")},
      {"a repeat of nested units",
       Unit("", "{## repeat element=headings}{## unit}" + body + "{## /unit}{## /repeat}", "")},
  };
}

TEST(Splitting, APieceHoldsItsSizeAndAtMostTheParagraphThatCannotBeCut) {
  constexpr uint32_t kLimit = 150;
  const std::vector<SplitTemplate> kCases = SplitTemplates();
  const host::Chunks document = Chapters(40);
  for (const auto& [what, text] : kCases) {
    const Output output =
        text ? Render(*text, Split(kLimit), document) : Convert(document, Split(kLimit));
    ExpectSound(output);
    const std::vector<std::string> pieces = output.Ending(".htm");
    // This guards against a pass without any splitting. Forty headings bring 256 paragraphs of 19
    // characters, 4864 in all, which at 178 a piece need at least 28 pieces.
    EXPECT_GT(pieces.size(), 20U) << what;
    for (const std::string& piece : pieces) {
      // Line breaks count for nothing, and the built-in template adds the words of its links.
      const std::string visible = VisibleText(piece);
      const auto characters =
          std::ranges::count_if(visible, [](char c) { return c != '\n' && c != '\r'; });
      // A paragraph is not cut, so a piece may run over by one: 150 + 20 + 8 = 178, where the 8
      // leaves room for the words of the links.
      EXPECT_LE(characters, kLimit + std::size(kFiveWords) + 8) << what;
    }
  }
}

/// Headings of every level and of 3 to 8 words, each with 1 to 3 paragraphs of 5 to 60 words.
host::Chunks Outline(int headings) {
  constexpr const char16_t* kWords[] = {u"tide", u"harbour", u"a", u"lantern", u"rock", u"gull"};
  // The fixed seed gives the same document on each run, so a failure can be repeated.
  std::mt19937 random(23);
  const auto words = [&](uint32_t least, uint32_t most) {
    std::u16string text = u"word";
    // The text already starts with one word, so the loop adds count - 1 more. For words(3, 8) the
    // count is 3 plus a remainder of 0 to 5.
    for (uint32_t count = least + random() % (most - least + 1); count > 1; --count)
      text = text + u" " + kWords[random() % std::size(kWords)];
    return text;
  };
  DocumentBuilder document;
  for (int heading = 0; heading < headings; ++heading) {
    document.Heading(1 + random() % 6, words(3, 8));
    // The random number is the start of the loop and not its end: 0 gives three paragraphs and 2
    // gives one, so no heading stands without text.
    for (uint32_t paragraph = random() % 3; paragraph <= 2; ++paragraph)
      document.Paragraph(words(5, 60));
  }
  return document.Finish();
}

TEST(Splitting, NoPieceEndsWithAHeading) {
  const std::vector<SplitTemplate> kCases = SplitTemplates();
  // The greedy first part runs to the end of the piece and then backs up, so the captured tag is
  // that of the last closed heading or paragraph.
  static const std::regex kLastBlock("[\\s\\S]*</(h[1-6]|p)>");
  const host::Chunks document = Outline(80);
  for (const auto& [what, text] : kCases) {
    for (const uint32_t limit : {300U, 500U, 1000U}) {
      const Output output =
          text ? Render(*text, Split(limit), document) : Convert(document, Split(limit));
      ExpectSound(output);
      for (const std::string& piece : output.Ending(".htm")) {
        std::smatch last;
        // The match must be asserted before its group is read, since a failed search leaves no
        // group to compare.
        ASSERT_TRUE(std::regex_search(piece, last, kLastBlock)) << piece;
        EXPECT_EQ(last.str(1), "p") << what << " at " << limit << ": " << piece;
      }
    }
  }
}

TEST(Splitting, APieceHoldsItsImageBudgetUnlessOneImageIsLarger) {
  DocumentBuilder document;
  for (int section = 0; section < 6; ++section) {
    // Half of the inserts begin with an image, so that the writer has no place before it to cut.
    document.TextSection();
    if (section % 2 == 1) document.Heading(1, u"H");
    document.Paragraph().Embed({PictureOf(8, 8), {.width = 120, .height = 120}});
    document.Paragraph(u"a");
  }
  const host::Chunks pictures = document.Finish();
  // The budgets below are set from the size of the image as it is really written, measured in a
  // conversion without a limit. For an image of 1000 bytes they are 500, 1500 and 2500: the first
  // is too small for even one image, which must still be placed, the second has room for one and
  // the third for two.
  const auto bytes = static_cast<uint32_t>(Convert(pictures).Ending(".png").front().size());
  const std::string text = Unit("", EachSection(Unit("(", "{## insert element=body}", ")")), "");
  const struct {
    uint32_t budget;
    size_t images;
  } kCases[] = {{bytes / 2, 1}, {bytes * 3 / 2, 1}, {bytes * 5 / 2, 2}};
  for (const auto [budget, images] : kCases) {
    // A limit of 1000 characters is far above the few letters in this document, so the cuts come
    // from the image budget.
    Settings settings = Split(1000);
    settings.options[Option::kSeparateImageBudget] = 1;
    settings.options[Option::kImageBytes] = budget;
    const Output output = Render(text, settings, pictures);
    ExpectSound(output);
    for (const std::string& piece : output.Ending(".htm")) {
      EXPECT_LE(AttributeValues(piece, "img", "src").size(), images) << budget;
      // No piece ends with a unit's header, or with a heading that leads to an image.
      EXPECT_THAT(VisibleText(piece), Not(testing::AnyOf(HasSubstr("()"), HasSubstr("H)"))))
          << budget;
    }
  }
}

TEST(Splitting, CutsAUnitThatBeginsAtABreakLikeAnyOther) {
  DocumentBuilder document;
  document.Paragraph(u"a").TextSection().Paragraph(u"bbbbbbbb").Paragraph(u"cccccccc");
  const std::string section =
      Unit("({## insert number=sections.current.value}", "{## insert element=body}", ")", "break");
  // The blank text before the first section makes no piece, although that section begins with a
  // break. Section 2 holds 8 + 8 characters against a limit of 9, so it is cut inside, and its
  // header "(2" is written again with the outer "[".
  EXPECT_THAT(Render(Unit("[", "\n " + EachSection(section), "]"), Split(9), document.Finish())
                  .Ending(".htm"),
              ElementsAre("[(1<p>a</p>)]", "[(2<p>bbbbbbbb</p>)]", "[(2<p>cccccccc</p>)]"));
}

// The anchors print in the order of the list, with "- " where there is no target. On the middle
// piece, out0002.htm, they give home, start and previous as out.htm, out0001.htm and out0001.htm,
// then next as out0003.htm, nothing two steps on, and out0003.htm for both ends. The start is
// out0001.htm and not the root, since the root belongs to another template.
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
    // Declining the other callbacks leaves their handling to the converter.
    if (code != Callback::kAlternativeLink) return Status::kNotHandled;
    const auto& info = *static_cast<ALTLINKINFO*>(record);
    std::strcpy(info.answer->narrow, info.direction == LinkDirection::kNext ? "after" : "before");
    return Status::kOk;
  };
  const std::string text = Unit("{## anchor aref=prev format=%url alttext=-} ", EachSection(kBody),
                                "|{## anchor aref=next format=%url alttext=-}");
  EXPECT_THAT(Render(text, settings, Sections({"aaa", "bbb"})).Ending(".htm"),
              ElementsAre("before aaa|out0001.htm", "out.htm bbb|after"));
  // With the gates shut the callback is not asked, so both ends fall back to the alternative text.
  settings.options[Option::kCallbackGates] = 0;
  EXPECT_THAT(Render(text, settings, Sections({"aaa"})).Ending(".htm"), ElementsAre("- aaa|-"));
}

/// Each paragraph has a bookmark, a footnote and a link to a far paragraph.
host::Chunks LinkedBook(int paragraphs) {
  DocumentBuilder document;
  for (int number = 0; number < paragraphs; ++number) {
    const std::u16string name = UTUTF8ToWide("p" + std::to_string(number));
    document.Paragraph().Bookmark(name).Text(u"The words of " + name + u", ");
    // The links are mirrored: of 30 paragraphs, the first points to p29 and the last to p0. Most
    // of them therefore cross pieces, in both directions.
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
  // The last page has no "Next", so TargetOf() returns an empty name and the walk ends. The bound
  // on visited stops a ring of links, and the count then exceeds the number of pages and fails the
  // check below.
  for (std::string name = "out.htm"; !name.empty() && visited <= output.files.size(); ++visited) {
    const std::string& page = output.files.at(name);
    EXPECT_EQ(TargetOf(page, "Prev"), previous);
    // This looks for the four characters of a backslash escape, which would mean that a format was
    // copied without turning its escapes into line breaks.
    EXPECT_EQ(page.find("\\r\\n"), page.npos);
    // The next target is read before the exchange stores it, so previous receives the name of the
    // page just checked.
    previous = std::exchange(name, TargetOf(page, "Next"));
  }
  EXPECT_GT(visited, 10U);
  EXPECT_EQ(visited, output.Ending(".htm").size());
}

TEST(Splitting, LinksInAHeaderLandFromEveryPiece) {
  // The preface stands in the nested unit's header and is repeated on later pieces. Its link on
  // the last piece must name out.htm, because a bare fragment would search the wrong file.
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

TEST(Splitting, AHeadersLinkLandsAsInTheWholePage) {
  DocumentBuilder document;
  document.Heading(1, u"").BeginLink({.url = u"#far"}).Text(u"Far").EndLink();
  for (int paragraph = 0; paragraph < 20; ++paragraph) document.Paragraph(kFiveWords);
  document.Paragraph().Bookmark(u"far").Text(u"Here");
  const std::string text =
      Unit("<div>{## insert element=headings.1.body.title}</div>", "{## insert element=body}", "");
  // The twenty paragraphs make 380 characters, so 60 forces cuts while 0 keeps one page. The
  // header's link must have a fragment in both, although its target comes at the very end.
  for (const uint32_t characters : {0U, 60U}) {
    const Output output = Render(text, Split(characters), document.Finish());
    ExpectSound(output);
    for (const std::string& piece : output.Ending(".htm")) {
      EXPECT_THAT(AttributeValues(piece, "a", "href"), testing::Contains(HasSubstr("#")))
          << characters;
    }
  }
}

TEST(Splitting, EachSlideOfTheBuiltInTemplateIsAPiece) {
  DocumentBuilder slides;
  for (int slide = 0; slide < 3; ++slide)
    slides.GraphicSection(SectionType::kPresentation, PictureOf(8, 6));
  // The slides have no text that could reach 1000 characters, so the three pieces come from the
  // template's own breaks.
  const Output output = Convert(slides, Split(1000));
  ExpectSound(output);
  EXPECT_THAT(output.Ending(".htm"),
              testing::AllOf(testing::SizeIs(3), Each(HasSubstr("width=\"640\""))));
}

TEST(Splitting, PiecesNamedEarlyHoldNoDescriptors) {
  constexpr size_t kPieces = 2000;
  // The first loop links to 2000 sections before the second loop writes them, so their file names
  // must be settled early. If each named file were kept open, the limit of 64 descriptors would be
  // passed long before the end.
  const std::string text =
      Unit("",
           EachSection("<a href=\"{## link element=body}\">x</a>") +
               EachSection("{## unit break}{## insert element=body}{## /unit}"),
           "");
  const host::Chunks document = Sections(std::vector<std::string>(kPieces, "text"));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  // The hard limit stays as it was, since an ordinary process may raise its soft limit back up to
  // that value but no further.
  const rlimit low{64, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const Output output = Render(text, Split(1000), document);
  setrlimit(RLIMIT_NOFILE, &before);
  ExpectSound(output);
  // Each section's break starts a file, and the list of links before the first break fills one
  // more.
  EXPECT_EQ(output.files.size(), kPieces + 1);
}

TEST(Splitting, RefusesUpFrontASheetWhosePagesItCouldNotHold) {
  constexpr uint32_t kColumns = 100, kRows = 1'000'000;
  // A hidden sheet has no pages, unless hidden content is asked for.
  const struct {
    bool hidden;
    uint32_t showHidden;
    Status status;
  } kCases[] = {{false, 0, Status::kSplitPagesOverMemoryBound},
                {true, 0, Status::kOk},
                {true, 1, Status::kSplitPagesOverMemoryBound}};
  for (const auto& [hidden, showHidden, status] : kCases) {
    DocumentBuilder document;
    document.Sheet(u"Wide", std::vector<host::SheetColumn>(kColumns), hidden);
    // The empty cells and the one text cell at the end make 100 million cells, given as a run so
    // that the test itself need not build them singly.
    document.SheetRow().EmptyCells(kColumns * kRows - 1).TextCell().Text(u"z");
    const host::Chunks sheet = document.Finish();
    Settings settings = Split(5000);
    settings.options[Option::kShowHidden] = showHidden;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Convert(sheet, settings).status, status) << hidden << showHidden;
    // The time bound is what shows that the refusal comes before the pages are laid out, and that
    // a hidden sheet is skipped without walking its cells.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  }
}

}  // namespace
}  // namespace pagewright::test
