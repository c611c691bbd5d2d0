// A parsed template. Its texts and paths lie in the export's `TemplateStore`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "filter/common.h"
#include "filter/element/path.h"
#include "framework/chunker.h"
#include "framework/file.h"
#include "framework/options.h"

namespace pagewright {

struct Template;

inline constexpr size_t kNoStep = SIZE_MAX;

/// An element path; none when it has no steps.
struct BIELEMENT {
  Steps steps;
  size_t repeatedStep = kNoStep;  ///< Where the index stands that a repeat advances.

  bool exists() const { return !steps.empty(); }
  bool BeginsWith(Step step) const { return exists() && steps.front() == step; }
  bool EndsWith(Step step) const { return exists() && steps.back() == step; }
};

/// The files that an anchor can lead to.
enum class AnchorTarget : uint32_t {
  kFirstFile = 1,
  kFirstPiece = 2,
  kPrevious = 3,
  kNext = 5,
  kLastPiece = 6,
  kLastFile = 7,
};

namespace statement {

struct Text {
  std::u16string_view characters;
  bool map = false;  ///< They are Unicode; else they are codes of the output's charset already.
};

struct Insert {
  BIELEMENT path;
  InsertFlags flags;
  ImageSize size;
  uint32_t truncate = 0;
  bool urlEncode = false;
};

struct CustomInsert {
  std::u16string_view name, parameter;
};

struct OemInsert {
  std::u16string_view text;
};

struct Number {
  BIELEMENT path;
};

struct Anchor {
  AnchorTarget target{};
  uint32_t step = 1;
  std::span<const Text> format;  ///< The target's name goes between each two.
  Text alternativeText;
  BIELEMENT alternativeLink;
};

struct Link {
  BIELEMENT path;
  std::u16string_view templateName;
  const Template* linked = nullptr;  ///< The loader finds it, unless a child export is to.
  bool top = false;
};

struct SetOption {
  Option option{};
  uint32_t value = 0;
};

/// Takes effect when its template is loaded, because the pre-scan needs it.
struct GridOption : SetOption {};

/// Declares an image of the template's own markup. It writes nothing.
struct Graphic {};

struct Copy {
  std::u16string_view file;
};

/// Its body holds nothing but branches.
struct If {};

/// An else has no path.
struct Branch {
  BIELEMENT path;
  bool negated = false;
  std::optional<SectionType> type;
};

struct Repeat {
  BIELEMENT path;
  SortOrder sort = SortOrder::kNone;
  uint32_t limit = 0;  ///< 0 for none.
};

struct Unit {
  bool breaks = false;
};

// These two stand directly in the body of their unit.
struct Header {};
struct Footer {};

using Any = std::variant<Text, Insert, CustomInsert, OemInsert, Number, Anchor, Link, SetOption,
                         GridOption, Graphic, Copy, If, Branch, Repeat, Unit, Header, Footer>;

}  // namespace statement

struct BIINSTRUCTION {
  statement::Any statement;
  size_t bodyLength = 0;  ///< How many of the instructions behind it lie inside it.
};

struct Template {
  Memory* memory;
  WideString name{memory};
  std::optional<FileSpec> spec;  ///< The built-in template has none.
  std::pmr::vector<BIINSTRUCTION> instructions{memory};
  bool hasUnit = false;  ///< It begins with a unit, so its pages can be split.
};

}  // namespace pagewright
