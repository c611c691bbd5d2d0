/*
 * Runs the pagewright command as a process of its own and checks what it leaves: exit status,
 * standard output and error, and the files in a temporary folder. The fixture's `Run` goes through
 * a shell, so that limits, signals and pipes can be set around the command, while `RunWords` hands
 * over raw bytes. `HeldRun` stops a run at a chosen moment, lets the test change files under it,
 * and then finishes it. Most failure tests take a `Snapshot` before the run and compare it with
 * one taken after. A test must see `held()` hold before it changes anything, and must call
 * `Finish` before it reads the output or the files.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <thread>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"
#include "tests/support/mounts.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;

// The smallest flat document with a paragraph. Its word has two letters beyond ASCII, two bytes
// each in UTF-8 and one byte each in ISO-8859-1, so that a wrong charset shows in the page.
constexpr char kText[] = R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                         R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
                         R"(<o:body><o:text><t:p>Größe</t:p></o:text></o:body></o:document>)";

// GoogleTest makes a new fixture for each test, so the folder starts with the two sources alone
// and no test sees the files of another.
class Command : public testing::Test {
 protected:
  // `SaysSoWhenItMayNotWriteTheRootOrMakeItsFolder` compares the listing of this folder name by
  // name, so a file added here has to be added there.
  Command() {
    folder_.Write("a.fodt", kText);
    folder_.Write("a.png", PngOf(8, 8));
  }

  /// Runs in the folder, between the shell commands of `before` and `after`, and gives the exit
  /// status.
  int Run(const std::string& arguments, const std::string& before = "",
          const std::string& after = "") {
    // The subshell's output is redirected before `before` runs, so a `cd` in it does not move
    // stdout and stderr, and a `ulimit` ends with the subshell. Without a semicolon `before`
    // becomes a prefix of the command, as with setpriv; with one it is a command of its own.
    const std::string line = "cd '" + folder_.path().string() + "' && (" + before +
                             " '" PAGEWRIGHT_COMMAND "' " + arguments + " " + after +
                             ") >stdout 2>stderr";
    const int status = std::system(line.c_str());
    // This is the shell's status. A command that a signal ends is seen as 128 plus the signal, so
    // SIGINT, which is 2, gives 130; -1 comes only where the shell itself did not exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// Runs in the folder with `words` as they are, no shell between, and gives the exit status.
  int RunWords(const std::vector<std::string>& words) {
    // The names pass through no quoting, so a word may hold a line feed or bytes that are no
    // UTF-8. The output goes to the same two files as with `Run`, and `File` reads either.
    const pid_t process = fork();
    if (process == 0) {
      const int out = open((folder_.path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int error =
          open((folder_.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (chdir(folder_.path().c_str()) != 0 || dup2(out, STDOUT_FILENO) < 0 ||
          dup2(error, STDERR_FILENO) < 0) {
        // 127 is what a shell gives for a command that it cannot start, so a failed setup is not
        // taken for the command's own 1 or 2.
        _exit(127);
      }
      // execv wants pointers to non-const characters but does not write through them. The pointers
      // stay good because `words` outlives the call, and the null pointer marks the end of the
      // list.
      std::vector<char*> argv{const_cast<char*>(PAGEWRIGHT_COMMAND)};
      for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execv(PAGEWRIGHT_COMMAND, argv.data());
      // Reached only when execv fails. `_exit` leaves out the exit handlers and the buffered
      // output that the child has copied from the test, which would otherwise run or appear twice.
      _exit(127);
    }
    int status = 0;
    waitpid(process, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string File(const std::string& name) const { return ReadFile(folder_.path() / name); }
  bool Exists(const std::string& name) const { return fs::exists(folder_.path() / name); }
  // Gives bare names, hidden ones included, and does not go into subfolders. An empty `folder`
  // lists the test's own folder, where stdout and stderr of `Run` lie too.
  std::set<std::string> Listing(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path() / folder)) {
      names.insert(entry.path().filename());
    }
    return names;
  }

  TemporaryFolder folder_;
};

// The wording comes from the library, so the tests hold the frame and the number fast, not the
// text. For `x.htm` and `Status::kAccessDenied` it gives "pagewright: x.htm: ", the library's text
// and " (status 402)" with a line feed.
std::string MessageOf(const std::string& file, Status status) {
  return "pagewright: " + file + ": " + std::string(DAGetErrorString(status)) + " (status " +
         std::to_string(int(status)) + ")\n";
}

/// `message` followed by the report that a broken template leaves at `report`.
std::string WithReport(const std::string& message, const std::string& report) {
  // Cuts the last character, so `message` must end in its line feed as those of `MessageOf` do:
  // "(status 402)\n" becomes "(status 402); the report is out/x0001.htm\n".
  return message.substr(0, message.size() - 1) + "; the report is " + report + "\n";
}

// The names hold a space, a letter beyond ASCII and a `#`, which would begin a fragment if a link
// held it as it is. A piece is named by the root's stem and four digits, so `é #1.htm` has the
// style sheet `é #10001.css`.
TEST_F(Command, MakesTheFolderAndSaysWhatItWrote) {
  folder_.Write("Größe 1.fodt", kText);
  ASSERT_EQ(Run("'Größe 1.fodt' -o 'new/deep/é #1.htm'"), 0) << File("stderr");
  EXPECT_EQ(File("stdout"), "Wrote new/deep/é #1.htm and 1 more file\n");
  EXPECT_EQ(File("stderr"), "");
  const std::string page = File("new/deep/é #1.htm");
  EXPECT_THAT(VisibleText(page), HasSubstr("Größe"));
  EXPECT_THAT(page, HasSubstr("Größe 1.fodt"));
  EXPECT_EQ(LinkFault({{"é #1.htm", page}, {"é #10001.css", ""}}), "");
}

// Each flag has to show in the result or at least be taken. Option numbers are given both in
// decimal and in hexadecimal, where 0x33 is 51.
TEST_F(Command, PassesItsFlagsOn) {
  folder_.Write("t.htm", "own {## insert element=sections.1.body}");
  ASSERT_EQ(Run("--option 33=1 a.fodt -o t1.htm --template t.htm --flavour 21 --charset ISO-8859-1 "
                "--option 0x33=0 --split 5000 --tab-stops"),
            0);
  // The literal is cut after `\xDF` because a hexadecimal escape takes as many digits as follow,
  // and the `e` of the word would be read as one more.
  EXPECT_THAT(File("t1.htm"), MatchesRegex("own [^\n]*Gr\xF6\xDF"
                                           "e[^\n]*"));
  EXPECT_EQ(File("stdout"), "Wrote t1.htm\n");

  // The file's first bytes tell its format, whatever its name says, so the flag is checked against
  // the picture itself.
  for (const auto& [type, signature] :
       {std::pair{"png", "\x89PNG"}, {"jpeg", "\xFF\xD8"}, {"gif", "GIF8"}, {"bmp", "BM"}}) {
    ASSERT_EQ(Run(std::string("a.png -o p.htm --images ") + type), 0);
    const std::vector<std::string> images = AttributeValues(File("p.htm"), "img", "src");
    // Asserted rather than expected, as the next line reads the first element.
    ASSERT_EQ(images.size(), 1U) << type;
    EXPECT_TRUE(File(images[0]).starts_with(signature)) << type;
  }
  ASSERT_EQ(Run("a.png -o p.htm --images none"), 0);
  EXPECT_THAT(File("p.htm"), testing::Not(HasSubstr("<img")));

  // A flavour that is none of those named is the default.
  ASSERT_EQ(Run("a.fodt -o 23/f.htm --flavour 23"), 0);
  // Both runs name their root `f.htm`, in different folders, so the links inside are the same and
  // the pages can be compared byte for byte.
  for (const char* flavour : {"99", "0", "24"}) {
    ASSERT_EQ(Run(std::string("a.fodt -o other/f.htm --flavour ") + flavour), 0) << flavour;
    EXPECT_EQ(File("other/f.htm"), File("23/f.htm")) << flavour;
    EXPECT_EQ(File("other/f0001.css"), File("23/f0001.css")) << flavour;
    fs::remove_all(folder_.path() / "other");
  }
}

// The cases share one folder and none may write into it. At the end `out` must not exist, and the
// source and the template must hold their first bytes.
TEST_F(Command, FailsWithOneLineAndLeavesItsInputsAlone) {
  folder_.Write("notes.txt", "text");
  folder_.Write("t.htm", "text");
  folder_.Write("in/link.htm", "{## link template=nosuch.htm}");
  // A second name for the same file: refusing it as output takes a comparison of files, as the two
  // names differ.
  fs::create_hard_link(folder_.path() / "a.fodt", folder_.path() / "same");
  // `file` is the name that the message must give, which is not always one from the command line:
  // a template linked from `in/link.htm` is named `in/nosuch.htm`. `/dev/full` opens like a file
  // and fails each write, which reaches the error that a full disk gives.
  const struct {
    const char* arguments;
    std::string file;
    Status status;
  } kCases[] = {
      {"missing.odt -o out/x.htm", "missing.odt", Status::kNoSuchFile},
      {". -o out/x.htm", ".", Status::kReadFailed},
      {"notes.txt -o out/x.htm", "notes.txt", Status::kUnknownFormat},
      {"a.fodt -o out/x.htm --template none.htm", "none.htm", Status::kTemplateNotFound},
      {"a.fodt -o out/x.htm --template in/link.htm", "in/nosuch.htm", Status::kTemplateNotFound},
      {"a.fodt -o notes.txt/x.htm", "notes.txt/x.htm", Status::kCreateFailed},
      {"a.fodt -o ./a.fodt", "./a.fodt", Status::kOutputIsSource},
      {"a.fodt -o same", "same", Status::kOutputIsSource},
      {"a.fodt -o t.htm --template t.htm", "t.htm", Status::kOutputIsSource},
      {"a.fodt -o /dev/full --flavour 20", "/dev/full", Status::kWriteFailed},
  };
  for (const auto& [arguments, file, status] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments), 1);
    EXPECT_EQ(File("stderr"), "pagewright: " + file + ": " + std::string(DAGetErrorString(status)) +
                                  " (status " + std::to_string(int(status)) + ")\n");
    EXPECT_EQ(File("stdout"), "");
  }
  EXPECT_FALSE(Exists("out"));
  EXPECT_EQ(File("a.fodt"), kText);
  EXPECT_EQ(File("t.htm"), "text");
}

TEST_F(Command, NamesTheFormatOfAPackageThatItDoesNotRead) {
  // The two entries are what marks an Office Open XML package; their contents do not matter here.
  folder_.Write("a.docx", ZipOf({{"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", ""}}));
  EXPECT_EQ(Run("a.docx -o out/x.htm"), 1);
  EXPECT_EQ(File("stderr"),
            "pagewright: a.docx: this is an Office Open XML package, not an OpenDocument text or "
            "spreadsheet (status 410)\n");
  EXPECT_FALSE(Exists("out"));
}

TEST_F(Command, NamesTheTemplateWhoseTextIsWrongWhereReadingStoppedAndThenItsReport) {
  folder_.Write("broken.htm", "line one\n<p>{## repeat element=sections}");
  folder_.Write("in/include.htm", "{## include template=sub/part.htm}");
  folder_.Write("in/sub/part.htm", "a\r\n  {## repeat element=sections}");
  folder_.Write("in/link.htm", "<a href=\"{## link template=sub/linked.htm}\">x</a>");
  folder_.Write("in/sub/linked.htm", "a\rb {## repeat element=sections}");
  folder_.Write("in/styled.htm",
                "<link href=\"{## insert element=pragma.cssfile}\">"
                "<a href=\"{## link template=sub/plain.htm}\">x</a>");
  folder_.Write("in/sub/plain.htm", "{## insert element=sections.1.body}");
  // The last case fails for what the template as a whole lacks, so it has no line and column and
  // leaves no report.
  const struct {
    const char* name;
    std::string arguments;
    std::string place;
    Status status;
    bool reported;
  } kCases[] = {
      {"the main template", "--template broken.htm", "broken.htm:2:8", Status::kUnclosedRepeat,
       true},
      {"an included template", "--template in/include.htm", "in/sub/part.htm:2:7",
       Status::kUnclosedRepeat, true},
      {"a linked template", "--template in/link.htm", "in/sub/linked.htm:2:7",
       Status::kUnclosedRepeat, true},
      {"a linked template without the style sheet's link", "--template in/styled.htm",
       "in/sub/plain.htm", Status::kMissingStyleSheetLink, false},
  };
  for (const auto& [name, arguments, place, status, reported] : kCases) {
    SCOPED_TRACE(name);
    // An earlier page is put there anew for each case. A reported error replaces it with a page
    // that leads to the report, and an error without a report must leave it as it was.
    folder_.Write("out/x.htm", "old");
    EXPECT_EQ(Run("a.fodt -o out/x.htm " + arguments), 1);
    const std::string message = MessageOf(place, status);
    EXPECT_EQ(File("stderr"), reported ? WithReport(message, "out/x0001.htm") : message);
    if (reported) {
      EXPECT_THAT(File("out/x0001.htm"), HasSubstr(std::to_string(int(status))));
      EXPECT_THAT(File("out/x.htm"), HasSubstr("x0001.htm"));
      EXPECT_EQ(Listing("out"), (std::set<std::string>{"x.htm", "x0001.htm"}));
    } else {
      EXPECT_EQ(Listing("out"), (std::set<std::string>{"x.htm"}));
      EXPECT_EQ(File("out/x.htm"), "old");
    }
    fs::remove_all(folder_.path() / "out");
  }
}

/// Where the mark of a template error report begins in the template that it shows, as
/// "line:column", counted in characters from 1.
std::string PlaceOfMark(const std::string& report) {
  // Walks the quoted template from its beginning to the mark and counts lines and columns as an
  // editor would, undoing the report's escapes on the way.
  constexpr std::string_view kQuote = "<pre>\r\n";
  constexpr std::string_view kMark = "<font color=\"RED\"><strong><a name=\"err\"></a>";
  // Where the quote is missing, find gives npos, and adding the 7 characters of `kQuote` wraps
  // round to 6. That is less than 7, which the check below takes as no mark.
  const size_t begin = report.find(kQuote) + kQuote.size();
  const size_t end = report.find(kMark);
  if (begin < kQuote.size() || end == report.npos || end < begin) return "no mark";
  // Each stands for one character.
  constexpr std::string_view kEscapes[] = {"&#160;", "&quot;", "&amp;", "&lt;", "&gt;"};
  int line = 1, column = 1;
  for (size_t at = begin; at < end; ++at) {
    const auto escape = std::ranges::find_if(kEscapes, [&](std::string_view name) {
      return report.compare(at, name.size(), name) == 0;
    });
    // Moves to the last character of the escape, and the loop's own step goes past it. `&#160;` is
    // 6 characters long, so `at` grows by 5 and the column by one.
    if (escape != std::end(kEscapes)) at += escape->size() - 1;
    if (report[at] == '\n') {
      ++line;
      column = 1;
    } else if ((report[at] & 0xC0) != 0x80) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so `é` takes
      // one column. The CR before a line feed does count, but the line feed sets the column back
      // to 1.
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Checks the same place twice, once in the message and once where the report puts its mark. In
// `<p>{## if element=toc}` the word `toc` begins after 18 characters, so both must say 1:19.
TEST_F(Command, NamesTheLineAndColumnOfTheWordThatTheReportMarks) {
  folder_.Write("part.htm", "<p>\n  {## if element=title}{## else}{## else}");
  // An empty `marked` stands for an error at the end of the text: `{## insert element=body
  // suppress=` is 33 characters long, and the mark stands at column 34 before nothing.
  const struct {
    std::string text;
    std::string place;
    std::string marked;
    Status status;
  } kCases[] = {
      {"<p>{## if element=toc}x{## /if}</p>", "t.htm:1:19", "toc", Status::kUnknownElement},
      {"{## insert element=sections}", "t.htm:1:20", "sections", Status::kUnknownElement},
      {"{## insert element=sections.1}", "t.htm:1:29", "1", Status::kIncompletePath},
      {"<p>é\n{## insert element=title", "t.htm:2:20", "title", Status::kUnexpectedEnd},
      {"{## insert element=body suppress=", "t.htm:1:34", "", Status::kBadInsert},
      {"{## include}", "t.htm:1:5", "include", Status::kIncludeWithoutTemplate},
      {"{## link}", "t.htm:1:5", "link", Status::kEmptyLink},
      {"{## if element=type}", "t.htm:1:16", "type", Status::kTypeWithoutValue},
      {"{## anchor aref=next}", "t.htm:1:17", "next", Status::kBadAnchor},
      {"{## unit}{## header}{## /unit}", "t.htm:1:25", "/unit", Status::kBadUnit},
      {"{## repeat element=sections.1.body}", "t.htm:1:31", "body", Status::kNotRepeatable},
      {"{## repeat element=sections}{## else}", "t.htm:1:5", "repeat", Status::kUnclosedRepeat},
      {"{## include template=part.htm}", "part.htm:2:37", "else", Status::kMisplacedElse},
  };
  for (const auto& [text, place, marked, status] : kCases) {
    SCOPED_TRACE(text);
    folder_.Write("t.htm", text);
    EXPECT_EQ(Run("a.fodt -o out/x.htm --template t.htm"), 1);
    EXPECT_EQ(File("stderr"), WithReport(MessageOf(place, status), "out/x0001.htm"));
    const std::string report = File("out/x0001.htm");
    EXPECT_THAT(report, HasSubstr("<a name=\"err\"></a>" + marked + "</strong>"));
    // Takes what follows the first colon, so `part.htm:2:37` leaves `2:37`. No template name here
    // may hold a colon.
    EXPECT_EQ(PlaceOfMark(report), place.substr(place.find(':') + 1));
    fs::remove_all(folder_.path() / "out");
  }
}

// The message must name the large file, not the template that asks for it. `size_t{17} << 20`
// makes it 17 MiB, 17,825,792 bytes.
TEST_F(Command, NamesATemplateThatIsTooLargeWhateverLoadsIt) {
  folder_.Write("in/sub/big.htm", std::string(size_t{17} << 20, 'x'));
  folder_.Write("in/include.htm", "a\n{## include template=sub/big.htm}");
  folder_.Write("in/nested.htm", "{## include template=sub/nested.htm}");
  folder_.Write("in/sub/nested.htm", "{## include template=big.htm}");
  folder_.Write("in/link.htm", "<a href=\"{## link template=sub/big.htm}\">x</a>");
  const struct {
    const char* main;
    bool reported;  ///< The report marks where the big file is included.
  } kCases[] = {
      {"in/sub/big.htm", false},
      {"in/include.htm", true},
      {"in/nested.htm", true},
      {"in/link.htm", false},
  };
  // Only an include leaves a report, as there the error stands inside a template that was being
  // read. As the main template or through a link, the same file leaves no report and no folder.
  for (const auto& [main, reported] : kCases) {
    SCOPED_TRACE(main);
    EXPECT_EQ(Run(std::string("a.fodt -o out/x.htm --template ") + main), 1);
    const std::string message = MessageOf("in/sub/big.htm", Status::kTemplateOverLimit);
    if (reported) {
      EXPECT_EQ(File("stderr"), WithReport(message, "out/x0001.htm"));
      // The mark has to open right after `big.`, inside the name that the include gives. In
      // `nested.htm` that include lies one template further down.
      EXPECT_THAT(File("out/x0001.htm"),
                  testing::AllOf(testing::ContainsRegex("include&#160;template=[a-z/]*big\\.<font"),
                                 HasSubstr("1620")));
      EXPECT_THAT(File("out/x.htm"), HasSubstr("x0001.htm"));
    } else {
      EXPECT_EQ(File("stderr"), message);
      EXPECT_FALSE(Exists("out"));
    }
    fs::remove_all(folder_.path() / "out");
  }
}

// The root and the file beside it were there before, and both must outlive a run that fails
// partway. The run without a limit at the end shows that the limits alone made the others fail.
TEST_F(Command, LeavesOnlyWhatWasThereWhenItCannotWriteEverything) {
  // Small pages, and a picture that is shown large.
  std::string text =
      R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
      R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
      R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
      R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
      R"( xmlns:xlink="http://www.w3.org/1999/xlink"><o:body><o:text><t:p>A picture)"
      R"(<draw:frame svg:width="2in" svg:height="2in"><draw:image xlink:href="a.png"/>)"
      R"(</draw:frame></t:p>)";
  for (int i = 0; i < 2000; ++i) text += "<t:p>The " + std::to_string(i) + "th line.</t:p>";
  folder_.Write("long.fodt", text + "</o:text></o:body></o:document>");
  const std::string arguments = "long.fodt -o out/x.htm --split 2000 --images bmp";
  // In blocks of the shell's: the first limit stops the first page, the second the picture.
  for (const char* limit : {"ulimit -f 1;", "ulimit -f 40;"}) {
    SCOPED_TRACE(limit);
    folder_.Write("out/other.txt", "other");
    folder_.Write("out/x.htm", "old");
    // A write past the file size limit raises SIGXFSZ, which by default ends a process. An exit
    // status of 1 together with a message means that the command goes on to tidy up after itself.
    EXPECT_EQ(Run(arguments, limit), 1);
    EXPECT_THAT(File("stderr"), HasSubstr("(status 47)"));
    EXPECT_EQ(Listing("out"), (std::set<std::string>{"other.txt", "x.htm"}));
    EXPECT_EQ(File("out/x.htm"), "old");
  }
  EXPECT_EQ(Run(arguments), 0);
  EXPECT_THAT(File("out/x.htm"), HasSubstr("x0003.htm"));
  EXPECT_GT(Listing("out").size(), 10U);
  // Temporary files have names that begin with a dot, so a dot here would be one that was left
  // behind.
  for (const std::string& name : Listing("out")) EXPECT_NE(name[0], '.') << name;
}

/// Tables in each other past what a page may nest, which the reader takes and the filter refuses.
std::string NestedPastTheBound() {
  // The openings are put in front and the closings behind, so 70 tables lie one in another and the
  // innermost cell is empty. The paragraph before them gives the run something to convert before
  // it fails.
  std::string tables;
  for (int i = 0; i < 70; ++i) tables = "<T:table><T:table-row><T:table-cell>" + tables;
  for (int i = 0; i < 70; ++i) tables += "</T:table-cell></T:table-row></T:table>";
  return R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
         R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
         R"( xmlns:T="urn:oasis:names:tc:opendocument:xmlns:table:1.0">)"
         R"(<o:body><o:text><t:p>Before</t:p>)" +
         tables + "</o:text></o:body></o:document>";
}

/// Enough paragraphs for pages to be written for a while.
std::string LongText(int paragraphs) {
  // The paragraphs are numbered from 0, so `LongText(100000)` ends in "The 99999th line.", which
  // other tests look for as proof that a page is whole.
  std::string text =
      R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
      R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><o:body><o:text>)";
  for (int i = 0; i < paragraphs; ++i) text += "<t:p>The " + std::to_string(i) + "th line.</t:p>";
  return text + "</o:text></o:body></o:document>";
}

/// Every file under `folder` with its bytes, and every symlink with its target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // The names are relative to `folder`, so snapshots of two folders can be compared. The two
  // output files of `Run` are left out at the top level, as each run changes them.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder);
    if (name == "stdout" || name == "stderr") continue;
    // Asked first because the questions after it follow a link: a link to a folder would otherwise
    // count as a folder, and a retargeted link would go unseen.
    if (entry.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory() || entry.is_fifo()) {
      // A FIFO is noted but not read, since opening one for reading waits until somebody writes to
      // it.
      files[name] = entry.is_directory() ? "folder" : "pipe";
    } else {
      files[name] = ReadFile(entry.path());
    }
  }
  return files;
}

// Each case fails at another stage: while converting, while writing, before writing, in folders
// that it made, by a signal and for want of a reader. The first run leaves good pages in `out`, so
// that there is something to spoil.
TEST_F(Command, LeavesEveryFileAsItWasWhenItFails) {
  folder_.Write("t.htm",
                "<link href=\"{## insert element=pragma.cssfile}\">{## insert element=body}");
  folder_.Write("deep.fodt", NestedPastTheBound());
  folder_.Write("long.fodt", LongText(20000));
  folder_.Write("outside/kept.htm", std::string(5000, 'k'));
  fs::create_directories(folder_.path() / "out");
  fs::create_symlink(folder_.path() / "outside/kept.htm", folder_.path() / "out/link.htm");
  ASSERT_EQ(mkfifo((folder_.path() / "out/pipe.htm").c_str(), S_IRWXU), 0);
  fs::copy(PAGEWRIGHT_SOURCE_DIR "/examples/templates", folder_.path() / "templates");
  ASSERT_EQ(Run("a.fodt -o out/x.htm --template t.htm"), 0);
  // The interrupt comes once some twenty pages have been written.
  const std::string interrupt =
      "& command=$!; while kill -0 $command && [ $(ls out | wc -l) -lt 24 ]; do sleep 0.01; done;"
      " kill -INT $command; wait $command";
  // Its reader opens the pipe and goes before the page, larger than the pipe holds, is written.
  const std::string readerGoes = "& command=$!; exec 3<out/pipe.htm; exec 3<&-; wait $command";
  // `message` is a part of standard error. It is empty for the interrupt, where the exit status
  // tells how the run ended.
  const struct {
    const char* name;
    std::string before, arguments, after;
    int exitStatus;
    const char* message;
  } kCases[] = {
      {"a document nested too deeply", "", "deep.fodt -o out/x.htm --template t.htm", "", 1,
       "(status 414)"},
      {"a root that is a symlink, past a limit", "ulimit -f 2;", "long.fodt -o out/link.htm", "", 1,
       "(status 47)"},
      {"a template that is the root", "cd templates;",
       "../a.fodt --template contents.htm -o chapter.htm", "", 1, "(status 405)"},
      {"new folders, past a limit", "ulimit -f 1;", "long.fodt -o new/a/b/x.htm", "", 1,
       "(status 47)"},
      {"an interrupt", "", "long.fodt -o out/x.htm --split 300", interrupt, 128 + SIGINT, ""},
      {"a root that is a pipe whose reader has gone", "", "long.fodt -o out/pipe.htm", readerGoes,
       1, "(status 418)"},
  };
  for (const auto& [name, before, arguments, after, exitStatus, message] : kCases) {
    SCOPED_TRACE(name);
    const auto was = Snapshot(folder_.path());
    // A shell without job control starts a background command with SIGINT ignored, so ending with
    // 130 takes a command that sets its own handling of the signal.
    EXPECT_EQ(Run(arguments, before, after), exitStatus);
    EXPECT_THAT(File("stderr"), HasSubstr(message));
    EXPECT_EQ(Snapshot(folder_.path()), was);
  }
}

/// Where a run beside the test is held.
enum class Moment {
  kRootBegun,    ///< The file that stands in for the root has appeared beside it.
  kMade,         ///< The file of the name given has been made: a piece, say.
  kRootInPlace,  ///< The root has been moved to its name.
  kReporting,    ///< It is saying how it went.
};

/// The command, run beside the test and held still at a moment, so that the test can do meanwhile
/// what another process might. Held once its root is in place, it prints into a full pipe, so that
/// it cannot end before the test lets it.
class HeldRun {
 public:
  // Sets the watch, starts the command, waits for the event and then holds the process. Nothing is
  // thrown or asserted when a step fails: `held()` is false, and the destructor ends the process.
  HeldRun(const fs::path& folder, const std::string& arguments, const fs::path& root,
          const std::string& as = "", Moment moment = Moment::kRootBegun)
      : root_(root), moment_(moment) {
    // The watch has to be there before the fork, as a quick run might otherwise make its file
    // before anybody looks.
    const int watch = inotify_init1(IN_CLOEXEC);
    // The folder is watched, not the file, which may not exist yet; so the folder of `root` must
    // exist before the run. A rename onto a name comes as IN_MOVED_TO and a new file as IN_CREATE.
    inotify_add_watch(watch, root.parent_path().c_str(),
                      IsAfterTheMove() ? IN_MOVED_TO : IN_CREATE);
    // `exec` puts the command in place of the shell, so that `process_` is the number of the
    // command itself and signals reach it. `as` may be a setpriv prefix, which in turn gives its
    // process to the command.
    std::string line =
        "cd '" + folder.string() + "' && exec " + as + " '" PAGEWRIGHT_COMMAND "' " + arguments;
    if (!IsAfterTheMove()) {
      // The output goes to a folder of its own, so that a snapshot of the folder under test shows
      // only what the command did there.
      line += " >'" + (output_.path() / "stdout").string() + "' 2>'" +
              (output_.path() / "stderr").string() + "'";
    } else {
      FillReportPipe();
    }
    process_ = fork();
    if (process_ == 0) {
      // dup2 makes copies without the close-on-exec flag, so the command keeps descriptors 1 and 2
      // while the two ends of the pipe itself close at exec.
      if (report_[1] >= 0) {
        dup2(report_[1], STDOUT_FILENO);
        dup2(report_[1], STDERR_FILENO);
      }
      execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
      _exit(127);
    }
    // The test's copy of the writing end has to go, or `DrainReportPipe` would not see the end of
    // the pipe when the command ends.
    if (report_[1] >= 0) close(std::exchange(report_[1], -1));
    held_ = AwaitEvent(watch) && Hold();
    // The temporary name is known only while the root is being written, so it stays empty for the
    // other moments.
    if (held_ && moment == Moment::kRootBegun) temporary_ = BeingWritten(root_);
    close(watch);
  }
  ~HeldRun() {
    // A test that left early by an ASSERT still has a stopped process here, and SIGKILL ends a
    // stopped one too. The check keeps out 0 and -1, which kill takes for a whole group or for
    // every process that it may signal.
    if (process_ > 0) Finish(SIGKILL);
    if (report_[0] >= 0) close(report_[0]);
  }

  /// Whether it was held at its moment.
  bool held() const { return held_; }
  /// The name that the root was written under when it was stopped.
  const fs::path& temporary() const { return temporary_; }

  /// Once the root is in place, no longer reads what it says, as a reader that has gone.
  void StopReading() { close(std::exchange(report_[0], -1)); }

  /// Lets it go on, after `signal` when that is not 0, and gives its exit status as a shell does.
  int Finish(int signal = 0) {
    // The signal is sent while the process is stopped and stays pending until SIGCONT, so the
    // command meets it at the moment where it was held and not some steps later.
    if (signal != 0) kill(process_, signal);
    kill(process_, SIGCONT);
    // The pipe is emptied before the wait: the command may be blocked in a write to it, and
    // waiting first would leave both sides waiting.
    if (report_[0] >= 0) DrainReportPipe();
    // Setting `process_` to 0 keeps the destructor from signalling a number that the system may
    // have given to another process since.
    waitpid(std::exchange(process_, 0), &status_, 0);
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  /// Standard output; once the root is in place, standard error as well.
  std::string Stdout() const {
    // After the move both streams go into one pipe, so this is where error messages are found too.
    return IsAfterTheMove() ? reportText_ : ReadFile(output_.path() / "stdout");
  }
  /// Only while the root is not in place.
  std::string Stderr() const { return ReadFile(output_.path() / "stderr"); }

 private:
  /// Fills a pipe up to the brim, so that the first write of the command waits.
  void FillReportPipe() {
    // `report_` keeps its -1 when no pipe can be made, and the descriptors are used only where
    // they are not negative.
    if (pipe2(report_, O_CLOEXEC) != 0) return;
    fcntl(report_[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, '-');
    ssize_t written = 0;
    // Ends when a write that may not block finds no room. In a pipe of 65,536 bytes that is after
    // 16 blocks; `filler_` keeps the sum, so that the filling can be told from the report later.
    while ((written = write(report_[1], block.data(), block.size())) > 0) {
      filler_ += static_cast<size_t>(written);
    }
    // The flag belongs to the open pipe and not to the descriptor, so the command would inherit
    // it; its writes would then fail at once instead of waiting.
    fcntl(report_[1], F_SETFL, 0);
  }

  /// Reads the pipe until the command closes it, and keeps what it wrote.
  void DrainReportPipe() {
    std::string bytes;
    std::array<char, 4096> block;
    for (ssize_t size; (size = read(report_[0], block.data(), block.size())) > 0;) {
      bytes.append(block.data(), static_cast<size_t>(size));
    }
    // What the command wrote follows the filling. The smaller of the two sizes keeps substr within
    // the string if less came out than was put in.
    reportText_ = bytes.substr(std::min(filler_, bytes.size()));
  }

  bool IsAfterTheMove() const {
    return moment_ == Moment::kRootInPlace || moment_ == Moment::kReporting;
  }

  bool AwaitEvent(int watch) const {
    // A root `x.htm` is first written under a name that begins with `.x.htm.`, so the first moment
    // is known by that prefix and the others by the name itself.
    const std::string hidden = "." + root_.filename().string() + ".";
    const auto awaited = [&](std::string_view name) {
      return moment_ == Moment::kRootBegun ? name.starts_with(hidden) : name == root_.filename();
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    alignas(inotify_event) std::array<char, 4096> events;
    while (std::chrono::steady_clock::now() < end && Running()) {
      // Waits a tenth of a second at most, so that the loop soon sees a command that has ended
      // without the awaited event, or that the minute is over.
      pollfd ready{.fd = watch, .events = POLLIN};
      if (poll(&ready, 1, 100) <= 0) continue;
      const ssize_t size = read(watch, events.data(), events.size());
      // One read may bring several events, each a fixed head with `len` bytes of name behind it. A
      // head of 16 bytes and a `len` of 16 put the next event 32 bytes on. A failed read gives -1
      // and the loop does not begin.
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(&events[at]);
        // An event about the folder itself has no name and a `len` of 0, and its `name` must not
        // be read.
        if (event->len > 0 && awaited(event->name)) return true;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return false;
  }

  bool Running() const {
    // WNOWAIT leaves an ended process to be collected, so that `Finish` still gets its status.
    // While the process runs, waitid succeeds and `si_pid` stays 0, which is why the structure is
    // cleared first.
    siginfo_t ended = {};
    return waitid(P_PID, process_, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
  }

  bool Hold() {
    // Here no SIGSTOP is needed: the full pipe holds the command in its write, and a signal sent
    // then arrives while it waits there.
    if (moment_ == Moment::kReporting) return AwaitPrinting();
    // kill returns before the process has stopped, so waitpid with WUNTRACED waits for the stop.
    // It also tells a stopped process from one that ended meanwhile.
    const bool stopped = kill(process_, SIGSTOP) == 0 &&
                         waitpid(process_, &status_, WUNTRACED) == process_ && WIFSTOPPED(status_);
    // The process ran on between the event and the stop, so the moment may have passed. The root
    // must still be under its temporary name, for which `BeingWritten` gives another name than the
    // root's, or the piece must still exist.
    switch (moment_) {
      case Moment::kRootBegun: return stopped && BeingWritten(root_) != root_;
      case Moment::kMade: return stopped && fs::exists(root_);
      default: return stopped;
    }
  }

  /// Waits until the command waits in a write to its standard output or error.
  bool AwaitPrinting() const {
    // Linux shows in this file the number of the call that a process waits in and then its
    // arguments in hexadecimal. On x86-64, where write is 1, a wait on standard output begins with
    // `1 0x1 `.
    const std::string writing = std::to_string(SYS_write) + " 0x";
    const std::string call = "/proc/" + std::to_string(process_) + "/syscall";
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end && Running()) {
      const std::string now = ReadFile(call);
      // The space after the digit keeps descriptor 0x1 apart from 0x10 and its like.
      if (now.starts_with(writing + "1 ") || now.starts_with(writing + "2 ")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  const TemporaryFolder output_;
  const fs::path root_;
  const Moment moment_;
  fs::path temporary_;
  pid_t process_ = 0;
  int status_ = 0;
  bool held_ = false;
  int report_[2] = {-1, -1};
  // How many bytes of filling lie in the pipe before the first byte of the report.
  size_t filler_ = 0;
  std::string reportText_;
};

/// `files` with each long content given by its size and a hash, as a failure shows it.
std::map<std::string, std::string> Briefly(std::map<std::string, std::string> files) {
  // Contents of up to 100 bytes stay readable in a failure, and longer ones are compared by size
  // and hash. Both sides of a comparison have to go through here. `files` is a copy, so the
  // caller's map stays whole.
  constexpr size_t kLong = 100;
  for (auto& [name, bytes] : files) {
    if (bytes.size() > kLong) {
      bytes = std::to_string(bytes.size()) + " bytes hashed to " +
              std::to_string(std::hash<std::string>{}(bytes));
    }
  }
  return files;
}

/// What may come to a name once the file there has gone: ext4 gives the new file the number of the
/// one that went, and a folder, a link or a pipe may get it too.
struct Newcomer {
  // `make` needs its path to be free, and `seen` must tell what `Snapshot` finds afterwards; the
  // two have to be changed together.
  const char* name;
  std::function<void(const fs::path&)> make;
  /// As `Snapshot` sees it, by names under that of the newcomer.
  std::map<std::string, std::string> seen;
};
// `FailsWhenAFileThatItMadeIsRemovedOrReplacedMeanwhile` takes these four by index, so a fifth has
// to be added there as well.
const Newcomer kNewcomers[] = {
    {"a file", [](const fs::path& path) { std::ofstream(path) << "other"; }, {{"", "other"}}},
    {"a folder",
     [](const fs::path& path) {
       fs::create_directory(path);
       std::ofstream(path / "inside") << "other";
     },
     {{"", "folder"}, {"/inside", "other"}}},
    {"a link",
     [](const fs::path& path) { fs::create_symlink("a.fodt", path); },
     {{"", "-> a.fodt"}}},
    {"a pipe", [](const fs::path& path) { mkfifo(path.c_str(), S_IRWXU); }, {{"", "pipe"}}},
};

/// What `newcomer` leaves at `name`.
std::map<std::string, std::string> SeenAt(const std::string& name, const Newcomer& newcomer) {
  // For `x.htm` and the folder it gives `x.htm` as "folder" and `x.htm/inside` as "other".
  std::map<std::string, std::string> seen;
  for (const auto& [under, bytes] : newcomer.seen) seen[name + under] = bytes;
  return seen;
}

// The run is held while its root has its temporary name, and the file at the final name is
// changed. The command must then give up with `kNameTaken`, leave the newcomer alone and take its
// own files away.
TEST_F(Command, PutsARootInPlaceOnlyOverWhatItsNameHeldWhenItBegan) {
  folder_.Write("long.fodt", LongText(100000));
  // The inner lambda copies the name and the bytes, as the outer one's parameters are gone by the
  // time a case runs it.
  const auto write = [&](const std::string& name, const std::string& bytes) {
    return [=, this] { folder_.Write(name, bytes); };
  };
  // A rename brings another file under the name. Writing to the name would have kept the file and
  // changed only its bytes.
  const auto renameOver = [&](const std::string& name) {
    return [=, this] {
      folder_.Write("new", "other");
      fs::rename(folder_.path() / "new", folder_.path() / name);
    };
  };
  const auto linked = [&] {
    folder_.Write("outside/kept.htm", "old");
    fs::create_directories(folder_.path() / "out");
    fs::create_symlink("../outside/kept.htm", folder_.path() / "out/link.htm");
  };
  // The cases share one folder and run in order, so what an earlier one left at `x.htm` has to go
  // first.
  const auto gone = [&] { fs::remove(folder_.path() / "x.htm"); };
  const auto archiveInto = [](const std::string& folder) {
    return "book.zip -o " + folder +
           "/list.htm --template " PAGEWRIGHT_SOURCE_DIR "/examples/templates/archive.htm";
  };
  const std::string archive = archiveInto("out");
  const auto archiveIn = [&](const std::string& folder) {
    return [=, this] {
      folder_.Write("book.zip", ZipOf({{"book.fodt", LongText(100000)}}));
      fs::create_directory(folder_.path() / folder);
    };
  };
  const auto goesAndComes = [&](const std::string& name, const Newcomer& newcomer) {
    return [=, this] {
      fs::remove(folder_.path() / name);
      newcomer.make(folder_.path() / name);
    };
  };
  // `written` may differ from the root of the command line: for a link it is the link's target,
  // and for an archive the root of a member. The hold and the change happen there, while `named`
  // is what the message calls it.
  struct Case {
    std::string name;
    std::function<void()> before;
    std::string arguments;
    std::string written;  ///< The root whose temporary file the run is held at.
    std::function<void()> meanwhile;
    int signal;
    std::string named;  ///< By the message, which there is none of after a signal.
    std::map<std::string, std::string> changed;  ///< What is not as it was before the run.
  };
  // The first case needs `x.htm` to be missing, so it stays first.
  std::vector<Case> cases = {
      {"a file comes where there was none",
       [] {},
       "long.fodt -o x.htm",
       "x.htm",
       write("x.htm", "other"),
       0,
       "x.htm",
       {{"x.htm", "other"}}},
      {"another file is renamed over the root",
       write("x.htm", "old"),
       "long.fodt -o x.htm",
       "x.htm",
       renameOver("x.htm"),
       0,
       "x.htm",
       {{"x.htm", "other"}}},
      {"another file is renamed over what the root links to",
       linked,
       "long.fodt -o out/link.htm",
       "outside/kept.htm",
       renameOver("outside/kept.htm"),
       0,
       "out/link.htm",
       {{"outside/kept.htm", "other"}}},
      {"another file is renamed over the root of an archive member",
       write("book.zip", ZipOf({{"book.fodt", LongText(100000)}})),
       archive,
       "out/list0002.htm",
       renameOver("out/list0002.htm"),
       0,
       "out/list0002.htm",
       {{"out/list0002.htm", "other"}}},
      {"a file comes to the root of an archive, whose member's root is in place by then",
       write("book.zip", ZipOf({{"book.fodt", LongText(100000)}})),
       archive,
       "out/list.htm",
       write("out/list.htm", "other"),
       0,
       "out/list.htm",
       {{"out/list.htm", "other"}}},
      {"an interrupt after a file came",
       gone,
       "long.fodt -o x.htm",
       "x.htm",
       write("x.htm", "other"),
       SIGINT,
       "",
       {{"x.htm", "other"}}},
  };
  // Adds two cases for each newcomer, one for a plain root and one for the root of an archive
  // member. With the six above and the one below that makes fifteen runs.
  for (const Newcomer& newcomer : kNewcomers) {
    const auto old = [this] {
      // The last newcomer may still be there as a folder, a link or a pipe. Written through the
      // link, "old" would end up in `a.fodt`.
      fs::remove_all(folder_.path() / "x.htm");
      folder_.Write("x.htm", "old");
    };
    cases.push_back({std::string("the root goes and ") + newcomer.name + " comes in its place", old,
                     "long.fodt -o x.htm", "x.htm", goesAndComes("x.htm", newcomer), 0, "x.htm",
                     SeenAt("x.htm", newcomer)});
    // Each in a folder of its own, so that the member's root has the same name.
    const std::string folder = std::string("member ") + newcomer.name;
    // An archive's first member has `list0002.htm` as its root here. The folder's name holds
    // spaces, so it is quoted for the shell in the arguments but not in `member`.
    const std::string member = folder + "/list0002.htm";
    cases.push_back(
        {std::string("the root of an archive member goes and ") + newcomer.name + " comes",
         archiveIn(folder), archiveInto("'" + folder + "'"), member, goesAndComes(member, newcomer),
         0, member, SeenAt(member, newcomer)});
  }
  cases.push_back({"the root of an archive member goes",
                   archiveIn("gone"),
                   archiveInto("gone"),
                   "gone/list0002.htm",
                   [&] { fs::remove(folder_.path() / "gone/list0002.htm"); },
                   0,
                   "gone/list0002.htm",
                   {}});
  // `expected` is the folder before the run with only the test's own change laid over it, so any
  // other difference is something that the command left or lost.
  for (const auto& [name, before, arguments, written, meanwhile, signal, named, changed] : cases) {
    SCOPED_TRACE(name);
    before();
    auto expected = Snapshot(folder_.path());
    for (const auto& [file, bytes] : changed) expected[file] = bytes;
    HeldRun run(folder_.path(), arguments, folder_.path() / written);
    ASSERT_TRUE(run.held());
    meanwhile();
    EXPECT_EQ(run.Finish(signal), signal == 0 ? 1 : 128 + signal);
    EXPECT_EQ(run.Stderr(), signal == 0 ? MessageOf(named, Status::kNameTaken) : "");
    EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
  }
}

// The move of the root to its name is the dividing line. A signal before it ends the run and
// undoes its work; a signal after it no longer counts, and the run reports success as if none had
// come.
TEST_F(Command, EndsAsItsRootStandsWhenAStopSignalComes) {
  folder_.Write("long.fodt", LongText(100000));
  folder_.Write("book.zip", ZipOf({{"book.fodt", LongText(100000)}}));
  folder_.Write("broken.htm", "{## repeat element=sections}");
  folder_.Write("x.htm", "old");
  folder_.Write("outside/kept.htm", "old");
  fs::create_directory(folder_.path() / "out");
  fs::create_symlink("../outside/kept.htm", folder_.path() / "out/link.htm");
  const std::string archive = "book.zip -o out/list.htm --template " PAGEWRIGHT_SOURCE_DIR
                              "/examples/templates/archive.htm";
  const std::string wrote = "Wrote x.htm and 1 more file\n";
  // `root` is as the command line names it and `written` is where the run is held. For the archive
  // case that is a member's root, in place while the archive's own is still to come.
  const struct {
    const char* name;
    std::string arguments;
    std::string root;
    std::string written;  ///< The root whose moment the run is held at.
    Moment moment;
    int signal;
    int exitStatus;
    std::string printed;  ///< A pattern.
  } kCases[] = {
      {"a hangup before the root is in place", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootBegun, SIGHUP, 128 + SIGHUP, ""},
      {"a termination before the root is in place", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootBegun, SIGTERM, 128 + SIGTERM, ""},
      {"a broken pipe before the root is in place", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootBegun, SIGPIPE, 128 + SIGPIPE, ""},
      {"a broken pipe once pieces are made", "long.fodt -o x.htm --split 5000", "x.htm",
       "x0003.htm", Moment::kMade, SIGPIPE, 128 + SIGPIPE, ""},
      {"an interrupt once the root has replaced another", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootInPlace, SIGINT, 0, wrote},
      {"a hangup once the root has replaced another", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootInPlace, SIGHUP, 0, wrote},
      {"a termination once the root has replaced another", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootInPlace, SIGTERM, 0, wrote},
      {"a broken pipe once the root has replaced another", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kRootInPlace, SIGPIPE, 0, wrote},
      {"an interrupt once the root of an archive member is in place", archive, "out/list.htm",
       "out/list0002.htm", Moment::kRootInPlace, SIGINT, 0,
       "Wrote out/list.htm and [0-9]+ more files\n"},
      {"an interrupt once what the root links to is replaced", "long.fodt -o out/link.htm",
       "out/link.htm", "outside/kept.htm", Moment::kRootInPlace, SIGINT, 0,
       "Wrote out/link.htm and 1 more file\n"},
      {"an interrupt while it says what it wrote", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kReporting, SIGINT, 0, wrote},
      {"a broken pipe while it says what it wrote", "long.fodt -o x.htm", "x.htm", "x.htm",
       Moment::kReporting, SIGPIPE, 0, wrote},
      {"an interrupt once the page on a broken template is in place",
       "long.fodt -o x.htm --template broken.htm", "x.htm", "x.htm", Moment::kRootInPlace, SIGINT,
       1, "pagewright: broken.htm:1:5: [^\n]+ \\(status 1566\\); the report is x[0-9a-f]+\\.htm\n"},
  };
  for (const auto& [name, arguments, root, written, moment, signal, exitStatus, printed] : kCases) {
    SCOPED_TRACE(name);
    const auto was = Snapshot(folder_.path());
    HeldRun run(folder_.path(), arguments, folder_.path() / written, "", moment);
    ASSERT_TRUE(run.held());
    EXPECT_EQ(run.Finish(signal), exitStatus);
    EXPECT_THAT(run.Stdout(), MatchesRegex(printed));
    // At these two moments nothing is final yet, so the folder must be as it was and both streams
    // empty.
    if (moment == Moment::kRootBegun || moment == Moment::kMade) {
      EXPECT_EQ(run.Stderr(), "");
      EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(was));
      continue;
    }
    // A page that was cut short would lack the last line of the document. The template error exits
    // with 1 and puts a page about the error in place instead.
    const std::string shown = exitStatus == 0 ? "The 99999th line." : "error";
    EXPECT_THAT(VisibleText(File(written)), HasSubstr(shown));
    // Taken from `root` and not from `written`, as the pieces lie beside the name that was given,
    // even where that is a link into another folder. For a bare name the parent is empty and
    // `Listing` takes the test's own folder.
    const fs::path folder = fs::path(root).parent_path();
    std::map<std::string, std::string> pages;
    for (const std::string& file : Listing(folder)) {
      EXPECT_NE(file[0], '.') << file;
      if (fs::is_regular_file(folder_.path() / folder / file)) pages[file] = File(folder / file);
    }
    EXPECT_EQ(LinkFault(pages), "");
  }
}

// The reading end is closed before the command starts, so its first write fails. The pages are in
// place by then, and that decides the exit status.
TEST_F(Command, SucceedsWhenNothingReadsWhatItSays) {
  int report[2];
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
  close(report[0]);
  const pid_t process = fork();
  if (process == 0) {
    dup2(report[1], STDOUT_FILENO);
    // The status 127 here would fail the check below, so a failed chdir cannot pass for success.
    if (chdir(folder_.path().c_str()) != 0) _exit(127);
    execl(PAGEWRIGHT_COMMAND, "pagewright", "a.fodt", "-o", "x.htm", nullptr);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  ASSERT_EQ(waitpid(process, &status, 0), process);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(VisibleText(File("x.htm")), HasSubstr("Größe"));

  // Nor when its reader goes while it says it.
  folder_.Write("long.fodt", LongText(100000));
  HeldRun run(folder_.path(), "long.fodt -o y.htm", folder_.path() / "y.htm", "",
              Moment::kReporting);
  ASSERT_TRUE(run.held());
  // Closes the reading end while the command waits in its write, which makes that write fail.
  // `Finish` then finds no descriptor and skips the draining.
  run.StopReading();
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_THAT(VisibleText(File("y.htm")), HasSubstr("The 99999th line."));
  for (const std::string& name : Listing("")) EXPECT_NE(name[0], '.') << name;
}

// Two runs meet in one name: `a0002.htm` is the root of the held run and a piece of the other. The
// one that gets there first keeps it, and the held one must fail without touching it.
TEST_F(Command, FailsWhereAnotherRunHasPutAPieceUnderItsRootsName) {
  folder_.Write("book.fodt", LongText(100000));
  folder_.Write("short.fodt", LongText(2000));
  const auto was = Snapshot(folder_.path());
  HeldRun book(folder_.path(), "book.fodt -o a0002.htm", folder_.path() / "a0002.htm");
  ASSERT_TRUE(book.held());
  ASSERT_EQ(Run("short.fodt -o a.htm --split 3000"), 0) << File("stderr");
  std::map<std::string, std::string> pages;
  for (const auto& [name, bytes] : Snapshot(folder_.path())) {
    // Sets the files of the held run apart: its hidden temporary file and its pieces, whose names
    // begin with the stem `a0002` and go on with more digits. `a0002.htm` itself belongs to the
    // other run.
    const bool ofTheBook =
        name.starts_with(".") || (name.starts_with("a0002") && name != "a0002.htm");
    if (!was.contains(name) && !ofTheBook) {
      pages[name] = bytes;
    }
  }
  ASSERT_TRUE(pages.contains("a0002.htm"));
  ASSERT_GT(pages.size(), 3U);
  EXPECT_EQ(book.Finish(), 1);
  EXPECT_EQ(book.Stderr(), MessageOf("a0002.htm", Status::kNameTaken));
  // The end state is what was there before and the other run's pages, nothing of the held run.
  auto expected = was;
  expected.insert(pages.begin(), pages.end());
  EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
  EXPECT_EQ(LinkFault(pages), "");
}

// The same root comes twice in the list, so that the second run has to replace what the first one
// made.
TEST_F(Command, ReplacesWhatARootNamesAndConvertsAgainWhatItConvertedOnce) {
  folder_.Write("outside/kept.htm", "old");
  fs::create_directories(folder_.path() / "out");
  fs::create_symlink(folder_.path() / "outside/kept.htm", folder_.path() / "out/link.htm");
  // 246 letters and `.htm` make 250 bytes. A piece adds four digits and comes to 254, one below
  // the 255 that Linux file systems commonly allow for a name.
  const std::string longest = "out/" + std::string(246, 'n') + ".htm";
  for (const std::string& root : {longest, longest, std::string("out/link.htm")}) {
    EXPECT_EQ(Run("a.fodt -o " + root), 0) << File("stderr");
    EXPECT_THAT(VisibleText(File(root)), HasSubstr("Größe"));
  }
  // The page replaces what the link leads to, and the link itself stays.
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "out/link.htm"));
  EXPECT_THAT(File("outside/kept.htm"), HasSubstr("Größe"));
  for (const std::string& name : Listing("out")) EXPECT_NE(name[0], '.') << name;
}

// Proves that no leftovers exist by following the links: a file in `out` that no page names must
// have come from the member that failed.
TEST_F(Command, LeavesNothingOfAnArchiveMemberThatFails) {
  folder_.Write("both.zip", ZipOf({{"good.fodt", kText}, {"deep.fodt", NestedPastTheBound()}}));
  ASSERT_EQ(Run("both.zip -o out/list.htm --template " PAGEWRIGHT_SOURCE_DIR
                "/examples/templates/archive.htm"),
            0)
      << File("stderr");
  // The listing itself is the start, as no page has to link to it.
  std::set<std::string> named = {"list.htm"};
  for (const std::string& name : Listing("out")) {
    for (const auto& [element, attribute] :
         {std::pair{"a", "href"}, {"link", "href"}, {"img", "src"}}) {
      for (const std::string& value : AttributeValues(File("out/" + name), element, attribute)) {
        // Cuts the fragment, so `list0002.htm#part` counts as `list0002.htm`. Without a `#`, find
        // gives npos and the value stays whole.
        named.insert(value.substr(0, value.find('#')));
      }
    }
  }
  const std::set<std::string> files = Listing("out");
  for (const std::string& name : files) {
    EXPECT_TRUE(named.contains(name)) << name;
    EXPECT_NE(File("out/" + name), "") << name;
  }
  EXPECT_EQ(File("stdout"),
            "Wrote out/list.htm and " + std::to_string(files.size() - 1) + " more files\n");
}

// An archive item that could not be converted.

/// The line that names an item of items.zip that could not be converted, and what went wrong.
std::string Unconverted(const std::string& item, const std::string& cause, Status status) {
  // Hands the whole subject to `MessageOf` in place of a file name. With a cause it reads
  // "items.zip: item a.fodt could not be converted: in/none.htm: " and then the library's text.
  const std::string subject = "items.zip: item " + item + " could not be converted";
  return MessageOf(cause.empty() ? subject : subject + ": " + cause, status);
}

/// A listing that links each item, converted with `itemTemplate`.
std::string ListingWith(const std::string& itemTemplate) {
  // Gives one line for each item. The template is looked for beside the listing, so `broken.htm`
  // in a listing under `in` is reported as `in/broken.htm`.
  return "{## repeat element=sections}<a href=\"{## link element=decompressedfile template=" +
         itemTemplate + "}\">{## insert element=fullname}</a>\n{## /repeat}";
}

// An item that fails does not fail the run: the exit status stays 0, the item gets a line on
// standard error, and its link in the listing is left empty.
TEST_F(Command, NamesEachArchiveItemThatItCouldNotConvertAndSucceeds) {
  folder_.Write("items.zip", ZipOf({{"a.fodt", kText},
                                    {"b/deep.fodt", NestedPastTheBound()},
                                    {"notes.txt", "not a document"}}));
  folder_.Write("in/item.htm", "{## insert element=sections.1.body}");
  folder_.Write("in/broken.htm", "<p>\n  {## if element=title}x");
  folder_.Write("in/broken-list.htm", ListingWith("broken.htm"));
  folder_.Write("in/missing-list.htm", ListingWith("none.htm"));
  folder_.Write("in/good-list.htm", ListingWith("item.htm"));
  fs::create_symlink("loop.htm", folder_.path() / "in/loop.htm");
  folder_.Write("in/loop-list.htm", ListingWith("loop.htm"));
  folder_.Write(
      "in/each-list.htm",
      "<a href=\"{## link element=sections.1.decompressedfile template=broken.htm}\">a</a>"
      "<a href=\"{## link element=sections.2.decompressedfile template=item.htm}\">b</a>");
  const std::string brokenIf = "in/broken.htm:2:7";
  const std::string deeper = Unconverted("b/deep.fodt", "", Status::kNestedTooDeep);
  const std::string notes = Unconverted("notes.txt", "", Status::kUnknownFormat);
  const auto looped = [](const std::string& item) {
    return "pagewright: items.zip: item " + item +
           " could not be converted: in/loop.htm: the name leads round a loop of symbolic links "
           "(status 400)\n";
  };
  // `lines` follows the order of the items in the archive. `notes.txt` has a line and a link at
  // once, since its link leads to the page that says that it is no document.
  const struct {
    const char* name;
    const char* arguments;
    std::string lines;
    std::vector<bool> linked;  ///< Of each link of the listing.
  } kCases[] = {
      {"a broken template",
       "--template in/broken-list.htm",
       Unconverted("a.fodt", brokenIf, Status::kUnclosedIf) +
           Unconverted("b/deep.fodt", brokenIf, Status::kUnclosedIf) + notes,
       {false, false, true}},
      {"a missing template",
       "--template in/missing-list.htm",
       Unconverted("a.fodt", "in/none.htm", Status::kTemplateNotFound) +
           Unconverted("b/deep.fodt", "in/none.htm", Status::kTemplateNotFound) + notes,
       {false, false, true}},
      {"a template whose name leads round a loop",
       "--template in/loop-list.htm",
       looped("a.fodt") + looped("b/deep.fodt") + notes,
       {false, false, true}},
      {"a good template, and only a document that fails in it",
       "--template in/good-list.htm",
       deeper + notes,
       {true, false, true}},
      {"the same without callbacks",
       "--template in/good-list.htm --option 54=0",
       deeper + notes,
       {true, false, true}},
      {"each item with a template of its own, and its own cause",
       "--template in/each-list.htm",
       Unconverted("a.fodt", brokenIf, Status::kUnclosedIf) + deeper,
       {false, false}},
  };
  for (const auto& [name, arguments, lines, linked] : kCases) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run(std::string("items.zip -o out/list.htm --flavour 20 ") + arguments), 0);
    EXPECT_EQ(File("stderr"), lines);
    EXPECT_THAT(File("stdout"), MatchesRegex("Wrote out/list.htm( and [0-9]+ more files?)?\n"));
    // An item without a page keeps its `a` element with an empty `href`, so the flags line up with
    // the items by position.
    std::vector<bool> hasLink;
    for (const std::string& href : AttributeValues(File("out/list.htm"), "a", "href")) {
      hasLink.push_back(!href.empty());
      EXPECT_TRUE(href.empty() || Exists("out/" + href)) << href;
    }
    EXPECT_EQ(hasLink, linked);
    fs::remove_all(folder_.path() / "out");
  }

  // An item that is not a document still leads to the page that says so.
  ASSERT_EQ(Run("items.zip -o out/list.htm --flavour 20 --template in/good-list.htm"), 0);
  EXPECT_THAT(File("out/" + AttributeValues(File("out/list.htm"), "a", "href").at(2)),
              HasSubstr(DAGetErrorString(Status::kNotADocument)));
}

/// An OpenDocument text package with `content` as its content.
std::string PackageOf(const std::string& content) {
  return ZipOf({{"mimetype", "application/vnd.oasis.opendocument.text"},
                {"content.xml", content},
                {"META-INF/manifest.xml", "<manifest/>"}});
}

TEST_F(Command, NamesEachArchiveItemThatItCannotOpenAndLinksItToThePageThatSaysSo) {
  const std::string content =
      R"(<o:document-content xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
      R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
      R"(<o:body><o:text><t:p>Größe</t:p></o:text></o:body></o:document-content>)";
  const std::string package = PackageOf(content);
  // Each archive lies in the next, and the innermost is past the depth that documents may nest.
  std::string nested = kText;
  std::string within;
  // Eight rounds, each of which wraps the bytes so far as the entry `in.zip` of a new archive and
  // adds one more `in.zip` to the name. The message goes from the innermost outwards and ends in
  // `deep.zip`.
  for (int depth = 0; depth < 8; ++depth) {
    nested = ZipOf({{"in.zip", nested}});
    within += depth == 0 ? "in.zip" : " in in.zip";
  }
  // The order matters. Standard error and the links follow it, `links[4]` below is `good.odt`,
  // `kItems[1]` is the second section, and `too-large.fodt` must be last because its header is the
  // one that is changed.
  const struct {
    const char* name;
    std::string bytes;
    std::string line;  ///< Empty for a document that it converts.
    bool hasPage;      ///< Of its own, else it leads to the page that says that it is none.
  } kItems[] = {
      {"book.epub", ZipOf({{"mimetype", "application/epub+zip"}, {"a.xhtml", "<p/>"}}),
       "pagewright: items.zip: item book.epub could not be converted: this is an EPUB "
       "publication, not an OpenDocument text or spreadsheet (status 410)\n",
       false},
      {"cut.odt", PackageOf(content.substr(0, content.size() / 2)),
       Unconverted("cut.odt", "", Status::kDamaged), false},
      {"deep.zip", nested, Unconverted(within + " in deep.zip", "", Status::kNestedTooDeep), true},
      {"empty.odt", "", Unconverted("empty.odt", "", Status::kUnknownFormat), false},
      {"good.odt", package, "", true},
      {"inner.zip", ZipOf({{"x.odt", package.substr(0, package.size() / 2)}}),
       Unconverted("x.odt in inner.zip", "", Status::kDamaged), true},
      {"notes.txt", "not a document", Unconverted("notes.txt", "", Status::kUnknownFormat), false},
      {"short.odt", package.substr(0, package.size() / 2),
       Unconverted("short.odt", "", Status::kDamaged), false},
      {"too-large.fodt", kText, Unconverted("too-large.fodt", "", Status::kTooLarge), false},
  };
  std::vector<std::pair<std::string, std::string>> entries;
  std::string lines;
  for (const auto& item : kItems) {
    entries.emplace_back(item.name, item.bytes);
    lines += item.line;
  }
  // The last entry claims to hold more than an item may.
  constexpr size_t kClaimedSize = 24;
  std::string zip = ZipOf(entries);
  // Finds the last central directory header by its signature. The uncompressed size lies 24 bytes
  // into it, the lowest byte first, so the new bytes claim 0x7FFFFFFF, which is 2,147,483,647
  // bytes.
  zip.replace(zip.rfind("PK\x01\x02") + kClaimedSize, 4, "\xFF\xFF\xFF\x7F");
  folder_.Write("items.zip", zip);

  ASSERT_EQ(Run("items.zip -o out/list.htm --template " PAGEWRIGHT_SOURCE_DIR
                "/examples/templates/archive.htm"),
            0);
  EXPECT_EQ(File("stderr"), lines);
  EXPECT_THAT(File("stdout"), MatchesRegex("Wrote out/list.htm and [0-9]+ more files\n"));
  const std::vector<std::string> links = AttributeValues(File("out/list.htm"), "a", "href");
  ASSERT_EQ(links.size(), std::size(kItems));
  // The first item, an EPUB, gets no page of its own, so its link shows which page is shared by
  // the items that are no documents. The others are compared with it.
  const std::string errorPage = links[0];
  EXPECT_THAT(File("out/" + errorPage), HasSubstr(DAGetErrorString(Status::kNotADocument)));
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i] != errorPage, kItems[i].hasPage) << kItems[i].name;
  }
  EXPECT_THAT(VisibleText(File("out/" + links[4])), HasSubstr("Größe"));

  // However many links lead to an item, it is named once.
  folder_.Write("twice.htm",
                "<a href=\"{## link element=sections.2.decompressedfile}\">1</a>"
                "<a href=\"{## link element=sections.2.decompressedfile}\">2</a>");
  ASSERT_EQ(Run("items.zip -o twice/list.htm --template twice.htm"), 0);
  EXPECT_EQ(File("stderr"), kItems[1].line);
}

TEST_F(Command, NamesAnItemOfAnInnerArchiveWithTheArchiveThatHoldsIt) {
  // The failing document lies one archive deeper, and its name alone would not say where to look.
  folder_.Write("items.zip", ZipOf({{"sub/inner.zip", ZipOf({{"deep.fodt", NestedPastTheBound()}})},
                                    {"a.fodt", kText}}));
  ASSERT_EQ(Run("items.zip -o out/list.htm --template " PAGEWRIGHT_SOURCE_DIR
                "/examples/templates/archive.htm"),
            0);
  EXPECT_EQ(File("stderr"), Unconverted("deep.fodt in sub/inner.zip", "", Status::kNestedTooDeep));
}

// The file that may not be read is named in both cases, whether it is the item's template itself
// or is included by one.
TEST_F(Command, NamesAnArchiveItemWhoseTemplateItMayNotReadAndSucceeds) {
  folder_.Write("items.zip", ZipOf({{"a.fodt", kText}}));
  folder_.Write("in/secret.htm", "{## insert element=sections.1.body}");
  folder_.Write("in/includes.htm", "<p>{## include template=secret.htm}</p>");
  fs::permissions(folder_.path() / "in/secret.htm", fs::perms::none);
  std::string as = "";
  // The superuser may read a file whatever its permissions say, so the command is run as user
  // 65534. That user needs to write here, which is why the folders are opened to everybody.
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs setpriv";
    fs::permissions(folder_.path(), fs::perms::all);
    fs::permissions(folder_.path() / "in", fs::perms::all);
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  for (const char* itemTemplate : {"secret.htm", "includes.htm"}) {
    SCOPED_TRACE(itemTemplate);
    folder_.Write("in/list.htm", ListingWith(itemTemplate));
    // `as` ends without a semicolon, so it becomes a prefix of the command and does not run by
    // itself.
    EXPECT_EQ(Run("items.zip -o out/list.htm --flavour 20 --template in/list.htm", as), 0);
    EXPECT_EQ(File("stderr"), Unconverted("a.fodt", "in/secret.htm", Status::kAccessDenied));
    EXPECT_EQ(File("stdout"), "Wrote out/list.htm\n");
    EXPECT_EQ(AttributeValues(File("out/list.htm"), "a", "href"), std::vector<std::string>{""});
    fs::remove_all(folder_.path() / "out");
  }
}

// A root replaced by a rename needs only a writable folder, which `x.htm` has. The command must
// refuse all the same, as the file itself is read-only.
TEST_F(Command, SaysSoWhenItMayNotWriteTheRootOrMakeItsFolder) {
  folder_.Write("x.htm", "old");
  constexpr fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(folder_.path() / "x.htm", kReadOnly);
  fs::create_directories(folder_.path() / "locked");
  fs::permissions(folder_.path() / "locked", kReadOnly | fs::perms::owner_exec |
                                                 fs::perms::group_exec | fs::perms::others_exec);
  // The superuser may write anything, so the command runs as somebody else.
  std::string as = "";
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs setpriv";
    fs::permissions(folder_.path(), fs::perms::all);
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  // A file that may not be written, a new file in a folder that may not be written, and folders
  // that cannot be made there. The message names the root as given in each case.
  for (const char* root : {"x.htm", "locked/x.htm", "locked/new/deep/x.htm"}) {
    EXPECT_EQ(Run(std::string("a.fodt -o ") + root, as), 1);
    EXPECT_EQ(File("stderr"), "pagewright: " + std::string(root) + ": " +
                                  std::string(DAGetErrorString(Status::kAccessDenied)) +
                                  " (status 402)\n");
  }
  EXPECT_EQ(File("x.htm"), "old");
  // The exact listing shows that no temporary file and no style sheet stayed; stdout and stderr
  // come from `Run`.
  EXPECT_EQ(Listing(""),
            (std::set<std::string>{"a.fodt", "a.png", "locked", "stderr", "stdout", "x.htm"}));
  EXPECT_EQ(Listing("locked"), std::set<std::string>{});
}

TEST_F(Command, NamesATemplateThatItMayNotRead) {
  folder_.Write("sub.htm", "{## insert element=body}");
  fs::permissions(folder_.path() / "sub.htm", fs::perms::none);
  folder_.Write("link.htm", "{## link template=sub.htm}x{## /link}");
  folder_.Write("include.htm", "{## include template=sub.htm}");
  std::string as = "";
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs setpriv";
    fs::permissions(folder_.path(), fs::perms::all);
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  for (const char* linking : {"link.htm", "include.htm"}) {
    SCOPED_TRACE(linking);
    EXPECT_EQ(Run(std::string("a.fodt -o out/x.htm --flavour 20 --template ") + linking, as), 1);
    const std::string message = MessageOf("sub.htm", Status::kAccessDenied);
    // Both ways name the unreadable file. Only the include leaves a report, as it fails inside a
    // template that is being read.
    EXPECT_EQ(File("stderr"), linking == std::string("include.htm")
                                  ? WithReport(message, "out/x0001.htm")
                                  : message);
  }
}

TEST_F(Command, NamesAMissingTemplateAndALoopForWhatTheyAre) {
  folder_.Write("in/include.htm", "a{## include template=nosuch.htm}");
  EXPECT_EQ(Run("a.fodt -o out/x.htm --template in/include.htm"), 1);
  // The report marks the include.
  EXPECT_EQ(File("stderr"),
            WithReport(MessageOf("in/nosuch.htm", Status::kTemplateNotFound), "out/x0001.htm"));
  EXPECT_THAT(File("out/x0001.htm"), HasSubstr("1564"));

  // The link names itself, so opening it fails after the system has followed it too often. The
  // name exists, and the message has to tell this from a missing template.
  fs::create_symlink("loop.htm", folder_.path() / "loop.htm");
  folder_.Write("include.htm", "{## include template=loop.htm}");
  folder_.Write("link.htm", "{## link template=loop.htm}");
  for (const char* used : {"loop.htm", "include.htm", "link.htm"}) {
    SCOPED_TRACE(used);
    EXPECT_EQ(Run(std::string("a.fodt -o loop/x.htm --template ") + used), 1);
    const std::string message =
        "pagewright: loop.htm: the name leads round a loop of symbolic links (status 400)\n";
    EXPECT_EQ(File("stderr"),
              used == std::string("include.htm") ? WithReport(message, "loop/x0001.htm") : message);
  }
}

TEST_F(Command, SaysSoWhenAFolderKeepsTheRootForAnother) {
  // chown to another user takes the superuser, so there is no way to run this as an ordinary one.
  if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "needs the superuser, and setpriv";
  }
  // Anybody may write into the folder and into the file, but only the file's owner may replace it.
  constexpr uid_t kOwner = 65533, kUs = 65534;
  const std::string as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  // In a folder with the sticky bit a file may be renamed over or removed only by its owner, the
  // folder's owner or the superuser. Write permission on the file does not help.
  fs::permissions(folder_.path(), fs::perms::all | fs::perms::sticky_bit);
  const fs::path root = folder_.Write("x.htm", "old");
  fs::permissions(root, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::add);
  folder_.Write("deep.fodt", NestedPastTheBound());
  folder_.Write("long.fodt", LongText(100000));
  const auto was = Snapshot(folder_.path());

  // Known before the work: a document that would fail later is not converted.
  ASSERT_EQ(chown(root.c_str(), kOwner, kOwner), 0);
  // The document would fail with `kNestedTooDeep` if it were converted, so `kAccessDenied` shows
  // that the root was looked at first.
  EXPECT_EQ(Run("deep.fodt -o x.htm", as), 1);
  EXPECT_EQ(File("stderr"), MessageOf("x.htm", Status::kAccessDenied));
  EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(was));

  // Known only at the end, as the file changes hands meanwhile.
  ASSERT_EQ(chown(root.c_str(), kUs, kUs), 0);
  // The file belongs to the command's user when the run begins, so the early check passes, and the
  // refusal comes with the move at the end.
  HeldRun run(folder_.path(), "long.fodt -o x.htm", root, as);
  ASSERT_TRUE(run.held());
  ASSERT_EQ(chown(root.c_str(), kOwner, kOwner), 0);
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_EQ(run.Stderr(), MessageOf("x.htm", Status::kAccessDenied));
  EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(was));

  // Another's file is renamed over it meanwhile: the name has come to hold another file.
  ASSERT_EQ(chown(root.c_str(), kUs, kUs), 0);
  HeldRun renamed(folder_.path(), "long.fodt -o x.htm", root, as);
  ASSERT_TRUE(renamed.held());
  const fs::path others = folder_.Write("new", "others");
  ASSERT_EQ(chown(others.c_str(), kOwner, kOwner), 0);
  // The owner is changed before the rename, so the name goes in one step from the command's file
  // to another's. The answer is then `kNameTaken`, not `kAccessDenied`.
  fs::rename(others, root);
  EXPECT_EQ(renamed.Finish(), 1);
  EXPECT_EQ(renamed.Stderr(), MessageOf("x.htm", Status::kNameTaken));
  auto expected = was;
  expected["x.htm"] = "others";
  EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
}

// The folder is made read-only while the run is held, so that the command can neither finish nor
// remove what it made. It has to list the leftovers by name.
TEST_F(Command, SaysWhichFilesThatItMadeItCouldNotRemove) {
  if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "needs the superuser, and setpriv";
  }
  // The superuser may remove anything, so the command runs as somebody else.
  const std::string as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  fs::permissions(folder_.path(), fs::perms::all);
  folder_.Write("long.fodt", LongText(100000));
  fs::create_directory(folder_.path() / "elsewhere");
  const auto pointLinkAt = [&](const char* folder) {
    fs::remove(folder_.path() / "link");
    fs::create_directory_symlink(folder, folder_.path() / "link");
  };
  // Stopped by a signal, it says so too before it ends by it. Named through a link that comes to
  // lead elsewhere, they are still where it made them.
  for (const auto& [signal, named] :
       {std::pair{0, "out"}, {SIGINT, "out"}, {0, "link"}, {SIGPIPE, "link"}}) {
    SCOPED_TRACE(testing::Message() << signal << " " << named);
    const std::string root = std::string(named) + "/x.htm";
    fs::remove_all(folder_.path() / "out");
    fs::create_directory(folder_.path() / "out");
    fs::permissions(folder_.path() / "out", fs::perms::all);
    pointLinkAt("out");
    // Held when the style sheet appears. The root has its temporary name by then, which makes the
    // two files that the message counts.
    HeldRun run(folder_.path(), "long.fodt -o " + root, folder_.path() / "out/x0001.css", as,
                Moment::kMade);
    ASSERT_TRUE(run.held());
    const fs::path temporary = BeingWritten(folder_.path() / "out/x.htm");
    ASSERT_NE(temporary, folder_.path() / "out/x.htm");
    // Removing a file takes write permission on its folder, not on the file.
    fs::permissions(folder_.path() / "out", fs::perms::all & ~fs::perms::owner_write &
                                                ~fs::perms::group_write & ~fs::perms::others_write);
    // The link no longer leads to where the files are. They must still be named as leftovers, and
    // nothing may be touched in `elsewhere`.
    pointLinkAt("elsewhere");
    EXPECT_EQ(run.Finish(signal), signal == 0 ? 1 : 128 + signal);
    // Given back so that the folder can be emptied for the next round.
    fs::permissions(folder_.path() / "out", fs::perms::all);
    const std::string message =
        signal == 0
            ? MessageOf(root, Status::kAccessDenied)
            : "pagewright: " + root + ": the conversion was stopped by a signal (status 32)\n";
    // Named as the command line named them, in the folder that its name led to when it began.
    const std::string left = "2 files that it made could not be removed from " +
                             std::string(named) + ": " + temporary.filename().string() +
                             ", x0001.css";
    // The list of leftovers goes on the same line as the error, in place of its line feed.
    EXPECT_EQ(run.Stderr(), message.substr(0, message.size() - 1) + "; " + left + "\n");
    EXPECT_EQ(Listing("out"), (std::set<std::string>{temporary.filename(), "x0001.css"}));
    EXPECT_EQ(Listing("elsewhere"), std::set<std::string>{});
  }
}

TEST_F(Command, FailsWhenAFileThatItMadeIsRemovedOrReplacedMeanwhile) {
  folder_.Write("long.fodt", LongText(100000));
  const auto was = Snapshot(folder_.path());
  for (const bool piece : {true, false}) {
    // The null pointer stands for a file that goes with nothing in its place. It is cast so that
    // the list has one element type. With the two values of `piece` this makes ten runs.
    for (const Newcomer* newcomer : {static_cast<const Newcomer*>(nullptr), &kNewcomers[0],
                                     &kNewcomers[1], &kNewcomers[2], &kNewcomers[3]}) {
      SCOPED_TRACE(testing::Message()
                   << (piece ? "the style sheet" : "the root's temporary file") << " goes"
                   << (newcomer ? std::string(" and ") + newcomer->name + " comes" : ""));
      const fs::path piecePath = folder_.path() / "x0001.css";
      HeldRun run(folder_.path(), "long.fodt -o x.htm",
                  piece ? piecePath : folder_.path() / "x.htm", "",
                  piece ? Moment::kMade : Moment::kRootBegun);
      ASSERT_TRUE(run.held());
      // The temporary name is not known beforehand, so it is taken from the held run.
      const fs::path gone = piece ? piecePath : run.temporary();
      fs::remove(gone);
      if (newcomer) newcomer->make(gone);
      EXPECT_EQ(run.Finish(), 1);
      EXPECT_EQ(run.Stderr(), MessageOf(gone.filename(), Status::kMadeFileReplaced));
      auto expected = was;
      // The newcomer is expected to stay: the command removes what it made, not what has since
      // come to the same name.
      if (newcomer) expected.merge(SeenAt(gone.filename(), *newcomer));
      EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
      fs::remove_all(gone);
    }
  }
}

// The root is named through a link that is pointed from `a` to `b` during the run. What was begun
// in `a` has to be finished or removed there, and `b` must stay empty throughout.
TEST_F(Command, FindsWhatItMadeWhereItsRootsNameLedWhenItBegan) {
  folder_.Write("long.fodt", LongText(100000));
  const fs::path link = folder_.path() / "link";
  const auto pointLinkAt = [&](const char* folder) {
    fs::remove(link);
    fs::create_directory_symlink(folder, link);
  };
  const std::string arguments = "long.fodt -o link/x.htm --split 5000";
  const struct {
    const char* name;
    std::string written;  ///< Where the run is held.
    Moment moment;
    const char* removed;  ///< A file that goes once the link leads elsewhere.
    int signal;
    int exitStatus;
    std::string message;  ///< Where the root is not put in place.
  } kCases[] = {
      {"as the root is begun", "a/x.htm", Moment::kRootBegun, nullptr, 0, 0, ""},
      {"once pieces are made", "a/x0003.htm", Moment::kMade, nullptr, 0, 0, ""},
      {"once the root is in place", "a/x.htm", Moment::kRootInPlace, nullptr, 0, 0, ""},
      {"and a piece that it made goes", "a/x0003.htm", Moment::kMade, "a/x0001.css", 0, 1,
       MessageOf("link/x0001.css", Status::kMadeFileReplaced)},
      {"and an interrupt comes", "a/x0003.htm", Moment::kMade, nullptr, SIGINT, 128 + SIGINT, ""},
      {"and a broken pipe is sent", "a/x0003.htm", Moment::kMade, nullptr, SIGPIPE, 128 + SIGPIPE,
       ""},
  };
  for (const auto& [name, written, moment, removed, signal, exitStatus, message] : kCases) {
    SCOPED_TRACE(std::string("the link is pointed elsewhere ") + name);
    // Both folders are made anew for each case, so that their listings show this run alone.
    for (const char* folder : {"a", "b"}) {
      fs::remove_all(folder_.path() / folder);
      fs::create_directory(folder_.path() / folder);
    }
    pointLinkAt("a");
    HeldRun run(folder_.path(), arguments, folder_.path() / written, "", moment);
    ASSERT_TRUE(run.held());
    pointLinkAt("b");
    if (removed) fs::remove(folder_.path() / removed);
    EXPECT_EQ(run.Finish(signal), exitStatus);
    EXPECT_EQ(Listing("b"), std::set<std::string>{});
    if (exitStatus != 0) {
      EXPECT_EQ(run.Stderr(), message);
      EXPECT_EQ(Listing("a"), std::set<std::string>{});
      continue;
    }
    // A run that succeeds must leave a whole set in `a`. The message still names the root through
    // the link and counts the files beside it.
    std::map<std::string, std::string> pages;
    for (const std::string& file : Listing("a")) {
      EXPECT_NE(file[0], '.') << file;
      pages[file] = File("a/" + file);
    }
    EXPECT_GT(pages.size(), 3U);
    EXPECT_EQ(LinkFault(pages), "");
    EXPECT_EQ(run.Stdout(),
              "Wrote link/x.htm and " + std::to_string(pages.size() - 1) + " more files\n");
  }
}

TEST_F(Command, RemovesTheFoldersThatItMadeOnlyWhereItMadeThem) {
  folder_.Write("long.fodt", LongText(100000));
  fs::create_directories(folder_.path() / "a");
  fs::create_directories(folder_.path() / "b");
  fs::create_directory_symlink("a", folder_.path() / "link");
  // Holds the run once its root is begun in `folder`, does `what`, and lets it go on.
  const auto meanwhile = [](const std::string& folder, const std::string& what) {
    // The folders are made by the run itself, so there is none that a `HeldRun` could watch
    // beforehand. The shell looks for a hidden name beginning with `.x` instead, and gives up when
    // the command has gone.
    return "& command=$!; while kill -0 $command && ! ls -a " + folder +
           " 2>/dev/null | grep -q '^[.]x'; do sleep 0.01; done; kill -STOP $command; " + what +
           "; kill -CONT $command; wait $command";
  };
  // `listings` gives the exact names in each folder afterwards. `new/deep` and `b/new/deep` were
  // made by the shell during the hold, so they must stay though they have the names of folders
  // that the run made.
  const struct {
    const char* name;
    std::string arguments, after;
    std::map<std::string, std::set<std::string>> listings;
    std::string message;
  } kCases[] = {
      {"another folder comes in place of one that it made",
       "long.fodt -o new/deep/x.htm",
       meanwhile("new/deep", "rm -r new; mkdir -p new/deep"),
       {{"new", {"deep"}}, {"new/deep", {}}},
       MessageOf("new/deep", Status::kFolderReplaced)},
      // The root that it began goes, so that the run fails.
      {"a link to the folder that it made them in is pointed elsewhere",
       "long.fodt -o link/new/deep/x.htm",
       meanwhile("a/new/deep", "rm a/new/deep/.x*; ln -sfn b link; mkdir -p b/new/deep"),
       {{"a", {}}, {"b/new/deep", {}}},
       "(status 407)"},
  };
  for (const auto& [name, arguments, after, listings, message] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run(arguments, "", after), 1);
    EXPECT_THAT(File("stderr"), HasSubstr(message));
    for (const auto& [folder, names] : listings) EXPECT_EQ(Listing(folder), names) << folder;
  }
}

// A run that has lost one of its folders must still go up through the ones above and remove those
// that it made, but not `kept`, which was there before.
TEST_F(Command, RemovesEveryEmptyFolderThatItMadeWhenADeeperOneIsRemoved) {
  folder_.Write("long.fodt", LongText(20000));
  fs::create_directory(folder_.path() / "kept");
  const struct {
    const char* name;
    std::string folder;  ///< That of the root; `kept` was there before.
    std::string removed;
  } kCases[] = {
      {"the deepest of three", "top/a/b", "top/a/b"},
      {"the middle one of four", "top/a/b/c", "top/a/b"},
      {"the deepest, below one that was there", "kept/a/b", "kept/a/b"},
      {"the highest, which took the others with it", "top/a/b", "top"},
  };
  for (const auto& [name, folder, removed] : kCases) {
    SCOPED_TRACE(name);
    const auto was = Snapshot(folder_.path());
    // Held once its fortieth piece is made, while the folders that it made are removed.
    const std::string after = "& command=$!; while kill -0 $command && ! [ -e " + folder +
                              "/x0040.htm ]; do sleep 0.01; done; kill -STOP $command; rm -r " +
                              removed + "; kill -CONT $command; wait $command";
    EXPECT_EQ(Run("long.fodt --split 200 -o " + folder + "/x.htm", "", after), 1);
    // The message names the root's folder whichever of the folders was removed, since that is the
    // one that the run was writing to.
    EXPECT_EQ(File("stderr"), MessageOf(folder, Status::kFolderReplaced));
    EXPECT_EQ(Snapshot(folder_.path()), was);
  }
}

// The same book is converted to `index.htm` and to `./index.htm`, each from inside a folder of its
// own, and the two results must be the same bytes.
TEST_F(Command, TakesARootNamedWithoutItsFolderAsOneNamedWithIt) {
  const std::string book = ZipOf({{"one.fodt", LongText(50000)}, {"two.fodt", kText}});
  const std::string archive =
      " --template " PAGEWRIGHT_SOURCE_DIR "/examples/templates/archive.htm";
  std::map<std::string, std::string> pages;
  for (const auto& [root, folder] : {std::pair{"index.htm", "bare"}, {"./index.htm", "dotted"}}) {
    SCOPED_TRACE(root);
    folder_.Write(std::string(folder) + "/book.zip", book);
    ASSERT_EQ(Run(std::string("book.zip -o ") + root + archive, std::string("cd ") + folder + ";"),
              0)
        << File("stderr");
    std::map<std::string, std::string> written = Snapshot(folder_.path() / folder);
    written.erase("book.zip");
    EXPECT_EQ(LinkFault(written), "");
    // The first round's files are the measure for the second; in the first round the comparison is
    // with itself.
    if (pages.empty()) pages = written;
    EXPECT_EQ(Briefly(written), Briefly(pages));
    EXPECT_GT(written.size(), 3U);

    // A file that comes to the root's name meanwhile is named, and nothing of the run stays.
    folder_.Write("book.zip", book);
    const auto was = Snapshot(folder_.path());
    HeldRun run(folder_.path(), std::string("book.zip -o ") + root + archive,
                folder_.path() / "index.htm");
    ASSERT_TRUE(run.held());
    folder_.Write("index.htm", "other");
    EXPECT_EQ(run.Finish(), 1);
    // The name is repeated as it was typed, with or without the `./`.
    EXPECT_EQ(run.Stderr(), MessageOf(root, Status::kNameTaken));
    auto expected = was;
    expected["index.htm"] = "other";
    EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
    // The root has to be missing again when the next round begins.
    fs::remove(folder_.path() / "index.htm");
  }
}

// One template may be reached by a plain name, a full path, a link to a folder and a path with
// `..`. It must be made into one page, to which each of the links leads.
TEST_F(Command, LoadsATemplateOnceWhateverNameLinksToIt) {
  const std::string folder = folder_.path() / "in";
  folder_.Write("in/b.htm", "<a href=\"{## link template=main.htm}\">main</a>");
  // `same` leads back to the folder that it lies in, so `same/b.htm` is `b.htm` by another path.
  fs::create_directory_symlink(".", folder + "/same");
  const std::string names[] = {"b.htm", folder + "/b.htm", "same/b.htm", "../in/./b.htm"};
  std::string links;
  for (const std::string& name : names)
    links += "<a href=\"{## link template=" + name + "}\">b</a>";
  folder_.Write("in/main.htm",
                links + "<a href=\"{## link template=" + folder + "/main.htm}\">main</a>");
  for (const std::string& main :
       {folder + "/main.htm", std::string("in/main.htm"), std::string("in/same/main.htm")}) {
    SCOPED_TRACE(main);
    fs::remove_all(folder_.path() / "out");
    ASSERT_EQ(Run("a.fodt -o out/x.htm --flavour 21 --template " + main), 0) << File("stderr");
    // Five links give two pages beside the root: `b.htm` becomes `x0001.htm`, and `main.htm`, when
    // linked, becomes `x0002.htm`. The link back from `b.htm` leads to that same page.
    EXPECT_EQ(Listing("out"), (std::set<std::string>{"x.htm", "x0001.htm", "x0002.htm"}));
    EXPECT_EQ(AttributeValues(File("out/x.htm"), "a", "href"),
              (std::vector<std::string>{"x0001.htm", "x0001.htm", "x0001.htm", "x0001.htm",
                                        "x0002.htm"}));
    EXPECT_EQ(AttributeValues(File("out/x0001.htm"), "a", "href"),
              std::vector<std::string>{"x0002.htm"});
  }
}

TEST_F(Command, SaysWhichLimitToRaiseWhereAFileSystemTellsFilesByTheirNumbersAlone) {
  const fs::path ram = folder_.path() / "ram";
  fs::create_directory(ram);
  const TestMount mount("ramfs", ram);
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a ramfs";
  folder_.Write("long.fodt", LongText(2000));
  // A quarter of 64 descriptors holds fewer files than there are pieces.
  EXPECT_EQ(Run("long.fodt -o ram/x.htm --split 2000", "ulimit -n 64;"), 1);
  EXPECT_EQ(File("stderr"), MessageOf("ram/x.htm", Status::kTooManyHeldFiles));
  EXPECT_TRUE(fs::is_empty(ram));
  EXPECT_EQ(Run("long.fodt -o ram/x.htm --split 2000", "ulimit -n 1024;"), 0) << File("stderr");
  // A quarter of 64 is 16, so more than 16 files here shows that the first run really had too many
  // to hold.
  EXPECT_GT(Listing("ram").size(), 16U);
}

// The files are put in the lower layer, which an overlay only reads. The first write through the
// mount goes to the upper layer, so the file at the name changes while the run is at work on it.
TEST_F(Command, ReplacesARootInAnOverlaysLowerLayerOnItsFirstRun) {
  const OverlayLayers layers(folder_.path() / "layers");
  std::ofstream(layers.lower / "x.htm") << "old";
  std::ofstream(layers.lower / "kept.htm") << "old";
  fs::create_symlink("kept.htm", layers.lower / "link.htm");
  fs::copy(folder_.path() / "a.fodt", layers.lower);
  const TestMount overlay("overlay", layers.merged, layers.Options());
  if (!overlay.mounted()) GTEST_SKIP() << "cannot mount an overlay";
  for (const auto& [root, written] : {std::pair{"x.htm", "x.htm"}, {"link.htm", "kept.htm"}}) {
    SCOPED_TRACE(root);
    ASSERT_EQ(Run(std::string("a.fodt -o ") + root, "cd layers/merged;"), 0) << File("stderr");
    EXPECT_THAT(VisibleText(File(fs::path("layers/merged") / written)), HasSubstr("Größe"));
    // The new page is seen through the mount alone, and the layer below keeps the old bytes.
    EXPECT_EQ(File(fs::path("layers/lower") / written), "old");
  }
  EXPECT_TRUE(fs::is_symlink(layers.merged / "link.htm"));
}

// What the command says when the output has no reader, its folder goes, descriptors run out or
// an option of its own is refused.

TEST_F(Command, SaysThatNobodyReadsAPipeOrFifoWhoseReaderHasGone) {
  folder_.Write("long.fodt", LongText(100000));
  ASSERT_EQ(mkfifo((folder_.path() / "pipe.htm").c_str(), S_IRWXU), 0);
  const auto was = Snapshot(folder_.path());
  // Opening the pipe on descriptor 3 lets the command's own open go through. Closing it at once
  // leaves a document far larger than the pipe holds with nobody to read it.
  EXPECT_EQ(
      Run("long.fodt -o pipe.htm", "", "& command=$!; exec 3<pipe.htm; exec 3<&-; wait $command"),
      1);
  EXPECT_EQ(File("stderr"), MessageOf("pipe.htm", Status::kNobodyReads));
  EXPECT_EQ(Snapshot(folder_.path()), was);
}

TEST_F(Command, WaitsForAReaderOfAFifoAsAShellDoes) {
  ASSERT_EQ(mkfifo((folder_.path() / "pipe.htm").c_str(), S_IRWXU), 0);
  // The pause lets the command reach its wait before cat opens the other end. The reader's copy
  // goes to the file `read`, as stdout holds the command's message.
  ASSERT_EQ(
      Run("a.fodt -o pipe.htm", "", "& command=$!; sleep 0.5; cat pipe.htm >read; wait $command"),
      0)
      << File("stderr");
  EXPECT_THAT(VisibleText(File("read")), HasSubstr("Größe"));

  // Nobody comes, and a stop signal ends the wait as it ends the run.
  fs::create_directory(folder_.path() / "new");
  ASSERT_EQ(mkfifo((folder_.path() / "new/pipe.htm").c_str(), S_IRWXU), 0);
  const auto was = Snapshot(folder_.path());
  // `kill -0` sends nothing and only asks whether the command is still there. If it had not
  // waited, wait would give its own status and not 143, which is 128 and 15 for SIGTERM.
  EXPECT_EQ(Run("a.fodt -o new/pipe.htm", "",
                "& command=$!; sleep 0.5; kill -0 $command && kill -TERM $command; wait $command"),
            128 + SIGTERM);
  EXPECT_EQ(Snapshot(folder_.path()), was);

  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(File("stdout"), HasSubstr("the run waits until a reader opens\n  it"));
}

// Here the run waits in a write and not in an open. The test reads nothing, so that only the
// signal can end the wait.
TEST_F(Command, EndsByAStopSignalThatComesWhileItWaitsToWrite) {
  folder_.Write("long.fodt", LongText(100000));
  const fs::path fifo = folder_.path() / "pipe.htm";
  ASSERT_EQ(mkfifo(fifo.c_str(), S_IRWXU), 0);
  const auto was = Snapshot(folder_.path());
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    // A reader that holds the FIFO open and reads nothing, so that the run waits once it is full.
    const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int room = fcntl(reader, F_GETPIPE_SZ);
    const pid_t process = fork();
    if (process == 0) {
      if (chdir(folder_.path().c_str()) != 0) _exit(127);
      execl(PAGEWRIGHT_COMMAND, "pagewright", "long.fodt", "-o", "pipe.htm", nullptr);
      _exit(127);
    }
    // With room for 65,536 bytes and a PIPE_BUF of 4,096, the loop ends once more than 61,440
    // bytes are queued. A write of up to PIPE_BUF bytes goes in whole or waits, so the pipe may
    // never be full to the last byte.
    int queued = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Full but for less than a write that is not cut may take.
    while ((ioctl(reader, FIONREAD, &queued) != 0 || queued + PIPE_BUF <= room) &&
           std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(queued + PIPE_BUF, room);
    kill(process, signal);
    int status = 0;
    bool ended = false;
    // Asks again and again without waiting, so that a command that ignores the signal fails the
    // check after 30 seconds and does not hang the test.
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !ended && std::chrono::steady_clock::now() < deadline;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ended = waitpid(process, &status, WNOHANG) == process;
    }
    if (!ended) kill(process, SIGKILL), waitpid(process, &status, 0);
    close(reader);
    EXPECT_TRUE(ended);
    // The process must end by the signal itself and not by exiting with 128 and its number, so
    // that a shell around it can see what happened.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Snapshot(folder_.path()), was);
  }
}

// A name such as `/dev/stdout` leads to whatever the descriptor has open, and the files beside the
// root would have no place of their own there. The source is a picture, which needs such a file.
TEST_F(Command, RefusesARootThatIsNamedThroughADescriptor) {
  fs::create_symlink("/dev/stdout", folder_.path() / "link.htm");
  fs::create_directory(folder_.path() / "d");
  // What the shell around it says of how it ended, as a pipe's last command would hide it.
  const std::string told = "; echo $? >status; }";
  const struct {
    const char* name;
    std::string arguments, after;
    Status status;
    std::string root;
  } kCases[] = {
      {"standard output", "-o /dev/stdout", told, Status::kRootIsDescriptor, "/dev/stdout"},
      {"standard error", "-o /dev/stderr", told, Status::kRootIsDescriptor, "/dev/stderr"},
      {"a descriptor by number", "-o /dev/fd/1", told, Status::kRootIsDescriptor, "/dev/fd/1"},
      {"a descriptor of the process", "-o /proc/self/fd/1", told, Status::kRootIsDescriptor,
       "/proc/self/fd/1"},
      {"a link to standard output", "-o link.htm", told, Status::kRootIsDescriptor, "link.htm"},
      {"standard output that is a pipe", "-o /dev/stdout", told + " | cat", Status::kRootIsPipe,
       "/dev/stdout"},
  };
  for (const auto& [name, arguments, after, status, root] : kCases) {
    SCOPED_TRACE(name);
    const auto was = Snapshot(folder_.path());
    // The status is read from a file, because that of a pipeline is the status of its last
    // command, `cat`. The braces make the command and the echo one group, which the pipe takes as
    // a whole.
    Run("a.png " + arguments, "{ ", after);
    EXPECT_EQ(File("status"), "1\n");
    EXPECT_EQ(File("stderr"), MessageOf(root, status));
    EXPECT_EQ(File("stdout"), "");
    // A piece would be named by adding its digits to the root's name, so for `/dev/stdout` it
    // would lie in `/dev`.
    EXPECT_FALSE(fs::exists(root + "0001.png")) << "beside " << root;
    fs::remove(folder_.path() / "status");
    EXPECT_EQ(Snapshot(folder_.path()), was);
  }

  // A device takes the first page, but no other file beside it.
  EXPECT_EQ(Run("a.fodt -o /dev/null --flavour 20"), 0);
  // The text fits in one page, but the picture needs a second file, which a device has no room for
  // beside it.
  EXPECT_EQ(Run("a.png -o /dev/null --flavour 20"), 1);
  EXPECT_EQ(File("stderr"), MessageOf("/dev/null", Status::kRootIsDevice));
  EXPECT_FALSE(fs::exists("/dev/null0001.png"));

  // A folder reached through a descriptor is a folder all the same.
  ASSERT_EQ(Run("a.png -o /proc/self/fd/3/x.htm", "", "3<d"), 0) << File("stderr");
  EXPECT_EQ(Listing("d"), (std::set<std::string>{"x.htm", "x0001.css", "x0002.png"}));

  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(File("stdout"), HasSubstr("a pipe, and a descriptor's name such as\n"));
}

TEST_F(Command, ShowsEachNameOnTheLineOfItsMessage) {
  // Line feed, carriage return and tab have short escapes, and other control characters and stray
  // bytes are shown byte by byte. U+009B is C2 9B in UTF-8 and so becomes `\xC2\x9B`, while
  // printable letters stay as they are.
  const struct {
    const char* name;
    std::string written, shown;
  } kNames[] = {
      {"a line feed", "line1\nline2.fodt", "line1\\nline2.fodt"},
      {"a carriage return", "cr\rback.fodt", "cr\\rback.fodt"},
      {"a tab and an escape sequence", "a\tb\x1b[31m.fodt", "a\\tb\\x1B[31m.fodt"},
      {"a delete", "a\x7f.fodt", "a\\x7F.fodt"},
      {"a control character of the upper half", "a\u009b1m.fodt", "a\\xC2\\x9B1m.fodt"},
      {"bytes that are no UTF-8", "a\xff\xc3.fodt", "a\\xFF\\xC3.fodt"},
      {"letters beyond ASCII", "Größe €.fodt", "Größe €.fodt"},
  };
  for (const auto& [name, written, shown] : kNames) {
    SCOPED_TRACE(name);
    // None of these files exists, so the message has to repeat the name. A raw line feed in it
    // would break the rule of one line for each message.
    EXPECT_EQ(RunWords({written, "-o", "x.htm"}), 1);
    EXPECT_EQ(File("stderr"), MessageOf(shown, Status::kNoSuchFile));
  }

  // The root that it wrote, a template, an archive item and a word of the command line.
  folder_.Write("t\r.htm", "{## if element=title}");
  folder_.Write("broken.htm", "{## if element=title}");
  folder_.Write("list.htm", ListingWith("broken.htm"));
  folder_.Write("items.zip", ZipOf({{"cr\rback.fodt", kText}}));
  EXPECT_EQ(RunWords({"a.fodt", "-o", "out\n/x\r.htm"}), 0);
  EXPECT_EQ(File("stdout"), "Wrote out\\n/x\\r.htm and 1 more file\n");
  EXPECT_EQ(RunWords({"a.fodt", "-o", "y.htm", "--template", "t\r.htm"}), 1);
  EXPECT_THAT(File("stderr"), MatchesRegex("pagewright: t\\\\r\\.htm:1:5: [^\n]+\n"));
  EXPECT_EQ(RunWords({"items.zip", "-o", "z.htm", "--template", "list.htm"}), 0);
  EXPECT_EQ(File("stderr"), Unconverted("cr\\rback.fodt", "broken.htm:1:5", Status::kUnclosedIf));
  // Wrong usage exits with 2, and the word in the message is escaped like a file name.
  EXPECT_EQ(RunWords({"a.fodt", "-o", "x.htm", "--charset", "x\ny"}), 2);
  EXPECT_EQ(File("stderr"),
            "pagewright: --charset: x\\ny is not one of its choices (see --help)\n");
}

TEST_F(Command, SaysThatTheFolderOfItsRootWentWhileItRan) {
  // A last paragraph that is long to write, so that the run is held before its root moves even
  // where the machine is busy and the hold comes late.
  std::string text = LongText(3000);
  // Puts 16 MiB, 16,777,216 letters, before the end of the text, so this paragraph is the last
  // thing written.
  text.insert(text.rfind("</o:text>"), "<t:p>" + std::string(16 << 20, 'w') + "</t:p>");
  folder_.Write("long.fodt", text);
  const std::string arguments = "long.fodt -o a/x.htm --split 500";
  ASSERT_EQ(Run("long.fodt -o whole/x.htm --split 500"), 0) << File("stderr");
  const std::set<std::string> whole = Listing("whole");
  ASSERT_GT(whole.size(), 5U);
  // A dot sorts before a digit, so `x.htm` comes first in the set and the last name is the piece
  // with the highest number.
  const std::string last = *whole.rbegin();
  fs::remove_all(folder_.path() / "whole");
  const fs::path a = folder_.path() / "a";
  const fs::path away = folder_.path() / "away";
  const fs::path other = folder_.path() / "other";
  // In two of the changes a folder is at the old name again, so finding one there is not enough:
  // it has to be the one that the run began in.
  const struct {
    const char* name;
    std::function<void()> change;
  } kChanges[] = {
      {"removed", [&] { fs::remove_all(a); }},
      {"removed and made again",
       [&] {
         fs::remove_all(a);
         fs::create_directory(a);
       }},
      {"moved away", [&] { fs::rename(a, away); }},
      {"replaced by another",
       [&] {
         fs::rename(a, away);
         fs::rename(other, a);
       }},
  };
  // Three pieces and four changes make twelve runs, with the loss coming early, later and at the
  // last piece.
  for (const std::string& piece : {std::string("x0002.htm"), std::string("x0004.htm"), last}) {
    for (const auto& [name, change] : kChanges) {
      SCOPED_TRACE("the folder is " + std::string(name) + " once " + piece + " is made");
      for (const fs::path& folder : {a, away, other}) fs::remove_all(folder);
      fs::create_directory(a);
      folder_.Write("other/kept.txt", "other");
      HeldRun run(folder_.path(), arguments, a / piece, "", Moment::kMade);
      ASSERT_TRUE(run.held());
      change();
      // What the run made goes, where it went with its folder too.
      auto expected = Snapshot(folder_.path());
      // The folder that was moved keeps its new name, but the pieces in it are the run's own and
      // must be gone.
      std::erase_if(expected, [](const auto& file) { return file.first.starts_with("away/"); });
      EXPECT_EQ(run.Finish(), 1);
      EXPECT_EQ(run.Stderr(), MessageOf("a", Status::kFolderReplaced));
      EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(expected));
    }
  }
}

/// How many descriptors a command that the tests start has open as it begins: those of the test
/// that it inherits, as a test runner may leave some besides the three standard ones.
int InheritedDescriptors() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    const int descriptor = std::stoi(entry.path().filename().string());
    // A descriptor that closes at exec does not reach the command and is not counted. fcntl gives
    // -1 for one that has closed since it was listed.
    const int flags = fcntl(descriptor, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) ++count;
  }
  return count;
}

TEST_F(Command, LeavesNothingWhenItRunsOutOfDescriptors) {
  folder_.Write("long.fodt", LongText(2000));
  // From one descriptor more than the command starts with, with which it can barely load.
  const int first = InheritedDescriptors() + 1;
  for (const char* root : {"x.htm", "new/deeper/x.htm", "new/a/b/c/x.htm"}) {
    for (const char* split : {"", " --split 500"}) {
      // Nine limits for each of three roots, with and without pieces, so that the descriptors run
      // out at a different step each time.
      for (int limit = first; limit <= first + 8; ++limit) {
        SCOPED_TRACE(testing::Message() << root << split << " with " << limit << " descriptors");
        const auto was = Snapshot(folder_.path());
        const int exitStatus = Run("long.fodt -o " + std::string(root) + split,
                                   "ulimit -n " + std::to_string(limit) + ";");
        // Where the limit is enough the run may succeed. Its files are then removed, so that the
        // next limit starts from the same folder.
        if (exitStatus == 0) {
          fs::remove_all(folder_.path() / "new");
          for (const std::string& name : Listing("")) {
            if (name.starts_with("x")) fs::remove(folder_.path() / name);
          }
          continue;
        }
        EXPECT_EQ(exitStatus, 1);
        // Whatever step the descriptors ran out at, the status must be the one that says so, in
        // one line.
        EXPECT_THAT(File("stderr"), MatchesRegex("pagewright: [^\n]+ \\(status 416\\)\n"));
        EXPECT_EQ(Briefly(Snapshot(folder_.path())), Briefly(was));
      }
    }
  }
}

/// A sheet of `rows` rows, each of four cells of 2,000 characters, that the file says once.
std::string RepeatedSheet(int rows) {
  // 400 times five characters make the 2,000 of a cell, so a row has 8,000. The row and the cell
  // stand in the file once with a repeat count, which keeps the file small whatever `rows` is.
  std::string words;
  for (int i = 0; i < 400; ++i) words += "word ";
  return R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
         R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
         R"( xmlns:x="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
         R"( o:mimetype="application/vnd.oasis.opendocument.spreadsheet"><o:body><o:spreadsheet>)"
         R"(<t:table t:name="S"><t:table-row t:number-rows-repeated=")" +
         std::to_string(rows) +
         R"("><t:table-cell t:number-columns-repeated="4" o:value-type="string"><x:p>)" + words +
         "</x:p></t:table-cell></t:table-row></t:table></o:spreadsheet></o:body></o:document>";
}

TEST_F(Command, SaysWhenItsOwnBoundOnMemoryStoppedIt) {
  // Its pages are too many to hold, as the pre-scan knows, or pass the bound while they are made.
  folder_.Write("pages.fods", RepeatedSheet(120000));
  // 120,000 rows hold 960,000,000 characters, more than the bound of 896 MiB, which is 939,524,096
  // bytes. 80,000 rows hold 640,000,000, so their text alone stays below it, and the bound is met
  // later.
  folder_.Write("pieces.fods", RepeatedSheet(80000));
  const auto was = Snapshot(folder_.path());
  const struct {
    const char* name;
    const char* source;
    Status status;
    const char* helps;
  } kCases[] = {
      {"before the work", "pages.fods", Status::kSplitPagesOverMemoryBound,
       "whatever the size of the pieces; convert it without --split"},
      {"while it holds the pieces", "pieces.fods", Status::kPiecesOverMemoryBound,
       "a larger --split takes less, and no --split the least"},
  };
  for (const auto& [name, source, status, helps] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run(std::string(source) + " -o out/x.htm --split 100"), 1);
    // The advice differs: before the work no size of pieces helps, and while holding the pieces a
    // larger size does.
    EXPECT_THAT(File("stderr"),
                MatchesRegex("pagewright: " + std::string(source) +
                             ": [^\n]+ own bound of 896 MiB allows, whatever the machine has "
                             "free, [^\n]+" +
                             helps + " \\(status " + std::to_string(int(status)) + "\\)\n"));
    EXPECT_EQ(Snapshot(folder_.path()), was);
  }
}

TEST_F(Command, NamesAnOptionOfItsOwnWhoseValueTheFilterRefuses) {
  // The option is repeated as it was typed, so `0x1=0` keeps its hexadecimal form, while the rest
  // of the message gives the number as 1. Where the charset is named too, the answer is the same
  // in either order.
  const struct {
    const char* flags;
    std::string message;  ///< Empty where the pages are written.
  } kCases[] = {
      {"--option 1=9999",
       "pagewright: --option 1=9999: the value 9999 is not allowed for option 1"},
      {"--option 0x1=0", "pagewright: --option 0x1=0: the value 0 is not allowed for option 1"},
      {"--charset koi8-r --option 1=5",
       "pagewright: --option 1=5: the value 5 is not allowed for option 1"},
      {"--option 1=5 --charset koi8-r",
       "pagewright: --option 1=5: the value 5 is not allowed for option 1"},
      // A generic charset, which stands for one that has a name.
      {"--option 1=0x30100", ""},
      {"--charset koi8-r", ""},
  };
  for (const auto& [flags, message] : kCases) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(Run(std::string("a.fodt -o out/x.htm ") + flags), message.empty() ? 0 : 1);
    EXPECT_EQ(File("stderr"), message.empty() ? "" : message + " (status 15)\n");
    EXPECT_EQ(Exists("out"), message.empty());
    fs::remove_all(folder_.path() / "out");
  }
}

// Compares whole folders. The root is `x.htm` in each of them, so the names and links of the
// pieces are the same and any difference comes from the flags.
TEST_F(Command, SplitsAsItsHelpSays) {
  folder_.Write("long.fodt", LongText(2000));
  folder_.Write("plain.htm", "<html><body>{## insert element=body}</body></html>");
  ASSERT_EQ(Run("long.fodt -o one/x.htm"), 0);
  ASSERT_EQ(Run("long.fodt -o plain/x.htm --template plain.htm --flavour 20"), 0);
  const struct {
    const char* folder;
    const char* flags;
    const char* like;  ///< The folder of the same pages.
  } kCases[] = {
      {"zero", "--split 0", "one"},
      {"unitless", "--split 500 --template plain.htm --flavour 20", "plain"},
  };
  for (const auto& [folder, flags, like] : kCases) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(Run("long.fodt -o " + std::string(folder) + "/x.htm " + flags), 0) << File("stderr");
    EXPECT_EQ(Briefly(Snapshot(folder_.path() / folder)), Briefly(Snapshot(folder_.path() / like)));
  }
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(File("stdout"),
              HasSubstr("0 cuts no page, as without --split, and a template without "
                        "a unit ignores it"));
}

TEST_F(Command, RefusesWrongUsage) {
  // Each of these is refused while the command line is read, with 2 and not the 1 of a failed
  // conversion. 4294967296 is 2 to the 32nd, one more than 32 bits hold.
  for (const char* flags :
       {"--frobnicate", "--charset klingon", "--images tiff", "--flavour x", "--split -1",
        "--split 4294967296", "--option 7", "--option 7=x", "second.odt"}) {
    EXPECT_EQ(Run(std::string("a.fodt -o x.htm ") + flags), 2) << flags;
    EXPECT_THAT(File("stderr"), MatchesRegex("pagewright: [^\n]+\n")) << flags;
  }
  EXPECT_EQ(Run("a.fodt"), 2);
  // An empty name is refused by the flag or argument that it was given for, as the name itself
  // would show nothing in the message.
  for (const auto& [arguments, flag] : {std::pair{"'' -o x.htm", "SOURCE"},
                                        {"a.fodt -o ''", "--output"},
                                        {"a.fodt -o x.htm --template ''", "--template"}}) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
    EXPECT_EQ(File("stderr"),
              "pagewright: " + std::string(flag) + ": the name is empty (see --help)\n");
  }
  // None of the refused command lines may have begun a page.
  EXPECT_FALSE(Exists("x.htm"));

  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(File("stdout"), HasSubstr("--flavour"));
  EXPECT_EQ(Run("--version"), 0);
  EXPECT_THAT(File("stdout"), MatchesRegex("pagewright [0-9.]+\n"));
}

}  // namespace
}  // namespace pagewright::test
