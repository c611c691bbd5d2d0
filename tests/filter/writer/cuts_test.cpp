/*
 * Converts small documents built in memory with a limit on the piece size and checks where the
 * output is cut into files. Pieces puts the body and the notes into one template unit and returns
 * the .htm files, which the tests compare as markup or as bare text. The last test does the same
 * with random documents at four sizes. Its helpers decode the pages, follow their links from one
 * to the next, and compare the joined text with that of the first size.
 */
#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <regex>

#include "framework/charset.h"
#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

/// The body and the notes, and no text of the template's own.
const std::string kBare =
    "{## header}{## if element=pragma.cssfile}<link href=\"{## insert "
    "element=pragma.cssfile}\" />"
    "{## /if}{## /header}{## repeat element=sections}{## insert element=body}{## repeat "
    "element=footnotes}"
    "{## insert element=footnotes.current.body}{## /repeat}{## /repeat}";

std::vector<std::string> Pieces(DocumentBuilder& document, uint32_t characters,
                                std::map<Option, uint32_t> options = {}) {
  // Insert leaves a key that is already there, so a caller's own value for one of these options
  // wins over the value given here.
  options.insert(
      {{Option::kPieceCharacters, characters}, {Option::kFlavour, 22}, {Option::kNoNewlines, 1}});
  return Convert(document, {"{## unit}" + kBare + "{## /unit}", options}).Ending(".htm");
}

TEST(Cuts, AtAPageBreakCloseAndReopenAllThatIsOpen) {
  DocumentBuilder document;
  // The link is opened before the format is set and is expected outermost. The break falls while
  // a, b and i are open, so the first piece has to close them from the inside out and the second
  // has to open them again in the old order.
  document.BeginLink({u"http://x/"}).Format(On({CharAttr::kBold, CharAttr::kItalic}, document));
  document.Text(u"a").Special(SpecialChar::kPageBreak).Text(u"b").EndLink();
  // One break stands before the first text of its paragraph and one behind the last. Neither may
  // leave an empty piece, so three breaks in the document still make three pieces, not four.
  document.Paragraph().Special(SpecialChar::kPageBreak).Text(u"c").Special(SpecialChar::kPageBreak);
  const auto linked = [](const std::string& text) {
    return "<p><a href=\"http://x/\"><b><i>" + text + "</i></b></a></p>";
  };
  // The limit of 1000 is far above the three letters, so the page breaks alone make these cuts.
  EXPECT_THAT(Pieces(document, 1000), ElementsAre(linked("a"), linked("b"), "<p>c</p>"));
}

