/*
 * Turns the words of the command line into numeric option values, and later tells whether a value
 * that the filter refused came from there. ReadArguments builds a parser whose callbacks write
 * straight into the caller's Arguments: a word goes through Chosen or Number to become a value,
 * and Set stores it. Defaults go into `options` alone, while Set also fills `settings`, and by
 * that difference RefusedOption knows what the user gave. A callback reports a bad word by
 * throwing, and ReadArguments turns that into an exit status. RefusedOption is of use only after
 * ReadArguments has filled the arguments.
 */
#include "cli/arguments.h"

#include <strings.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>
#include <vector>

#include "cli/shown.h"
#include "framework/charset.h"
#include "framework/file.h"

namespace pagewright::cli {
namespace {

/// A word that a flag takes, and the value of the option that it stands for.
struct Choice {
  // Taking any enumeration lets one type serve the tables of both Charset and FileType. It is not
  // explicit, so that a row can be a plain pair in braces.
  template <typename Enumeration>
  constexpr Choice(const char* word, Enumeration meaning)
      : name(word), value(static_cast<uint32_t>(meaning)) {}

  // Must end in a null character, as Chosen compares it with strcasecmp.
  const char* name;
  uint32_t value;
};

// The first of each table is the default.

constexpr Choice kCharsets[] = {
    {"UTF-8", Charset::kUtf8},
    {"ISO-10646", Charset::kUnicode},
    {"iso-8859-1", Charset::kIso8859_1},
    {"iso-8859-2", Charset::kIso8859_2},
    {"iso-8859-3", Charset::kIso8859_3},
    {"iso-8859-4", Charset::kIso8859_4},
    {"iso-8859-5", Charset::kIso8859_5},
    {"iso-8859-6", Charset::kIso8859_6},
    {"iso-8859-7", Charset::kIso8859_7},
    {"iso-8859-8", Charset::kIso8859_8},
    {"iso-8859-9", Charset::kIso8859_9},
    {"windows-874", Charset::kWindows874},
    {"x-cp1250", Charset::kWindows1250},
    {"x-cp1251", Charset::kWindows1251},
    {"windows-1252", Charset::kWindows1252},
    {"windows-1253", Charset::kWindows1253},
    {"windows-1254", Charset::kWindows1254},
    {"windows-1255", Charset::kWindows1255},
    {"windows-1256", Charset::kWindows1256},
    {"windows-1257", Charset::kWindows1257},
    {"x-mac-roman", Charset::kMacRoman},
    {"x-mac-ce", Charset::kMacCentralEuropean},
    {"x-mac-greek", Charset::kMacGreek},
    {"x-mac-cyrillic", Charset::kMacCyrillic},
    {"x-mac-turkish", Charset::kMacTurkish},
    {"koi8-r", Charset::kKoi8R},
    {"gb2312", Charset::kGb2312},
    {"big5", Charset::kBig5},
    {"Shift_JIS", Charset::kShiftJis},
    {"euc-jp", Charset::kEucJp},
    {"iso-2022-jp", Charset::kIso2022Jp},
    {"euc-kr", Charset::kEucKr},
};

constexpr Choice kImageTypes[] = {
    {"png", FileType::kPng}, {"jpeg", FileType::kJpeg}, {"gif", FileType::kGif},
    {"bmp", FileType::kBmp}, {"none", FileType::kNone},
};

constexpr char kFlavourHelp[] =
    "The markup that the pages may use (option 7):\n"
    "  20, 25, 26, 27, 31, 32  basic HTML with tables\n"
    "  21                      basic HTML without tables\n"
    "  22, 28                  tables, font tags and scripts\n"
    "  33                      the same, and inline styles\n"
    "  23, 29, 30, 34, 35      tables, scripts, a style sheet and positioned frames\n"
    "Any other number is 23, the default";

constexpr char kExitStatusHelp[] =
    "Exit status:\n"
    "  0    the pages are written. Each archive item or linked document that could not be\n"
    "       converted, and so has no page of its own, is named on standard error with why,\n"
    "       one line each\n"
    "  1    the conversion failed; one line on standard error says why\n"
    "  2    a mistake in the command line\n"
    "  A run that SIGINT, SIGTERM, SIGHUP, or a SIGPIPE that another process sends, stops\n"
    "  before its first page is in place leaves every file as it was and ends by that signal:\n"
    "  130, 143, 129 or 141 in a shell. Once that page is in place, a signal changes neither\n"
    "  the outcome nor the status.\n"
    "  A FIFO is written as a shell's redirection writes it: the run waits until a reader opens\n"
    "  it and reads, such a signal ends either wait, and a reader that goes before the end fails\n"
    "  the run.";

constexpr char kSplitHelp[] =
    "Write pieces of about this size, if the template has a unit (option 50).\n"
    "0 cuts no page, as without --split, and a template without a unit ignores it";

/// An empty name is a slip of the command line, which no file can answer for.
const CLI::Validator kNamesAFile(
    [](const std::string& name) { return name.empty() ? "the name is empty" : std::string(); }, "");

// The table must not be empty, as its first name is read unasked. A line breaks before each index
// that five divides: the image types, indices 0 to 4, stay on one line as "png (default), jpeg,
// gif, bmp, none", while the charsets first break before "iso-8859-4", index 5.
std::string Listed(std::span<const Choice> choices) {
  constexpr size_t kNamesPerLine = 5;
  std::string list = std::string(choices.front().name) + " (default)";
  for (size_t i = 1; i < choices.size(); ++i) {
    list += i % kNamesPerLine == 0 ? ",\n" : ", ";
    list += choices[i].name;
  }
  return list;
}

uint32_t Chosen(const std::string& flag, const std::string& word, std::span<const Choice> choices) {
  for (const Choice& choice : choices) {
    // Case is ignored, so "utf-8" finds "UTF-8". The whole word must match, not just its
    // beginning.
    if (strcasecmp(choice.name, word.c_str()) == 0) return choice.value;
  }
  throw CLI::ValidationError(flag, word + " is not one of its choices");
}

/// Decimal, or hexadecimal behind "0x".
uint32_t Number(const std::string& flag, const std::string& word) {
  // from_chars does not take a "0x" itself, so it is skipped below. Only the small x counts:
  // "0X1F" is read as decimal, stops after the 0 and is refused.
  const bool hex = word.starts_with("0x");
  const char* end = word.data() + word.size();
  uint32_t number = 0;
  const auto read = std::from_chars(word.data() + (hex ? 2 : 0), end, number, hex ? 16 : 10);
  // The error code catches an empty word, a bare "0x", a minus sign and a number too large, such
  // as 4294967296. The end pointer catches what follows a good start, as in "12a".
  if (read.ec != std::errc() || read.ptr != end) {
    throw CLI::ValidationError(flag, "\"" + word + "\" is not a number from 0 to 4294967295");
  }
  return number;
}

/// Sets `option` to `value`, as `flag` and `words` said.
void Set(Option option, uint32_t value, const std::string& flag, const std::string& words,
         Arguments& arguments) {
  // Both maps change together, so the words kept for an option are those that gave its present
  // value. A later call for the same option replaces both.
  arguments.options[option] = value;
  arguments.settings[option] = {flag, words};
}

void AddChoiceFlag(CLI::App& command, const std::string& flag, const char* type,
                   const std::string& help, std::span<const Choice> choices, Option option,
                   Arguments& arguments) {
  // Stored before parsing, so that the flag can replace it, and not through Set, so that it does
  // not count as set by the user.
  arguments.options[option] = choices.front().value;
  // The callback runs during parsing, after this function has returned, so it keeps its own copy
  // of the flag. The copied span still points at the table, which must therefore live as long as
  // the parser; `arguments` must too.
  const auto read = [=, &arguments](const std::string& word) {
    Set(option, Chosen(flag, word, choices), flag, word, arguments);
  };
  command.add_option_function<std::string>(flag, read, help + Listed(choices))->type_name(type);
}

// Unlike AddChoiceFlag it stores no default: without the flag, `options` has no entry from here,
// and the conversion sets nothing for that option.
CLI::Option* AddNumberFlag(CLI::App& command, const std::string& flag, const char* type,
                           const std::string& help, Option option, Arguments& arguments) {
  const auto read = [=, &arguments](const std::string& word) {
    Set(option, Number(flag, word), flag, word, arguments);
  };
  return command.add_option_function<std::string>(flag, read, help)->type_name(type);
}

void AddOptionFlag(CLI::App& command, Arguments& arguments) {
  static constexpr char kFlag[] = "--option";
  const auto read = [&arguments](const std::vector<std::string>& settings) {
    // Settings are applied in the order given, so of "50=100" and then "50=0x200" the second
    // stands, and option 50 becomes 512.
    for (const std::string& setting : settings) {
      // The first equals sign divides the setting. Number refuses an empty side, and also the rest
      // of "7=1=2", which is "1=2".
      const size_t equals = setting.find('=');
      if (equals == setting.npos) throw CLI::ValidationError(kFlag, setting + " is not ID=NUMBER");
      const auto option = static_cast<Option>(Number(kFlag, setting.substr(0, equals)));
      Set(option, Number(kFlag, setting.substr(equals + 1)), kFlag, setting, arguments);
    }
  };
  // An option that fills a vector would by default go on taking the words after it, so "--option
  // 7=20 SOURCE" would swallow the source. Allowing no extra words makes each use of the flag take
  // just one.
  command
      .add_option_function<std::vector<std::string>>(kFlag, read,
                                                     "Any other numeric option; may be repeated")
      ->type_name("ID=NUMBER")
      ->allow_extra_args(false);
}

void AddFlags(CLI::App& command, Arguments& arguments) {
  command.add_option("SOURCE", arguments.source, "An OpenDocument file, a picture or a ZIP file")
      ->type_name("")
      ->required()
      ->check(kNamesAFile);
  command
      .add_option("-o,--output", arguments.root,
                  "The first page; all other files go beside it, so it must name a file\n"
                  "in a folder, or a FIFO: a pipe, and a descriptor's name such as\n"
                  "/dev/stdout, cannot take the pages, and a device takes only a page that\n"
                  "needs no other file. Missing folders are made")
      ->type_name("ROOT.htm")
      ->required()
      ->check(kNamesAFile);
  // The callback runs only when the flag is given, so an empty `templateFile` means that the
  // conversion sets no template.
  command
      .add_option_function<std::string>(
          "--template", [&arguments](const std::string& file) { arguments.templateFile = file; },
          "The template; the built-in one when absent")
      ->type_name("FILE")
      ->check(kNamesAFile);
  AddNumberFlag(command, "--flavour", "N", kFlavourHelp, Option::kFlavour, arguments);
  AddChoiceFlag(command, "--charset", "NAME", "The character set of the pages, in any case:\n",
                kCharsets, Option::kOutputCharset, arguments);
  AddNumberFlag(command, "--split", "CHARACTERS", kSplitHelp, Option::kPieceCharacters, arguments);
  AddChoiceFlag(command, "--images", "TYPE", "What pictures become: ", kImageTypes,
                Option::kGraphicType, arguments);
  // The flag has no word after it, so its words stay empty, and a message that quotes the setting
  // shows the flag alone.
  command.add_flag_callback(
      "--tab-stops", [&arguments] { Set(Option::kTabStops, 1, "--tab-stops", "", arguments); },
      "Draw tab stops by script (option 49)");
  AddOptionFlag(command, arguments);
  // The two literals are joined by the compiler, so PAGEWRIGHT_VERSION must be defined as a quoted
  // string.
  command.set_version_flag("--version", "pagewright " PAGEWRIGHT_VERSION);
}

/// A charset that the filter can name: one that --charset names, or a generic one, which stands for
/// one of those.
bool IsNamedCharset(uint32_t value) {
  const auto charset = static_cast<Charset>(value);
  // The unset charset is ruled out before IsGeneric is asked, so it is refused whatever that would
  // answer.
  return (charset != Charset::kUnset && IsGeneric(charset)) ||
         std::ranges::count(kCharsets, value, &Choice::value) != 0;
}

/// The options whose values the filter may refuse, and which of their values it takes.
struct Refusable {
  Option option;
  bool (*takes)(uint32_t value);
};

constexpr Refusable kRefusable[] = {
    {Option::kOutputCharset, IsNamedCharset},
};

}  // namespace

// A value from --charset passes here, since Chosen gives only values of the table that
// IsNamedCharset searches. What can be found is a charset number given through --option. A default
// is passed over, as it has no entry in `settings`.
std::optional<Option> RefusedOption(const Arguments& arguments) {
  for (const auto& [option, takes] : kRefusable) {
    const auto value = arguments.options.find(option);
    if (arguments.settings.contains(option) && value != arguments.options.end() &&
        !takes(value->second)) {
      return option;
    }
  }
  return std::nullopt;
}

// On a usage error `arguments` may be partly filled, as callbacks that ran before the mistake have
// already stored their values. Only an empty result means that it is ready for a conversion.
std::optional<ExitStatus> ReadArguments(int count, const char* const* words, Arguments& arguments) {
  CLI::App command("Converts a document into HTML pages.", "pagewright");
  AddFlags(command, arguments);
  command.footer(kExitStatusHelp);
  try {
    command.parse(count, words);
  } catch (const CLI::Success& request) {
    command.exit(request);
    return kSuccess;
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "pagewright: %s (see --help)\n", Shown(error.what()).c_str());
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace pagewright::cli
