// What the host knows about each character set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "framework/charset.h"

namespace pagewright::host {

/// Both ends belong to it. The default is empty.
struct CodeRange {
  char16_t first = 1, last = 0;
  constexpr bool Has(char16_t code) const { return code >= first && code <= last; }
};

inline constexpr CodeRange kAnyByte{0x00, 0xFF};

/// Codes that browsers read otherwise than the charset's converter does: `count` codes from `code`
/// stand for as many characters from `character`, or for none when `character` is 0.
struct CodeRun {
  char16_t code, character;
  char16_t count = 1;

  constexpr bool HasCode(char16_t other) const { return other - code >= 0 && other - code < count; }
  constexpr bool HasCharacter(char16_t other) const {
    return character != 0 && other - character >= 0 && other - character < count;
  }
  constexpr std::optional<char16_t> CharacterOf(char16_t other) const {
    if (character == 0) return std::nullopt;
    return static_cast<char16_t>(character + (other - code));
  }
  constexpr char16_t CodeOf(char16_t other) const {
    return static_cast<char16_t>(code + (other - character));
  }
};

struct CharsetInfo {
  Charset charset;
  const char* converter;               ///< ICU's name; null for Unicode itself.
  CodeRange leadBytes, moreLeadBytes;  ///< Those that begin a character of a document's text.
  /// Where the bytes of the charset's own two-byte codes lie, of all those that the converter
  /// knows.
  CodeRange codeLeads = kAnyByte, codeTrails = kAnyByte;
  std::span<const CodeRun> exceptions = {};
};

/// Null for a charset that the host does not have. A generic one gives what it stands for.
const CharsetInfo* FindCharset(Charset charset);

}  // namespace pagewright::host
