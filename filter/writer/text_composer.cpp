#include "filter/writer/text_composer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "filter/data/xml_names.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/services/encoding.h"
#include "filter/writer/cuts.h"
#include "filter/writer/escapes.h"
#include "filter/writer/lines.h"
#include "filter/writer/output.h"
#include "filter/writer/tags.h"

namespace pagewright {
namespace {

constexpr char32_t kLastSixteenBitCode = 0xFFFF;
constexpr char32_t kLastByteCode = 0xFF;

/// What is written for a character that the output's charset lacks, other than the replacement.
enum class StandIn : uint8_t { kNone, kPercentEncoded, kNoBreakSpace, kReference, kFallback };

struct Character {
  std::u16string_view units;  ///< In the text.
  char32_t source = 0;
  char32_t code = 0;  ///< In the output's charset: the character, its fallback or the replacement.
  StandIn standIn = StandIn::kNone;
  char32_t unicode = 0;  ///< Of a character that has a stand-in.

  bool IsPlain(char32_t other) const { return code == other && standIn == StandIn::kNone; }
};

/// The test of `kPlainInText` in arithmetic on 16 bits, which the compiler can do for many
/// characters at once.
constexpr uint16_t IsSpecial(uint16_t code) {
  return static_cast<uint16_t>(static_cast<uint16_t>(code - u' ') > uint16_t{u'~' - u' '}) |
         (code == u'"') | (code == u'&') | (code == u'<') | (code == u'>');
}

constexpr bool AgreesWithTable() {
  for (char16_t code = 0; code <= kAsciiEnd; ++code) {
    if ((IsSpecial(code) != 0) == kPlainInText[code]) return false;
  }
  return true;
}
static_assert(AgreesWithTable());

class TextComposer {
 public:
  TextComposer(TextRole role, HTMLINSTANCE& instance)
      : instance_(instance),
        context_(instance.writer.context),
        charset_(instance.charset),
        inTag_(role == TextRole::kAttribute || role == TextRole::kUrl),
        inUrl_(role == TextRole::kUrl),
        counted_(role == TextRole::kDocument || role == TextRole::kValue),
        wraps_(role == TextRole::kDocument && !instance.options.compactText &&
               NewLinesAllowed(instance)),
        makesName_(!inTag_ && instance.writer.insertFlags.Has(InsertFlag::kXmlName)),
        partsUnderline_(!inTag_ && context_.wordUnderline && !context_.commentMode),
        // A truncated value that counts no characters is still cut between two of them.
        room_(counted_ || (role == TextRole::kLiteral && instance.writer.insert.limitedFrom)
                  ? RoomBeforeLimit(instance)
                  : kNoLimit) {}

  Status Write(std::u16string_view text) {
    const bool copiesRuns = charset_.keepsAscii && !IsSixteenBit(charset_.encoding) &&
                            room_ == kNoLimit && !context_.commentMode && !makesName_ &&
                            !partsUnderline_;
    while (!text.empty()) {
      if (copiesRuns && jisSet_ == JisSet::kAscii) {
        while (CopyPlainRun(text)) {
          if (size_ >= kBlockSize) RETURN_IF_FAILED(Flush());
        }
        if (size_ >= kBlockSize) RETURN_IF_FAILED(Flush());
        if (text.empty()) break;
      }
      Compose(text);
      if (room_ != kNoLimit) RETURN_IF_FAILED(RespectLimit());
      if (size_ >= kBlockSize) RETURN_IF_FAILED(Flush());
    }
    ShiftFor(u' ');
    return Flush();
  }

 private:
  static constexpr size_t kBlockSize = 4096;
  static constexpr size_t kLongestCharacter = 64;
  static constexpr size_t kLane = 16;

  /// Whether none of the rules of `Compose` applies to a lane of characters, but for where the
  /// line ends. Written without a branch, so that the compiler tests the lane at once; it reads one
  /// character beyond it.
  static bool IsPlainLane(const char16_t* from) {
    uint16_t special = 0;
    for (uint16_t lane = 0; lane < kLane; ++lane) {
      const uint16_t code = from[lane];
      const uint16_t next = from[lane + 1];
      special |= IsSpecial(code) | ((code == u' ') & (next == u' '));
    }
    return special == 0;
  }

