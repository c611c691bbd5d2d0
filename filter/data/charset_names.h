// The charsets that the filter can write, under the names that its pages declare.
#pragma once

#include <string_view>

#include "framework/charset.h"

namespace pagewright {

// Pairs a charset with the name it is declared under. Names repeat: `windows-1252` stands for
// `kGenericAnsi`, `kGenericPc` and `kWindows1252`, and `x-mac-roman` for `kGenericMac` and
// `kMacRoman`. A search by name from the top therefore meets the generic charset first.
struct CHARSETNAME {
  // The key of the row. No charset is listed twice in the table, so the order of the rows matters
  // only for the first one.
  Charset charset;
  // A view of a literal, so it stays valid for the whole run and needs no copy. The case is mixed,
  // as in `Shift_JIS` beside `big5`, which matters to an exact comparison.
  std::u16string_view name;
};

/// The first row also names every charset that is not listed.
inline constexpr CHARSETNAME kCharsetNames[] = {
    {Charset::kGenericAnsi, u"windows-1252"},
    {Charset::kGenericPc, u"windows-1252"},
    {Charset::kGenericMac, u"x-mac-roman"},
    {Charset::kIso8859_1, u"iso-8859-1"},
    {Charset::kIso8859_2, u"iso-8859-2"},
    {Charset::kIso8859_3, u"iso-8859-3"},
    {Charset::kIso8859_4, u"iso-8859-4"},
    {Charset::kIso8859_5, u"iso-8859-5"},
    {Charset::kIso8859_6, u"iso-8859-6"},
    {Charset::kIso8859_7, u"iso-8859-7"},
    {Charset::kIso8859_8, u"iso-8859-8"},
    {Charset::kIso8859_9, u"iso-8859-9"},
    {Charset::kMacRoman, u"x-mac-roman"},
    {Charset::kMacCentralEuropean, u"x-mac-ce"},
    {Charset::kMacGreek, u"x-mac-greek"},
    {Charset::kMacCyrillic, u"x-mac-cyrillic"},
    {Charset::kMacTurkish, u"x-mac-turkish"},
    {Charset::kGb2312, u"gb2312"},
    {Charset::kBig5, u"big5"},
    {Charset::kShiftJis, u"Shift_JIS"},
    {Charset::kKoi8R, u"koi8-r"},
    {Charset::kWindows1250, u"x-cp1250"},
    {Charset::kWindows1251, u"x-cp1251"},
    {Charset::kWindows1252, u"windows-1252"},
    {Charset::kWindows1253, u"windows-1253"},
    {Charset::kWindows1254, u"windows-1254"},
    {Charset::kWindows1255, u"windows-1255"},
    {Charset::kWindows1256, u"windows-1256"},
    {Charset::kWindows1257, u"windows-1257"},
    {Charset::kEucKr, u"euc-kr"},
    {Charset::kUnicode, u"ISO-10646"},
    {Charset::kUtf8, u"UTF-8"},
    {Charset::kEucJp, u"euc-jp"},
    {Charset::kWindows874, u"windows-874"},
    {Charset::kIso2022Jp, u"iso-2022-jp"},
};

}  // namespace pagewright
