#include "host/util/charsets.h"

#include <algorithm>
#include <span>

namespace pagewright {
namespace {

using host::CharsetInfo;
using host::CodeRange;
using host::CodeRun;

// Pages are read by browsers, which read some labels as a larger charset than their name says:
// the converter is the one of what browsers read, kept to the codes of the charset itself, and the
// exceptions mend where the converter and browsers disagree.

// Browsers leave 0xAA unassigned, where the converter has the feminine ordinal.
constexpr CodeRun kWindows1253Exceptions[] = {{0xAA, 0}};
constexpr CodeRun kWindows1255Exceptions[] = {{0xCA, 0x05BA}};
// Vertical forms that browsers read where the converter has private characters.
constexpr CodeRun kGb2312Exceptions[] = {
    {0xA6D9, 0xFE10},    {0xA6DA, 0xFE12},    {0xA6DB, 0xFE11},
    {0xA6DC, 0xFE13, 4}, {0xA6EC, 0xFE17, 2}, {0xA6F3, 0xFE19},
};
// Characters that the converter lacks, or writes only at codes below 0xA1.
constexpr CodeRun kBig5Exceptions[] = {
    {0xA3C0, 0x2400, 32}, {0xA3E0, 0x2421}, {0xC6D7, 0x96B6}, {0xC879, 0x31CF}, {0xC8A1, 0x9FB0},
    {0xC8A3, 0x9FB1},     {0xFB48, 0x5605}, {0xFBF9, 0x5ED0}, {0xFC6C, 0x60A4}, {0xFE52, 0x732A},
};
// What JIS X 0201 Roman has where ASCII has the backslash and the tilde.
constexpr CodeRun kIso2022JpExceptions[] = {
    {kJisRomanBit | u'\\', u'¥'},
    {kJisRomanBit | u'~', u'‾'},
};

constexpr CodeRange kEucBytes{0xA1, 0xFE};

constexpr CharsetInfo kCharsets[] = {
    {Charset::kUnicode, nullptr},
    {Charset::kUtf8, nullptr},
    {Charset::kWindows874, "windows-874"},
    {Charset::kWindows1250, "windows-1250"},
    {Charset::kWindows1251, "windows-1251"},
    {Charset::kWindows1252, "windows-1252"},
    {.charset = Charset::kWindows1253,
     .converter = "windows-1253",
     .exceptions = kWindows1253Exceptions},
    {Charset::kWindows1254, "windows-1254"},
    {.charset = Charset::kWindows1255,
     .converter = "windows-1255",
     .exceptions = kWindows1255Exceptions},
    {Charset::kWindows1256, "windows-1256"},
    {Charset::kWindows1257, "windows-1257"},
    {Charset::kIso8859_1, "iso-8859-1"},
    {Charset::kIso8859_2, "iso-8859-2"},
    {Charset::kIso8859_3, "iso-8859-3"},
    {Charset::kIso8859_4, "iso-8859-4"},
    {Charset::kIso8859_5, "iso-8859-5"},
    {Charset::kIso8859_6, "iso-8859-6"},
    {Charset::kIso8859_7, "iso-8859-7"},
    {Charset::kIso8859_8, "iso-8859-8"},
    {Charset::kIso8859_9, "iso-8859-9"},
    {Charset::kKoi8R, "koi8-r"},
    {Charset::kMacRoman, "macintosh"},
    {Charset::kMacCentralEuropean, "x-mac-ce"},
    {Charset::kMacGreek, "x-mac-greek"},
    {Charset::kMacCyrillic, "x-mac-cyrillic"},
    {Charset::kMacTurkish, "x-mac-turkish"},
    {.charset = Charset::kGb2312,
     .converter = "gb18030",
     .leadBytes = kEucBytes,
     .codeLeads = kEucBytes,
     .codeTrails = kEucBytes,
     .exceptions = kGb2312Exceptions},
    // Browsers read codes with a lead byte below 0xA1 too, but write none.
    {.charset = Charset::kBig5,
     .converter = "ibm-1375_P100-2008",
     .leadBytes = {0x81, 0xFE},
     .codeLeads = {0xA1, 0xFE},
     .exceptions = kBig5Exceptions},
    {.charset = Charset::kEucKr,
     .converter = "windows-949-2000",
     .leadBytes = kEucBytes,
     .codeLeads = kEucBytes,
     .codeTrails = kEucBytes},
    {Charset::kShiftJis, "shift_jis", {0x81, 0x9F}, {0xE0, 0xFC}},
    {Charset::kEucJp, "euc-jp", {0x8E, 0x8E}, kEucBytes},
    // Its codes are those of euc-jp without their top bits, and escapes tell them from ASCII.
    {.charset = Charset::kIso2022Jp, .converter = "euc-jp", .exceptions = kIso2022JpExceptions},
};

/// Fonts for other alphabets once told their code page by the end of their name.
struct FaceEnding {
  std::u16string_view ending;
  Charset charset;
};

constexpr FaceEnding kFaceEndings[] = {
    {u" CE", Charset::kWindows1250},     {u" Cyr", Charset::kWindows1251},
    {u" Greek", Charset::kWindows1253},  {u" Tur", Charset::kWindows1254},
    {u" Baltic", Charset::kWindows1257},
};

constexpr CodeRange kAsianBlocks[] = {
    {0x1100, 0x11FF}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7FF},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF},
};
constexpr CodeRange kMidEastBlocks[] = {{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFC}};
constexpr Charset kMidEastCharsets[] = {Charset::kIso8859_6, Charset::kIso8859_8,
                                        Charset::kWindows1255, Charset::kWindows1256};
