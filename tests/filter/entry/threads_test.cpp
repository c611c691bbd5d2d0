// Exports that run at once do not notice each other. The preset "threads" also looks for races.
#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <set>

#include "framework/export.h"
#include "host/access/open.h"
#include "tests/filter/entry/everything.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

constexpr int kThreads = 8;

Status NoteName(HEXPORT, void* names, Callback code, void* record) {
  if (code != Callback::kAfterCreate) return Status::kNotHandled;
  const fs::path path = static_cast<EUCREATEINFO*>(record)->spec.path;
  static_cast<std::vector<std::string>*>(names)->push_back(path.filename());
  return Status::kOk;
}

/// The names of the files that the export made, in order.
std::vector<std::string> ExportInPieces(const fs::path& root) {
  const OwnedDocument document = host::AdoptDocument(Everything(), "source.doc");
  DASetOption(document.get(), Option::kPieceCharacters, 20);
  DASetOption(document.get(), Option::kTabStops, 1);
  std::vector<std::string> names;
  const FileSpec output{.path = root};
  OwnedExport handle;
  EXPECT_EQ(EXOpenExport({.source = document.get(),
                          .output = &output,
                          .callback = NoteName,
                          .callbackData = &names},
                         handle),
            Status::kOk);
  EXPECT_EQ(EXRunExport(handle.get()), Status::kOk);
  EXPECT_EQ(EXCloseExport(handle.release()), Status::kOk);
  return names;
}

/// The content of the files, where each of their names has become its place among them.
std::vector<std::string> Anonymous(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<std::string> contents;
  for (const std::string& file : names) {
    std::string content = ReadFile(folder / file);
    for (size_t place = 0; place < names.size(); ++place) {
      for (size_t at; (at = content.find(names[place])) != std::string::npos;) {
        content.replace(at, names[place].size(), std::to_string(place));
      }
    }
    contents.push_back(std::move(content));
  }
  return contents;
}

TEST(Threads, ExportsIntoOneFolderShareNoFileAndWriteWhatALoneOneWrites) {
  const TemporaryFolder folder;
  std::latch start(kThreads);
  std::vector<std::future<std::vector<std::string>>> exports;
  for (int i = 0; i < kThreads; ++i) {
    // The roots differ only in their extensions, so all want the same secondary names.
    exports.push_back(std::async(std::launch::async, [&, i] {
      start.arrive_and_wait();
      return ExportInPieces(folder.path() / ("out.ht" + std::to_string(i)));
    }));
  }
  for (const auto& running : exports) running.wait();

  const TemporaryFolder alone;
  const std::vector<std::string> expected =
      Anonymous(alone.path(), ExportInPieces(alone.path() / "out.htm"));
  ASSERT_GT(expected.size(), 5u);
  std::set<std::string> taken;
  for (auto& finished : exports) {
    const std::vector<std::string> names = finished.get();
    for (const std::string& name : names) EXPECT_TRUE(taken.insert(name).second) << name;
    EXPECT_EQ(Anonymous(folder.path(), names), expected);
  }
}

}  // namespace
}  // namespace pagewright::test
