#include "cli/shown.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace pagewright::cli {
namespace {

struct Escape {
  char byte;
  char letter;
};

constexpr Escape kEscapes[] = {{'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};

constexpr unsigned char kDelete = 0x7F;
/// The characters from U+0080 to U+009F, which some terminals obey as they obey ESC sequences,
/// are written in UTF-8 as this byte and one below 0xA0.
constexpr unsigned char kUpperControlLead = 0xC2, kUpperControlEnd = 0xA0;

/// How many bytes the character of UTF-8 that begins `text` has, or 0 where it is none: a byte
/// out of place, an overlong form, a surrogate or a number past U+10FFFF.
size_t CharacterLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000;
  }
  if (length == 0 || text.size() < length) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code >= least && code <= 0x10FFFF && !surrogate ? length : 0;
}

bool IsUpperControl(std::string_view character) {
  return character.size() == 2 && static_cast<unsigned char>(character[0]) == kUpperControlLead &&
         static_cast<unsigned char>(character[1]) < kUpperControlEnd;
}

/// The character that begins `text`, whether it is shown as it is, and so its bytes: one byte
/// where it is no character.
struct Leading {
  size_t bytes;
  bool printable;
};

Leading LeadingCharacter(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < kDelete) return {1, lead >= ' '};
  const size_t length = CharacterLength(text);
  if (length == 0) return {1, false};
  return {length, !IsUpperControl(text.substr(0, length))};
}

void AppendEscaped(char byte, std::string& shown) {
  if (const auto* escape = std::ranges::find(kEscapes, byte, &Escape::byte);
      escape != std::end(kEscapes)) {
    shown += '\\';
    shown += escape->letter;
    return;
  }
  std::array<char, sizeof "\\xFF"> hex;
  std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned char>(byte));
  shown += hex.data();
}

}  // namespace

std::string Shown(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  while (!name.empty()) {
    // The characters that are shown as they are go in a run.
    size_t clean = 0;
    for (Leading next;
         clean < name.size() && (next = LeadingCharacter(name.substr(clean))).printable;) {
      clean += next.bytes;
    }
    shown += name.substr(0, clean);
    name.remove_prefix(clean);
    if (name.empty()) break;
    const size_t bytes = LeadingCharacter(name).bytes;
    for (const char byte : name.substr(0, bytes)) AppendEscaped(byte, shown);
    name.remove_prefix(bytes);
  }
  return shown;
}

}  // namespace pagewright::cli