constexpr CodeRange kAscii{0, 0x7F};

bool IsInBlocks(char16_t character, std::span<const CodeRange> blocks) {
  return std::ranges::any_of(blocks, [=](CodeRange block) { return block.Has(character); });
}

Charset Specific(Charset charset) {
  switch (charset) {
    case Charset::kUnset: return Charset::kUnicode;
    case Charset::kGenericPc:
    case Charset::kGenericAnsi: return Charset::kWindows1252;
    case Charset::kGenericMac: return Charset::kMacRoman;
    default: return charset;
  }
}

}  // namespace

const CharsetInfo* host::FindCharset(Charset charset) {
  const CharsetInfo* info = std::ranges::find(kCharsets, Specific(charset), &CharsetInfo::charset);
  return info != std::end(kCharsets) ? info : nullptr;
}

Charset UTGetUnknownCharSet(Charset charset) {
  if (const CharsetInfo* info = host::FindCharset(charset)) return info->charset;
  return IsSingleByte(charset) ? Charset::kWindows1252 : Charset::kUnicode;
}

Charset UTCharSetFromName(std::u16string_view face, Charset charset) {
  if (charset == Charset::kGenericAnsi || charset == Charset::kGenericPc) {
    for (const FaceEnding& row : kFaceEndings) {
      if (face.ends_with(row.ending)) return row.charset;
    }
  }
  return UTGetUnknownCharSet(charset);
}

bool UTIsLeadByte(Charset charset, unsigned char byte) {
  const CharsetInfo* info = host::FindCharset(charset);
  return info != nullptr && (info->leadBytes.Has(byte) || info->moreLeadBytes.Has(byte));
}

bool UTIsAsian(char16_t character, Charset charset) {
  if (IsUnicode(Specific(charset))) return IsInBlocks(character, kAsianBlocks);
  return !IsSingleByte(charset) && !kAscii.Has(character);
}

bool UTIsMidEast(char16_t character, Charset charset) {
  if (IsUnicode(Specific(charset))) return IsInBlocks(character, kMidEastBlocks);
  return std::ranges::count(kMidEastCharsets, charset) != 0 && !kAscii.Has(character);
}

}  // namespace pagewright
