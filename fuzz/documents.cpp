// Converts any bytes as a document. It may be refused, but pages that are written must nest.
#include <cstdio>
#include <cstdlib>

#include "fuzz/choices.h"
#include "tests/support/markup.h"

namespace pagewright::test {
namespace {

void ConvertAndCheck(std::string_view input) {
  const Settings settings{.options = TakeOptions(input)};
  const Output output = ConvertFile("source", input, settings);
  if (Failed(output.status)) return;

  const bool wide = Charset{settings.options.at(Option::kOutputCharset)} == Charset::kUnicode;
  for (const std::string& page : output.Ending(".htm")) {
    const std::string fault = NestingFault(wide ? Decode(page, "UTF-16") : page);
    if (fault.empty()) continue;
    std::fprintf(stderr, "Ill nested: %s\n", fault.c_str());
    std::abort();
  }
}

}  // namespace
}  // namespace pagewright::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0) pagewright::test::ConvertAndCheck({reinterpret_cast<const char*>(data), size});
  return 0;
}
