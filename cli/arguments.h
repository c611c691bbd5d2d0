// The command line, read into what the conversion needs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "framework/options.h"

namespace pagewright::cli {

enum ExitStatus : int { kSuccess = 0, kFailedConversion = 1, kUsageError = 2 };

/// How the command line set an option: its flag, and the words after it as written.
struct Setting {
  std::string flag;
  std::string words;
};

struct Arguments {
  std::string source;
  std::string root;
  std::optional<std::string> templateFile;
  std::map<Option, uint32_t> options;
  /// Of the options, those that the command line set, rather than its defaults.
  std::map<Option, Setting> settings;
};

/// Gives an exit status when there is nothing to convert, and has then printed why.
std::optional<ExitStatus> ReadArguments(int count, const char* const* words, Arguments& arguments);

/// Of the options that the command line set, the one whose value the filter refuses, failing with
/// `Status::kBadValue`, if any.
std::optional<Option> RefusedOption(const Arguments& arguments);

}  // namespace pagewright::cli
