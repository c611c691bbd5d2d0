#include "framework/export.h"

#include <gtest/gtest.h>

#include "host/access/handle.h"
#include "host/access/open.h"
#include "host/util/files.h"
#include "tests/support/conversion.h"
#include "tests/support/fixtures.h"

namespace pagewright::test {
namespace {

TEST(Export, ReportsAFailureThatTheFilterNeverSaw) {
  const TemporaryFolder folder;
  const OwnedDocument document = host::AdoptDocument(DocumentBuilder().Text(u"a").Finish(), "");
  const FileSpec root{.path = folder.path() / "out.htm"};
  OwnedExport parent, child;
  ASSERT_EQ(EXOpenExport({.source = document.get(), .output = &root}, parent), Status::kOk);
  const FileSpec full{.path = "/dev/full"};
  ASSERT_EQ(
      EXOpenExport({.source = document.get(), .output = &full, .parent = parent.get()}, child),
      Status::kOk);
  EXRunExport(child.get());
  child.reset();
  EXPECT_EQ(EXCloseExport(parent.release()), Status::kWriteFailed);
}

TEST(Export, FailsWhenItsFilesTogetherOutgrowTheirRoom) {
  const TemporaryFolder folder;
  const auto log = std::make_shared<host::FailureLog>(5);
  for (const Status expected : {Status::kOk, Status::kTooLarge}) {
    FileHandle file;
    ASSERT_EQ(host::CreateDiskFile({.path = folder.path() / "a"}, CreateMode::kReplace, log, file),
              Status::kOk);
    file->Write("abc");
    EXPECT_EQ(file->Close(), expected);
    EXPECT_EQ(log->first(), expected);
  }
}

TEST(Export, FailsWhenItsPicturesHaveUsedUpTheAllowance) {
  DocumentBuilder builder;
  builder.Embed({PictureOf(8, 8)}).Embed({PictureOf(8, 8)});
  HDOC source = nullptr;
  const auto spendAll = [&](Callback, void*) {
    host::Allowance& allowance = *source->document->origin.allowance;
    allowance.Spend(allowance.left() - std::min<size_t>(allowance.left(), 80));
    return Status::kNotHandled;
  };
  const Output output =
      Convert(builder, {.callback = spendAll, .prepare = [&](HDOC opened) { source = opened; }});
  EXPECT_EQ(output.status, Status::kTooLarge);
}

}  // namespace
}  // namespace pagewright::test
