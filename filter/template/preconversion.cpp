// Converts the inserts of a file that is to be split, and counts where its pieces should end.
//
// One count runs through the whole file, nested units included: the characters and the image
// bytes of the piece at hand. Each insert is cut by the writer so that its first part fills what
// is left of the piece, or else begins a new one, and each later part a piece of its own. A piece
// passes its size only by what the writer cannot cut, and its image budget only by one image that
// is larger by itself.
#include <optional>
#include <utility>

#include "filter/instance.h"
#include "filter/template/conversion.h"
#include "filter/template/splitter.h"

namespace pagewright {
namespace {

/// What the piece at hand holds so far.
struct Tally {
  uint64_t characters = 0;
  uint64_t imageBytes = 0;
};

bool Contains(output::Stretch outer, output::Stretch inner) {
  return inner.end != 0 && inner.begin >= outer.begin && inner.end <= outer.end;
}

class Preconverter {
 public:
  Preconverter(output::View evaluated, output::List& list, HTMLINSTANCE& instance)
      : evaluated_(evaluated),
        list_(list),
        instance_(instance),
        startOf_(evaluated.size() + 1, 0, &instance.memory) {}

  /// The unit's copy in the list has its header and footer where their converted records lie.
  Status ConvertUnit(uint32_t opening, output::Stretch& body) {
    const auto& unit = std::get<output::OpenUnit>(evaluated_[opening]);
    output::OpenUnit converted = unit;
    converted.header = converted.footer = {};
    const output::Stretch before{opening + 1, unit.body.begin};
    RETURN_IF_FAILED(ConvertUncut(before));
    MapRepeated(before, unit, converted);

    const size_t copy = list_.size();
    list_.push_back(unit);
    body.begin = static_cast<uint32_t>(list_.size());
    RETURN_IF_FAILED(ConvertBody(unit.body));
    body.end = static_cast<uint32_t>(list_.size());
    list_.push_back(output::CloseUnit{});

    const output::Stretch after{unit.body.end, unit.end};
    RETURN_IF_FAILED(ConvertUncut(after));
    MapRepeated(after, unit, converted);
    converted.body = body;
    converted.end = static_cast<uint32_t>(list_.size());
    list_[copy] = converted;
    return Status::kOk;
  }

 private:
  /// Headers and footers are converted only now, when the whole file is evaluated, so that their
  /// links know which targets are inserted.
  Status ConvertUncut(output::Stretch stretch) {
    for (uint32_t at = stretch.begin; at < stretch.end; ++at) {
      startOf_[at] = static_cast<uint32_t>(list_.size());
      const output::Instruction& instruction = evaluated_[at];
      if (const auto* insert = std::get_if<output::Insert>(&instruction)) {
        RETURN_IF_FAILED(AppendUncut(*insert, !insert->repeated, list_, instance_));
      } else if (!std::holds_alternative<output::OpenUnit>(instruction) &&
                 !std::holds_alternative<output::Break>(instruction)) {
        list_.push_back(instruction);
      }
    }
    startOf_[stretch.end] = static_cast<uint32_t>(list_.size());
    return Status::kOk;
  }

  void MapRepeated(output::Stretch stretch, const output::OpenUnit& unit,
                   output::OpenUnit& converted) const {
    for (auto [from, to] :
         {std::pair{unit.header, &converted.header}, std::pair{unit.footer, &converted.footer}}) {
      if (Contains(stretch, from)) *to = {startOf_[from.begin], startOf_[from.end]};
    }
  }

  Status ConvertBody(output::Stretch body) {
    for (uint32_t at = body.begin; at < body.end;) {
      const output::Instruction& instruction = evaluated_[at];
      if (const auto* unit = std::get_if<output::OpenUnit>(&instruction)) {
        RETURN_IF_FAILED(ConvertNestedUnit(at));
        at = unit->end;
        continue;
      }
      if (const auto* insert = std::get_if<output::Insert>(&instruction)) {
        RETURN_IF_FAILED(insert->repeated ? AppendUncut(*insert, false, list_, instance_)
                                          : ConvertInsert(*insert));
      } else if (std::holds_alternative<output::Break>(instruction)) {
        AppendBreak();
      } else {
        list_.push_back(instruction);
      }
      ++at;
    }
    return Status::kOk;
  }

