// The state of the services: output files, character sets and graphics.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "filter/common.h"
#include "filter/services/character_map.h"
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

/// What a generic charset was last found to mean in a font.
struct FaceCharset {
  Memory* memory;
  WideString face{memory};
  Charset claimed = Charset::kUnset;
  Charset meant = Charset::kUnset;
};

/// Stands for what the output cannot show, unless the caller names a character of its own.
inline constexpr char16_t kDefaultReplacement = u'*';

struct CharsetState {
  Memory* memory;
  Charset document = Charset::kGenericAnsi;
  Charset output = Charset::kWindows1252;
  Encoding encoding = Encoding::kBytes;
  char16_t replacement = kDefaultReplacement;           ///< A code of the output's charset.
  char16_t replacementCharacter = kDefaultReplacement;  ///< What that code shows, in Unicode.

  Charset input = Charset::kUnset;  ///< Of the text to come; unset until there is a map.
  bool keepsAscii = false;          ///< The map leaves the printable ASCII characters as they are.
  bool keepsAll = false;            ///< It leaves every character as it is.

  CharacterMap* map = nullptr;  ///< From `input` to the output; one of `maps`.
  bool symbolCodes = false;     ///< The codes of `input` mean something only in their own font.
  std::pmr::map<std::pair<Charset, Charset>, CharacterMap> maps{memory};
  FaceCharset lastFace{memory};
};

inline constexpr uint32_t kDefaultDotsPerInch = 96;

struct GraphicsState {
  Memory* memory;
  FileType type = FileType::kJpeg;  ///< `FileType::kNone` when no images are made.
  uint32_t dotsPerInch = kDefaultDotsPerInch;

  // These are only handed on to the sub-exports.
  uint32_t sizeMethod = 1;
  uint32_t sizeLimit = 0, widthLimit = 0, heightLimit = 0;
  uint32_t gifInterlaced = 1;
  uint32_t jpegQuality = 100;
  uint32_t gifSupport = 0, jpegSupport = 0;
};

}  // namespace pagewright
