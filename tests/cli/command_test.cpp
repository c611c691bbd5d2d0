#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>

#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;

constexpr char kText[] = R"(<o:document xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                         R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
                         R"(<o:body><o:text><t:p>Größe</t:p></o:text></o:body></o:document>)";

class Command : public testing::Test {
 protected:
  Command() {
    folder_.Write("a.fodt", kText);
    folder_.Write("a.png", PngOf(8, 8));
  }

  /// Runs in the folder, after the shell commands of `before`, and gives the exit status.
  int Run(const std::string& arguments, const std::string& before = "") {
    const std::string line = "cd '" + folder_.path().string() + "' && (" + before +
                             " '" PAGEWRIGHT_COMMAND "' " + arguments + ") >stdout 2>stderr";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string File(const std::string& name) const { return ReadFile(folder_.path() / name); }
  bool Exists(const std::string& name) const { return fs::exists(folder_.path() / name); }
  std::set<std::string> Listing(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path() / folder)) {
      names.insert(entry.path().filename());
    }
    return names;
  }

  TemporaryFolder folder_;
};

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

TEST_F(Command, PassesItsFlagsOn) {
  folder_.Write("t.htm", "own {## insert element=sections.1.body}");
  ASSERT_EQ(Run("--option 33=1 a.fodt -o t1.htm --template t.htm --flavour 21 --charset ISO-8859-1 "
                "--option 0x33=0 --split 5000 --tab-stops"),
            0);
  EXPECT_THAT(File("t1.htm"), MatchesRegex("own [^\n]*Gr\xF6\xDF"
                                           "e[^\n]*"));
  EXPECT_EQ(File("stdout"), "Wrote t1.htm\n");

  for (const auto& [type, signature] :
       {std::pair{"png", "\x89PNG"}, {"jpeg", "\xFF\xD8"}, {"gif", "GIF8"}, {"bmp", "BM"}}) {
    ASSERT_EQ(Run(std::string("a.png -o p.htm --images ") + type), 0);
    const std::vector<std::string> images = AttributeValues(File("p.htm"), "img", "src");
    ASSERT_EQ(images.size(), 1U) << type;
    EXPECT_TRUE(File(images[0]).starts_with(signature)) << type;
  }
  ASSERT_EQ(Run("a.png -o p.htm --images none"), 0);
  EXPECT_THAT(File("p.htm"), testing::Not(HasSubstr("<img")));
}

TEST_F(Command, FailsWithOneLineAndLeavesItsInputsAlone) {
  folder_.Write("notes.txt", "text");
  folder_.Write("t.htm", "text");
  fs::create_hard_link(folder_.path() / "a.fodt", folder_.path() / "same");
  const struct {
    const char* arguments;
    std::string file;
    Status status;
  } kCases[] = {
      {"missing.odt -o out/x.htm", "missing.odt", Status::kNoSuchFile},
      {". -o out/x.htm", ".", Status::kReadFailed},
      {"notes.txt -o out/x.htm", "notes.txt", Status::kUnknownFormat},
      {"a.fodt -o out/x.htm --template none.htm", "none.htm", Status::kNoSuchFile},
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

TEST_F(Command, NamesTheReportOnABrokenTemplate) {
  folder_.Write("t.htm", "{## repeat element=sections}");
  folder_.Write("out/x.htm", "old");
  EXPECT_EQ(Run("a.fodt -o out/x.htm --template t.htm"), 1);
  EXPECT_THAT(File("stderr"),
              MatchesRegex("pagewright: out/x0001.htm: [^\n]+ \\(status 1566\\)\n"));
  EXPECT_THAT(File("out/x0001.htm"), HasSubstr("1566"));
  EXPECT_THAT(File("out/x.htm"), HasSubstr("x0001.htm"));
  EXPECT_EQ(Listing("out"), (std::set<std::string>{"x.htm", "x0001.htm"}));
}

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
    EXPECT_EQ(Run(arguments, limit), 1);
    EXPECT_THAT(File("stderr"), HasSubstr("(status 47)"));
    EXPECT_EQ(Listing("out"), (std::set<std::string>{"other.txt", "x.htm"}));
    EXPECT_EQ(File("out/x.htm"), "old");
  }
  EXPECT_EQ(Run(arguments), 0);
  EXPECT_THAT(File("out/x.htm"), HasSubstr("x0003.htm"));
  EXPECT_GT(Listing("out").size(), 10U);
  for (const std::string& name : Listing("out")) EXPECT_NE(name[0], '.') << name;
}

TEST_F(Command, RefusesWrongUsage) {
  for (const char* flags :
       {"--frobnicate", "--charset klingon", "--images tiff", "--flavour 7", "--split -1",
        "--split 4294967296", "--option 7", "--option 7=x", "second.odt"}) {
    EXPECT_EQ(Run(std::string("a.fodt -o x.htm ") + flags), 2) << flags;
    EXPECT_THAT(File("stderr"), MatchesRegex("pagewright: [^\n]+\n")) << flags;
  }
  EXPECT_EQ(Run("a.fodt"), 2);
  EXPECT_FALSE(Exists("x.htm"));

  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(File("stdout"), HasSubstr("--flavour"));
  EXPECT_EQ(Run("--version"), 0);
  EXPECT_THAT(File("stdout"), MatchesRegex("pagewright [0-9.]+\n"));
}

}  // namespace
}  // namespace pagewright::test
