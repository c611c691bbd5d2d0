/*
 * Renders short templates and compares the whole output, one group of commands at a time: plain
 * text, conditions, repeats, inserts, includes, copies, anchors and links. ExpectRenderings()
 * serves the cases where the root page is all that matters; tests that make further files call
 * Render() or ConvertFile() and look into the output's file map. Application() stands in for the
 * embedding program and answers in two stages, evaluation first and rendering for what evaluation
 * declined. The last tests cover character encodings of templates and output.
 */
#include "tests/filter/template/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

// A plain pointer ends at the first zero byte, so templates in 16-bit text cannot pass through
// here and go to Render() as std::string.
struct Rendering {
  const char* text;
  const char* page;
};

void ExpectRenderings(std::initializer_list<Rendering> cases, const Settings& settings = {}) {
  for (const auto& [text, page] : cases) {
    const Output output = Render(text, settings);
    EXPECT_EQ(output.status, Status::kOk) << text;
    EXPECT_EQ(output.root(), page) << text;
  }
}

// Unknown commands and stray closing ones are copied as they stand, and command names match in
// either case. An ignored block keeps its commands as text, while a comment vanishes. Without a
// piece limit, text before a unit is dropped but the "!" after it stays.
TEST(Text, IsCopiedAroundCommands) {
  ExpectRenderings({
      {"", ""},
      {" a { b: \"c\\\" } ; {## what} {## /insert}\n",
       " a { b: \"c\\\" } ; {## what} {## /insert}\n"},
      {" \n{## insert number=sections.count} \n{##INSERT number=sections.count}{## /insert};",
       "2 \n2;"},
      {"{## if element=body}\n{## insert element=type}\n{## /if}", "word-processor\n"},
      {"a{## ignore}{## if} b{## /ignore}c{## comment}{## else}{## /comment}d", "a{## if} bcd"},
      {"lost {## unit}{## header}h{## /header}b{## footer}f{## /footer}{## /unit}!", "hbf!"},
      {"a{## graphic size=300}b", "ab"},
  });
}

// A template uses one syntax or the other: once it has the brace commands, "{## insert
// element=type}" is ordinary text. Braces around an unknown word are copied, and so is the outer
// pair in "{{...}}".
TEST(Text, HasAnAlternativeSyntax) {
  ExpectRenderings({
      {"p {x}{zemorep element=sections}{zemoif element=type value=ss}S{zemoelse}T{/zemoif}"
       "{/zemorep}{## insert element=type}",
       "p {x}TS{## insert element=type}"},
      {"{{zemoins number=sections.count}}", "{2}"},
  });
}

// The first true branch wins: there is no fourth footnote but there is a third, so the result is
// "b" although the body exists too. Values compare without regard to case, so "SS" matches the
// second section, and the lower-case test for absence fails.
TEST(Conditions, TakeOneBranch) {
  ExpectRenderings({
      {"{## if element=footnotes.4.body}a{## elseif element=footnotes.3.body}b"
       "{## elseif element=body}c{## else}d{## /if}",
       "b"},
      {"{## if element=image}{## if element=body}a{## else}b{## /if}{## else}c{## /if}", "c"},
      {"{## if element=body}{## if element=image}a{## /if}b{## else}c{## /if}", "b"},
      {"{## if condition=notexists element=image}a{## /if}", "a"},
      {"{## if element=sections.2.type value=SS}a{## /if}"
       "{## if element=sections.2.type value=ss condition=notexists}b{## /if}",
       "a"},
  });
}

