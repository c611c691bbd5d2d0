/*
 * Reads HTML just closely enough for tests to check it. Tokens cuts a page into text and tags,
 * with references resolved and names in lower case, and the functions for nesting, visible text,
 * attributes, row widths and links each walk that list. The small helpers take what they have read
 * off the front of a string_view that they share by reference, so the order of their calls is the
 * parsing. NestingFault and LinkFault describe the first fault they meet and return an empty
 * string when they find none.
 */
#include "tests/support/markup.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace pagewright::test {
namespace {

constexpr std::string_view kSpace = " \t\r\n\f";
// NestingFault passes over these tags, so they need no end tag and one that has it is not
// reported.
constexpr std::string_view kEmptyElements[] = {"area",  "base",   "basefont", "br",    "col",
                                               "frame", "hr",     "img",      "input", "link",
                                               "meta",  "spacer", "wbr"};
/// Elements whose content is no markup, and is not shown.
constexpr std::string_view kRawElements[] = {"script", "style"};
constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};

// For kUnfinished, `text` names what lacks its end, ready for the message of NestingFault.
struct Token {
  enum Kind { kText, kStart, kEnd, kUnfinished } kind;
  std::string text;  ///< Of a tag, its name in lower case.
  std::map<std::string, std::string> attributes;
  bool closesItself = false;
};

// Works byte by byte, so positions in the result fit the original, which Tokens relies on. The
// mask keeps the argument of tolower from being negative.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& letter : lower) letter = static_cast<char>(std::tolower(letter & 0xFF));
  return lower;
}

/// Takes everything before `position` off `text`.
std::string_view Take(std::string_view& text, size_t position) {
  const std::string_view taken = text.substr(0, position);
  // Goes by the size taken, as `position` may be npos; then the whole text is taken.
  text.remove_prefix(taken.size());
  return taken;
}

// Moves past `start` when the text begins with it, and otherwise leaves the text alone, so calls
// can be chained as alternatives.
bool Skip(std::string_view& text, std::string_view start) {
  return text.starts_with(start) && !Take(text, start.size()).empty();
}

/// Empty for a name that is no reference.
std::string Referent(const std::string& name) {
  for (const auto& [entity, text] : kEntities) {
    if (name == entity) return std::string(text);
  }
  std::string text;
  if (name.size() < 2 || name[0] != '#') return text;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  // "#x41" is read from its third character in base 16 and "#65" from its second in base 10; both
  // give "A".
  const auto code = static_cast<UChar32>(std::strtol(&name[hex ? 2 : 1], nullptr, hex ? 16 : 10));
  return icu::UnicodeString(code).toUTF8String(text);
}

// Each pass copies up to the next '&' and then handles one reference. An unknown one keeps its
// '&', and the rest follows as plain text. The result is not scanned again, so "&amp;lt;" becomes
// "&lt;".
std::string Resolved(std::string_view text) {
  constexpr size_t kLongestReference = 12;
  std::string resolved;
  while (resolved += Take(text, text.find('&')), Skip(text, "&")) {
    // The semicolon has to come within 12 characters; otherwise a stray '&' could pair with one
    // far off.
    const size_t end = text.substr(0, kLongestReference).find(';');
    const std::string referent = end != text.npos ? Referent(std::string(text.substr(0, end))) : "";
    if (!referent.empty()) Take(text, end + 1);
    resolved += referent.empty() ? "&" : referent;
  }
  return resolved;
}

std::string TakeValue(std::string_view& page) {
  for (const std::string_view quote : {"\"", "'"}) {
    if (!Skip(page, quote)) continue;
    // With no closing quote this takes the rest of the page, and TakeTag then reports the tag as
    // unfinished.
    const std::string_view value = Take(page, page.find(quote));
    Skip(page, quote);
    return Resolved(value);
  }
  return Resolved(Take(page, page.find_first_of(" \t\r\n>")));
}

/// `page` begins behind the angle bracket.
Token TakeTag(std::string_view& page) {
  Token tag{Skip(page, "/") ? Token::kEnd : Token::kStart};
  tag.text = Lower(Take(page, page.find_first_of(" \t\r\n/>")));
  while (Take(page, page.find_first_not_of(kSpace)), !page.empty()) {
    if (Skip(page, ">")) return tag;
    // Set anew on each pass, so a slash counts only if nothing but space stands between it and the
    // '>'.
    tag.closesItself = Skip(page, "/");
    if (tag.closesItself) continue;
    const std::string name = Lower(Take(page, page.find_first_of(" \t\r\n/=>")));
    // emplace keeps the first value of a repeated attribute, but the later value is still read off
    // the page.
    tag.attributes.emplace(name, Skip(page, "=") ? TakeValue(page) : "");
  }
  return {Token::kUnfinished, "the tag " + tag.text};
}

