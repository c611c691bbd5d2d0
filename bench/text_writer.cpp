// The text writer, against the simplest loop that could do its job on ASCII.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "filter/entry/export.h"
#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/writer/content.h"
#include "framework/export.h"
#include "host/access/open.h"

namespace pagewright {
namespace {

constexpr uint32_t kBasicFlavour = 20;  ///< It makes no file but the root.
constexpr size_t kParagraphs = 1000;
constexpr size_t kWordsInParagraph = 60;
constexpr std::u16string_view kWords[] = {
    u"the",    u"of",      u"and",      u"a",       u"to",         u"in",     u"was",    u"that",
    u"tide",   u"harbour", u"morning",  u"light",   u"water",      u"keeper", u"island", u"boats",
    u"slowly", u"across",  u"evening,", u"stones.", u"remembered", u"they",   u"with",   u"had",
};
/// One of these ends each paragraph.
constexpr std::u16string_view kRareWords[] = {u"\"Ahoy!\"", u"R&D", u"caf\u00E9", u"it\u2019s"};

// The generator starts from its default seed, so each call gives the same text and both benchmarks
// write the same paragraphs. Each paragraph has 59 common words, each with a space after it, and
// then one rare word, which makes 60.
std::vector<std::u16string> Prose() {
  std::minstd_rand random;
  std::vector<std::u16string> paragraphs(kParagraphs);
  for (std::u16string& paragraph : paragraphs) {
    for (size_t word = 1; word < kWordsInParagraph; ++word) {
      paragraph.append(kWords[random() % std::size(kWords)]) += u' ';
    }
    paragraph += kRareWords[random() % std::size(kRareWords)];
  }
  return paragraphs;
}

void PlainLoop(benchmark::State& state) {
  // The loop does not check for room, so this must hold the longest paragraph once escaped. That
  // is 59 words of at most 10 letters and a space, 649 bytes, and then at most 17 for "Ahoy!" with
  // both quotes escaped. Longer words or more of them need this sum done again.
  constexpr size_t kRoom = 4096;
  const std::vector<std::u16string> paragraphs = Prose();
  char bytes[kRoom];
  for ([[maybe_unused]] auto round : state) {
    for (const std::u16string& paragraph : paragraphs) {
      char* next = bytes;
      for (char16_t code : paragraph) {
        switch (code) {
          case u'&': next = std::ranges::copy(std::string_view("&amp;"), next).out; break;
          case u'<': next = std::ranges::copy(std::string_view("&lt;"), next).out; break;
          case u'>': next = std::ranges::copy(std::string_view("&gt;"), next).out; break;
          case u'"': next = std::ranges::copy(std::string_view("&quot;"), next).out; break;
          // Each other code unit gives one byte, its low one: U+2019 becomes 0x19. The loop
          // encodes no UTF-8.
          default: *next++ = static_cast<char>(code);
        }
      }
      // Each paragraph overwrites the last, so without this the compiler could drop writes that
      // nobody reads.
      benchmark::DoNotOptimize(bytes);
    }
  }
}
BENCHMARK(PlainLoop);

void TextWriter(benchmark::State& state) {
  const std::vector<std::u16string> paragraphs = Prose();
  const FileSpec nowhere{.path = "/dev/null"};
  const OwnedDocument document =
      host::AdoptDocument(host::DocumentBuilder().Paragraph(u"Tides").Finish(), "tides");
  DASetOption(document.get(), Option::kOutputCharset, static_cast<uint32_t>(Charset::kUtf8));
  DASetOption(document.get(), Option::kFlavour, kBasicFlavour);

  // An export that has run leaves its instance ready for more text.
  OwnedExport handle;
  HTMLINSTANCE instance;
  // The calls run from left to right and stop at the first failure, so `instance` is not used
  // before it is set. All of this comes before the timed loop and is not measured.
  if (Failed(EXOpenExport({.source = document.get(), .output = &nowhere}, handle)) ||
      Failed(OpenExport(&nowhere, FileType::kHtml, handle.get(), instance)) ||
      Failed(WriteExport(instance)) || Failed(HtmlExportSetCharset(Charset::kUnicode, instance))) {
    return state.SkipWithError("the export failed");
  }
  HtmlExportEnterContext(instance);
  for ([[maybe_unused]] auto round : state) {
    for (const std::u16string& paragraph : paragraphs) HtmlExportText(paragraph, instance);
  }
  // The loop looks at no status, so a failure to write can show only here, after the last round.
  if (Failed(HtmlExportLeaveContext(instance))) state.SkipWithError("the text was not written");
}
BENCHMARK(TextWriter);

}  // namespace
}  // namespace pagewright
