// Walks a template once for each output file: decides its conditions, unrolls its repeats and
// resolves its paths.
#include <charconv>
#include <limits>
#include <utility>

#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/services/graphics.h"
#include "filter/template/application.h"
#include "filter/template/engine.h"
#include "filter/template/links.h"
#include "filter/template/resolver.h"
#include "filter/template/source.h"
#include "filter/template/splitter.h"
#include "framework/export.h"

namespace pagewright {
namespace {

using Body = std::span<const BIINSTRUCTION>;

class Evaluator {
 public:
  Evaluator(BIFILE& file, HTMLINSTANCE& instance)
      : file_(file),
        list_(file.pieces.front().instructions),
        instance_(instance),
        state_(instance.templates),
        stack_(instance),
        ids_(&instance.memory) {}

  Status Run() {
    const LINKREQUEST* cause = file_.cause;
    if (cause != nullptr && cause->target.exists()) stack_.BIPushElement(cause->target);
    HtmlElementSetSortType(cause != nullptr ? cause->sort : SortOrder::kNone, instance_);
    return BIEvaluate(file_.source->instructions);
  }

 private:
  Status BIEvaluate(Body instructions) {
    for (size_t at = 0; at < instructions.size(); at += 1 + instructions[at].bodyLength) {
      RETURN_IF_FAILED(state_.steps.Spend(1));
      const Body body = instructions.subspan(at + 1, instructions[at].bodyLength);
      RETURN_IF_FAILED(std::visit([&](const auto& statement) { return Evaluate(statement, body); },
                                  instructions[at].statement));
    }
    return Status::kOk;
  }

  Status Append(const output::Instruction& instruction) {
    list_.push_back(instruction);
    return Status::kOk;
  }

  uint32_t Position() const { return static_cast<uint32_t>(list_.size()); }

  Status Evaluate(const statement::Text& text, Body) { return Append(text); }
  Status Evaluate(const statement::GridOption&, Body) { return Status::kOk; }
  Status Evaluate(const statement::Graphic&, Body) { return Status::kOk; }

  Status Evaluate(const statement::OemInsert& insert, Body) {
    return BIEvaluateOEMInstruction(insert, list_, instance_);
  }

  Status Evaluate(const statement::CustomInsert& insert, Body) {
    return BIEvaluateCustomElementInstruction(insert, list_, instance_);
  }

  Status Evaluate(const statement::Insert& insert, Body) {
    const PathBuffer path = stack_.BIResolveElement(insert.path);
    if (insert.path.EndsWith(Step::kType)) {
      return Append(statement::Text{BIGetSectionTypeString(path.steps(), instance_)});
    }
    if (!HtmlElementExist(path.steps(), instance_)) return Status::kOk;
    if (insert.path.BeginsWith(Step::kSections) && insert.flags.empty() && holdsTargets_) {
      RETURN_IF_FAILED(RegisterTargets(path.steps()));
    }
    return Append(output::Insert{&insert, state_.store.Keep(path.steps()),
                                 HtmlElementGetSortType(instance_), inHeaderOrFooter_});
  }

  Status RegisterTargets(Steps path) {
    RETURN_IF_FAILED(HtmlElementAddInsertedId(path, instance_));
    ids_.clear();
    RETURN_IF_FAILED(HtmlElementGetElementIDs(path, ids_, instance_));
    for (const ReferenceId id : ids_) state_.anchors.NoteInserted(id, file_);
    return state_.steps.Spend(ids_.size());
  }

  Status Evaluate(const statement::Number& number, Body) {
    const int64_t value = NumberOfPath(stack_.BIResolveElement(number.path).steps(), instance_);
    char digits[std::numeric_limits<int64_t>::digits10 + 2];
    const std::string_view text(digits, std::to_chars(digits, std::end(digits), value).ptr);
    return Append(statement::Text{state_.store.Keep(EUStrToWCS(text, &instance_.memory))});
  }