// Values count from 1, and the "b0" forms from 0, so the count of an empty list is -1 there.
// Inside a repeat over sections, the footnote count is that of the current section: 3, then 0. A
// repeat over something that is not a list runs no times and leaves the text after it alone.
TEST(Repeats, WalkTheirMembers) {
  ExpectRenderings({
      {"{## repeat element=footnotes}{## insert number=footnotes.current.value}"
       "{## if element=footnotes.next.body},{## /if}{## /repeat}",
       "1,2,3"},
      {"{## repeat element=footnotes maxreps=2}{## insert number=footnotes.current.valueb0}"
       "{## /repeat}",
       "01"},
      {"{## repeat element=endnotes}a{## /repeat}{## insert number=endnotes.countb0}", "-1"},
      {"{## repeat element=sections}{## insert element=type}:{## insert number=footnotes.count} "
       "{## /repeat}",
       "word-processor:3 spreadsheet:0 "},
      {"{## repeat element=headings}[{## insert element=headings.current.body.title suppress=tags}"
       "{## repeat element=headings.current.headings}/"
       "{## insert element=headings.current.headings.current.body.title suppress=tags}"
       "{## /repeat}]{## /repeat}",
       "[Tides/Neaps][Winds and other weather]"},
      {"{## repeat element=property.others}{## insert element=property.others.current.name}="
       "{## insert element=property.others.current.body}{## /repeat}",
       "Port=Leith"},
      {"{## repeat element=bookmarks}{## insert element=bookmarks.current.name}{## /repeat}",
       "high"},
      {"{## insert element=footnotes.all.reference suppress=tags}", "123"},
      {"{## repeat element=sections.current.value}x{## /repeat}y", "y"},
      {"{## insert element=footnotes.last.reference suppress=tags}"
       "{## insert element=footnotes.previous.reference}"
       "{## insert element=footnotes.next.reference suppress=tags}",
       "32"},
  });
}

TEST(Numbers, AreZeroForAPartThatIsNeitherACountNorAValue) {
  ExpectRenderings({{"{## insert number=title}|{## insert number=footnotes.2.body}", "0|0"}});
}

// Each flag makes one slide, and true hides it.
host::Chunks SlidesHiddenAt(const std::vector<bool>& hidden) {
  DocumentBuilder slides;
  for (const bool skipped : hidden) {
    slides.GraphicSection(SectionType::kPresentation, PictureOf(4, 3), skipped);
  }
  return slides.Finish();
}

TEST(Repeats, PassOverHiddenSlidesAndSoDoTheirNeighboursCountFirstAndLast) {
  const struct {
    std::vector<bool> hidden;
    const char* page;
  } kCases[] = {
      {{true, false, true, false}, "2(n4) 4(p2) |2|2|4"},
      {{false, true, false, true}, "1(n3) 3(p1) |2|1|3"},
      {{false, false, true}, "1(n2) 2(p1) |2|1|2"},
      {{true, false, true}, "2() |1|2|2"},
  };
  // Slides keep their numbers in the document when others are hidden. With the first and third of
  // four hidden, slide 2 names 4 as its next, slide 4 names 2 as its previous, the count is 2, and
  // first and last are 2 and 4.
  for (const auto& [hidden, page] : kCases) {
    EXPECT_EQ(Render("{## repeat element=slides}{## insert number=slides.current.value}("
                     "{## if element=slides.previous.bodyorimage}"
                     "p{## insert number=slides.previous.value}{## /if}"
                     "{## if element=slides.next.bodyorimage}"
                     "n{## insert number=slides.next.value}{## /if}) {## /repeat}"
                     "|{## insert number=slides.count}|{## insert number=slides.first.value}"
                     "|{## insert number=slides.last.value}",
                     {}, SlidesHiddenAt(hidden))
                  .root(),
              page);
  }
}

