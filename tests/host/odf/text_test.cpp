/*
 * Converts small OpenDocument texts, built as XML strings, and checks the HTML that comes out.
 * FlatText puts body markup and optional style markup into a single document, Read converts it,
 * and the checks look at the visible text, the tags, the class attributes or the style sheet of
 * the result. The last test zips separate XML files into a package instead, since the question
 * there is how styles of different files meet. The tests share no state.
 */
#include "tests/host/odf/documents.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Both property elements are written even when their attribute lists are empty, and so is an empty
// parent name. The names go in unescaped between single quotes and must hold no apostrophe; text
// and paragraph are ready-made attribute lists such as fo:font-size='200%'.
std::string Style(const std::string& family, const std::string& name, const std::string& parent,
                  const std::string& text, const std::string& paragraph = "") {
  return Wrapped("style:style",
                 Wrapped("style:text-properties", "", text) +
                     Wrapped("style:paragraph-properties", "", paragraph),
                 "style:family='" + family + "' style:name='" + name +
                     "' style:parent-style-name='" + parent + "'");
}

// The comparison is exact, so a lost space or a text that should stay hidden fails. In the first
// case the leading run of white space goes, and the space and tab after a merge with the space
// that opens the span, which leaves "a b c".
TEST(OdfText, ShowsTheTextAndNothingElse) {
  // The two prefix cases show that elements are known by namespace, not by spelling: a bare number
  // element in the text namespace is dropped like text:number, while text:number with its prefix
  // bound to urn:x is an unknown element whose text shows. In the shape case the title is left out
  // and the inner paragraph follows the one it stands in, hence "adc".
  const struct {
    const char* name;
    std::string text, shown;
  } kCases[] = {
      {"white space", P("\n a \t<text:span> b</text:span> <text:span>c</text:span>"), "a b c"},
      {"field", P("<text:date text:date-value='2001-02-03'>Saturday</text:date>"), "Saturday"},
      {"references", P("&lt;&#xE9;<![CDATA[&]]>"), "<é&"},
      {"unknown elements", "<x xmlns='urn:x'>" + P("a<y>b</y>") + "<z>c</z></x>", "abc"},
      {"ruby",
       P("<text:ruby><text:ruby-base>a</text:ruby-base><text:ruby-text>b</text:ruby-text></"
         "text:ruby>c"),
       "ac"},
      {"own prefix",
       P("a<number xmlns='urn:oasis:names:tc:opendocument:xmlns:text:1.0'>1</number>b"), "ab"},
      {"prefix declared anew",
       P("<text:number xmlns:text='urn:x'>a</text:number><text:number>1</text:number>"), "a"},
      {"index",
       "<text:table-of-content><text:table-of-content-source><text:index-title-template>a</"
       "text:index-title-template></text:table-of-content-source><text:index-body>" +
           P("b") + "</text:index-body></text:table-of-content>",
       "b"},
      {"bookmark around text",
       P("a<text:bookmark text:name='m'>b</text:bookmark><text:bookmark-start "
         "text:name='n'>c</text:bookmark-start>d"),
       "abcd"},
      {"shape", P("a<draw:rect><svg:title>b</svg:title>" + P("c") + "</draw:rect>d"), "adc"},
      {"frame on a page",
       "<draw:frame text:anchor-type='page'><draw:text-box>" + P("a") +
           "</draw:text-box></draw:frame>",
       "a"},
  };
  for (const auto& [name, text, shown] : kCases) {
    EXPECT_EQ(VisibleText(Read(FlatText(text)).root()), shown) << name;
  }
}

// Sizes in percent are taken of what is inherited: the default 10pt gives 20pt for Large at 200%,
// and T1 at 150% within it gives 30pt. Base and Large name each other as parent, so following
// parents has to end somewhere, yet Large must still get the bold of Base.
TEST(OdfText, NamedStylesBecomeRulesWithWhatTheyInherit) {
  const std::string styles =
      Wrapped("office:styles",
              "<style:default-style style:family='paragraph'><style:text-properties "
              "fo:font-size='10pt'/></style:default-style>" +
                  Style("paragraph", "Base", "Large", "fo:font-weight='bold' fo:color='#000000'",
                        "fo:margin-left='0cm'") +
                  Style("paragraph", "Large", "Base", "fo:font-size='200%'") +
                  Style("paragraph", "Unused", "", "fo:font-style='italic'")) +
      Wrapped("office:automatic-styles",
              Style("paragraph", "P1", "Large", "", "fo:text-align='end'") +
                  Style("text", "T1", "", "fo:font-size='150%'"));
  const Output output = Read(
      FlatText(
          "<text:p text:style-name='P1'>a<text:span text:style-name='T1'>b</text:span></text:p>",
          styles),
      {});
  // P1 is an automatic style, so the paragraph bears the class of its named parent, and what P1
  // adds stands in the page itself, as the next check shows.
  EXPECT_THAT(AttributeValues(output.root(), "p", "class"), ElementsAre("Large"));
  EXPECT_THAT(output.root(), AllOf(HasSubstr("text-align: right"), HasSubstr("font-size: 30pt")));
  // Asking with at makes a missing style sheet an exception rather than a read past the end. No
  // text uses Unused, so it gets no rule, and the black of Base is left out; the last matcher
  // forbids the word color in the whole sheet, background-color included.
  EXPECT_THAT(output.Ending(".css").at(0),
              AllOf(HasSubstr("font-size: 20pt"), HasSubstr("font-weight: bold"),
                    Not(HasSubstr("Unused")), Not(HasSubstr("color"))));
}