  Status Evaluate(const statement::Anchor& anchor, Body) {
    const PathBuffer alternative = stack_.BIResolveElement(anchor.alternativeLink);
    return Append(output::Anchor{&anchor, RequestAlternative(alternative.view(), instance_)});
  }

  Status Evaluate(const statement::Link& link, Body) {
    const PathBuffer target = stack_.BIResolveElement(link.path);
    if (const auto resolved = ResolveLink(link, target, *file_.source, instance_)) {
      list_.push_back(*resolved);
    }
    return instance_.failure;
  }

  /// The inserts of a split file are converted before it is rendered.
  Status Evaluate(const statement::SetOption& setting, Body) {
    if (!file_.split) return Append(setting);
    EUSetOption(setting.option, setting.value, instance_);
    return Status::kOk;
  }

  /// A source that is missing or cannot be read is no failure.
  Status Evaluate(const statement::Copy& copy, Body) {
    if (!state_.copied.insert(copy.file).second) return Status::kOk;
    FileHandle source;
    const Status opened =
        EXOpenInput(instance_.session.handle, EUGetFileSpec(copy.file, *state_.mainFile), source);
    if (opened == Status::kOutputIsSource) return instance_.Keep(opened);
    if (Failed(opened)) return Status::kOk;
    const FileRequest request{.kind = CreationKind::kTemplateCopy,
                              .type = FileType::kUnknown,
                              .desiredName = BaseNameOf(copy.file)};
    OutputFile created{&instance_.memory};
    RETURN_IF_FAILED(EUCreateFileEx(request, created, instance_));
    CopyContent(*source, *created.file, instance_);
    CloseFile(created.file, instance_);
    return instance_.failure;
  }

  Status Evaluate(const statement::If&, Body branches) {
    branchTaken_ = false;
    return BIEvaluate(branches);
  }

  Status Evaluate(const statement::Branch& branch, Body body) {
    if (branchTaken_ || !Holds(branch)) return Status::kOk;
    RETURN_IF_FAILED(BIEvaluate(body));
    branchTaken_ = true;
    return Status::kOk;
  }

  bool Holds(const statement::Branch& branch) {
    if (!branch.path.exists()) return true;
    const PathBuffer path = stack_.BIResolveElement(branch.path);
    if (!branch.path.EndsWith(Step::kType)) {
      return HtmlElementExist(path.steps(), instance_) != branch.negated;
    }
    const SectionType type = HtmlElementGetSectionType(SectionOf(path.steps()), instance_)
                                 .value_or(SectionType::kWordProcessor);
    return (type == branch.type) != branch.negated;
  }

  /// A repeat inside a sorted one keeps that order, unless it walks the sections anew.
  Status Evaluate(const statement::Repeat& repeat, Body body) {
    const size_t index = repeat.path.repeatedStep;
    const Step collection = repeat.path.steps[index - 1];
    const SortOrder outerSort = HtmlElementGetSortType(instance_);
    if (collection == Step::kSections) HtmlElementSetSortType(repeat.sort, instance_);

    PathBuffer member = stack_.BIResolveElement(repeat.path, /*firstPass=*/true);
    const Steps path = member.steps();
    stack_.BIPushElement(member.view());
    for (uint32_t passes = 0; repeat.limit == 0 || passes < repeat.limit;) {
      RETURN_IF_FAILED(state_.steps.Spend(1));
      const uint32_t number = NumberOf(member[index]);
      if (HtmlElementExist(path, instance_)) {
        RETURN_IF_FAILED(BIEvaluate(body));
        ++passes;
      } else if (collection != Step::kSections || !HtmlElementGetSectionType(number, instance_)) {
        break;  // Not so at a hidden slide, which only leaves a gap in the numbers.
      }
      member[index] =
          Member(collection == Step::kGrids
                     ? HtmlElementGetNextGrid(SectionOf(path), number, Step::kNext, instance_)
                     : number + 1);
    }
    stack_.BIPopElement();
    HtmlElementSetSortType(outerSort, instance_);
    return Status::kOk;
  }