TEST(BuiltInTemplate, SeparatesTheSlidesItShows) {
  const struct {
    std::vector<bool> hidden;
    size_t separators;
  } kCases[] = {
      {{false, true, false}, 1},
      {{true, false, false, true}, 1},
      {{false, false, true, true}, 1},
  };
  // Two slides are shown in each case, so one separator is right. Hidden slides at the start,
  // middle and end are tried because each could leave one too many.
  for (const auto& [hidden, separators] : kCases) {
    const std::string page = Convert(SlidesHiddenAt(hidden), {}).root();
    size_t count = 0;
    for (size_t at = page.find("<hr"); at != std::string::npos; at = page.find("<hr", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, separators) << page;
    // The text from the last image onwards must have no rule, which catches a separator written
    // for a slide that does not follow. The page needs an image here, since substr() throws when
    // rfind() finds none.
    EXPECT_THAT(page.substr(page.rfind("<img")), Not(HasSubstr("<hr"))) << page;
  }
}

TEST(Inserts, TakeTheirModifiers) {
  ExpectRenderings({
      {"{## insert element=headings.2.body.title truncate=8}", "Winds and oth..."},
      {"{## insert target=sheets.2.body.title}", "Depths"},
  });
  // The space in the file name becomes "%20". Only the width is given, so the height follows from
  // the picture's shape: 10 * 20 / 40 = 5.
  const Output named =
      ConvertFile("a b.png", PngOf(40, 20),
                  {.templateText = "{## insert element=pragma.sourcefilename urlencode}"
                                   "{## insert element=image width=10}"});
  EXPECT_THAT(named.root(), testing::StartsWith("a%20b.png"));
  EXPECT_THAT(AttributeValues(named.root(), "img", "height"), ElementsAre("5"));
}

TEST(Options, HoldFromWhereTheyStand) {
  // The same picture is inserted before and after the option. The first stays a PNG and the second
  // becomes a GIF, so it is written as a second file and not shared.
  const Output output =
      ConvertFile("a.png", PngOf(4, 3),
                  {.templateText = "{## insert element=image}{## option graphic_type=fi_gif}"
                                   "{## /option}{## insert element=image}",
                   .options = {{Option::kFlavour, kPlainFlavour}}});
  EXPECT_THAT(AttributeValues(output.root(), "img", "src"),
              ElementsAre("out0001.png", "out0002.gif"));
}

TEST(Includes, NameFilesFromTheirOwnFolder) {
  // The backslash works as a folder separator, and c.htm is sought beside the file that includes
  // it, in parts. The current section carries through both levels of include, which gives "b1" and
  // then "b2".
  ExpectRenderings(
      {{"a{## repeat element=sections}{## include template=parts\\b.htm}{## /repeat}", "ab1b2"}},
      {.files = {{"parts/b.htm", "b{## include template=c.htm}{## /include}"},
                 {"parts/c.htm", "{## insert number=sections.current.value}"}}});
}

TEST(Copies, LieBesideTheRootAndReplaceNothing) {
  // The repeat copies the logo twice, and its roundabout path reduces to the same file, so there
  // is one copy. A missing file is passed over without failing the conversion. The name out.htm
  // belongs to the root, so the copied file of that name becomes out0001.htm.
  const Output output = Render(
      "{## repeat element=sections}{## copy file=art/../art/logo.svg}{## /repeat}"
      "{## copy file=missing.css}{## copy file=art/out.htm}root",
      {.files = {{"art/logo.svg", "logo"}, {"art/out.htm", "other"}}});
  EXPECT_EQ(output.status, Status::kOk);
  EXPECT_EQ(output.files,
            (decltype(output.files){
                {"logo.svg", "logo"}, {"out.htm", "root"}, {"out0001.htm", "other"}}));
}

TEST(Anchors, PutTheTargetAtEachPlaceAndNowhereElse) {
  // Both places of "%url" are filled, while "%s" and "%n" must come through as text, which would
  // not happen if the format went to a printf-like function. On the root, "home" is the page
  // itself, so the alternative text is used.
  const Output output =
      Render("{## link template=b.htm}\n{## anchor aref=home format=x alttext=\"here %s\"}",
             {.files = {{"b.htm", R"({## anchor aref=home format="%url 100%s %n\r\n\"%url\""})"
                                  R"({## insert goanchor=home label="5%s %url"})"}}});
  EXPECT_EQ(output.root(), "out0001.htm\nhere %s");
  EXPECT_EQ(output.files.at("out0001.htm"),
            "out.htm 100%s %n\n\"out.htm\"<do type=\"go\" label=\"5%s %url\"><go "
            "href=\"out.htm\"/></do>");
}

TEST(Links, MakeOnePageForEachTargetAndTemplate) {
  // The two spellings of the path name one template, so each heading gets a single page. With
  // "top" the link leads to the page without a fragment. The link to an image, which the document
  // lacks, adds nothing after "out0003.htm".
  const Output output = Render(
      "{## repeat element=headings}"
      "<a href=\"{## link element=headings.current.body template=parts/page.htm}\">x</a>"
      "<a href=\"{## link element=headings.current.body template=parts\\page.htm top}\">y</a>"
      "{## /repeat}<a href=\"{## link template=other/page.htm}{## link element=image}\">z</a>",
      {.files = {{"parts/page.htm", "{## insert element=headings.current.body}"},
                 {"other/page.htm", "other"}}});
  ExpectSound(output);
  EXPECT_THAT(AttributeValues(output.root(), "a", "href"),
              ElementsAre(testing::MatchesRegex("out0001.htm#[0-9A-F]{8}"), "out0001.htm",
                          testing::StartsWith("out0002.htm#"), "out0002.htm", "out0003.htm"));
  EXPECT_THAT(output.files.at("out0002.htm"),
              testing::AllOf(HasSubstr("West"), Not(HasSubstr("High"))));
  EXPECT_EQ(output.files.at("out0003.htm"), "other");
}

