// Converts the inserts of a file that is to be split, and counts where its pieces should end.
#include <algorithm>

#include "filter/instance.h"
#include "filter/template/conversion.h"
#include "filter/template/splitter.h"

namespace pagewright {
namespace {

class Preconverter {
 public:
  Preconverter(output::View evaluated, output::List& list, HTMLINSTANCE& instance)
      : evaluated_(evaluated), list_(list), instance_(instance) {}

  /// Each unit counts its characters from 0. `body` learns where its body went.
  Status ConvertUnit(uint32_t opening, uint64_t& characters, output::Stretch& body) {
    const auto& unit = std::get<output::OpenUnit>(evaluated_[opening]);
    RETURN_IF_FAILED(ConvertUncut({opening + 1, unit.body.begin}));
    list_.push_back(unit);
    body.begin = static_cast<uint32_t>(list_.size());
    RETURN_IF_FAILED(ConvertBody(unit.body, characters));
    body.end = static_cast<uint32_t>(list_.size());
    list_.push_back(output::CloseUnit{});
    return ConvertUncut({unit.body.end, unit.end});
  }

 private:
  Status ConvertUncut(output::Stretch stretch) {
    for (const output::Instruction& instruction : output::Slice(evaluated_, stretch)) {
      if (const auto* insert = std::get_if<output::Insert>(&instruction)) {
        RETURN_IF_FAILED(AppendUncut(*insert, /*attractsLinks=*/true, list_, instance_));
      } else if (!std::holds_alternative<output::OpenUnit>(instruction) &&
                 !std::holds_alternative<output::Break>(instruction)) {
        list_.push_back(instruction);
      }
    }
    return Status::kOk;
  }

  Status ConvertBody(output::Stretch body, uint64_t& characters) {
    for (uint32_t at = body.begin; at < body.end;) {
      const output::Instruction& instruction = evaluated_[at];
      if (const auto* unit = std::get_if<output::OpenUnit>(&instruction)) {
        RETURN_IF_FAILED(ConvertNestedUnit(at, characters));
        at = unit->end;
        continue;
      }
      if (const auto* insert = std::get_if<output::Insert>(&instruction)) {
        RETURN_IF_FAILED(ConvertInsert(*insert, characters));
      } else if (std::holds_alternative<output::Break>(instruction)) {
        AppendBreak();
      } else {
        list_.push_back(instruction);
      }
      ++at;
    }
    return Status::kOk;
  }

  /// A nested unit counts as one thing, so its size decides on a break before it.
  Status ConvertNestedUnit(uint32_t opening, uint64_t& characters) {
    const size_t before = list_.size();
    list_.push_back(output::Break{});
    uint64_t own = 0;
    output::Stretch body;
    RETURN_IF_FAILED(ConvertUnit(opening, own, body));
    list_[before] = output::Break{CountOrBreak(own, characters)};
    return Status::kOk;
  }

  /// Every part but the last fills a piece.
  Status ConvertInsert(const output::Insert& insert, uint64_t& characters) {
    const HTMLOPTIONS& options = instance_.options;
    ConvertedInsert converted(instance_);
    RETURN_IF_FAILED(converted.Convert(insert, {.characters = options.pieceCharacters,
                                                .firstPartImageBytes = ImageBytesLeft(),
                                                .laterPartImageBytes = options.pieceImageBytes}));
    for (size_t part = 1; part < converted.parts().size(); ++part) {
      converted.AppendPart(list_, /*attractsLinks=*/true);
      AppendBreak();
    }
    const InsertPart& last = converted.parts().back();
    if (CountOrBreak(last.characters, characters)) AppendBreak();
    converted.AppendPart(list_, /*attractsLinks=*/true);
    imageBytes_ += last.imageBytes;
    return Status::kOk;
  }

  /// Whether `added` should begin a new piece: it does not fit, and this one is two thirds full.
  bool CountOrBreak(uint64_t added, uint64_t& characters) const {
    const uint64_t limit = instance_.options.pieceCharacters;
    const bool breaks = added > 0 && characters > limit * 2 / 3 && characters + added > limit;
    characters = breaks ? added : characters + added;
    return breaks;
  }

  void AppendBreak() {
    list_.push_back(output::Break{});
    imageBytes_ = 0;
  }

  /// A budget that is used up leaves one byte, since 0 would mean no limit.
  uint32_t ImageBytesLeft() const {
    const uint32_t budget = instance_.options.pieceImageBytes;
    return imageBytes_ < budget ? static_cast<uint32_t>(budget - imageBytes_)
                                : std::min(budget, 1U);
  }

  output::View evaluated_;
  output::List& list_;
  HTMLINSTANCE& instance_;
  uint64_t imageBytes_ = 0;  ///< In the piece at hand.
};

}  // namespace

Status BIEvaluateInserts(output::View evaluated, BrokenList& broken, HTMLINSTANCE& instance) {
  uint64_t characters = 0;
  return Preconverter(evaluated, broken.instructions, instance)
      .ConvertUnit(0, characters, broken.body);
}

}  // namespace pagewright
