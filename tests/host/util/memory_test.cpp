/*
 * Opens exports of small documents and drives them against the bound on their memory. Two tests
 * charge an export's bound by hand until a chosen room is left, run it, compare the status and
 * give the same amount back. The last one makes an allocation itself fail, which must be told
 * apart from a bound that is full. After an export is closed, its bound has to hold 0 bytes again.
 */
#include "host/util/memory.h"

#include <gtest/gtest.h>

#include "framework/export.h"
#include "framework/utility.h"
#include "host/access/open.h"
#include "host/export/export.h"
#include "host/util/faults.h"
#include "tests/support/conversion.h"

namespace pagewright::test {
namespace {

TEST(Memory, EachExportIsBoundByWhatItHoldsAndGivesItAllBack) {
  const TemporaryFolder folder;
  const OwnedDocument document =
      host::AdoptDocument(DocumentBuilder().Paragraph(u"Tides").Finish(), "");
  const auto open = [&](const char* name, OwnedExport& handle) {
    const FileSpec root{.path = folder.path() / name};
    ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
  };
  OwnedExport full, other;
  open("full.htm", full);
  open("other.htm", other);
  // Taken out of the export now, because held() is read again after both exports are closed.
  const auto bound = static_cast<host::Export&>(*full).memory;
  const auto otherBound = static_cast<host::Export&>(*other).memory;
  ASSERT_NE(bound, otherBound);
  EXPECT_GT(bound->held(), 0U) << "the store of the document counts";

  // Stands for a document whose store fills what the export may hold.
  const uint64_t filled = host::kMaxExportBytes - bound->held();
  EXPECT_EQ(UTGlobalRoomFunction(full.get()), filled);
  // Brings the bound exactly to its limit, so the run of `full` must fail while `other`, with a
  // bound of its own, still succeeds.
  bound->Charge(filled);
  EXPECT_EQ(UTGlobalRoomFunction(full.get()), 0U) << "what a split export reckons it may hold";
  EXPECT_EQ(EXRunExport(full.get()), Status::kOverMemoryBound);
  EXPECT_EQ(EXRunExport(other.get()), Status::kOk);
  const uint64_t held = otherBound->held();
  EXPECT_GT(held, 0U);
  // Without this the charge made by hand would still be held after closing, and the check for 0 at
  // the end would fail.
  bound->Give(filled);

  // A child that cannot open, on a document of its own, gives back what its store counted.
  const OwnedDocument item = host::AdoptDocument(DocumentBuilder().Paragraph(u"a").Finish(), "");
  OwnedExport child;
  EXPECT_NE(EXOpenExport({.source = item.get(), .parent = other.get()}, child), Status::kOk);
  EXPECT_EQ(otherBound->held(), held);

  full.reset();
  EXPECT_EQ(EXCloseExport(other.release()), Status::kOk);
  EXPECT_EQ(bound->held(), 0U);
  EXPECT_EQ(otherBound->held(), 0U);
}

/// Tells its own bound apart from the machine, and a split file's pieces from the rest. Each case
/// leaves the export `room` bytes more than its store, as a document whose store filled the rest
/// would; a split at every paragraph holds a piece for each.
TEST(Memory, SaysWhetherItsOwnBoundOrTheMachineStoppedIt) {
  // 1,048,576 bytes shared among 4000 pieces come to about 262 bytes each, which the pieces of
  // single paragraphs are expected to exceed.
  constexpr uint64_t kRoom = uint64_t{1} << 20;
  host::Chunks chunks = [] {
    DocumentBuilder builder;
    for (int paragraph = 0; paragraph < 4000; ++paragraph) builder.Paragraph(u"High water");
    return builder.Finish();
  }();
  const struct {
    const char* name;
    // 0 leaves the option unset. The text has 4000 times 10 characters, so 1'000'000 takes in all
    // 40,000 of them as one piece.
    uint32_t pieceCharacters;
    uint64_t room;
    Status status;
  } kCases[] = {
      {"no split", 0, kRoom, Status::kOk},
      {"a piece for each paragraph", 1, kRoom, Status::kPiecesOverMemoryBound},
      {"a piece for all of them", 1'000'000, kRoom, Status::kOk},
      {"no room, and no split", 0, 0, Status::kOverMemoryBound},
      {"no room before any piece", 1, 0, Status::kOverMemoryBound},
  };
  const TemporaryFolder folder;
  for (const auto& [name, pieceCharacters, room, status] : kCases) {
    SCOPED_TRACE(name);
    const OwnedDocument document = host::AdoptDocument(chunks, "");
    if (pieceCharacters != 0) {
      DASetOption(document.get(), Option::kPieceCharacters, pieceCharacters);
    }
    const FileSpec root{.path = folder.path() / "tides.htm"};
    OwnedExport handle;
    ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
    const auto bound = static_cast<host::Export&>(*handle).memory;
    // Read after opening, when the store is already counted. The subtraction is unsigned, so the
    // room at this point must not be less than `room`.
    const uint64_t filled = UTGlobalRoomFunction(handle.get()) - room;
    bound->Charge(filled);
    EXPECT_EQ(EXRunExport(handle.get()), status);
    bound->Give(filled);
  }
}

TEST(Memory, AnAllocationThatTheMachineRefusesLeavesTheRoomAsItWas) {
  const TemporaryFolder folder;
  const OwnedDocument document =
      host::AdoptDocument(DocumentBuilder().Paragraph(u"Tides").Finish(), "");
  const FileSpec root{.path = folder.path() / "tides.htm"};
  OwnedExport handle;
  ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, handle), Status::kOk);
  const auto bound = static_cast<host::Export&>(*handle).memory;
  const uint64_t room = UTGlobalRoomFunction(handle.get());
  {
    // Lives in this block alone, so it is gone before the export is closed.
    const host::PlannedFault fault(host::Fault::kAllocation, 0, true);
    EXPECT_EQ(UTGlobalAllocFunction(handle.get(), 64), nullptr);
    EXPECT_EQ(UTGlobalRoomFunction(handle.get()), room);
    // The bound still has room here, so the status has to blame the machine and not the bound.
    EXPECT_EQ(EXRunExport(handle.get()), Status::kOutOfMemory);
  }
  handle.reset();
  EXPECT_EQ(bound->held(), 0U);
}

}  // namespace
}  // namespace pagewright::test