  /// A break that falls before the first content of a nested unit goes before the unit, so that
  /// no piece ends with a unit's header and nothing under it.
  Status ConvertNestedUnit(uint32_t opening) {
    const size_t before = list_.size();
    list_.push_back(output::Break{.wanted = false});
    const bool outermostEmpty = !emptyUnit_.has_value();
    if (outermostEmpty) emptyUnit_ = before;
    output::Stretch body;
    RETURN_IF_FAILED(ConvertUnit(opening, body));
    if (outermostEmpty && emptyUnit_ == before) emptyUnit_.reset();
    return Status::kOk;
  }

  /// Every part but the first begins a piece of its own.
  Status ConvertInsert(const output::Insert& insert) {
    const uint32_t limit = instance_.options.pieceCharacters;
    const uint32_t budget = instance_.options.pieceImageBytes;
    // A piece two thirds full takes the first part whole or ends before it, and so does a piece
    // that holds images: a first part cut at the image that passes the budget would leave the
    // piece ending with what leads to that image, such as its heading.
    const bool nearlyFull = tally_.characters > uint64_t{limit} * 2 / 3;
    const InsertLimits limits{
        .firstPartCharacters = nearlyFull ? limit : Left(limit, tally_.characters),
        .laterPartCharacters = limit,
        .firstPartImageBytes = budget,
        .laterPartImageBytes = budget,
        .mayBeginPiece = tally_.characters > 0 || tally_.imageBytes > 0};
    ConvertedInsert converted(instance_);
    RETURN_IF_FAILED(converted.Convert(insert, limits));

    // An empty first part: the writer found that the insert begins with what must not end this
    // piece, such as a heading.
    const std::span<const InsertPart> parts = converted.parts();
    const bool beginsPiece = parts.size() > 1 && IsEmpty(parts.front());
    if (beginsPiece || BreaksBefore(parts.front())) PlaceBreak();
    for (size_t part = 0; part < parts.size(); ++part) {
      if (part > (beginsPiece ? 1 : 0)) AppendBreak();
      converted.AppendPart(list_, /*attractsLinks=*/true);
      Count(parts[part]);
    }
    return Status::kOk;
  }

  /// Whether the first part of an insert would make the piece too large or too heavy.
  bool BreaksBefore(const InsertPart& first) const {
    const uint64_t limit = instance_.options.pieceCharacters;
    const uint64_t budget = instance_.options.pieceImageBytes;
    const bool tooLarge = first.characters > 0 && tally_.characters > limit * 2 / 3 &&
                          tally_.characters + first.characters > limit;
    const bool tooHeavy = budget != 0 && first.imageBytes > 0 && tally_.imageBytes > 0 &&
                          tally_.imageBytes + first.imageBytes > budget;
    return tooLarge || tooHeavy;
  }

  void Count(const InsertPart& part) {
    tally_.characters += part.characters;
    tally_.imageBytes += part.imageBytes;
    if (part.characters > 0 || part.imageBytes > 0) emptyUnit_.reset();
  }

  /// Before what is appended next, or before the nested unit that it begins.
  void PlaceBreak() {
    if (emptyUnit_) {
      list_[*emptyUnit_] = output::Break{};
      emptyUnit_.reset();
      tally_ = {};
    } else {
      AppendBreak();
    }
  }

  void AppendBreak() {
    list_.push_back(output::Break{});
    tally_ = {};
    emptyUnit_.reset();
  }

  static bool IsEmpty(const InsertPart& part) {
    return part.characters == 0 && part.imageBytes == 0;
  }

  /// A limit that is used up leaves 1, since 0 would mean no limit.
  static uint32_t Left(uint32_t limit, uint64_t used) {
    return used < limit ? static_cast<uint32_t>(limit - used) : 1;
  }

  output::View evaluated_;
  output::List& list_;
  HTMLINSTANCE& instance_;
  std::pmr::vector<uint32_t> startOf_;  ///< Where each evaluated record went in the list.
  Tally tally_;
  /// The place before the outermost nested unit that nothing has been counted in yet.
  std::optional<size_t> emptyUnit_;
};

}  // namespace

Status BIEvaluateInserts(output::View evaluated, BrokenList& broken, HTMLINSTANCE& instance) {
  return Preconverter(evaluated, broken.instructions, instance).ConvertUnit(0, broken.body);
}

}  // namespace pagewright
