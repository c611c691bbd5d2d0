// An instance that is open and has read its options, for trying a service by itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "filter/entry/export.h"
#include "filter/entry/options.h"
#include "filter/instance.h"
#include "framework/export.h"
#include "host/access/open.h"
#include "tests/support/conversion.h"

namespace pagewright::test {

class OpenInstance {
 public:
  struct Setup {
    std::string root = "report.htm";  ///< Empty leaves it to the application.
    bool widePath = false;
    std::map<Option, uint32_t> options;
    std::function<Status(Callback code, void* record)> callback;
    host::Chunks document = DocumentBuilder().Paragraph(u"Tides").Finish();
  };

  explicit OpenInstance(Setup setup) : setup_(std::move(setup)) {
    document_ = host::AdoptDocument(setup_.document, (folder.path() / "source.doc").string());
    for (const auto& [option, value] : setup_.options) DASetOption(document_.get(), option, value);
    // The handle comes from an export of the host's, whose own root is out of the way.
    const FileSpec unused{.path = elsewhere_.path() / "unused.htm"};
    EXPECT_EQ(EXOpenExport({.source = document_.get(),
                            .output = &unused,
                            .callback = Answer,
                            .callbackData = this},
                           handle_),
              Status::kOk);
    listening_ = true;

    FileSpec root{.path = folder.path() / setup_.root};
    if (setup_.widePath) root = {.kind = SpecKind::kWidePath, .widePath = UTUTF8ToWide(root.path)};
    status =
        OpenExport(setup_.root.empty() ? nullptr : &root, FileType::kHtml, handle_.get(), instance);
    HtmlExportHTMLOptions(instance);
  }

  /// Closes the root file and reads it.
  std::string RootContent() {
    instance.files.root.file->Close();
    return ReadFile(BeingWritten(folder.path() / setup_.root));
  }

  const TemporaryFolder folder;

 private:
  static Status Answer(HEXPORT, void* data, Callback code, void* record) {
    const auto& self = *static_cast<OpenInstance*>(data);
    return self.listening_ && self.setup_.callback ? self.setup_.callback(code, record)
                                                   : Status::kNotHandled;
  }

  const TemporaryFolder elsewhere_;
  Setup setup_;
  OwnedDocument document_;
  OwnedExport handle_;
  bool listening_ = false;

 public:
  HTMLINSTANCE instance;  ///< Behind the handle, so that its files are closed first.
  Status status = Status::kOk;
};

template <typename Enumeration>
constexpr uint32_t Value(Enumeration value) {
  return static_cast<uint32_t>(value);
}

}  // namespace pagewright::test