TEST(Cuts, LeaveAHeadingWithItsText) {
  const auto table = [](DocumentBuilder& document, std::initializer_list<bool> headings) {
    document.BeginTable();
    for (bool heading : headings) {
      document.Row().Cell();
      heading ? document.Heading(2, u"hh") : document.Paragraph(u"bbbb");
    }
    document.EndTable();
  };
  // The limit counts characters, and the pieces are given as their visible text. Where the limit
  // is 1, nothing fits beside anything else, so whatever still shares a piece is held together by
  // the rule under test.
  const struct {
    const char* what;
    std::function<void(DocumentBuilder&)> write;
    uint32_t limit;
    std::vector<std::string> pieces;
  } kCases[] = {
      {"headings that follow each other go together",
       [](DocumentBuilder& d) {
         // The a's and both headings are 8 characters and would fit into 10, but the b's make 14.
         // The cut moves back before H, because a cut before the b's would leave the headings
         // without their text.
         d.Paragraph(u"aaaaaa").Heading(1, u"H").Heading(2, u"I").Paragraph(u"bbbbbb");
       },
       10,
       {"aaaaaa", "HIbbbbbb"}},
      {"before a heading, however little the piece holds",
       [](DocumentBuilder& d) {
         // Here 3 + 6 fits into 20 and the b's do not. The cut still goes before the heading,
         // though this leaves a piece of 3 characters and one of 26, which is over the limit.
         d.Paragraph(u"aaa").Heading(1, u"hhhhhh").Paragraph(u"bbbbbbbbbbbbbbbbbbbb");
       },
       20,
       {"aaa", "hhhhhhbbbbbbbbbbbbbbbbbbbb"}},
      {"a heading that begins the piece takes the block behind it",
       [](DocumentBuilder& d) {
         d.Heading(1, u"hhhhhh").Paragraph(u"bbbbbbbbbbbbbbbbbbbb").Paragraph(u"cc");
       },
       10,
       {"hhhhhhbbbbbbbbbbbbbbbbbbbb", "cc"}},
      {"an empty paragraph is nothing between headings",
       [](DocumentBuilder& d) {
         d.Paragraph(u"aaaa").Heading(1, u"H").Paragraph().Heading(2, u"I").Paragraph(u"bbbb");
       },
       5,
       {"aaaa", "HIbbbb"}},
      {"a row that ends with a heading goes with the next",
       [&](DocumentBuilder& d) {
         table(d, {false, true, false});
       },
       1,
       {"bbbb", "hhbbbb"}},
      {"a list item that is a heading goes with the items behind it",
       [](DocumentBuilder& d) {
         // The heading level comes from the paragraph's style here, not from a call to Heading, so
         // the rule must hold for a list item as well.
         const host::ParaFormat heading =
             d.AddFormat(HTMLPARAFMT{.styleId = d.AddStyle({.name = u"Item", .headingLevel = 2})});
         const uint32_t list = d.AddList(std::vector<host::ListLevel>{{.suffix = u"."}});
         d.Paragraph({}, {list}).Text(u"bbbb").Paragraph(heading, {list}).Text(u"hh");
         d.Paragraph({}, {list}).Text(u"cccc");
       },
       1,
       {"bbbb", "hhcccc"}},
      {"as does a heading in the last row of a table",
       [&](DocumentBuilder& d) {
         table(d, {false, true});
         d.Paragraph(u"cccc");
       },
       1,
       {"bbbb", "hhcccc"}},
  };
  for (const auto& [what, write, limit, pieces] : kCases) {
    DocumentBuilder document;
    write(document);
    std::vector<std::string> texts;
    for (const std::string& piece : Pieces(document, limit)) texts.push_back(VisibleText(piece));
    EXPECT_EQ(texts, pieces) << what;
  }
}

// Two items are 8 characters and a third would make 12, over the limit of 10. The second piece
// opens a list of its own, and the value on its item carries the count on to 3 where a new list
// would start at 1.
TEST(Cuts, InAListGoOnWithTheRightNumber) {
  DocumentBuilder document;
  const uint32_t list = document.AddList(std::vector<host::ListLevel>{{.suffix = u"."}});
  for (int item = 0; item < 3; ++item) document.Paragraph({}, {list}).Text(u"aaaa");
  EXPECT_THAT(Pieces(document, 10),
              ElementsAre(R"(<ol type="1"><li value="1">aaaa</li><li value="2">aaaa</li></ol>)",
                          R"(<ol type="1"><li value="3">aaaa</li></ol>)"));
}

// The first cell of row one is merged with the one below, so no cut may fall between rows one and
// two. With a limit of 1 the single place left is before row three. The first piece then has two
// rows, and the second must open a table of its own.
TEST(Cuts, InATableFallBetweenRowsThatNoCellJoins) {
  DocumentBuilder document;
  document.BeginTable();
  for (Flags<CellMerge> merge :
       {Flags(CellMerge::kWithBelow), Flags(CellMerge::kWithAbove), Flags<CellMerge>()}) {
    document.Row().Cell({kTwipsPerInch, merge}).Cell().Text(u"aaaa");
  }
  const std::vector<std::string> pieces = Pieces(document, 1);
  ASSERT_THAT(pieces, SizeIs(2));
  EXPECT_THAT(AttributeValues(pieces[0], "tr", "valign"), SizeIs(2));
  EXPECT_THAT(pieces[1], HasSubstr("<table"));
}

