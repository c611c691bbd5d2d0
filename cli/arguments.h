// The command line, read into what the conversion needs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "framework/options.h"

namespace pagewright::cli {

enum ExitStatus : int { kSuccess = 0, kFailedConversion = 1, kUsageError = 2 };

struct Arguments {
  std::string source;
  std::string root;
  std::optional<std::string> templateFile;
  std::map<Option, uint32_t> options;
};

/// Gives an exit status when there is nothing to convert, and has then printed why.
std::optional<ExitStatus> ReadArguments(int count, const char* const* words, Arguments& arguments);

}  // namespace pagewright::cli
