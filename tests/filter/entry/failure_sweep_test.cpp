// Whichever operation fails, the export says so or is complete, and leaves nothing behind. Leaks
// are for the sanitizer to find.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>

#include "host/util/faults.h"
#include "tests/filter/entry/everything.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

using host::Fault;

// Reading the directory takes a descriptor itself, which is in each count alike. Only a comparison
// of two results means something. It needs Linux's /proc.
ptrdiff_t OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

/// The locks let their own thread in again, so only another thread notices one that was kept.
void ExpectBothLocksFree() {
  // The launch policy forces a new thread; a deferred call would run on this one and prove
  // nothing.
  auto other = std::async(std::launch::async, [] { return Convert(Everything()).status; });
  if (other.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    ADD_FAILURE() << "a lock is still held";
    // The future's destructor waits for its thread, which would never end while a lock is held, so
    // returning would hang the test run.
    std::abort();
  }
  EXPECT_EQ(other.get(), Status::kOk);
}

class FailureSweep : public testing::TestWithParam<Fault> {
 protected:
  // Converts once undisturbed as the reference, then again with operation 0, 1, 2 and so on
  // failing, until a run ends before reaching the planned one. An export with three writes takes
  // four such runs and leaves nth at 3. leastFiles makes sure that the settings really produce the
  // side files the test is about.
  void Sweep(size_t leastFiles, const std::function<Output()>& convert) {
    const Output complete = convert();
    ASSERT_EQ(complete.status, Status::kOk);
    ASSERT_GE(complete.files.size(), leastFiles);
    ASSERT_EQ(LinkFault(complete.files), "");
    const ptrdiff_t descriptors = OpenDescriptors();

    uint64_t nth = 0;
    for (;; ++nth) {
      const host::PlannedFault fault(GetParam(), nth);
      const Output output = convert();
      // An export may survive a failure, but then its files must equal the reference; a reported
      // failure must leave none.
      ASSERT_TRUE(Failed(output.status) ? output.files.empty() : output.files == complete.files)
          << "operation " << nth;
      ASSERT_EQ(OpenDescriptors(), descriptors) << "operation " << nth;
      // The checks come before this exit, so the last run, in which nothing failed, is compared as
      // well.
      if (!fault.happened()) break;
    }
    // Zero would mean that no operation of this kind took place and nothing was tested.
    EXPECT_GT(nth, 0u);
    ExpectBothLocksFree();
  }

  const host::Chunks document_ = Everything();
};

TEST_P(FailureSweep, OnePage) {
  const Settings settings{.options = {{Option::kTabStops, 1}}};
  Sweep(6, [&] { return Convert(document_, settings); });
}

TEST_P(FailureSweep, Pieces) {
  // Pieces of 20 characters split even this short document, and the charset lacks its euro sign.
  const Settings settings{.options = {{Option::kPieceCharacters, 20},
                                      {Option::kOutputCharset, uint32_t(Charset::kIso8859_1)}}};
  Sweep(8, [&] { return Convert(document_, settings); });
}

TEST_P(FailureSweep, LinkedAndCopiedFiles) {
  DocumentBuilder linking;
  linking.BeginLink({.linkedDocument = u"wave.png"}).Text(u"A wave").EndLink();
  const host::Chunks document = linking.Finish();
  for (const uint32_t convertOrCopy : {2, 3}) {
    const Settings settings{
        .templateText =
            "<link href=\"{## insert element=pragma.cssfile}\" />{## copy file=logo.png}"
            "{## insert element=sections.1.bodyorimage}",
        .options = {{Option::kLinkedDocuments, convertOrCopy}},
        .files = {{"wave.png", PngOf(2, 2)}, {"logo.png", PngOf(1, 1)}}};
    Sweep(4, [&] { return Convert(document, settings); });
  }
}

TEST_P(FailureSweep, ArchiveItems) {
  const std::string archive = ZipOf({{"wave.png", PngOf(2, 2)}, {"notes.bin", "\x01\x02"}});
  // One template serves both levels: the archive takes the first branch and lists links to its
  // items, and anything else takes the second and inserts an image.
  const Settings settings{.templateText =
                              "{## if element=type value=ar}{## repeat element=sections}"
                              "<a href=\"{## link element=sections.current.decompressedfile}\">"
                              "{## insert element=sections.current.basename}</a>{## /repeat}"
                              "{## else}{## insert element=sections.1.image}{## /if}"};
  Sweep(4, [&] { return ConvertFile("all.zip", archive, settings); });
}

std::string NameOf(const testing::TestParamInfo<Fault>& fault) {
  // Indexed by the enumerator's value, so the names must keep the order of Fault. A kind added to
  // the suite below needs its name here too, or the read goes past the end.
  const char* const kNames[] = {"Allocation", "Write", "Creation", "ChunkerCall", "FileStatus"};
  return kNames[static_cast<int>(fault.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureSweep,
                         testing::Values(Fault::kAllocation, Fault::kWrite, Fault::kCreation,
                                         Fault::kChunkerCall, Fault::kFileStatus),
                         NameOf);

}  // namespace
}  // namespace pagewright::test