TEST(Cuts, InPlainTextFallOnlyBetweenRowsListItemsAndPages) {
  const struct {
    const char* what;
    std::function<void(DocumentBuilder&)> write;
    std::vector<std::string> pieces;
  } kCases[] = {
      {"paragraphs stay together",
       [](DocumentBuilder& d) { d.Paragraph(u"aaaa").Paragraph(u"bbbb"); },
       {"aaaabbbb"}},
      {"rows part",
       [](DocumentBuilder& d) {
         d.BeginTable().Row().Cell().Text(u"aaaa").Row().Cell().Text(u"bbbb").EndTable();
       },
       {"aaaa", "bbbb"}},
      {"list items part",
       [](DocumentBuilder& d) {
         const uint32_t list = d.AddList(std::vector<host::ListLevel>{{.suffix = u"."}});
         d.Paragraph({}, {list}).Text(u"aaaa").Paragraph({}, {list}).Text(u"bbbb");
       },
       {"aaaa", "bbbb"}},
      {"a page break parts",
       [](DocumentBuilder& d) {
         d.Paragraph(u"aaaa").Special(SpecialChar::kPageBreak).Text(u"bbbb");
       },
       {"aaaa", "bbbb"}},
  };
  // Both ways of suppressing markup must give the same cuts. Even a limit of 1 does not part two
  // paragraphs here, while rows, list items and page breaks do part.
  for (const char* suppress : {"tags", "invalidxmltagchars"}) {
    const Settings settings{
        std::string("{## unit}{## insert element=body suppress=") + suppress + "}{## /unit}",
        {{Option::kPieceCharacters, 1}, {Option::kFlavour, 22}, {Option::kNoNewlines, 1}}};
    for (const auto& [what, write, pieces] : kCases) {
      DocumentBuilder document;
      write(document);
      std::vector<std::string> texts;
      for (const std::string& piece : Convert(document, settings).Ending(".htm")) {
        texts.push_back(std::regex_replace(piece, std::regex("\\s"), ""));
      }
      EXPECT_EQ(texts, pieces) << what << ", suppress=" << suppress;
    }
  }
}

TEST(Cuts, KeepEachPieceWithinItsImageBytes) {
  DocumentBuilder document;
  for (int count = 0; count < 3; ++count)
    document.Paragraph(u"a").Embed({PictureOf(8, 8), {.width = 120, .height = 120}});
  // The size of one picture file is measured, not written down. The limit of twice that size plus
  // one lets two pictures into a piece but not a third: at 100 bytes each, 200 is within 201 and
  // 300 is not.
  const auto bytes = static_cast<uint32_t>(Convert(document).Ending(".png").front().size());
  const auto pieces = Pieces(
      document, 1000, {{Option::kSeparateImageBudget, 1}, {Option::kImageBytes, 2 * bytes + 1}});
  ASSERT_THAT(pieces, SizeIs(2));
  EXPECT_THAT(AttributeValues(pieces[0], "img", "src"), SizeIs(2));
}

/// Every bookmark is followed by "@" and its number, and every link to it says "#" and the same.
class RandomDocument {
 public:
  explicit RandomDocument(uint32_t seed) : random_(seed) {
    const host::ListLevel levels[] = {{}, {{NumberKind::kBullet}, u"•"}, {{NumberKind::kRoman}}};
    list_ = document.AddList(levels);
    // A link may name a bookmark that is not written yet. The loop behind this call therefore adds
    // the bookmarks that the blocks left out, so that each of the five targets exists in the end.
    WriteBlocks(12, 0);
    while (bookmarks_ < kBookmarks) WriteBookmark();
  }

  DocumentBuilder document;

 private:
  // This must stay at 10 or below, since Digit makes a single character and the link pattern reads
  // a single digit.
  static constexpr uint32_t kBookmarks = 5;

  uint32_t Below(uint32_t bound) { return random_() % bound; }
  static std::u16string Digit(uint32_t number) { return {static_cast<char16_t>(u'0' + number)}; }

  void WriteBookmark() {
    // The plain format comes first, because a run before this one may have been hidden or deleted
    // and the number must be found as ordinary text. The count goes up after both uses, so the
    // name and the text agree.
    document.Format({}).Bookmark(u"b" + Digit(bookmarks_)).Text(u"@" + Digit(bookmarks_));
    ++bookmarks_;
  }

  void WriteWords() {
    constexpr const char16_t* kWords[] = {u"tide ", u"a&b ", u"é€ ", u"日本 ",
                                          u"😀",     u"--> ", u"x  y"};
    for (uint32_t count = 1 + Below(4); count > 0; --count)
      document.Text(kWords[Below(std::size(kWords))]);
  }