// Spans build on the paragraph and on the spans around them: 1 is bold, 2 bold and italic, 3 just
// italic because Plain sets the weight back to normal, and 4 bold again once both spans have
// closed. Weight 700 has to count as bold just as the word does.
TEST(OdfText, SpansNestOverTheParagraphAndCanSwitchOff) {
  const std::string styles =
      Wrapped("office:styles", Style("text", "Plain", "", "fo:font-weight='normal'")) +
      Wrapped("office:automatic-styles", Style("paragraph", "P1", "", "fo:font-weight='700'") +
                                             Style("text", "T1", "", "fo:font-style='italic'"));
  const std::string text =
      "<text:p text:style-name='P1'>1<text:span text:style-name='T1'>2<text:span "
      "text:style-name='Plain'>3</text:span></text:span>4</text:p>";
  // The optional group lets the bold run either stay open from 1 to 2 or close and open again, as
  // both look the same.
  EXPECT_THAT(Read(FlatText(text, styles), BodyOnly({{Option::kFlavour, kTagFlavour}})).root(),
              ContainsRegex("<b>1(</b><b>)?<i>2</i></b><i>3</i><b>4</b>"));
}

// Style H asks for level 1, but the outline level of text:h wins, a text:p stays a paragraph even
// with that style, and a heading inside an index body becomes a paragraph too. The last heading
// has no style and still gets its level.
TEST(OdfText, TheElementDecidesTheHeadingLevelNotItsStyle) {
  const std::string styles = Wrapped(
      "office:styles",
      "<style:style style:family='paragraph' style:name='H' style:default-outline-level='1'/>");
  // The level serves as the text too, so that the digits in the pattern below tell the headings
  // apart.
  const auto heading = [](const std::string& level) {
    return Wrapped("text:h", level, "text:style-name='H' text:outline-level='" + level + "'");
  };
  const std::string page =
      Read(FlatText(heading("1") + heading("3") + "<text:p text:style-name='H'>a</text:p>" +
                        Wrapped("text:index-body", heading("2")) +
                        "<text:h text:outline-level='4'>4</text:h>",
                    styles))
          .root();
  EXPECT_THAT(page, ContainsRegex("1.*</h1>.*3.*</h3>.*a.*</p>.*2.*</p>.*4.*</h4>"));
}

// Inserted text is kept and deleted text dropped, and an annotation leaves no trace of its author
// or remark. The link target writes its space as %20 while the bookmark holds a plain space, so
// the two match only after decoding.
TEST(OdfText, NotesLinksAndTrackedChanges) {
  const std::string text =
      "<text:tracked-changes><text:changed-region "
      "text:id='in'><text:insertion/></text:changed-region>"
      "<text:changed-region text:id='out'><text:deletion>" +
      P("gone") + "</text:deletion></text:changed-region></text:tracked-changes>" +
      P("<text:a xlink:href='#far%20away'>a</text:a><text:note "
        "text:note-class='endnote'><text:note-citation>i</text:note-citation>"
        "<text:note-body>" +
        P("note") +
        "</text:note-body></text:note>"
        "<office:annotation><dc:creator>Ann</dc:creator>" +
        P("remark") + "</office:annotation>") +
      P("<text:bookmark text:name='far away'/>b<text:change-start text:change-id='in'/>new"
        "<text:change-end text:change-id='in'/><text:change text:change-id='out'/>c");
  const Output output = Read(FlatText(text), {});
  // The expected string is a, the citation i, b, the inserted new, c, and then the endnote at the
  // end: its citation i again and its text note.
  EXPECT_EQ(Printed(output.root()), "aibnewcinote");
  EXPECT_GE(AttributeValues(output.root(), "a", "href").size(), 2U);
  EXPECT_EQ(LinkFault(output.files), "");
}

// Both files define an automatic style P1, bold in content.xml and italic in styles.xml, where the
// header uses it. Were they kept in one table by name, body and header would come out alike.
TEST(OdfText, APackageKeepsTheAutomaticStylesOfItsFilesApart) {
  const auto automatic = [](const std::string& text) {
    return Wrapped("office:automatic-styles", Style("paragraph", "P1", "", text));
  };
  const std::string paragraph = "<text:p text:style-name='P1'>a</text:p>";
  const std::string package = ZipOf({
      {"mimetype", "application/vnd.oasis.opendocument.text"},
      {"content.xml", XmlFile("office:document-content",
                              automatic("fo:font-weight='bold'") + Body("office:text", paragraph))},
      {"styles.xml",
       XmlFile("office:document-styles",
               automatic("fo:font-style='italic'") +
                   Wrapped("office:master-styles",
                           Wrapped("style:master-page", Wrapped("style:header", paragraph))))},
      {"meta.xml",
       XmlFile("office:document-meta", Wrapped("office:meta", "<dc:title>Tides</dc:title>"))},
  });
  // The template sets title, body and header side by side with bars between them, so a single
  // pattern can tell which part has which tag.
  const Settings settings{
      .templateText =
          "{## insert element=property.title}|{## insert element=sections.1.body}|{## insert "
          "element=sections.1.headers.1.body}",
      .options = {{Option::kFlavour, kTagFlavour}, {Option::kNoNewlines, 1}}};
  // The bars are escaped because a bare one means alternation, which would let a single part
  // satisfy the pattern.
  EXPECT_THAT(Read(package, settings).root(), ContainsRegex("Tides.*\\|.*<b>a</b>.*\\|.*<i>a</i>"));
}

}  // namespace
}  // namespace pagewright::test
