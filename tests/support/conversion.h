// Runs the real export in a temporary folder and gives back what it wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/callbacks.h"
#include "framework/options.h"
#include "framework/status.h"
#include "host/chunker/document_builder.h"

namespace pagewright {

void PrintTo(Status status, std::ostream* out);

namespace test {

using host::DocumentBuilder;

/// The ten values of `Option::kFlavour` that differ.
inline constexpr uint32_t kFlavours[] = {20, 21, 22, 23, 28, 29, 30, 33, 34, 35};

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  const std::filesystem::path& path() const { return path_; }
  /// Writes a file into the folder and gives its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

/// The document that headless Chromium makes of the page `name` in `folder`, once its scripts have
/// run; a failure to start it fails the test.
std::string DomInBrowser(const TemporaryFolder& folder, std::string_view name);
/// The file that is written for `path`: while the export that writes a root is open, the one that
/// stands in for it beside it; else `path` itself.
std::filesystem::path BeingWritten(const std::filesystem::path& path);

struct Settings {
  std::optional<std::string> templateText;   ///< Absent: the built-in template.
  std::map<Option, uint32_t> options;        ///< UTF-8 and PNG unless these say otherwise.
  std::map<std::string, std::string> files;  ///< Laid beside the template and the source.
  std::function<Status(Callback code, void* record)> callback;
  std::function<void(HDOC document)> prepare;  ///< For options that are no numbers.
};

struct Output {
  Status status = Status::kOk;
  std::map<std::string, std::string> files;  ///< By name. The root is "out.htm".

  const std::string& root() const { return files.at("out.htm"); }
  /// The files whose names end in `extension`, in the order of their names.
  std::vector<std::string> Ending(std::string_view extension) const;
};

/// The source counts as the file "source.doc".
Output Convert(const host::Chunks& document, const Settings& settings = {});
Output Convert(DocumentBuilder& document, const Settings& settings = {});
Output ConvertFile(const std::string& name, std::string_view bytes, const Settings& settings = {});

/// Direct formatting that switches `attributes` on.
inline host::CharFormat On(CharAttrs attributes, DocumentBuilder& document) {
  return document.AddFormat(HTMLCHARFMT{.stated = attributes, .on = attributes});
}

/// The markup of all section bodies alone, without added line breaks. Fails the test when the
/// export fails.
std::string BodyMarkup(DocumentBuilder& document, uint32_t flavour,
                       std::map<Option, uint32_t> options = {});

}  // namespace test
}  // namespace pagewright