// A '<' before anything but a letter or a slash is text, as in "a < b".
bool BeginsTag(std::string_view page) {
  return page.size() > 1 && page[0] == '<' && (page[1] == '/' || std::isalpha(page[1] & 0xFF));
}

/// Leaves out comments, declarations and the content of raw elements.
std::vector<Token> Tokens(std::string_view page) {
  std::vector<Token> tokens;
  const auto skipPast = [&](std::string_view end, const char* what) {
    Take(page, page.find(end));
    if (!Skip(page, end)) tokens.push_back({Token::kUnfinished, what});
  };
  while (!page.empty()) {
    // Has to be tried before "<!", or a comment would end at the first '>' inside it.
    if (Skip(page, "<!--")) {
      skipPast("-->", "a comment");
    } else if (Skip(page, "<!") || Skip(page, "<?")) {
      skipPast(">", "a declaration");
    } else if (BeginsTag(page) && Skip(page, "<")) {
      const Token& tag = tokens.emplace_back(TakeTag(page));
      if (tag.kind == Token::kStart && std::ranges::count(kRawElements, tag.text) != 0) {
        // Stops in front of the end tag, which the next pass reads as a token, so the pair still
        // balances. If there is none, the rest of the page is dropped and the element stays open.
        Take(page, Lower(page).find("</" + tag.text));
      }
    } else {
      // The search starts at 1 because the text may itself begin with '<'. At least one character
      // is taken, so the loop moves on: "a < b" gives "a " and "< b".
      tokens.push_back({Token::kText, Resolved(Take(page, page.find('<', 1)))});
    }
  }
  return tokens;
}

// "a%20b" becomes "a b". The two characters after each '%' are read as hexadecimal digits.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  while (decoded += Take(text, text.find('%')), Skip(text, "%")) {
    decoded += static_cast<char>(std::strtol(std::string(Take(text, 2)).c_str(), nullptr, 16));
  }
  return decoded;
}

struct Page {
  std::vector<std::string> links;
  std::set<std::string> anchors;
};

Page LinksAndAnchors(std::string_view markup) {
  Page page;
  for (const Token& tag : Tokens(markup)) {
    for (const auto& [name, value] : tag.attributes) {
      if (name == "href" || name == "src") page.links.push_back(value);
      // An `id` is an anchor on any element, a `name` only on an `a`.
      if (name == "id" || (name == "name" && tag.text == "a")) page.anchors.insert(value);
    }
  }
  return page;
}

}  // namespace

// Keeps a stack of open elements. In "<b><i></b>" the top is "i" when "</b>" arrives, which is the
// fault reported. End tags that HTML lets a page omit, such as that of `p`, are required here.
std::string NestingFault(std::string_view page) {
  std::vector<std::string> open;
  for (const Token& token : Tokens(page)) {
    if (token.kind == Token::kUnfinished) return token.text + " does not end";
    if (token.kind == Token::kText || token.closesItself) continue;
    if (std::ranges::count(kEmptyElements, token.text) != 0) continue;
    if (token.kind == Token::kStart) {
      open.push_back(token.text);
    } else if (open.empty()) {
      return "</" + token.text + "> closes nothing";
    } else if (open.back() != token.text) {
      return "</" + token.text + "> stands where <" + open.back() + "> is open";
    } else {
      open.pop_back();
    }
  }
  return open.empty() ? "" : "<" + open.back() + "> is left open";
}

// Joins the text with nothing added between elements. The head is left out, and with it the title.
std::string VisibleText(std::string_view page) {
  std::string text;
  bool inHead = false;
  for (const Token& token : Tokens(page)) {
    if (token.kind != Token::kText && token.text == "head") inHead = token.kind == Token::kStart;
    if (token.kind == Token::kText && !inHead) text += token.text;
  }
  return text;
}

