// Template files: finding them, and reading their characters.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

enum class SourceForm {
  kBytes,  ///< One character for each byte, whatever they mean.
  kUtf8,   ///< An 8-bit file that is well formed as UTF-8.
  kWide,
};

struct TemplateSource {
  Memory* memory;
  FileHandle file;
  WideString name{memory};
  WideString text{memory};  ///< Without a 16-bit byte-order mark.
  SourceForm form = SourceForm::kBytes;
};

/// The file that `path` means as seen from the folder of `file`.
FileSpec EUGetFileSpec(std::u16string_view path, const IOFILE& file);

/// What follows the last slash, backslash or colon of a path in a template.
constexpr std::u16string_view BaseNameOf(std::u16string_view path) {
  return path.substr(path.find_last_of(u"/\\:") + 1);
}

/// Whether a template that failed to load with `status` is at fault as a whole, as one that is too
/// large or no ordinary file is. The application has then heard which file it is, from
/// `BIOpenTemplateFile` or from the host that could not open it.
constexpr bool IsFaultOfWholeFile(Status status) {
  return status == Status::kTemplateOverLimit || status == Status::kReadFailed;
}

/// Opens a template, or a file that one names, to read. Why it could not be opened stays in the
/// export's template state.
Status OpenTemplateInput(const FileSpec& spec, FileHandle& file, HTMLINSTANCE& instance);

/// A file without a byte-order mark is read in the encoding of the last one that had one.
Status BIOpenTemplateFile(const FileSpec& spec, TemplateSource& source, HTMLINSTANCE& instance);
Status EUCreateDefaultTemplateFile(TemplateSource& source, HTMLINSTANCE& instance);

/// The first line break of `text`, or CR LF.
std::string_view BIGetLineEnder(std::u16string_view text);

/// Keeps characters of `source` as its file has them: of an 8-bit file, one for each byte.
std::u16string_view KeepUndecoded(const TemplateSource& source, std::u16string_view characters,
                                  HTMLINSTANCE& instance);

/// Keeps characters of `source` as text for the output. In 8-bit output an 8-bit template's bytes
/// come out as they went in.
statement::Text BICreateWTextCmd(const TemplateSource& source, std::u16string_view characters,
                                 HTMLINSTANCE& instance);

Status WriteText(IOFILE& file, const statement::Text& text, HTMLINSTANCE& instance);

}  // namespace pagewright
