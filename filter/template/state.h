// The template engine's part of an export.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "filter/common.h"
#include "filter/services/encoding.h"
#include "filter/services/list.h"
#include "filter/template/instructions.h"
#include "filter/template/limits.h"
#include "filter/template/pages.h"
#include "filter/template/registry.h"
#include "filter/template/store.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// What is left of one of the limits.
class Allowance {
 public:
  explicit Allowance(uint64_t limit) : left_(limit) {}

  Status Spend(uint64_t amount) {
    if (amount > left_) return Status::kTemplateOverLimit;
    left_ -= amount;
    return Status::kOk;
  }

 private:
  uint64_t left_;
};

struct TemplateState {
  Memory* memory;
  /// Set by the parent when this export converts an archive item.
  WideString itemBaseName{memory};

  TemplateStore store{memory};
  EULIST<Template> loaded{memory};       ///< The main template comes first.
  FileHandle mainFile;                   ///< Links and copies name files from its folder.
  Encoding encoding = Encoding::kBytes;  ///< Of the last template that had a byte-order mark.

  EULIST<BIFILE> files{memory};  ///< In the order of rendering; the root comes first.
  AnchorRegistry anchors{memory};
  std::pmr::set<std::u16string_view> copied{memory};
  OutputFile archiveErrorPage{memory};
  /// Why the last template, or file that one names, could not be opened to read.
  Status unopened = Status::kOk;
  PieceRef rendering;

  Allowance templateFiles{kMaxTemplateFiles}, templateBytes{kMaxTemplateBytes};
  Allowance steps{kMaxEvaluationSteps};
  Allowance convertedBytes{kMaxPageBytes}, writtenBytes{kMaxPageBytes};
};

}  // namespace pagewright