// Gives the values in page order, skipping elements without the attribute. Both names must be
// passed in lower case, as the tokens hold them so.
std::vector<std::string> AttributeValues(std::string_view page, std::string_view element,
                                         std::string_view attribute) {
  std::vector<std::string> values;
  for (const Token& tag : Tokens(page)) {
    const auto found = tag.attributes.find(std::string(attribute));
    if (tag.text == element && found != tag.attributes.end()) values.push_back(found->second);
  }
  return values;
}

// Gives the columns that each shown row of an outermost table covers, counting cells that reach
// down from rows above. If the first row has a cell with rowspan 2 and a plain one, rowsLeft is
// {2, 1}. The next row lowers it to {1, 0} and starts at width 1, and its own cell goes into
// column 1 and makes it 2.
std::vector<uint32_t> ShownRowWidths(std::string_view page) {
  const auto number = [](const Token& tag, const char* name) {
    const auto found = tag.attributes.find(name);
    if (found == tag.attributes.end()) return 1U;
    // A span of 0 counts as 1, like a missing one.
    return std::max(1U, static_cast<uint32_t>(std::stoul(found->second)));
  };
  std::vector<uint32_t> widths;
  std::vector<uint32_t> rowsLeft;  ///< By column: the rows that its cell takes from the last on.
  uint32_t depth = 0, column = 0;
  bool shown = false;
  for (const Token& tag : Tokens(page)) {
    if (tag.text == "table" && tag.kind != Token::kText)
      depth += tag.kind == Token::kStart ? 1 : -1;
    // Rows and cells of nested tables are at depth 2 or more and do not count.
    if (depth != 1 || tag.kind != Token::kStart) continue;
    if (tag.text == "tr") {
      const auto style = tag.attributes.find("style");
      shown = style == tag.attributes.end() ||
              Lower(style->second).find("display: none") == std::string::npos;
      // Leaves before rowsLeft is lowered, so hidden rows use up none of a rowspan.
      if (!shown) continue;
      for (uint32_t& left : rowsLeft) left -= left != 0 ? 1 : 0;
      widths.push_back(static_cast<uint32_t>(
          std::ranges::count_if(rowsLeft, [](uint32_t left) { return left != 0; })));
      column = 0;
    } else if (shown && (tag.text == "td" || tag.text == "th")) {
      while (column < rowsLeft.size() && rowsLeft[column] != 0) ++column;
      const uint32_t span = number(tag, "colspan");
      if (rowsLeft.size() < column + span) rowsLeft.resize(column + span);
      for (uint32_t i = 0; i < span; ++i) rowsLeft[column + i] = number(tag, "rowspan");
      widths.back() += span;
      column += span;
    }
  }
  return widths;
}

std::string LinkFault(const std::map<std::string, std::string>& files) {
  std::map<std::string, Page> pages;
  for (const auto& [name, bytes] : files) {
    const bool isPage = name.ends_with(".htm") || name.ends_with(".html");
    // Other files get an empty entry, so a link to a picture finds its target.
    pages[name] = isPage ? LinksAndAnchors(bytes) : Page();
  }
  for (const auto& [name, page] : pages) {
    for (const std::string& link : page.links) {
      // A colon before any of these marks a scheme, and such links are not checked. In "mailto:a"
      // it comes first; in "a.htm#b:c" it stands at 7, behind the '#' at 5, so that link is
      // checked.
      if (link.find(':') < link.find_first_of("/#?")) continue;
      std::string_view anchor = link;
      const std::string file = PercentDecoded(Take(anchor, anchor.find('#')));
      Skip(anchor, "#");
      // A link such as "#top" has no file part and points into its own page.
      const auto target = pages.find(file.empty() ? name : file);
      if (target == pages.end()) return name + ": no file for " + link;
      const std::set<std::string>& anchors = target->second.anchors;
      // The anchor may match as written or once decoded. An empty one asks only for the file.
      if (!anchor.empty() && !anchors.contains(std::string(anchor)) &&
          !anchors.contains(PercentDecoded(anchor))) {
        return name + ": no anchor for " + link;
      }
    }
  }
  return "";
}

// Converts through ICU's UTF-16 string, so tests can compare text in any charset as UTF-8.
std::string Decode(std::string_view bytes, const char* charset) {
  std::string text;
  const icu::UnicodeString decoded(bytes.data(), static_cast<int32_t>(bytes.size()), charset);
  return decoded.toUTF8String(text);
}

}  // namespace pagewright::test
