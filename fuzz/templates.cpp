// Uses any bytes as the template for a text and for a spreadsheet. The example templates lie
// beside it, to be included and linked to.
#include <filesystem>

#include "fuzz/choices.h"

namespace pagewright::test {
namespace {

namespace fs = std::filesystem;

struct Examples {
  Examples() {
    const fs::path folder = fs::path(PAGEWRIGHT_SOURCE_DIR) / "examples";
    for (const char* name : {"tour.fodt", "ledger.fods"}) {
      documents.push_back(ReadFile(folder / name));
    }
    for (const fs::path& path : fs::directory_iterator(folder / "templates")) {
      templates[path.filename()] = ReadFile(path);
    }
  }

  std::vector<std::string> documents;
  std::map<std::string, std::string> templates;
};

void ConvertExamples(std::string_view input) {
  static const Examples examples;
  Settings settings{.options = TakeOptions(input), .files = examples.templates};
  settings.templateText = input;
  for (const std::string& document : examples.documents) ConvertFile("source", document, settings);
}

}  // namespace
}  // namespace pagewright::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0) pagewright::test::ConvertExamples({reinterpret_cast<const char*>(data), size});
  return 0;
}
