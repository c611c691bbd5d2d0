// The state of the services: output files, character sets and graphics.
#pragma once

#include <cstdint>

#include "filter/common.h"
#include "filter/services/encoding.h"
#include "framework/charset.h"
#include "framework/file.h"

namespace pagewright {

struct OutputFile {
  Memory* memory;
  FileHandle file;
  WideString linkName{memory};  ///< URL-encoded.
};

struct FileState {
  Memory* memory;
  OutputFile root{memory};  ///< Owned here from open to close; everyone else borrows it.
  OutputFile styleSheet{memory};
  OutputFile script{memory};
  const IOFILE* reference = nullptr;  ///< Secondary files are named after it.
  uint32_t counter = 0;
  std::u16string_view templateName;  ///< Of the template at work, for the creation callbacks.
};

struct CharsetState {
  Memory* memory;
  Charset document = Charset::kGenericAnsi;
  Charset output = Charset::kWindows1252;
  Encoding encoding = Encoding::kBytes;
  char16_t replacement = u'*';

  Charset input = Charset::kUnset;  ///< Of the text to come; unset until there is a map.
  bool keepsAscii = false;          ///< The map leaves the printable ASCII characters as they are.
  bool keepsAll = false;            ///< It leaves every character as it is.
};

struct GraphicsState {
  Memory* memory;
  FileType type = FileType::kJpeg;  ///< `FileType::kNone` when no images are made.
  uint32_t dotsPerInch = 96;
};

}  // namespace pagewright
