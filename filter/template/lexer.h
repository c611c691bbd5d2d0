// Cuts a template's text into tokens, and reads the attributes of commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "filter/common.h"
#include "filter/data/keywords.h"
#include "filter/services/encoding.h"
#include "framework/status.h"

namespace pagewright {

enum class Syntax { kAlternative = 0, kStandard = 1 };

// The most characters that a token keeps.
inline constexpr size_t kTokenLength = 127;
inline constexpr size_t kTemplateNameLength = 255;
inline constexpr size_t kLongValueLength = 2047;

/// A word that an attribute can take, and what it stands for.
template <typename Value>
struct Choice {
  std::string_view word;
  Value value;
};

class Lexer {
 public:
  Lexer(std::u16string_view text, Syntax syntax, Memory* memory)
      : text_(text), syntax_(syntax), token_(memory) {}

  // Each reads one token, and is false when the text has ended before it.

  /// A run of word characters, or of others.
  bool BIGetToken() { return EUGetStr(Mode::kWords, kTokenLength); }
  /// The same, with dots as separators.
  bool BIGetPathToken() { return EUGetStr(Mode::kPath, kTokenLength); }
  /// Up to the next separator or brace, or between quotes.
  bool BIGetValue(size_t length = kTokenLength) { return EUGetStr(Mode::kValue, length); }

  std::u16string_view token() const { return token_; }
  /// A quoted value is no keyword.
  Token BIIDToken() const;
  bool IsOpener() const;
  bool Is(std::string_view word) const { return EUw2scmpi(token_, word) == 0; }
  std::optional<uint32_t> AsNumber() const;

  template <typename Choices>
  auto AsChoice(const Choices& choices) const -> std::optional<decltype(choices[0].value)> {
    for (const auto& choice : choices) {
      if (Is(choice.word)) return choice.value;
    }
    return std::nullopt;
  }

  size_t position() const { return position_; }
  /// Where the last token began. That is the place that an error report marks.
  size_t tokenStart() const { return tokenStart_; }
  void Seek(size_t position) { tokenStart_ = position_ = position; }
  void Unread() { position_ = tokenStart_; }
  /// Reads the next token only if it is the keyword `id`.
  bool Accept(Token id);

  Status ExpectEquals() { return Expect(Token::kEquals, Status::kMissingEquals); }
  Status ExpectCloser() { return Expect(Token::kCloser, Status::kMissingCloser); }
  Status Expect(Token id, Status otherwise);
  /// Takes the end tag `end` if it is the next thing in the text.
  Status BIGetOptionalEndTag(Token end);

  /// Hands each keyword up to the command's closer to `read`.
  template <typename Read>
  Status ReadAttributes(Read read) {
    while (BIGetToken()) {
      const Token id = BIIDToken();
      if (id == Token::kCloser) return Status::kOk;
      RETURN_IF_FAILED(read(id));
    }
    return Status::kUnexpectedEnd;
  }

  // Each reads an equals sign and a value, and fails with `otherwise` when that does not do.

  Status ReadValue(Status otherwise, size_t length = kTokenLength);
  /// The command's closer does not do.
  Status ReadText(Status otherwise, size_t length = kTokenLength);
  Status ReadNumber(Status otherwise, uint32_t& number);

  template <typename Choices, typename Value>
  Status ReadChoice(const Choices& choices, Status otherwise, Value& value) {
    RETURN_IF_FAILED(ReadValue(otherwise));
    const auto chosen = AsChoice(choices);
    if (!chosen) return otherwise;
    value = *chosen;
    return Status::kOk;
  }

  /// Behind an attribute that needs no value, only the closer or an ignored value may follow.
  Status SkipValue(Status otherwise);

 private:
  enum class Mode { kWords, kPath, kValue };

  bool EUGetStr(Mode mode, size_t length);
  void ReadQuoted(size_t length);
  void ReadBare(Mode mode, size_t length);
  bool AtEscapedQuote() const { return text_.substr(position_).starts_with(u"\\\""); }

  std::u16string_view text_;
  Syntax syntax_;
  size_t position_ = 0, tokenStart_ = 0;
  WideString token_;
  bool quoted_ = false;
};

bool EUissep(char16_t character);

/// The syntax of the first command in `text`; `inForce` when it has none.
Syntax BIGetSyntax(std::u16string_view text, Syntax inForce, Memory* memory);

}  // namespace pagewright
