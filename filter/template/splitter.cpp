/*
 * Turns one evaluated file into the pieces that become its pages. `BISplitFile` takes the
 * instructions out of the file's first piece and has the inserts converted into a new list. A
 * `Cutter` then walks that list once, filling the last piece and starting another at each break
 * that counts. Its stack of open units says which footers and headers to repeat around a cut.
 */
#include "filter/template/splitter.h"

#include <algorithm>
#include <utility>

#include "filter/instance.h"
#include "filter/template/lexer.h"

namespace pagewright {
namespace {

/// Whether a piece that holds only this would be worth a page.
bool IsContent(const output::Instruction& instruction) {
  if (const auto* text = std::get_if<statement::Text>(&instruction)) {
    return !std::ranges::all_of(text->characters, EUissep);
  }
  return !std::holds_alternative<output::OpenUnit>(instruction) &&
         !std::holds_alternative<output::CloseUnit>(instruction) &&
         !std::holds_alternative<output::Break>(instruction);
}

class Cutter {
 public:
  Cutter(BIFILE& file, const BrokenList& broken, HTMLINSTANCE& instance)
      : file_(file), broken_(broken), instance_(instance), openUnits_(&instance.memory) {}

  /// A break cuts only between two pieces that both have content.
  Status BIBreakFile() {
    const output::List& list = broken_.instructions;
    // The index behind the body's last content. With A at 2, breaks at 3 and 4, B at 5 and a break
    // at 6, it is 6. Only the break at 3 cuts: at 4 nothing has come since that cut, and at 6
    // nothing follows.
    uint32_t contentEnd = broken_.body.end;
    while (contentEnd > broken_.body.begin && !IsContent(list[contentEnd - 1])) --contentEnd;

    bool hasContent = false;
    for (uint32_t at = 0; at < list.size(); ++at) {
      if (const auto* place = std::get_if<output::Break>(&list[at])) {
        if (!place->wanted || !hasContent || at >= contentEnd) continue;
        RETURN_IF_FAILED(Cut());
        hasContent = false;
      } else {
        Take(list[at]);
        // The outermost header does not count, or a break right behind it would leave a page with
        // no content of its own.
        hasContent = hasContent || (at >= broken_.body.begin && IsContent(list[at]));
      }
    }
    return Status::kOk;
  }

 private:
  void Take(const output::Instruction& instruction) {
    if (const auto* unit = std::get_if<output::OpenUnit>(&instruction)) {
      // Points into the broken list, which must not change during the walk.
      openUnits_.push_back(unit);
    } else if (std::holds_alternative<output::CloseUnit>(instruction)) {
      openUnits_.pop_back();
    } else {
      const auto* anchor = std::get_if<output::AnchorName>(&instruction);
      if (anchor != nullptr && anchor->attractsLinks) {
        // `Repeat` does not come through here, so an anchor in a repeated header is noted only for
        // the piece that had it first.
        instance_.templates.anchors.NoteAnchor(anchor->id, {&file_, file_.pieces.size() - 1});
      }
      file_.pieces.back().instructions.push_back(instruction);
    }
  }

  Status Cut() {
    // Footers go innermost first and headers outermost first, so that the units nest properly in
    // both pieces.
    for (auto unit = openUnits_.rbegin(); unit != openUnits_.rend(); ++unit) {
      RETURN_IF_FAILED(Repeat((*unit)->footer));
    }
    file_.pieces.push_back({&instance_.memory});
    for (const output::OpenUnit* unit : openUnits_) RETURN_IF_FAILED(Repeat(unit->header));
    return instance_.templates.steps.Spend(1);
  }

  Status Repeat(output::Stretch stretch) {
    const output::View instructions = output::Slice(broken_.instructions, stretch);
    RETURN_IF_FAILED(instance_.templates.steps.Spend(instructions.size()));
    output::List& list = file_.pieces.back().instructions;
    list.insert(list.end(), instructions.begin(), instructions.end());
    return Status::kOk;
  }

  BIFILE& file_;
  const BrokenList& broken_;
  HTMLINSTANCE& instance_;
  std::pmr::vector<const output::OpenUnit*> openUnits_;
};

}  // namespace

Status BISplitFile(BIFILE& file, HTMLINSTANCE& instance) {
  output::List evaluated(&instance.memory);
  evaluated.swap(file.pieces.front().instructions);
  BrokenList broken{output::List(&instance.memory)};
  RETURN_IF_FAILED(BIEvaluateInserts(evaluated, broken, instance));
  return Cutter(file, broken, instance).BIBreakFile();
}

}  // namespace pagewright
