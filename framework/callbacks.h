// What an export asks of the application. A text in these records (`const void*`) is
// zero-terminated, and wide under `Option::kWideCallbacks`, else 8-bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/access.h"
#include "framework/charset.h"
#include "framework/file.h"
#include "framework/flags.h"
#include "framework/status.h"

namespace pagewright {

enum class Callback : uint32_t {
  kBeforeCreate = 257,             ///< `EUCREATEINFO`
  kAfterCreate = 258,              ///< `EUCREATEINFO`
  kRenderApplicationText = 259,    ///< `RENDERTEXTINFO`
  kProcessLink = 276,              ///< `EULINKINFO`
  kRenderCustomElement = 277,      ///< `RENDERELEMENTINFO`
  kListCustomElements = 278,       ///< `CUSTOMELEMENTLIST`
  kImageWritten = 279,             ///< `IMAGEINFO`, from a graphics sub-export
  kGraphicFailed = 280,            ///< `GRAPHICFAILUREINFO`
  kEvaluateApplicationText = 281,  ///< `EVALUATETEXTINFO`
  kEvaluateCustomElement = 282,    ///< `EVALUATEELEMENTINFO`
  kAlternativeLink = 283,          ///< `ALTLINKINFO`
  kReferenceLink = 284,            ///< `REFLINKINFO`
  kNameArchiveItem = 285,          ///< `ARCHIVEITEMINFO`
  kArchiveItemDone = 286,          ///< `ARCHIVERESULTINFO`
};

/// The bits of `Option::kCallbackGates`.
enum class Gate : uint32_t {
  kBeforeCreate = 0x1,
  kAfterCreate = 0x2,
  kLinks = 0x4,
  kCustomElements = 0x8,
  kGraphicFailure = 0x10,
  kApplicationText = 0x20,
  kAlternativeLinks = 0x40,
  kArchives = 0x80,
};

/// Answers `Status::kOk` for a request that it handled, else `Status::kNotHandled`.
using CallbackRoutine = Status (*)(HEXPORT handle, void* data, Callback code, void* record);

inline constexpr size_t kLinkNameUnits = 2048;
inline constexpr size_t kAnswerBytes = 1024;

/// A buffer for the application's text, in the width of the export's callbacks.
template <size_t kNarrowUnits, size_t kWideUnits>
union CallbackText {
  char16_t wide[kWideUnits] = {};
  char narrow[kNarrowUnits];
};
using AnswerBuffer = CallbackText<kAnswerBytes, kAnswerBytes / 2>;

enum class CreationKind : uint32_t {
  kOwnFile = 513,      ///< A page, the style sheet, the script, the error report.
  kForeignFile = 514,  ///< An image, a copy, a child export's page.
  kRoot = 516,
  kTemplateCopy = 520,  ///< What a template's copy statement names.
};

enum class Naming : uint32_t { kGiven = 0, kByCounter = 3 };

struct EUFILENAMEINFO {
  uint32_t size = sizeof(EUFILENAMEINFO);
  CallbackText<kLinkNameUnits, kLinkNameUnits> linkName;  ///< What links to the file say.
  uint32_t fileNumber = 0;
};

struct EUCREATEINFO {
  IOFILE* referenceFile = nullptr;  ///< The file being written.
  FileType outputId{};
  CreationKind kind{};
  FileType fileType{};
  Naming naming = Naming::kGiven;
  FileSpec spec;
  EUFILENAMEINFO* name = nullptr;
  const void* templateName = nullptr;
};

enum class LinkAction : uint32_t { kRefer = 1, kLeaveOut = 2, kConvert = 3 };
enum class LinkFlag : uint32_t { kCharsetStated = 0x1, kBorder = 0x2, kSize = 0x4 };

struct EULINKINFO {
  const void* locator = nullptr;  ///< Wide when `charset` is `Charset::kUnicode`, else 8-bit.
  Charset charset{};
  FileType fileType{};
  LinkAction action = LinkAction::kConvert;
  Flags<LinkFlag> flags;
};

/// The application sets `names` to its custom elements, ended by a null pointer, and keeps them.
struct CUSTOMELEMENTLIST {
  const void* const* names = nullptr;
};

struct RENDERTEXTINFO {
  IOFILE* file = nullptr;
  const void* text = nullptr;
};

struct RENDERELEMENTINFO {
  IOFILE* file = nullptr;
  const void* name = nullptr;
  const void* parameter = nullptr;
};

/// The answer is always in 16-bit codes of `charset`.
struct EVALUATETEXTINFO {
  uint32_t size = sizeof(EVALUATETEXTINFO);
  Charset charset = Charset::kUnicode;
  uint32_t length = 0;
  const void* text = nullptr;
  AnswerBuffer* answer = nullptr;
};

struct EVALUATEELEMENTINFO {
  uint32_t size = sizeof(EVALUATEELEMENTINFO);
  Charset charset = Charset::kUnicode;
  uint32_t length = 0;
  const void* name = nullptr;
  const void* parameter = nullptr;
  AnswerBuffer* answer = nullptr;
};

struct IMAGEINFO {
  uint32_t width = 0, height = 0, bytes = 0;
};

struct GRAPHICFAILUREINFO {
  IOFILE* file = nullptr;
  uint32_t* width = nullptr;
  uint32_t* height = nullptr;
  FileType graphicType{};
  Status failure{};
  uint32_t* sizeLimit = nullptr;
};

enum class LinkDirection : uint32_t { kPrevious = 0, kNext = 1 };

struct ALTLINKINFO {
  LinkDirection direction{};
  AnswerBuffer* answer = nullptr;
};

struct REFLINKINFO {
  const char* specification = nullptr;  ///< As in "item.3".
  char url[kLinkNameUnits] = {};
  const char16_t* fullName = nullptr;
};

struct ARCHIVEITEMINFO {
  FileSpec spec;  ///< The application's answer: the item's root file.
  const char16_t* fullName = nullptr;
  uint32_t itemNumber = 0;
};

struct ARCHIVERESULTINFO {
  Status status{};
};

}  // namespace pagewright
