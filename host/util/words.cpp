// The words that an export writes into its pages, in English.
#include <algorithm>

#include "framework/chunker.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

// A word and its text. The text views a string literal, so what UTGetWordString hands out stays
// valid for the whole run.
struct WordText {
  Word word;
  std::u16string_view text;
};

// Fixed words, found by their value and not by their place, so the order of the rows is free. Some
// texts end in a space because something is meant to follow them directly.
constexpr WordText kWords[] = {
    {Word::kSheet, u"Sheet"},
    {Word::kImage, u"Image"},
    {Word::kChart, u"Chart"},
    {Word::kReportTitle, u"Error in template "},
    {Word::kReportHeading, u"There is an error in the template "},
    {Word::kReportError, u"Error "},
    {Word::kReportIntroduction,
     u"The template is shown below. The place where reading it stopped is marked in red."},
    {Word::kReportAfterIntroduction, u"<p><a href=\"#err\">Go to the error.</a></p>\r\n"},
    {Word::kReportAfterMessage, u"."},
};

/// By property id, from 1.
// clang-format off
constexpr std::u16string_view kPropertyNames[] = {
    u"Comment", u"Keywords", u"Last author", u"Author", u"Subject", u"Title", u"Created",
    u"Modified", u"Language", u"Application", u"Abstract", u"Category", u"Company", u"Department",
    u"Manager", u"Owner", u"Publisher", u"Editor", u"Contributor", u"Translator", u"Reviewer",
    u"Approver", u"Recipient", u"Client", u"Project", u"Purpose", u"Audience", u"Coverage",
    u"Rights", u"Licence", u"Classification", u"Status", u"Version", u"Revision", u"Edition",
    u"Series", u"Volume", u"Identifier", u"Reference", u"Source", u"Relation", u"Type", u"Format",
    u"Template", u"Location", u"Address", u"Telephone", u"E-mail", u"Printed", u"Printed by",
    u"Published", u"Received", u"Expires", u"Editing time", u"Pages", u"Paragraphs", u"Lines",
    u"Words", u"Characters", u"Tables", u"Images",
};
// clang-format on
static_assert(std::size(kPropertyNames) + 1 == static_cast<size_t>(PropertyId::kFirstNamed));

}  // namespace

// Looks first among the property names, which are reached by index, and then searches kWords for
// the rest. On Status::kNotFound the caller's text is left as it was.
Status UTGetWordString(Word word, std::u16string_view& text) {
  // Unsigned on purpose: a word that lies before kPropertyNames wraps round to a huge number and
  // fails the range test below, so one comparison with the upper end covers both cases.
  const uint32_t property =
      static_cast<uint32_t>(word) - static_cast<uint32_t>(Word::kPropertyNames);
  if (property >= 1 && property <= std::size(kPropertyNames)) {
    // Ids count from 1 and the array from 0: id 3 takes element 2, "Last author". Id 0 has no name
    // here and goes on to the search in kWords.
    text = kPropertyNames[property - 1];
    return Status::kOk;
  }
  const WordText* found = std::ranges::find(kWords, word, &WordText::word);
  if (found == std::end(kWords)) return Status::kNotFound;
  text = found->text;
  return Status::kOk;
}

}  // namespace pagewright
