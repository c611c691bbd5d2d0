// Room for an element path while it is read or resolved.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "filter/template/instructions.h"
#include "filter/template/store.h"
#include "framework/status.h"

namespace pagewright {

inline constexpr size_t kMaxPathSteps = 64;

class PathBuffer {
 public:
  PathBuffer() = default;
  explicit PathBuffer(const BIELEMENT& path)
      : size_(path.steps.size()), repeatedStep_(path.repeatedStep) {
    std::ranges::copy(path.steps, steps_.begin());
  }

  Status Append(Step step) {
    if (size_ == kMaxPathSteps) return Status::kTooManySteps;
    steps_[size_++] = step;
    return Status::kOk;
  }
  /// Appends the index that a repeat would advance.
  Status AppendRepeated(Step index) {
    repeatedStep_ = size_;
    return Append(index);
  }

  Step& operator[](size_t position) { return steps_[position]; }
  Steps steps() const { return {steps_.data(), size_}; }
  /// It follows changes of single steps.
  BIELEMENT view() const { return {steps(), repeatedStep_}; }
  BIELEMENT KeepIn(TemplateStore& store) const { return {store.Keep(steps()), repeatedStep_}; }

 private:
  std::array<Step, kMaxPathSteps> steps_;
  size_t size_ = 0;
  size_t repeatedStep_ = kNoStep;
};

}  // namespace pagewright
