// The insert statement: one attribute says what is inserted, and those behind it say how.
#include <algorithm>
#include <array>
#include <optional>
#include <variant>

#include "filter/instance.h"
#include "filter/template/parser.h"
#include "filter/template/path_buffer.h"
#include "filter/template/path_reader.h"

namespace pagewright {
namespace {

constexpr uint32_t kShortestTruncation = 5;

constexpr Choice<InsertFlags> kSuppressions[] = {
    {"tags", InsertFlag::kNoTags},
    {"bookmarks", InsertFlag::kNoBookmarks},
    {"invalidxmltagchars", {InsertFlag::kNoTags, InsertFlag::kXmlName}},
};

constexpr Choice<AnchorTarget> kLabelTargets[] = {{"home", AnchorTarget::kFirstFile},
                                                  {"prev", AnchorTarget::kPrevious},
                                                  {"next", AnchorTarget::kNext}};

/// The markup of a labelled link, before and behind its target. The label goes to `kLabelPlace`.
using LinkFormat = std::array<std::u16string_view, 2>;
constexpr std::u16string_view kLabelPlace = u"%s";
constexpr LinkFormat kGoFormat = {u"<do type=\"go\" label=\"%s\"><go href=\"", u"\"/></do>"};
constexpr LinkFormat kParagraphFormat = {u"<p><a href=\"", u"\">%s</a></p>"};

/// The parts of a section that never need the style sheet.
constexpr Step kUnformattedParts[] = {Step::kType,     Step::kImage,   Step::kFullName,
                                      Step::kBaseName, Step::kRefLink, Step::kItemNumber,
                                      Step::kSize,     Step::kDate};

class InsertParser {
 public:
  explicit InsertParser(Parser& parser) : parser_(parser), lexer_(parser.lexer) {}

  Status Parse() {
    RETURN_IF_FAILED(lexer_.ReadAttributes([this](Token id) { return ReadAttribute(id); }));
    RETURN_IF_FAILED(lexer_.BIGetOptionalEndTag(Token::kEndInsert));
    if (!content_) return Status::kBadInsert;
    if (auto* insert = Content<statement::Insert>()) return AppendElement(*insert);
    const auto* anchor = Content<statement::Anchor>();
    if (anchor == nullptr || !anchor->format.empty()) parser_.Append(*content_);
    return Status::kOk;
  }

 private:
  template <typename Statement>
  Statement* Content() {
    return content_ ? std::get_if<Statement>(&*content_) : nullptr;
  }

  Status ReadAttribute(Token id) {
    if (auto* insert = Content<statement::Insert>()) return ReadModifier(id, *insert);
    if (id == Token::kTruncate && Content<statement::CustomInsert>() == nullptr) {
      uint32_t limit = 0;
      RETURN_IF_FAILED(lexer_.ReadNumber(Status::kBadInsert, limit));
      return Status::kBadAttributeValue;
    }
    if (auto* anchor = Content<statement::Anchor>(); anchor != nullptr && id == Token::kLabel) {
      return ReadLabel(*anchor);
    }
    return content_ ? Status::kBadInsert : ReadContent(id);
  }

  Status ReadContent(Token id) {
    switch (id) {
      case Token::kElement: return ReadElement();
      case Token::kOem: return ReadApplicationText();
      case Token::kNumber: return ReadNumberPath();
      case Token::kGoAnchor: return ReadAnchor(kGoFormat);
      case Token::kParagraphAnchor: return ReadAnchor(kParagraphFormat);
      default: return Status::kBadInsert;
    }
  }

  Status ReadModifier(Token id, statement::Insert& insert) {
    switch (id) {
      case Token::kWidth: return lexer_.ReadNumber(Status::kBadInsert, insert.size.width);
      case Token::kHeight: return lexer_.ReadNumber(Status::kBadInsert, insert.size.height);
      case Token::kSuppress:
        return lexer_.ReadChoice(kSuppressions, Status::kBadInsert, insert.flags);
      case Token::kTruncate: return ReadTruncation(insert);
      case Token::kUrlEncode: insert.urlEncode = true; return lexer_.SkipValue(Status::kBadInsert);
      default: return Status::kBadInsert;
    }
  }

  Status ReadElement() {
    statement::Insert insert;
    const Status status = parser_.ReadPath(PathUse::kElement, insert.path);
    if (status == Status::kCustomElement) return ReadCustomElement();
    RETURN_IF_FAILED(status);
    if (insert.path.EndsWith(Step::kDecompressedFile)) return Status::kBadInsert;
    if (insert.path.BeginsWith(Step::kProperty)) {
      insert.flags = {InsertFlag::kNoTags, InsertFlag::kProperty};
    }
    content_ = insert;
    return Status::kOk;
  }