  Status Evaluate(const statement::Unit& unit, Body body) {
    if (!file_.split || inHeaderOrFooter_) return BIEvaluate(body);
    const bool outermost = list_.empty();
    if (unit.breaks && !outermost && Position() != unit_.body.begin) Append(output::Break{});

    const uint32_t opening = Position();
    Append(output::OpenUnit{});
    const output::OpenUnit outer = std::exchange(unit_, {.body = {Position(), kUnbounded}});
    RETURN_IF_FAILED(BIEvaluate(body));
    unit_.end = Position();
    unit_.body.end = std::clamp(unit_.body.end, unit_.body.begin, unit_.end);
    list_[opening] = std::exchange(unit_, outer);
    // A split file ends with its outermost unit, so no link must lead to what follows.
    if (outermost) holdsTargets_ = false;
    return Status::kOk;
  }

  /// Of several headers, pieces repeat the first.
  Status Evaluate(const statement::Header&, Body body) {
    output::Stretch header;
    RETURN_IF_FAILED(EvaluateRepeatable(body, header));
    if (!inHeaderOrFooter_ && unit_.header.end == 0) {
      unit_.header = header;
      unit_.body.begin = header.end;
    }
    return Status::kOk;
  }

  /// Of several footers, pieces repeat the last.
  Status Evaluate(const statement::Footer&, Body body) {
    output::Stretch footer;
    RETURN_IF_FAILED(EvaluateRepeatable(body, footer));
    if (!inHeaderOrFooter_) {
      unit_.footer = footer;
      unit_.body.end = footer.begin;
    }
    return Status::kOk;
  }

  Status EvaluateRepeatable(Body body, output::Stretch& stretch) {
    const bool wasInside = std::exchange(inHeaderOrFooter_, true);
    const bool heldTargets = std::exchange(holdsTargets_, false);
    stretch.begin = Position();
    RETURN_IF_FAILED(BIEvaluate(body));
    stretch.end = Position();
    inHeaderOrFooter_ = wasInside;
    holdsTargets_ = heldTargets;
    return Status::kOk;
  }

  static constexpr uint32_t kUnbounded = UINT32_MAX;

  BIFILE& file_;
  output::List& list_;
  HTMLINSTANCE& instance_;
  TemplateState& state_;
  ElementStack stack_;
  std::pmr::vector<ReferenceId> ids_;
  output::OpenUnit unit_;     ///< The innermost one, as far as it is known.
  bool branchTaken_ = false;  ///< In the if at hand.
  bool inHeaderOrFooter_ = false;
  bool holdsTargets_ = true;  ///< Links may lead to what is inserted here.
};

Status EvaluateFile(const Template& source, LINKREQUEST* cause, HTMLINSTANCE& instance) {
  const bool split = source.hasUnit && instance.options.pieceCharacters != 0;
  BIFILE& file =
      instance.templates.files.emplace_back(BIFILE{&instance.memory, &source, cause, split});
  file.pieces.push_back({&instance.memory});
  if (cause != nullptr) cause->file = &file;
  instance.files.templateName = source.name;
  return Evaluator(file, instance).Run();
}

}  // namespace

Status BIEvaluateTemplates(HTMLINSTANCE& instance) {
  TemplateState& state = instance.templates;
  RETURN_IF_FAILED(EvaluateFile(state.loaded.front(), nullptr, instance));
  while (LINKREQUEST* request = state.anchors.TakeWaiting()) {
    RETURN_IF_FAILED(EvaluateFile(*request->source, request, instance));
  }
  // Only now is it known which targets are inserted and linked, and so which anchors are written.
  for (BIFILE& file : state.files) {
    instance.files.templateName = file.source->name;
    if (file.split) RETURN_IF_FAILED(BISplitFile(file, instance));
  }
  instance.files.templateName = {};
  return Status::kOk;
}

}  // namespace pagewright