TEST(Links, StayOnThePageThatHoldsTheTarget) {
  // The whole body is on the root page, so the link needs a fragment alone and no second file is
  // made.
  const Output output =
      Render("<a href=\"{## link element=headings.2.body}\">x</a>{## insert element=body}");
  ExpectSound(output);
  EXPECT_THAT(output.files, ElementsAre(Key("out.htm")));
  EXPECT_THAT(TargetOf(output.root(), "x"), testing::StartsWith("#"));
}

TEST(Links, GiveTheirPageItsContextAlsoBehindAnAlternativeLink) {
  // There is no next piece, so the anchor uses its alternative link. Both links must agree on one
  // page, and the "2" on it shows that the page was made for the second heading and not with the
  // first as current.
  const Output output = Render(
      "{## anchor aref=next altlink=headings.2.body format=%url} "
      "{## link element=headings.2.body template=b.htm top}",
      {.files = {{"b.htm", "{## insert number=headings.current.value}"}}});
  EXPECT_EQ(output.root(), "out0001.htm out0001.htm");
  EXPECT_EQ(output.files.at("out0001.htm"), "2");
}

TEST(Links, BetweenTemplatesComeToAnEnd) {
  // The two templates link to each other, and the page already made for b.htm is used again when
  // c.htm asks for it; otherwise pages would be made without end. "./b.htm" and "b.htm" count as
  // the same template.
  const Output output = Render(
      "{## link template=./b.htm}",
      {.files = {{"b.htm", "{## link template=c.htm}"}, {"c.htm", "{## link template=b.htm}"}}});
  EXPECT_THAT(output.Ending(".htm"), ElementsAre("out0001.htm", "out0002.htm", "out0001.htm"));
}

// Bytes are widened one by one, which is right for ASCII text only. No terminator is written, so
// the length tells where the answer ends.
template <typename Record>
Status Answer(void* record, const std::string& text) {
  auto& info = *static_cast<Record*>(record);
  std::copy(text.begin(), text.end(), info.answer->wide);
  info.length = static_cast<uint32_t>(text.size());
  return Status::kOk;
}

std::string Narrow(const void* text) { return static_cast<const char*>(text); }

/// It answers for "late" only at rendering.
Status Application(Callback code, void* record) {
  // The list is handed over by pointer and read after this function returns, so it has static
  // storage. The null entry ends it.
  static const void* const kNames[] = {"clock", "late", nullptr};
  if (code == Callback::kListCustomElements) {
    static_cast<CUSTOMELEMENTLIST*>(record)->names = kNames;
    return Status::kOk;
  }
  if (code == Callback::kEvaluateApplicationText) {
    const std::string text = Narrow(static_cast<EVALUATETEXTINFO*>(record)->text);
    // Declining here defers the text to the rendering callback. That also keeps the accented
    // "late" text away from Answer(), which could not widen it correctly.
    return text.starts_with("late") ? Status::kNotHandled
                                    : Answer<EVALUATETEXTINFO>(record, "<" + text + ">");
  }
  if (code == Callback::kEvaluateCustomElement) {
    const auto& info = *static_cast<EVALUATEELEMENTINFO*>(record);
    if (Narrow(info.name) == "late") return Status::kNotHandled;
    return Answer<EVALUATEELEMENTINFO>(record, Narrow(info.name) + ":" + Narrow(info.parameter));
  }
  if (code == Callback::kRenderApplicationText) {
    const auto& info = *static_cast<RENDERTEXTINFO*>(record);
    // At rendering the text goes straight into the output file, and the result of the write is the
    // callback's answer.
    return info.file->Write("[" + Narrow(info.text) + "]");
  }
  if (code == Callback::kRenderCustomElement) {
    const auto& info = *static_cast<RENDERELEMENTINFO*>(record);
    return info.file->Write("(" + Narrow(info.parameter) + ")");
  }
  return Status::kNotHandled;
}

