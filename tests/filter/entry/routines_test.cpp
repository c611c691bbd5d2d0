// The library as a framework sees it: its symbols, its routine table, and an export's life.
#include "framework/routines.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "framework/export.h"
#include "host/access/open.h"
#include "host/util/faults.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

using testing::ContainsRegex;
using testing::Each;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;

std::vector<std::string> WordsPrintedBy(const std::string& command) {
  std::vector<std::string> words;
  FILE* pipe = popen(command.c_str(), "r");
  // The width of 255 leaves room for the terminator in the 256 bytes.
  for (char word[256]; std::fscanf(pipe, "%255s", word) == 1;) words.push_back(word);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return words;
}

void FillTable(ROUTINETABLE& table, uint32_t version) {
  // Loaded once and never closed, so routine pointers taken from any table stay valid for the
  // whole run.
  static void* const library = dlopen(PAGEWRIGHT_LIBRARY, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  reinterpret_cast<GetRoutines>(dlsym(library, "VwGetRtns"))(&table, version);
}

ROUTINETABLE Routines() {
  ROUTINETABLE table{};
  FillTable(table, kVersionWith32Slots);
  return table;
}

TEST(Library, ExportsFourSymbolsAndNeedsOnlyTheHostAndTheStandardLibraries) {
  EXPECT_THAT(WordsPrintedBy("nm -D --defined-only -j '" PAGEWRIGHT_LIBRARY "'"),
              UnorderedElementsAre("VwGetRtns", "GenInit", "VwGenOverlayId", "SODummy"));
  // readelf prints each needed library in brackets, which the pattern expects at the start.
  // Sanitizer runtimes and the loader are accepted, so the test also holds in instrumented builds.
  EXPECT_THAT(
      WordsPrintedBy("readelf -d '" PAGEWRIGHT_LIBRARY "' | awk '/NEEDED/ { print $NF }'"),
      Each(ContainsRegex(R"(^\[(lib(pagewright_host|stdc\+\+|m|gcc_s|c|[a-z]+san)\.so|ld-))")));
}

TEST(RoutineTable, IsFilledAsFarAsTheCallersVersionReaches) {
  // A routine, a null slot, or a slot that was left alone.
  const std::pair<uint32_t, std::string_view> kCases[] = {
      {18, "00000r00rrrrr00000.............."},      {19, "00000r00rrrrr000000............."},
      {21, "00000r00rrrrr000000............."},      {22, "00000r00rrrrr000000rrr.........."},
      {28, "00000r00rrrrr000000rrr.........."},      {29, "00000r00rrrrr000000rrr0000000000"},
      {0x10012, "00000r00rrrrr00000.............."},
  };
  for (const auto& [version, expected] : kCases) {
    ROUTINETABLE table;
    // Filling with ones first tells a slot that was left alone from one that was set to null.
    std::memset(&table, 0xFF, sizeof table);
    FillTable(table, version);
    std::string slots;
    for (uintptr_t slot : std::bit_cast<std::array<uintptr_t, 32>>(table)) {
      slots += slot == 0 ? '0' : slot == UINTPTR_MAX ? '.' : 'r';
    }
    EXPECT_EQ(slots, expected) << "version " << version;
  }
}

TEST(RoutineTable, AnswersInformationInItsOwnWidthAndNothingElse) {
  const ROUTINETABLE table = Routines();
  // The second half guards the first: an answer written in 32 bits would overwrite its 7.
  std::array<uint16_t, 2> halves = {7, 7};
  EXPECT_EQ(table.getInfo(halves.data(), 0), 0);
  EXPECT_EQ(table.getInfo(halves.data(), 14), 0);
  EXPECT_EQ(halves[0], 7);
  // Again the low 16 bits decide, so this asks for item 7. Items 0 and 14 above return 0 and write
  // nothing.
  EXPECT_EQ(table.getInfo(halves.data(), 0x10007), 1);
  EXPECT_THAT(halves, testing::ElementsAre(1101, 7));

  uint32_t word = 0;
  table.getInfo(&word, 12);
  EXPECT_EQ(word, 0x12345678u);
  char date[sizeof "Jan  1 2000"];
  table.getInfo(date, 8);
  EXPECT_THAT(date, MatchesRegex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"));
}

/// The routines need an export's handle, so they run beside an export that the host opened.
class ExportLife : public testing::Test {
 protected:
  void SetUp() override {
    const FileSpec beside{.path = folder_.path() / "beside.htm"};
    ASSERT_EQ(EXOpenExport({.source = document_.get(), .output = &beside}, handle_), Status::kOk);
  }
  void TearDown() override { table_.freeProc(block_); }

  Status Open(const std::string& name) {
    const FileSpec root{.path = folder_.path() / name};
    return table_.exportOpen(&root, FileType::kHtml, handle_.get(), block_);
  }

  // The order of the members matters: block_ is allocated through table_, so it comes later, and
  // handle_ is destroyed before the document it was opened on.
  const TemporaryFolder folder_;
  const ROUTINETABLE table_ = Routines();
  const OwnedDocument document_ =
      host::AdoptDocument(DocumentBuilder().Paragraph(u"Tides").Finish(), "source.doc");
  OwnedExport handle_;
  void* const block_ = table_.allocProc();
};

TEST_F(ExportLife, OneBlockServesOneExportAfterAnother) {
  EXPECT_EQ(table_.setUser(1, 2, block_), 1u);
  // The first export is closed without a write and must still leave its file. The second then
  // shows that the block can be used again without being freed.
  ASSERT_EQ(Open("empty.htm"), Status::kOk);
  EXPECT_EQ(table_.exportClose(block_), Status::kOk);
  EXPECT_TRUE(std::filesystem::exists(BeingWritten(folder_.path() / "empty.htm")));

  ASSERT_EQ(Open("full.htm"), Status::kOk);
  EXPECT_EQ(table_.exportWrite(block_), Status::kOk);
  EXPECT_EQ(table_.exportClose(block_), Status::kOk);
  EXPECT_THAT(ReadFile(BeingWritten(folder_.path() / "full.htm")), testing::HasSubstr("Tides"));
  EXPECT_EQ(table_.freeProc(nullptr), nullptr);
}

TEST_F(ExportLife, AnOpenThatFailsHalfWayHasClosedItself) {
  EXPECT_TRUE(Failed(Open("no such folder/out.htm")));
  // The failed open must not leave the block looking open, so a write is turned down and not
  // attempted.
  EXPECT_EQ(table_.exportWrite(block_), Status::kNotOpen);

  for (uint64_t nth = 0;; ++nth) {
    const host::PlannedFault fault(host::Fault::kAllocation, nth);
    // The name is longer than a string keeps without allocating, so copying it is one more
    // operation that can fail.
    const Status status = Open("a name that is too long to be held in place.htm");
    // Here the open succeeded, so the checks for a failed one do not apply, and the export stays
    // open until the close after the loop.
    if (!fault.happened()) break;
    EXPECT_EQ(status, Status::kOutOfMemory);
    EXPECT_EQ(EXGetHPROC(handle_.get()), nullptr);
  }
  table_.exportClose(block_);
}

TEST(Export, WhatTheApplicationThrowsStaysInsideTheLibrary) {
  const auto callback = [](Callback code, void*) {
    // Thrown while the library is in the middle of creating its output. The exception must end as
    // the status kAborted and not pass through to the caller.
    if (code == Callback::kBeforeCreate) throw std::runtime_error("application");
    return Status::kNotHandled;
  };
  EXPECT_EQ(Convert(DocumentBuilder().Paragraph(u"Tides"), {.callback = callback}).status,
            Status::kAborted);
}

}  // namespace
}  // namespace pagewright::test
