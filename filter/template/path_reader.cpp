#include "filter/template/path_reader.h"

#include <optional>

#include "filter/data/element_names.h"
#include "filter/instance.h"
#include "filter/template/application.h"
#include "filter/template/path_buffer.h"

namespace pagewright {
namespace {

constexpr Choice<Step> kIndexWords[] = {
    {"current", Step::kCurrent}, {"first", Step::kFirst}, {"previous", Step::kPrevious},
    {"next", Step::kNext},       {"last", Step::kLast},   {"all", Step::kEvery},
    {"up", Step::kUp},           {"down", Step::kDown},   {"left", Step::kLeft},
    {"right", Step::kRight},
};
constexpr Choice<Step> kCountWords[] = {{"count", Step::kCount}, {"countb0", Step::kCountFrom0}};
constexpr Choice<Step> kValueWords[] = {{"value", Step::kValue}, {"valueb0", Step::kValueFrom0}};

constexpr bool IsIndexWord(Step step) { return step >= Step::kCurrent && step <= Step::kRight; }
constexpr bool IsCount(Step step) { return step == Step::kCount || step == Step::kCountFrom0; }

/// The children of `parent` come before what lies deeper.
const ElementName* BIFindElement(const Lexer& lexer, const ElementName& parent) {
  for (uint8_t row = parent.firstChild; row != 0; row = kElementNames[row].nextSibling) {
    if (lexer.Is(kElementNames[row].name)) return &kElementNames[row];
  }
  for (uint8_t row = parent.firstChild; row != 0; row = kElementNames[row].nextSibling) {
    if (const ElementName* found = BIFindElement(lexer, kElementNames[row])) return found;
  }
  return nullptr;
}

bool BINodeIsChild(const ElementName& name, const ElementName& parent) {
  uint8_t row = parent.firstChild;
  while (row != 0 && row != name.row) row = kElementNames[row].nextSibling;
  return row != 0;
}

class PathReader {
 public:
  PathReader(Lexer& lexer, PathUse use, HTMLINSTANCE& instance)
      : lexer_(lexer), use_(use), instance_(instance) {}

  Status BITraverseFixedTree() {
    while (current_->firstChild != 0) {
      if (!lexer_.BIGetPathToken()) return Status::kUnknownElement;
      if (lexer_.BIIDToken() == Token::kCloser) {
        lexer_.Unread();
        break;
      }
      const ElementName* name = BIFindElement(lexer_, *current_);
      if (name == nullptr) return EndAtOtherWord();
      RETURN_IF_FAILED(FillInAncestors(*name));
      RETURN_IF_FAILED(BIConstructElement(*name));
      current_ = name->step == Step::kHeadings ? &kElementNames[kHeadingsName] : name;
    }
    return End();
  }

  const PathBuffer& path() const { return path_; }

 private:
  bool AtStart() const { return current_->row == kRootName; }

  Status FillInAncestors(const ElementName& name) {
    while (!BINodeIsChild(name, *current_)) {
      const ElementName* ancestor = &name;
      while (ancestor->parent != current_->row) {
        if (ancestor->row == 0) return Status::kUnknownElement;
        ancestor = &kElementNames[ancestor->parent];
      }
      RETURN_IF_FAILED(BIInitializeElement(*ancestor));
      current_ = ancestor;
    }
    return Status::kOk;
  }

  Status BIInitializeElement(const ElementName& ancestor) {
    RETURN_IF_FAILED(path_.Append(ancestor.step));
    if (ancestor.kind != NameKind::kCollection) return Status::kOk;
    return path_.AppendRepeated(Step::kCurrent);
  }

  Status BIConstructElement(const ElementName& name) {
    const bool headings = name.step == Step::kHeadings;
    RETURN_IF_FAILED(path_.Append(headings ? HeadingsOfLevel(++headingLevel_) : name.step));
    return name.kind == NameKind::kCollection ? BIGetElementIndex() : Status::kOk;
  }

  Status BIGetElementIndex() {
    if (!lexer_.BIGetPathToken()) return Status::kUnknownElement;
    if (const auto index = lexer_.AsChoice(kIndexWords)) return path_.AppendRepeated(*index);
    if (const auto count = lexer_.AsChoice(kCountWords)) return path_.Append(*count);
    // A larger number would read as a code.
    if (const auto number = lexer_.AsNumber(); number && Member(*number) < Step::kCurrent) {
      return path_.Append(Member(*number));
    }
    const Token id = lexer_.BIIDToken();
    const bool endsRepeat = id == Token::kCloser || id == Token::kSort || id == Token::kMaxReps;
    if (use_ != PathUse::kRepeat || !endsRepeat) return Status::kUnknownElement;
    lexer_.Unread();
    return Status::kOk;
  }

  Status EndAtOtherWord() {
    if (const auto value = lexer_.AsChoice(kValueWords)) {
      if (AtStart() || !IsIndexWord(path_.steps().back())) return Status::kBadInsert;
      return path_.Append(*value);
    }
    if (AtStart()) {
      return BIIsCustomElement(lexer_.token(), instance_) ? Status::kCustomElement
                                                          : Status::kUnknownElement;
    }
    lexer_.Unread();
    if (use_ == PathUse::kRepeat) return CompleteRepeat();
    return current_->kind == NameKind::kPart ? Status::kOk : Status::kUnknownElement;
  }

  Status End() {
    if (AtStart()) return Status::kEmptyPath;
    if (use_ == PathUse::kRepeat) return CompleteRepeat();
    const bool complete = current_->kind == NameKind::kPart || IsCount(path_.steps().back());
    return complete ? Status::kOk : Status::kIncompletePath;
  }

  /// A repeat steps through the members that have a body, or for sections an image instead.
  Status CompleteRepeat() {
    if (current_->kind != NameKind::kCollection) return Status::kNotRepeatable;
    RETURN_IF_FAILED(path_.AppendRepeated(Step::kCurrent));
    return path_.Append(path_.steps().front() == Step::kSections ? Step::kBodyOrImage
                                                                 : Step::kBody);
  }

  Lexer& lexer_;
  PathUse use_;
  HTMLINSTANCE& instance_;
  PathBuffer path_;
  const ElementName* current_ = &kElementNames[kRootName];
  uint32_t headingLevel_ = 0;
};

}  // namespace

Status BIGetElement(Lexer& lexer, PathUse use, BIELEMENT& path, HTMLINSTANCE& instance) {
  PathReader reader(lexer, use, instance);
  RETURN_IF_FAILED(reader.BITraverseFixedTree());
  path = reader.path().KeepIn(instance.templates.store);
  return Status::kOk;
}

}  // namespace pagewright