  /// The same test for one character. Spaces come too often and too irregularly for a branch of
  /// their own.
  static bool IsPlainAt(char16_t code, char16_t next, bool lineIsFull) {
    const unsigned needsCare = unsigned{next == u' '} | unsigned{lineIsFull};
    const unsigned plain = kPlainInText[std::min(code, kAsciiEnd)];
    return plain > (unsigned{code == u' '} & needsCare);
  }

  /// Takes the first word after a space in: it begins a new line where the last one is full, as
  /// `Compose` would do. False when the first character needs `Compose`.
  bool StartAfterSpace(char16_t first) {
    if (first == u' ' || !kPlainInText[std::min(first, kAsciiEnd)]) return false;
    context_.atWhiteSpace = false;
    if (wraps_ && context_.column > kWrapColumn) Wrap();
    return size_ < kBlockSize;
  }

  /// Copies characters for as long as none of the rules of `Compose` applies. True when that ends
  /// with a space where the line is full, so that the word behind it can begin the next line.
  bool CopyPlainRun(std::u16string_view& text) {
    if (text.empty() || size_ >= kBlockSize) return false;
    if (context_.atWhiteSpace && !StartAfterSpace(text.front())) return false;
    const size_t most = std::min(text.size(), kBlockSize - size_);
    const size_t lineRoom = wraps_ ? kWrapColumn - std::min(kWrapColumn, context_.column) : most;
    const char16_t* const from = text.data();
    char* const to = buffer_ + size_;
    // A lane looks at the character behind it too.
    const size_t lanesEnd = std::min(most, text.size() - 1);
    size_t count = 0;
    for (; count + kLane <= lanesEnd && IsPlainLane(from + count); count += kLane) {
      for (size_t lane = 0; lane < kLane; ++lane) {
        to[count + lane] = static_cast<char>(from[count + lane]);
      }
      // Where the line ends in the lane, the copy stops at its first space beyond the end.
      const size_t room = lineRoom - std::min(lineRoom, count);
      if (room < kLane) {
        const char16_t* const space = std::find(from + count + room, from + count + kLane, u' ');
        if (space != from + count + kLane) {
          count = space - from;
          break;
        }
      }
    }
    for (; count < lanesEnd && IsPlainAt(from[count], from[count + 1], count >= lineRoom);
         ++count) {
      to[count] = static_cast<char>(from[count]);
    }
    // The last character of the text has none behind it.
    if (count == text.size() - 1 && count < most &&
        IsPlainAt(from[count], u'\0', count >= lineRoom)) {
      to[count] = static_cast<char>(from[count]);
      ++count;
    }
    // Such a space stopped the copy only because the line is full.
    const bool endsLine = count < most && from[count] == u' ' &&
                          (count + 1 == text.size() || from[count + 1] != u' ');
    if (endsLine) to[count++] = ' ';
    if (count == 0) return false;
    context_.atWhiteSpace = !inTag_ && from[count - 1] == u' ';
    context_.column += count;
    size_ += count;
    characters_ += count;
    text.remove_prefix(count);
    return endsLine;
  }

  std::optional<char16_t> Map(char16_t unit) {
    return charset_.keepsAll ? unit : EUMapChar(unit, instance_);
  }

  Character Take(std::u16string_view& text) {
    const std::u16string_view before = text;
    char32_t source = text.front();
    if (IsUnicode(charset_.input)) {
      source = TakeCharacter(text);
    } else {
      text.remove_prefix(1);
    }
    const std::u16string_view units = before.substr(0, before.size() - text.size());
    if (inUrl_ && IsPercentEncodedInUrl(source, charset_.output)) {
      return {units, source, charset_.replacement, StandIn::kPercentEncoded, source};
    }
    if (source > kLastSixteenBitCode) {
      return IsUnicode(charset_.output) ? Character{units, source, source} : Lacking(units, source);
    }
    const std::optional<char16_t> code = Map(static_cast<char16_t>(source));
    return code ? Character{units, source, *code} : Lacking(units, source);
  }

