// An evaluated template: the output files, and what is to be written into each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "filter/common.h"
#include "filter/services/state.h"
#include "filter/template/instructions.h"

namespace pagewright {

struct LINKREQUEST;

namespace output {

/// Bytes in the output's encoding.
struct Converted {
  std::string_view bytes;
};

struct Insert {
  const statement::Insert* statement;
  Steps steps;            ///< With every index resolved.
  SortOrder sort;         ///< What its section number means.
  bool repeated = false;  ///< In a header or footer, which every piece repeats.
};

struct Anchor {
  const statement::Anchor* statement;
  const LINKREQUEST* alternative;
};

/// How close a link leads to its target.
enum class Reach { kFile, kPiece, kAnchor };

struct Link {
  const LINKREQUEST* request;  ///< By the time of rendering it has a file or a URL.
  Reach reach = Reach::kFile;
};

// What goes into the gaps of converted content.
struct AnchorName {
  ReferenceId id;
  bool attractsLinks;  ///< Not so in a header or footer, which every piece repeats.
};
struct LinkById {
  ReferenceId id;
};

// The rest steers splitting and writes nothing.

/// Positions in a file's evaluated list.
struct Stretch {
  uint32_t begin = 0, end = 0;
};

/// In the evaluated list it stands where the unit begins. Once that is converted, it and a
/// `CloseUnit` enclose the unit's body.
struct OpenUnit {
  Stretch header, footer;
  Stretch body;      ///< Between those two: where the unit can be cut.
  uint32_t end = 0;  ///< Of all its instructions.
};
struct CloseUnit {};

/// A place between two pieces.
struct Break {
  bool wanted = true;
};

using Instruction = std::variant<statement::Text, statement::CustomInsert, statement::OemInsert,
                                 statement::SetOption, Converted, Insert, Anchor, Link, AnchorName,
                                 LinkById, OpenUnit, CloseUnit, Break>;
using List = std::pmr::vector<Instruction>;
using View = std::span<const Instruction>;

inline View Slice(View list, Stretch stretch) {
  return list.subspan(stretch.begin, stretch.end - stretch.begin);
}

}  // namespace output

/// One file on the disk. It is created when its name is first needed.
struct Piece {
  Memory* memory;
  output::List instructions{memory};
  OutputFile file{memory};  ///< The root piece has the export's root file instead.
};

/// What one evaluation of a template makes: one piece, or several when it is split.
struct BIFILE {
  Memory* memory;
  const Template* source;
  const LINKREQUEST* cause = nullptr;  ///< The link that asked for it; none for the root.
  bool split = false;
  std::pmr::vector<Piece> pieces{memory};
  size_t piecesNamedInOrder = 0;
};

struct PieceRef {
  BIFILE* file = nullptr;
  size_t index = 0;

  Piece& piece() const { return file->pieces[index]; }
  bool operator==(const PieceRef&) const = default;
};

}  // namespace pagewright
