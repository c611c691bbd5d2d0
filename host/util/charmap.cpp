// Maps between character sets, by way of Unicode. A page is worked out when it is first asked for.
#include <unicode/ucnv.h>

#include <algorithm>
#include <optional>

#include "framework/charset.h"
#include "host/util/charsets.h"

namespace pagewright {
namespace {

using host::CodeRange;
using Code = std::optional<char16_t>;

constexpr int kLongestSequence = 8;
constexpr char16_t kLastByte = 0xFF;

// ICU maps these, but no two readers agree on what the codes show.
constexpr CodeRange kUpperControls{0x80, 0x9F};
constexpr CodeRange kPrivateUse{0xE000, 0xF8FF};
// Every charset here has ASCII below 0x80, as browsers read it, though some converters swap
// controls.
constexpr CodeRange kAscii{0x00, 0x7F};

constexpr char16_t kEucBits = 0x8080;
constexpr CodeRange kJisSigns{0x2121, 0x287E};
constexpr CodeRange kJisKanji{0x3021, 0x747E};
constexpr std::u16string_view kJisShifts = u"\x0E\x0F\x1B";

/// Whether iso-2022-jp text can hold the code: JIS X 0208, and ASCII but for what changes the mode.
bool IsJisCode(char16_t code) {
  if ((code & kEucBits) != 0) return false;
  if (code <= kLastByte) return kJisShifts.find(code) == std::u16string_view::npos;
  return kJisSigns.Has(code) || kJisKanji.Has(code);
}

/// The 16-bit codes of one charset. A code and a character belong together only when each maps to
/// the other.
class Codec {
 public:
  Status Open(Charset charset) {
    info_ = host::FindCharset(charset);
    if (info_ == nullptr) return Status::kNoCharacterMap;
    if (info_->converter == nullptr) return Status::kOk;
    isJis_ = charset == Charset::kIso2022Jp;
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open(info_->converter, &error));
    ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &error);
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &error);
    return U_SUCCESS(error) ? Status::kOk : Status::kNoCharacterMap;
  }

  Code CharacterOf(char16_t code) const {
    if (!converter_) return code;
    if (const host::CodeRun* exception = ExceptionOfCode(code)) return exception->CharacterOf(code);
    if (kAscii.Has(code)) return IsOwnCode(code) ? Code(code) : std::nullopt;
    const Code character = Decode(FlipJis(code));
    return character && CodeOf(*character) == code ? character : std::nullopt;
  }

  Code CodeOf(char16_t character) const {
    if (!converter_) return character;
    if (kUpperControls.Has(character) || kPrivateUse.Has(character)) return std::nullopt;
    if (const host::CodeRun* exception = ExceptionOfCharacter(character)) {
      return exception->CodeOf(character);
    }
    if (kAscii.Has(character)) return IsOwnCode(character) ? Code(character) : std::nullopt;
    const Code code = Encode(character);
    if (!code || Decode(*code) != character) return std::nullopt;
    const char16_t own = FlipJis(*code);
    return IsOwnCode(own) && ExceptionOfCode(own) == nullptr ? Code(own) : std::nullopt;
  }

 private:
  /// Between the converter's codes and the charset's, in either direction.
  char16_t FlipJis(char16_t code) const {
    return isJis_ && code > kLastByte ? code ^ kEucBits : code;
  }

  bool IsOwnCode(char16_t code) const {
    if (isJis_) return IsJisCode(code);
    return code <= kLastByte ||
           (info_->codeLeads.Has(code >> 8) && info_->codeTrails.Has(code & kLastByte));
  }

  /// The exception whose codes, or characters, `has` says hold `value`; null for none.
  const host::CodeRun* FindException(bool (host::CodeRun::*has)(char16_t) const,
                                     char16_t value) const {
    const auto found = std::ranges::find_if(
        info_->exceptions, [=](const host::CodeRun& run) { return (run.*has)(value); });
    return found != info_->exceptions.end() ? &*found : nullptr;
  }
  const host::CodeRun* ExceptionOfCode(char16_t code) const {
    return FindException(&host::CodeRun::HasCode, code);
  }
  const host::CodeRun* ExceptionOfCharacter(char16_t character) const {
    return FindException(&host::CodeRun::HasCharacter, character);
  }

  Code Decode(char16_t code) const {
    const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    const int size = code > kLastByte ? 2 : 1;
    char16_t text[kLongestSequence];
    UErrorCode error = U_ZERO_ERROR;
    const int length = ucnv_toUChars(converter_.get(), text, kLongestSequence,
                                     std::end(bytes) - size, size, &error);
    return U_SUCCESS(error) && length == 1 ? Code(text[0]) : std::nullopt;
  }

  Code Encode(char16_t character) const {
    char bytes[kLongestSequence];
    UErrorCode error = U_ZERO_ERROR;
    const int size =
        ucnv_fromUChars(converter_.get(), bytes, kLongestSequence, &character, 1, &error);
    if (U_FAILURE(error) || size < 1 || size > 2) return std::nullopt;
    const auto last = static_cast<uint8_t>(bytes[size - 1]);
    return size == 1 ? last : static_cast<uint8_t>(bytes[0]) << 8 | last;
  }

  struct Closer {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
  };
  const host::CharsetInfo* info_ = nullptr;
  std::unique_ptr<UConverter, Closer> converter_;
  bool isJis_ = false;
};

}  // namespace

struct CHARMAP {
  Codec input, output;
  char16_t unknown;
  std::array<std::unique_ptr<CodePage>, 256> pages;
};

Status UTCreateMap(const CHARMAPREQ& request, CharMapHandle& map) {
  CharMapHandle made(new CHARMAP{.unknown = request.unknown});
  RETURN_IF_FAILED(made->input.Open(request.input));
  RETURN_IF_FAILED(made->output.Open(request.output));
  map = std::move(made);
  return Status::kOk;
}

void UTReleaseMap(CHARMAP* map) { delete map; }

const CodePage& UTMapCharRtn(CHARMAP& map, uint8_t page) {
  std::unique_ptr<CodePage>& codes = map.pages[page];
  if (codes) return *codes;
  codes = std::make_unique<CodePage>();
  auto code = static_cast<char16_t>(page << 8);
  for (char16_t& mapped : *codes) {
    const Code character = map.input.CharacterOf(code++);
    mapped = character ? map.output.CodeOf(*character).value_or(map.unknown) : map.unknown;
  }
  return *codes;
}

}  // namespace pagewright