  /// What stands for a character that the output's charset lacks follows from where it goes and
  /// what the flavour allows, never from the replacement's code. A link's address takes it
  /// percent-encoded, as `IsPercentEncodedInUrl` takes others. Where nothing else can stand for
  /// it, the replacement is written as that character itself would be.
  Character Lacking(std::u16string_view units, char32_t source) {
    Character character{units, source, charset_.replacement};
    const char32_t unicode = UnicodeOf(source);
    // Nothing can stand for a character that Unicode lacks too.
    if (IsUnprintable(unicode)) return character;
    character.unicode = unicode;
    if (inUrl_) {
      character.standIn = StandIn::kPercentEncoded;
    } else if (unicode == kNoBreakCode) {
      character.standIn = StandIn::kNoBreakSpace;
    } else if (instance_.Has(Feature::kNumericReferences)) {
      character.standIn = StandIn::kReference;
    } else if (IsSingleByte(charset_.output) && units.size() == 1) {
      const char16_t fallback =
          FallbackCharacter(units.front(), charset_.input, charset_.output, charset_.replacement);
      if (fallback != charset_.replacement) {
        character.code = fallback;
        character.standIn = StandIn::kFallback;
      }
    }
    return character;
  }

  /// Takes one character off `text` and puts what it becomes into the buffer.
  void Compose(std::u16string_view& text) {
    const Character character = Take(text);
    if (context_.commentMode) {
      const bool isDash = character.IsPlain(u'-');
      if (std::exchange(context_.afterDash, isDash) && isDash) return;
    }
    ++characters_;
    const bool beginsName = std::exchange(first_, false);
    if (makesName_ && !(beginsName ? kXmlNameStart : kXmlNameRest).Has(UnicodeOf(character.source)))
      return;

    const bool isSpace = character.IsPlain(u' ') && !inTag_;
    const bool afterSpace = std::exchange(context_.atWhiteSpace, isSpace);
    if (isSpace && afterSpace && instance_.options.compactText) return;
    if (!isSpace && afterSpace && wraps_ && context_.column > kWrapColumn) Wrap();

    const size_t start = size_;
    if (isSpace) {
      // A browser would show a run of spaces as one.
      std::u16string_view rest = text;
      PutGap(!rest.empty() && Take(rest).IsPlain(u' ') ? NoBreakSpaceEntity(instance_) : " ");
    } else {
      PutCharacter(character);
    }
    context_.column += size_ - start;
  }

  /// `kLacking` for a character that Unicode lacks.
  char32_t UnicodeOf(char32_t source) {
    if (IsUnicode(charset_.input)) return source;
    auto unit = static_cast<char16_t>(source);
    instance_.Keep(MapExactly({&unit, 1}, charset_.input, Charset::kUnicode, instance_));
    return unit;
  }

  void PutCharacter(const Character& character) {
    switch (character.standIn) {
      case StandIn::kNone: break;
      case StandIn::kPercentEncoded: return PutPercentEncoded(character.unicode);
      case StandIn::kNoBreakSpace: return PutGap(NoBreakSpaceEntity(instance_));
      case StandIn::kReference: return PutAscii({"&#", ShortText::Number(character.unicode), ";"});
      case StandIn::kFallback:
        // What the comment's own rule has not seen must not end the comment.
        return PutEscaped(context_.commentMode && character.code == u'-' ? u'_' : character.code);
    }
    if (character.code == u'\t') return PutGap("\t");
    if (character.code == kNoBreakCode && instance_.writer.hasNoBreakSpaceAt160) {
      return PutGap(NoBreakSpaceEntity(instance_));
    }
    if (IsUnprintable(character.code)) return PutEscaped(charset_.replacement);
    PutEscaped(character.code);
  }

  void PutGap(std::string_view gap) {
    PutAscii(partsUnderline_ ? Pieces{"</u>", gap, "<u>"} : Pieces{gap});
  }

  void PutEscaped(char32_t code) {
    if (IsSingleByte(charset_.output)) code &= kLastByteCode;
    const std::string_view entity = EntityOf(code);
    entity.empty() ? PutCode(code) : PutAscii({entity});
  }

