// The output's character set, and mapping text into it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "filter/common.h"
#include "framework/charset.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

Status HtmlExportGetOutputCharset(HTMLINSTANCE& instance);
std::u16string_view HtmlExportGetCharsetString(Charset charset);

/// Says in which charset the text to come is; `Charset::kUnset` means the document's. Called for
/// every run of text, so it is cheap when nothing changes.
Status HtmlExportSetCharset(Charset input, HTMLINSTANCE& instance);

/// What a map gives for a character that its target lacks. It is no character of a document, so
/// that a character whose code is the replacement's is not taken for one that is lacking.
inline constexpr char16_t kLacking = 0;

/// A character of the text to come as a code of the output; none where the output's charset lacks
/// it. What then stands for it depends on where the character goes, never on the replacement's
/// code.
std::optional<char16_t> EUMapChar(char16_t character, HTMLINSTANCE& instance);

/// The plain quote or dash that can stand for a character that `to` lacks, or `replacement`.
char16_t FallbackCharacter(char16_t character, Charset from, Charset to, char16_t replacement);

/// Maps `text` in place. A character that `to` lacks becomes a plain quote or dash, or the
/// replacement.
Status HtmlExportMapDBText(std::span<char16_t> text, Charset from, Charset to,
                           HTMLINSTANCE& instance);
/// Maps `text` in place. A character that `to` lacks becomes `kLacking`.
Status MapExactly(std::span<char16_t> text, Charset from, Charset to, HTMLINSTANCE& instance);

/// The sets that iso-2022-jp text is shifted to, by escapes.
enum class JisSet : uint8_t { kAscii, kRoman, kTwoByte };

/// What must precede the code `character` in iso-2022-jp, which is often nothing. `set` is the set
/// that the text is shifted to, before and after.
std::string_view HtmlExportJISEscapeSequence(char16_t character, JisSet& set);

/// What a code of iso-2022-jp is written as once the text is shifted to its set.
constexpr char16_t JisBytesOf(char16_t code) { return code & ~kJisRomanBit; }

/// Writes `text` straight to `file` in the output's encoding, unescaped. With `map` it is Unicode,
/// and what the output's charset lacks becomes a reference; without, it is in that charset already.
Status EUWriteUnicodeText(IOFILE& file, std::u16string_view text, bool map, HTMLINSTANCE& instance);
/// Writes the Unicode address of a link straight to `file` in the output's encoding, unescaped.
/// What `IsPercentEncodedInUrl` names, and what the output's charset lacks, is percent-encoded as
/// UTF-8, as a browser would send it from a UTF-8 page.
Status EUWriteUrl(IOFILE& file, std::u16string_view url, HTMLINSTANCE& instance);

}  // namespace pagewright