  Status ReadCustomElement() {
    statement::CustomInsert custom{KeepForApplication()};
    if (!lexer_.BIGetValue()) return Status::kUnexpectedEnd;
    if (lexer_.BIIDToken() == Token::kCloser) {
      lexer_.Unread();
    } else {
      custom.parameter = KeepForApplication();
    }
    content_ = custom;
    return Status::kOk;
  }

  /// An application that takes 8-bit text gets the template's own bytes.
  std::u16string_view KeepForApplication() {
    HTMLINSTANCE& instance = parser_.instance;
    if (instance.session.wideCallbacks) return parser_.KeepToken();
    return KeepUndecoded(parser_.source, lexer_.token(), instance);
  }

  Status ReadApplicationText() {
    RETURN_IF_FAILED(lexer_.ReadValue(Status::kBadInsert));
    content_ = statement::OemInsert{KeepForApplication()};
    return Status::kOk;
  }

  Status ReadNumberPath() {
    RETURN_IF_FAILED(lexer_.ExpectEquals());
    statement::Number number;
    if (Failed(BIGetElement(lexer_, PathUse::kElement, number.path, parser_.instance))) {
      return Status::kBadNumberPath;
    }
    content_ = number;
    return Status::kOk;
  }

  Status ReadAnchor(const LinkFormat& format) {
    RETURN_IF_FAILED(lexer_.ReadValue(Status::kBadInsert));
    const auto target = lexer_.AsChoice(kLabelTargets);
    if (!target) return Status::kBadAnchor;
    content_ = statement::Anchor{*target};
    linkFormat_ = format;
    return Status::kOk;
  }

  /// A label of no characters, quoted or not, would make a link that no one sees.
  Status ReadLabel(statement::Anchor& anchor) {
    if (!anchor.format.empty()) return Status::kBadInsert;
    RETURN_IF_FAILED(lexer_.ReadText(Status::kEmptyLabel));
    if (lexer_.token().empty()) return Status::kEmptyLabel;
    const statement::Text format[] = {WithLabel(linkFormat_[0]), WithLabel(linkFormat_[1])};
    anchor.format = parser_.instance.templates.store.Keep<statement::Text>(format);
    return Status::kOk;
  }

  statement::Text WithLabel(std::u16string_view markup) {
    WideString text(markup, &parser_.instance.memory);
    if (const size_t place = text.find(kLabelPlace); place != text.npos) {
      text.replace(place, kLabelPlace.size(), lexer_.token());
    }
    return BICreateWTextCmd(parser_.source, text, parser_.instance);
  }

  Status ReadTruncation(statement::Insert& insert) {
    RETURN_IF_FAILED(lexer_.ReadNumber(Status::kBadInsert, insert.truncate));
    insert.flags = InsertFlag::kNoTags;
    return insert.truncate < kShortestTruncation ? Status::kBadAttributeValue : Status::kOk;
  }

  /// The index "all" makes the insert the body of a repeat, except among the properties.
  Status AppendElement(statement::Insert& insert) {
    const Steps steps = insert.path.steps;
    const size_t every = std::ranges::find(steps, Step::kEvery) - steps.begin();
    const bool repeats = every < steps.size() && !insert.path.BeginsWith(Step::kProperty);
    if (every < steps.size()) {
      PathBuffer path(insert.path);
      path[every] = Step::kCurrent;
      insert.path = path.KeepIn(parser_.instance.templates.store);
    }
    if (insert.path.BeginsWith(Step::kSections) && !insert.flags.Has(InsertFlag::kNoTags) &&
        (repeats || std::ranges::count(kUnformattedParts, steps.back()) == 0)) {
      parser_.shared.needsStyleSheet = true;
    }
    if (!repeats) {
      parser_.Append(insert);
      return Status::kOk;
    }
    if (parser_.shared.inHeaderOrFooter) return Status::kRepeatInHeader;
    const BIELEMENT member{insert.path.steps.first(every + 1), every};
    const size_t block = parser_.Append(statement::Repeat{member});
    parser_.Append(insert);
    parser_.CloseBlock(block);
    return Status::kOk;
  }

  Parser& parser_;
  Lexer& lexer_;
  std::optional<statement::Any> content_;
  LinkFormat linkFormat_;
};

}  // namespace

Status BIParseInsertStatement(Parser& parser) { return InsertParser(parser).Parse(); }

}  // namespace pagewright