  void WriteFormattedWords() {
    constexpr CharAttr kSwitches[] = {
        CharAttr::kBold,   CharAttr::kItalic,  CharAttr::kWordUnderline, CharAttr::kStrikeout,
        CharAttr::kHidden, CharAttr::kDeleted, CharAttr::kRightToLeft,   CharAttr::kSubscript};
    HTMLCHARFMT format{.stated = CharAttr::kColour, .colour = Below(2) * 0xFF};
    for (uint32_t count = Below(3); count > 0; --count)
      format.Switch(kSwitches[Below(std::size(kSwitches))]);
    document.Format(document.AddFormat(format));
    WriteWords();
  }

  void WriteLink() {
    const std::u16string target = Digit(Below(kBookmarks));
    document.Format({}).BeginLink({u"#b" + target}).Text(u"#" + target);
    // One link in four goes on behind a page break. The number is repeated there, so the reopened
    // half can be checked against its target too.
    if (Below(4) == 0) document.Special(SpecialChar::kPageBreak).Text(u"#" + target);
    document.EndLink();
  }

  // Choices 0 to 2 write a link or a bookmark and return; the others end in words, with something
  // before them for 3 to 6. Bookmarks and notes are kept to depth 0. A frame is written below
  // depth 2 and its content one deeper, which ends the recursion.
  void WriteInline(uint32_t depth) {
    constexpr SpecialChar kSpecials[] = {SpecialChar::kTab, SpecialChar::kLineBreak,
                                         SpecialChar::kPageBreak};
    const uint32_t choice = Below(16);
    if (choice < 2) return WriteLink();
    if (choice == 2 && depth == 0 && bookmarks_ < kBookmarks) return WriteBookmark();
    if (choice == 3) document.Special(kSpecials[Below(std::size(kSpecials))]);
    if (choice == 4) document.Embed({PictureOf(2, 2), {.width = 30, .height = 30}});
    if (choice == 5 && depth == 0)
      document.BeginNote(NoteKind::kFootnote, u"n").Text(u"note").EndNote();
    if (choice == 6 && depth < 2) {
      document.BeginFrame(
          {.flags = Flags<FrameFlag>::FromWord(Below(2) * 0x20), .width = 900, .height = 900});
      WriteBlocks(1, depth + 1);
      document.EndFrame();
    }
    WriteFormattedWords();
  }

  void WriteTable(uint32_t depth) {
    document.BeginTable();
    for (uint32_t row = 1 + Below(3); row > 0; --row) {
      document.Row({.heightMode = Below(8) == 0 ? RowHeight::kExact : RowHeight::kAutomatic});
      for (uint32_t cell = 1 + Below(3); cell > 0; --cell) {
        const BORDERSIDE line{20, kBlack, Flags<LineStyle>::FromWord(Below(3))};
        // The merge flags are drawn for this cell alone, so they need not match those of its
        // neighbours, and rows may differ in their number of cells.
        document.Cell({720 * Below(3),
                       Flags<CellMerge>::FromWord(Below(2) * Below(16)),
                       {},
                       line,
                       line,
                       line,
                       line});
        WriteBlocks(Below(3), depth + 1);
      }
    }
    document.EndTable();
  }

  void WriteBlocks(uint32_t count, uint32_t depth) {
    for (; count > 0; --count) {
      // Choice 0 writes a table while the depth allows it, 1 a heading and 2 to 7 a paragraph, of
      // which 5 to 7 belong to the list. Up to three inline pieces follow in each case.
      const uint32_t choice = Below(8);
      if (choice == 0 && depth < 2) WriteTable(depth);
      if (choice == 1) document.Heading(1 + Below(3), u"Head");
      const HTMLPARAFMT format{.stated = ParaAttr::kLeftIndent,
                               .leftIndent = static_cast<int16_t>(900 * Below(3))};
      if (choice > 1)
        document.Paragraph(document.AddFormat(format),
                           {choice > 4 ? list_ : 0, Below(9) == 0 ? 12 : 1 + Below(3)});
      for (uint32_t runs = Below(4); runs > 0; --runs) WriteInline(depth);
    }
  }

