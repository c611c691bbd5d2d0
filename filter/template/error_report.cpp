#include "filter/template/error_report.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "filter/instance.h"
#include "filter/services/files.h"
#include "framework/export.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

constexpr std::u16string_view kWordStarts = u" .={\r\n";
constexpr std::u16string_view kWordEnds = u" .=}\r\n";
constexpr char16_t kLastAscii = 0x7F;

/// Where a position lies in a template's text, counted from 1.
struct LineAndColumn {
  uint32_t line = 1, column = 1;
};

/// A line ends at a line feed, at a carriage return and a line feed, or at a carriage return alone.
LineAndColumn LineAndColumnOf(std::u16string_view text, size_t position) {
  LineAndColumn place;
  size_t lineStart = 0;
  for (size_t at = 0; at < position && at < text.size(); ++at) {
    const bool ends = text[at] == u'\n' ||
                      (text[at] == u'\r' && (at + 1 == text.size() || text[at + 1] != u'\n'));
    if (ends) {
      ++place.line;
      lineStart = at + 1;
    }
  }
  place.column = static_cast<uint32_t>(std::min(position, text.size()) - lineStart + 1);
  return place;
}

/// Positions in a template's text, in ascending order.
struct ErrorPlace {
  size_t wordStart, wordEnd, lineEnd;
};

ErrorPlace BIFindErrorAndNextNewLine(const TemplateSource& source, size_t position) {
  const std::u16string_view text = source.text;
  const auto stops = [&](char16_t character, std::u16string_view set) {
    return set.find(character) != set.npos ||
           (source.form == SourceForm::kWide && character > kLastAscii);
  };
  ErrorPlace place{position, position, std::min(text.find(u'\n', position), text.size())};
  while (place.wordStart > 0 && !stops(text[place.wordStart - 1], kWordStarts)) --place.wordStart;
  while (place.wordEnd < text.size() && !stops(text[place.wordEnd], kWordEnds)) ++place.wordEnd;
  return place;
}

enum class Spaces { kPlain, kNoBreak };

WideString Escaped(std::u16string_view text, Spaces spaces, Memory* memory) {
  WideString escaped(memory);
  for (const char16_t character : text) {
    switch (character) {
      case u' ': escaped += spaces == Spaces::kNoBreak ? u"&#160;" : u" "; break;
      case u'"': escaped += u"&quot;"; break;
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      default: escaped += character;
    }
  }
  return escaped;
}

std::u16string_view TextOf(Word word) {
  std::u16string_view text;
  return Failed(UTGetWordString(word, text)) ? u"" : text;
}

/// Writes a page from its start. After a failure it writes no more.
class PageWriter {
 public:
  PageWriter(IOFILE& file, HTMLINSTANCE& instance)
      : file_(file), instance_(instance), status_(EUWriteByteOrderMark(file, instance)) {}

  void Write(std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) Put({text, true});
  }

  void Quote(const TemplateSource& source, size_t begin, size_t end) {
    const auto text = std::u16string_view(source.text).substr(begin, end - begin);
    Put(BICreateWTextCmd(source, Escaped(text, Spaces::kNoBreak, source.memory), instance_));
  }

 private:
  void Put(const statement::Text& text) {
    if (!Failed(status_)) status_ = WriteText(file_, text, instance_);
  }

  IOFILE& file_;
  HTMLINSTANCE& instance_;
  Status status_;
};

void BIWriteTemplateToFile(PageWriter& page, const TemplateSource& source, size_t position,
                           Status error) {
  const ErrorPlace place = BIFindErrorAndNextNewLine(source, position);
  page.Write({u"<blockquote>\r\n<pre>\r\n"});
  page.Quote(source, 0, place.wordStart);
  page.Write({u"<font color=\"RED\"><strong><a name=\"err\"></a>"});
  page.Quote(source, place.wordStart, place.wordEnd);
  page.Write({u"</strong></font>"});
  page.Quote(source, place.wordEnd, place.lineEnd);
  page.Write({u"\r\n</pre>\r\n<p><font color=\"#FF0000\"><strong>", TextOf(Word::kReportError),
              EUStrToWCS(std::to_string(static_cast<uint32_t>(error)), source.memory), u" ",
              Escaped(UTUTF8ToWide(DAGetErrorString(error)), Spaces::kPlain, source.memory),
              u"</strong>", TextOf(Word::kReportAfterMessage), u"</font></p>\r\n<pre>\r\n"});
  page.Quote(source, place.lineEnd, source.text.size());
  page.Write({u"\r\n</pre>\r\n</blockquote>\r\n"});
}

}  // namespace

void NoteTemplateFault(const TemplateSource& source, std::optional<size_t> position, Status error,
                       HTMLINSTANCE& instance) {
  const FileSpec spec = source.file->Path();
  TEMPLATEFAULT fault{.status = error, .spec = &spec};
  if (position) {
    // The place named is where the report's mark begins, so that both show the same word.
    const LineAndColumn place =
        LineAndColumnOf(source.text, BIFindErrorAndNextNewLine(source, *position).wordStart);
    fault.line = place.line;
    fault.column = place.column;
  }
  EXNoteTemplateFault(instance.session.handle, fault);
}

std::u16string_view BIWriteErrorFile(const TemplateSource& source, size_t position, Status error,
                                     HTMLINSTANCE& instance) {
  OutputFile report{&instance.memory};
  if (Failed(EUCreateFile(FileType::kHtml, report, instance))) return {};
  const WideString name = Escaped(source.name, Spaces::kPlain, source.memory);
  PageWriter page(*report.file, instance);
  page.Write({u"<html>\r\n<head><title>", TextOf(Word::kReportTitle), name,
              u"</title></head>\r\n<body>\r\n<h2>", TextOf(Word::kReportHeading), name,
              u"</h2>\r\n<p>", TextOf(Word::kReportIntroduction), u"</p>\r\n",
              TextOf(Word::kReportAfterIntroduction)});
  BIWriteTemplateToFile(page, source, position, error);
  page.Write({u"</body>\r\n</html>"});
  CloseFile(report.file, instance);
  return instance.templates.store.Keep(report.linkName);
}

void WriteErrorPage(std::u16string_view reportName, HTMLINSTANCE& instance) {
  if (reportName.empty()) return;
  const WideString name = Escaped(reportName, Spaces::kPlain, &instance.memory);
  PageWriter(*instance.files.root.file, instance)
      .Write({u"<html>\r\n<head><title>Template Error</title></head>\r\n<body>\r\n",
              u"<p>An error has been detected while parsing a template.<br />\r\nSee <a href=\"",
              name, u"\">", name, u"</a> for details.</p>\r\n</body>\r\n</html>"});
  // Every write of the report and of the page is kept as the export's failure.
  if (!Failed(instance.failure)) EXKeepFailedOutput(instance.session.handle);
}

}  // namespace pagewright
