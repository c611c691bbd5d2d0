// Mapping characters from one charset into another.
#include <algorithm>
#include <optional>
#include <utility>

#include "filter/instance.h"
#include "filter/services/charsets.h"

namespace pagewright {
namespace {

/// The bit of a charset's id that marks the private set of a symbol font.
constexpr uint32_t kSymbolSet = 0x20000000;

/// Those among them whose characters have counterparts in other sets.
constexpr uint32_t kMappableSymbolSets[] = {0x20000100, 0x20050100, 0x20060100, 0x20080100,
                                            0x20090100, 0x200A0100, 0x200B0100, 0x200E0100,
                                            0x20130100, 0x20140100};

bool HasSymbolCodes(Charset charset) {
  const auto id = static_cast<uint32_t>(charset);
  return (id & kSymbolSet) != 0 && std::ranges::count(kMappableSymbolSets, id) == 0;
}

/// The set whose 16-bit codes stand for the characters of `charset`.
Charset CodesOf(Charset charset) {
  return IsUnicode(charset) ? Charset::kUnicode : UTGetUnknownCharSet(charset);
}

/// Maps are kept to the end of the export, since text keeps coming back to the same few.
Status FindMap(Charset from, Charset to, CharacterMap*& map, CharsetState& state) {
  auto found = state.maps.find({from, to});
  if (found == state.maps.end()) {
    CharMapHandle handle;
    if (from != Charset::kUnicode || to != Charset::kUnicode) {
      RETURN_IF_FAILED(UTCreateMap({from, to, kLacking}, handle));
    }
    found = state.maps.try_emplace({from, to}, std::move(handle)).first;
  }
  map = &found->second;
  return Status::kOk;
}

/// A generic charset means what the font says, and without a font what the document says.
Charset MeaningOfGeneric(Charset claimed, HTMLINSTANCE& instance) {
  const std::u16string_view face = instance.style.face;
  if (face.empty()) return instance.elements.description.defaultCharset;
  FaceCharset& last = instance.charset.lastFace;
  if (last.claimed != claimed || last.face != face) {
    last.face = face;
    last.claimed = claimed;
    last.meant = UTCharSetFromName(face, claimed);
  }
  return last.meant;
}

bool FontIsNamed(const HTMLINSTANCE& instance) {
  return !instance.writer.context.markupOff &&
         !instance.flavour.fontFlags().Has(FontFlag::kNoFaces);
}

/// A symbol's code goes out as it is, as far as the output can hold it; its font draws it.
std::optional<char16_t> UnmappedSymbol(char16_t code, const CharsetState& state) {
  constexpr char16_t kSingleByteEnd = 0xFF;
  const bool fits =
      IsUnicode(state.output) || (IsSingleByte(state.output) && code < kSingleByteEnd);
  return fits ? std::optional(code) : std::nullopt;
}

/// Maps `text` in place, and gives each character that `to` lacks to `lacking`, which returns what
/// stands for it.
template <typename Lacking>
Status MapRun(std::span<char16_t> text, Charset from, Charset to, HTMLINSTANCE& instance,
              Lacking lacking) {
  from = CodesOf(from);
  to = CodesOf(to);
  if (from == to) return Status::kOk;

  CharacterMap* map = nullptr;
  RETURN_IF_FAILED(FindMap(from, to, map, instance.charset));
  for (char16_t& character : text) {
    const char16_t code = map->Map(character);
    character = code == kLacking ? lacking(character, from, to) : code;
  }
  return Status::kOk;
}

}  // namespace

Status HtmlExportSetCharset(Charset input, HTMLINSTANCE& instance) {
  CharsetState& state = instance.charset;
  if (input == Charset::kUnset) input = instance.elements.description.defaultCharset;
  if (IsGeneric(input)) input = MeaningOfGeneric(input, instance);
  if (state.map != nullptr && input == state.input) return Status::kOk;

  input = CodesOf(input);
  RETURN_IF_FAILED(FindMap(input, CodesOf(state.output), state.map, state));
  state.input = input;
  state.symbolCodes = HasSymbolCodes(input);
  state.keepsAscii = state.map->KeepsAscii() && !state.symbolCodes;
  state.keepsAll = state.map->KeepsAll();
  return Status::kOk;
}

std::optional<char16_t> EUMapChar(char16_t character, HTMLINSTANCE& instance) {
  const CharsetState& state = instance.charset;
  if (state.symbolCodes && FontIsNamed(instance)) return UnmappedSymbol(character, state);
  const char16_t code = state.map->Map(character);
  return code != kLacking ? std::optional(code) : std::nullopt;
}

Status HtmlExportMapDBText(std::span<char16_t> text, Charset from, Charset to,
                           HTMLINSTANCE& instance) {
  // Text mapped to Unicode goes on to the output, where this character becomes the replacement.
  const char16_t replacement =
      IsUnicode(to) ? instance.charset.replacementCharacter : instance.charset.replacement;
  return MapRun(text, from, to, instance, [=](char16_t character, Charset source, Charset target) {
    return FallbackCharacter(character, source, target, replacement);
  });
}

Status MapExactly(std::span<char16_t> text, Charset from, Charset to, HTMLINSTANCE& instance) {
  return MapRun(text, from, to, instance, [](char16_t, Charset, Charset) { return kLacking; });
}

std::string_view HtmlExportJISEscapeSequence(char16_t character, JisSet& set) {
  constexpr char16_t kFirstTwoByteCode = 0x2121;
  // By the set that they shift to.
  constexpr std::string_view kEscapes[] = {"\x1B(B", "\x1B(J", "\x1B$B"};
  const JisSet wanted = character >= kFirstTwoByteCode    ? JisSet::kTwoByte
                        : (character & kJisRomanBit) != 0 ? JisSet::kRoman
                                                          : JisSet::kAscii;
  if (wanted == set) return {};
  set = wanted;
  return kEscapes[static_cast<size_t>(wanted)];
}

}  // namespace pagewright