  std::mt19937 random_;
  uint32_t list_ = 0, bookmarks_ = 0;
};

std::map<std::string, std::string> PagesOf(const Output& output, const char* charset) {
  std::map<std::string, std::string> pages = output.files;
  // Other files keep their names in the map but lose their content, since only the pages are read
  // as text.
  for (auto& [name, bytes] : pages) bytes = name.ends_with(".htm") ? Decode(bytes, charset) : "";
  return pages;
}

/// The text of the pieces in their order, without the spaces that page breaks and line ends add.
std::string Letters(const std::map<std::string, std::string>& pages) {
  std::string text;
  // The order of reading comes from the area link that the template puts into the footer, not from
  // the file names. The last piece has no such link, which ends the loop, and a link to a file
  // that does not exist makes at() throw.
  for (std::vector<std::string> next{"out.htm"}; !next.empty();) {
    const std::string& page = pages.at(next.front());
    text += VisibleText(page);
    next = AttributeValues(page, "area", "href");
  }
  // The no-break space is two bytes in UTF-8, so it stands as an alternative of its own. Inside a
  // bracket expression its bytes would match singly and tear other characters apart.
  return std::regex_replace(text, std::regex("\\s|\u00A0"), "");
}

void ExpectLinksToLandOnTheirText(const std::map<std::string, std::string>& pages) {
  // The groups are the file, the anchor and the digit that the link's text shows, with tags and
  // spaces allowed before the text. An empty file part means the page itself.
  static const std::regex kLink("<a href=\"([^\"#]*)#(\\w+)\"[^>]*>(?:<[^>]*>|\\s)*#(\\d)");
  for (const auto& [name, page] : pages) {
    for (std::sregex_iterator link(page.begin(), page.end(), kLink), end; link != end; ++link) {
      const std::string& target = link->length(1) == 0 ? page : pages.at(link->str(1));
      const size_t anchor = target.find("<a name=\"" + link->str(2));
      ASSERT_NE(anchor, std::string::npos) << link->str();
      EXPECT_EQ(target.substr(target.find('@', anchor) + 1, 1), link->str(3));
    }
  }
}

TEST(Cuts, LoseNothingAndLeaveEveryPieceWhole) {
  const std::pair<Charset, const char*> kCharsets[] = {{Charset::kUtf8, "UTF-8"},
                                                       {Charset::kUnicode, "UTF-16"},
                                                       {Charset::kWindows1252, "windows-1252"},
                                                       {Charset::kIso2022Jp, "iso-2022-jp"}};
  for (uint32_t seed = 0; seed < 80; ++seed) {
    RandomDocument source(seed);
    // The flavour changes with each seed and the charset once the flavours have gone round, so
    // that the two are combined and do not move in step.
    const auto [charset, charsetName] =
        kCharsets[seed / std::size(kFlavours) % std::size(kCharsets)];
    Settings settings{
        "{## unit}" + kBare +
            R"({## footer}{## anchor aref="next" format="<area href=\"%url\" />"}{## /footer}{## /unit})",
        {{Option::kFlavour, kFlavours[seed % std::size(kFlavours)]},
         {Option::kOutputCharset, static_cast<uint32_t>(charset)},
         {Option::kTextNumbers, seed % 3 == 0},
         {Option::kTabStops, seed % 7 < 3}}};
    std::string whole;
    // Size 0 has to come first, because its text is what the later sizes are compared with. Size 1
    // asks for a cut wherever one is allowed, and the third size runs from 2 to 41 with the seed.
    for (uint32_t size : {0U, 1U, 2 + seed % 40, 150U}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", size " << size);
      settings.options[Option::kPieceCharacters] = size;
      const Output output = Convert(source.document, settings);
      ASSERT_EQ(output.status, Status::kOk);
      const auto pages = PagesOf(output, charsetName);
      for (const auto& [name, page] : pages) ASSERT_EQ(NestingFault(page), "") << page;
      if (size == 0) whole = Letters(pages);
      ASSERT_EQ(Letters(pages), whole);
      ASSERT_EQ(LinkFault(pages), "");
      ExpectLinksToLandOnTheirText(pages);
    }
  }
}

}  // namespace
}  // namespace pagewright::test