  void PutAscii(Pieces pieces) {
    for (std::string_view piece : pieces) {
      for (char code : piece) PutCode(static_cast<unsigned char>(code));
    }
  }

  void PutCode(char32_t code) {
    if (charset_.encoding == Encoding::kBytes) {
      code = ShiftFor(static_cast<char16_t>(code));
      if (code > kLastByteCode) PutByte(code >> 8);
      PutByte(code);
    } else if (charset_.encoding == Encoding::kUtf8) {
      EUUTF8Encode(code);
    } else if (code > kLastSixteenBitCode) {
      PutUnit(0xD800 + ((code - 0x10000) >> 10));
      PutUnit(0xDC00 + (code & 0x3FF));
    } else {
      PutUnit(code);
    }
  }

  void EUUTF8Encode(char32_t code) {
    if (code < kAsciiEnd) return PutByte(code);
    for (const uint8_t byte : Utf8Bytes(code)) PutByte(byte);
  }

  void PutPercentEncoded(char32_t code) {
    for (const uint8_t byte : Utf8Bytes(code)) {
      const std::array escape = PercentEscape(byte);
      PutAscii({{escape.data(), escape.size()}});
    }
  }

  void PutUnit(char32_t unit) {
    const bool highFirst = charset_.encoding == Encoding::kBigEndian;
    PutByte(highFirst ? unit >> 8 : unit);
    PutByte(highFirst ? unit : unit >> 8);
  }

  void PutByte(char32_t low) { buffer_[size_++] = static_cast<char>(low & kLastByteCode); }

  /// Shifts iso-2022-jp text to the set of `code`, and gives what the code is written as there.
  char16_t ShiftFor(char16_t code) {
    if (charset_.output != Charset::kIso2022Jp) return code;
    for (char byte : HtmlExportJISEscapeSequence(code, jisSet_)) PutByte(byte);
    return JisBytesOf(code);
  }

  void Wrap() {
    PutAscii({instance_.writer.lineEnder});
    for (uint32_t spaces = 0; spaces < context_.indent; ++spaces) {
      if (size_ >= kBlockSize) Flush();
      PutCode(u' ');
    }
    context_.column = 0;
  }

  /// Notes that the text may be cut behind the last character, or has it cut because of that one.
  Status RespectLimit() {
    const INSERTSTATE& insert = instance_.writer.insert;
    // A part has to be readable by itself.
    if (MayBeCut(insert)) ShiftFor(u' ');
    const bool isAllSoFar = counted_ ? insert.progress.characters + characters_ == 1
                                     : characters_ == 1 && !CanBeTruncated(insert);
    const BreakKind kind = context_.atWhiteSpace ? BreakKind::kWord : BreakKind::kCharacter;
    if (size_ <= room_ || isAllSoFar) {
      const uint64_t counted = counted_ ? characters_ : 0;
      RecordBreak(kind, instance_, {.bytes = size_, .characters = counted, .contents = counted});
    }
    if (size_ <= room_) return Status::kOk;
    RETURN_IF_FAILED(Flush());
    RecordBreak(kind, instance_);
    return Status::kOk;
  }

  Status Flush() {
    const uint64_t characters = std::exchange(characters_, 0);
    if (size_ == 0) return WriterStatus(instance_);
    const Status status =
        HtmlExportIOWrite({buffer_, std::exchange(size_, 0)}, counted_ ? characters : 0, instance_);
    if (room_ != kNoLimit) room_ = RoomBeforeLimit(instance_);
    return status;
  }

  HTMLINSTANCE& instance_;
  ContextState& context_;
  const CharsetState& charset_;
  const bool inTag_, inUrl_, counted_, wraps_, makesName_, partsUnderline_;
  uint64_t room_;

  bool first_ = true;
  JisSet jisSet_ = JisSet::kAscii;
  uint64_t characters_ = 0;
  size_t size_ = 0;
  char buffer_[kBlockSize + kLongestCharacter];
};

}  // namespace

Status ComposeText(std::u16string_view text, TextRole role, HTMLINSTANCE& instance) {
  if (instance.charset.map == nullptr) return Status::kNoCharacterMap;
  return TextComposer(role, instance).Write(text);
}

}  // namespace pagewright
