// Names as the command's messages show them: each on the line it belongs to, and none able to
// drive a terminal.
#pragma once

#include <string>
#include <string_view>

namespace pagewright::cli {

/// `name` with its control characters escaped: a newline, a carriage return and a tab as \n, \r
/// and \t, and every other control character, every byte that is no part of a character of UTF-8,
/// and each byte of a control character of its upper half as \xHH. The rest is as it is.
std::string Shown(std::string_view name);

}  // namespace pagewright::cli