TEST(Application, SuppliesTextsAndElements) {
  constexpr char kText[] =
      "{## insert oem=\"a b\"} {## insert oem=late-é} {## insert element=CLOCK \"h m\"} "
      "{## insert element=clock} {## insert element=late p}";
  // Element names match in either case, but the callback receives the name as the template wrote
  // it, hence "CLOCK:h m" beside "clock:". The brackets tell which callback answered: angle
  // brackets for evaluated text, square ones for text written at rendering, round ones for an
  // element written then.
  ExpectRenderings({{kText, "<a b> [late-é] CLOCK:h m clock: (p)"}}, {.callback = Application});

  const auto elementsOnly = static_cast<uint32_t>(Gate::kCustomElements);
  // With just the gate for elements open, the two texts give nothing and leave the spaces around
  // them.
  ExpectRenderings({{kText, "  CLOCK:h m clock: (p)"}},
                   {.options = {{Option::kCallbackGates, elementsOnly}}, .callback = Application});
  // Without a callback the same insert fails the conversion. A condition on an application's
  // element is refused even when the callback is there.
  EXPECT_EQ(Render("{## insert oem=a}").status, Status::kNotHandled);
  EXPECT_EQ(Render("{## if element=clock}", {.callback = Application}).status,
            Status::kCustomElement);
}

TEST(Encodings, KeepTheTemplatesCharacters) {
  using namespace std::string_literals;
  // Bytes that are not UTF-8 are read as Latin-1. For 8-bit output they pass unchanged, even when
  // they could be read as UTF-8. 16-bit output starts with one byte order mark, and follows the
  // template's order if it has one. In the last case 20 AC is U+20AC, or 8364, which Latin-1
  // lacks, so a character reference is written; the odd byte after it gives nothing.
  const struct {
    const char* what;
    std::string text;
    Charset charset;
    std::string page;
  } kCases[] = {
      {"UTF-8 stays", "é😀", Charset::kUtf8, "é😀"},
      {"other bytes are Latin-1", "\xE9", Charset::kUtf8, "é"},
      {"bytes stay in 8-bit output", "\xE9{## anchor aref=home format=x alttext=\xC1}",
       Charset::kKoi8R, "\xE9\xC1"},
      {"also those that look like UTF-8", "é", Charset::kWindows1252, "é"},
      {"one mark in 16-bit output", "\xEF\xBB\xBF\xC3\xA9", Charset::kUnicode, "\xFE\xFF\0\xE9"s},
      {"the template's byte order", "\xFF\xFE\xE9\0"s, Charset::kUnicode, "\xFF\xFE\xE9\0"s},
      {"16-bit text is mapped", "\xFE\xFF\0\xE9\x20\xAC\0"s, Charset::kIso8859_1, "\xE9&#8364;"},
  };
  for (const auto& [what, text, charset, page] : kCases) {
    const Settings settings{.options = {{Option::kOutputCharset, static_cast<uint32_t>(charset)},
                                        {Option::kFlavour, 23}}};
    EXPECT_EQ(Render(text, settings).root(), page) << what;
  }
}

// Puts a zero after each byte, so "ab" becomes 61 00 62 00. This is right for ASCII only, and the
// caller adds the byte order mark where one is wanted.
std::string LittleEndian(std::string_view text) {
  std::string bytes;
  for (const char character : text) bytes += {character, '\0'};
  return bytes;
}

TEST(Encodings, AreThoseOfEachFile) {
  // The linked file has no mark of its own and is read in the 16-bit encoding of the template that
  // links to it.
  const Output inherited = Render("\xFF\xFE" + LittleEndian("{## link template=b.htm}"),
                                  {.files = {{"b.htm", LittleEndian("whole")}}});
  EXPECT_THAT(inherited.Ending(".htm"), ElementsAre("out0001.htm", "whole"));
  // A marked file included in an 8-bit template is read by its own mark, and the encoding returns
  // to the outer one afterwards, so "c" and d.htm still come out right.
  ExpectRenderings({{"a{## include template=b.htm}c{## include template=d.htm}", "abcd"}},
                   {.files = {{"b.htm", "\xFF\xFE" + LittleEndian("b")}, {"d.htm", "d"}}});
}

}  // namespace
}  // namespace pagewright::test
