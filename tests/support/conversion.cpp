/*
 * Converts a document within temporary folders and collects the status and the files for a test to
 * inspect. The Convert functions and ConvertFile get hold of a document, then Export lays out the
 * input, sets the options and calls RunExport, which opens, runs and closes the export. Its output
 * is read into memory before the folder is deleted, so an Output stays usable afterwards.
 * BodyMarkup narrows this to the markup of the sections, and DomInBrowser has Chromium load a page
 * instead.
 */
#include "tests/support/conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/export.h"
#include "framework/utility.h"
#include "host/access/open.h"

namespace pagewright {

// Stands in the namespace of Status, not in `test`, because GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(Status status, std::ostream* out) {
  *out << static_cast<uint32_t>(status) << " (" << DAGetErrorString(status) << ")";
}

namespace test {
namespace {

namespace fs = std::filesystem;

// Bridges the plain function pointer of the export to the std::function in Settings, which arrives
// as `data`. An unset callback must not be called, so it answers kNotHandled.
Status Answer(HEXPORT, void* data, Callback code, void* record) {
  const auto& callback = static_cast<const Settings*>(data)->callback;
  return callback ? callback(code, record) : Status::kNotHandled;
}

Status RunExport(HDOC document, const fs::path& root, const Settings& settings) {
  const FileSpec output{.path = root};
  OwnedExport handle;
  RETURN_IF_FAILED(EXOpenExport({.source = document,
                                 .output = &output,
                                 .callback = Answer,
                                 .callbackData = const_cast<Settings*>(&settings)},
                                handle));
  RETURN_IF_FAILED(EXRunExport(handle.get()));
  // Closing can fail too, so it is done by hand for its status. After a failure further up, the
  // handle is left to close the export.
  return EXCloseExport(handle.release());
}

/// The output has a folder of its own, so it cannot be mistaken for what lies beside the source.
Output Export(HDOC document, const TemporaryFolder& input, const Settings& settings) {
  for (const auto& [name, bytes] : settings.files) input.Write(name, bytes);
  DASetOption(document, Option::kOutputCharset, static_cast<uint32_t>(Charset::kUtf8));
  DASetOption(document, Option::kGraphicType, static_cast<uint32_t>(FileType::kPng));
  // Comes after the two defaults so that a test can override them; `prepare` follows last and can
  // override these in turn.
  for (const auto& [option, value] : settings.options) DASetOption(document, option, value);
  if (settings.templateText) {
    DASetFileSpecOption(document, Option::kTemplate,
                        {.path = input.Write("template.htm", *settings.templateText)});
  }
  if (settings.prepare) settings.prepare(document);

  const TemporaryFolder folder;
  Output output{.status = RunExport(document, folder.path() / "out.htm", settings)};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
    if (!entry.is_regular_file()) continue;
    // Keys are relative to the folder, so a file in a subfolder keeps that part of its name. Files
    // are gathered even when the export failed.
    output.files[entry.path().lexically_relative(folder.path())] = ReadFile(entry.path());
  }
  return output;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::string name = fs::temp_directory_path() / "pagewright-test-XXXXXX";
  // mkdtemp replaces the six X in place, so `name` holds the real path only after the call.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make " + name);
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code error;
  // The overload with an error code does not throw for a failed removal, which a destructor must
  // not do.
  fs::remove_all(path_, error);
}

fs::path TemporaryFolder::Write(const std::string& name, std::string_view bytes) const {
  fs::path path = path_ / name;
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A file that is missing or cannot be opened gives an empty string, just as an empty one does.
std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return std::move(bytes).str();
}

std::string DomInBrowser(const TemporaryFolder& folder, std::string_view name) {
  // Its sandbox does not start for the superuser, and nothing here may go out to the network.
  const std::string command =
      "cd '" + folder.path().string() + "' && chromium --headless --disable-gpu" +
      (geteuid() == 0 ? " --no-sandbox" : "") +
      " --no-first-run --disable-background-networking --disable-component-update"
      " --disable-sync --user-data-dir=profile --dump-dom \"file://$PWD/" +
      std::string(name) + "\" >page.txt 2>log.txt";
  // The output names are relative to the folder that the command changes into. A failure shows the
  // browser's log, and the function still returns whatever the page file holds.
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.path() / "log.txt");
  return ReadFile(folder.path() / "page.txt");
}

fs::path BeingWritten(const fs::path& path) {
  // For "out.htm" this matches names such as ".out.htm.1".
  const std::string hidden = "." + path.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(hidden)) return entry.path();
  }
  return path;
}

std::vector<std::string> Output::Ending(std::string_view extension) const {
  std::vector<std::string> found;
  for (const auto& [name, bytes] : files) {
    if (name.ends_with(extension)) found.push_back(bytes);
  }
  return found;
}

Output Convert(const host::Chunks& document, const Settings& settings) {
  // Null chunks count as a document that grew too large; nothing is exported.
  if (!document) return {.status = Status::kTooLarge};
  const TemporaryFolder input;
  // The path is only a name here, as no source is written. It places the document in the folder
  // that receives the template and other files.
  const OwnedDocument source =
      host::AdoptDocument(document, (input.path() / "source.doc").native());
  return Export(source.get(), input, settings);
}

Output Convert(DocumentBuilder& document, const Settings& settings) {
  return Convert(document.Finish(), settings);
}

Output ConvertFile(const std::string& name, std::string_view bytes, const Settings& settings) {
  const TemporaryFolder input;
  OwnedDocument source;
  const Status status = host::OpenDocument({.path = input.Write(name, bytes)}, source);
  return Failed(status) ? Output{.status = status} : Export(source.get(), input, settings);
}

std::string BodyMarkup(DocumentBuilder& document, uint32_t flavour,
                       std::map<Option, uint32_t> options) {
  // The flavour replaces one in `options`, whereas emplace below keeps a caller's own value for
  // line breaks.
  options[Option::kFlavour] = flavour;
  options.emplace(Option::kNoNewlines, 1);
  Output output = Convert(
      document, {.templateText = "{## insert element=pragma.cssfile}|{## repeat element=sections}"
                                 "{## insert element=sections.current.body}{## /repeat}",
                 .options = std::move(options)});
  EXPECT_EQ(output.status, Status::kOk);
  const std::string& page = output.files["out.htm"];
  // Cuts off the name of the style sheet, up to the first '|'; later ones in the text stay.
  // Without a '|', npos + 1 is 0 and the whole page is returned.
  return page.substr(page.find('|') + 1);
}

}  // namespace test
}  // namespace pagewright
