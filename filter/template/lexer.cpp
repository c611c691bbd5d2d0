/*
 * Cuts template text into tokens with one reader, `EUGetStr`, whose mode decides where a token
 * ends, and builds the attribute helpers on top of it. A read skips separators, notes where the
 * token starts, fills `token_` and leaves `position_` behind it; the keyword and number tests then
 * look at that stored token until the next read replaces it. Looking ahead is done by reading and
 * then putting `position_` back. `BIGetSyntax` runs such a lexer over a whole text to learn which
 * spelling of the commands it uses.
 */
#include "filter/template/lexer.h"

#include <algorithm>

namespace pagewright {
namespace {

// The opener has to be the first row of the keyword table; the assertion stops the build if the
// table is reordered.
constexpr const TEMPLATEKEYWORD& kOpeners = kKeywords[0];
static_assert(kOpeners.id == Token::kOpener);

/// A lone brace is too common to tell the syntax; one of these must follow it.
constexpr Token kAlternativeCommands[] = {Token::kIf,     Token::kInclude, Token::kIgnore,
                                          Token::kInsert, Token::kLink,    Token::kOption,
                                          Token::kRepeat};

constexpr bool IsOneOf(char16_t character, std::u16string_view set) {
  return set.find(character) != set.npos;
}

constexpr bool IsDigit(char16_t character) { return character >= u'0' && character <= u'9'; }

// The slash, hyphen and underscore count as word characters, so `/if` is one token in word mode,
// not two.
constexpr bool IsWordCharacter(char16_t character) {
  return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') ||
         IsDigit(character) || IsOneOf(character, u"/-_");
}

// These end the token before them. `{` and `<` may still take more punctuation behind them, while
// `}`, `=` and `>` are complete at once: `sort=asc}` is read as `sort`, `=`, `asc` and `}`.
constexpr bool BeginsToken(char16_t character) { return IsOneOf(character, u"{}<=>\""); }
constexpr bool EndsToken(char16_t character) { return IsOneOf(character, u"}=>"); }

std::string_view Spelling(const TEMPLATEKEYWORD& keyword, Syntax syntax) {
  return syntax == Syntax::kStandard ? keyword.standard : keyword.alternative;
}

}  // namespace

bool EUissep(char16_t character) { return IsOneOf(character, u"\t\n\v\f\r ;"); }

// False means only that the text has ended. An empty quoted value gives true with an empty token,
// so callers can tell `""` from a missing value.
bool Lexer::EUGetStr(Mode mode, size_t length) {
  while (position_ < text_.size() &&
         (EUissep(text_[position_]) || (mode == Mode::kPath && text_[position_] == u'.'))) {
    ++position_;
  }
  tokenStart_ = position_;
  token_.clear();
  quoted_ = false;
  if (position_ == text_.size()) return false;

  if (mode == Mode::kValue && text_[position_] == u'"') {
    ReadQuoted(length);
  } else {
    ReadBare(mode, length);
  }
  return true;
}

// Characters beyond `length` are dropped but still consumed, so the rest of an overlong value is
// not taken for attributes. Without a closing quote the value runs to the end of the text.
void Lexer::ReadQuoted(size_t length) {
  quoted_ = true;
  for (++position_; position_ < text_.size(); ++position_) {
    if (text_[position_] == u'"') {
      ++position_;
      return;
    }
    if (AtEscapedQuote()) ++position_;
    if (token_.size() < length) token_.push_back(text_[position_]);
  }
}

// Unlike a quoted value, a bare one that reaches `length` stops there, and its remainder becomes
// the next token. One separator behind the token is consumed with it.
void Lexer::ReadBare(Mode mode, size_t length) {
  while (position_ < text_.size() && token_.size() < length) {
    if (AtEscapedQuote()) ++position_;
    const char16_t character = text_[position_];
    if (EUissep(character) || (mode == Mode::kPath && character == u'.')) {
      ++position_;
      return;
    }
    if (!token_.empty()) {
      if (BeginsToken(character)) return;
      // In word and path mode the first character sets the kind of the token, and a change of kind
      // ends it. A value may mix both, as in `a:b`.
      if (mode != Mode::kValue && IsWordCharacter(character) != IsWordCharacter(token_[0])) return;
    }
    token_.push_back(character);
    ++position_;
    if (EndsToken(character)) return;
  }
}

Token Lexer::BIIDToken() const {
  if (quoted_ || token_.empty()) return Token::kNone;
  for (const TEMPLATEKEYWORD& keyword : kKeywords) {
    const std::string_view spelling = Spelling(keyword, syntax_);
    // Comparing the sizes first demands the whole spelling, and the test for an empty token above
    // keeps it from matching a keyword whose spelling is empty.
    if (spelling.size() == token_.size() && Is(spelling)) return keyword.id;
  }
  return Token::kNone;
}

bool Lexer::IsOpener() const { return Is(Spelling(kOpeners, syntax_)); }

std::optional<uint32_t> Lexer::AsNumber() const {
  constexpr uint64_t kBase = 10;
  if (token_.empty()) return std::nullopt;
  uint64_t number = 0;
  for (const char16_t digit : token_) {
    if (!IsDigit(digit)) return std::nullopt;
    number = number * kBase + (digit - u'0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the token is.
    // 4294967295 passes and 4294967296 does not.
    if (number > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(number);
}

bool Lexer::Accept(Token id) {
  const size_t start = position_;
  if (BIGetToken() && BIIDToken() == id) return true;
  // Only the position goes back. `tokenStart_` stays on the refused token, so that an error from
  // `Expect` marks it.
  position_ = start;
  return false;
}

Status Lexer::Expect(Token id, Status otherwise) { return Accept(id) ? Status::kOk : otherwise; }

Status Lexer::BIGetOptionalEndTag(Token end) {
  const size_t start = position_, lastToken = tokenStart_;
  if (Accept(Token::kOpener)) {
    if (!BIGetToken()) return Status::kBadEndTag;
    if (BIIDToken() == end) return Expect(Token::kCloser, Status::kBadEndTag);
  }
  // Some other command follows, or none. Both positions are restored, so the opener is read again
  // by the caller and a later error still marks the command just parsed.
  position_ = start;
  tokenStart_ = lastToken;
  return Status::kOk;
}

Status Lexer::ReadValue(Status otherwise, size_t length) {
  RETURN_IF_FAILED(ExpectEquals());
  return BIGetValue(length) ? Status::kOk : otherwise;
}

Status Lexer::ReadText(Status otherwise, size_t length) {
  RETURN_IF_FAILED(ReadValue(otherwise, length));
  // In `format=}` the value read is the closer itself. A quoted `"}"` passes, because a quoted
  // token is no keyword.
  return BIIDToken() == Token::kCloser ? otherwise : Status::kOk;
}

Status Lexer::ReadNumber(Status otherwise, uint32_t& number) {
  RETURN_IF_FAILED(ReadValue(otherwise));
  const std::optional<uint32_t> value = AsNumber();
  if (!value) return otherwise;
  number = *value;
  return Status::kOk;
}

Status Lexer::SkipValue(Status otherwise) {
  if (Accept(Token::kEquals)) return BIGetValue() ? Status::kOk : otherwise;
  RETURN_IF_FAILED(Expect(Token::kCloser, otherwise));
  // The closer is put back because `ReadAttributes` has to see it to end its loop.
  Unread();
  return Status::kOk;
}

Syntax BIGetSyntax(std::u16string_view text, Syntax inForce, Memory* memory) {
  Lexer lexer(text, Syntax::kAlternative, memory);
  bool afterBrace = false;
  while (lexer.BIGetToken()) {
    if (lexer.Is(kOpeners.standard)) return Syntax::kStandard;
    // `IsOpener` compares with the alternative spelling here, since the lexer was made with that
    // syntax. The flag covers just the token directly behind the brace.
    if (afterBrace && std::ranges::count(kAlternativeCommands, lexer.BIIDToken()) != 0) {
      return Syntax::kAlternative;
    }
    afterBrace = lexer.IsOpener();
  }
  return inForce;
}

}  // namespace pagewright
