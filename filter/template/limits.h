// Where a hostile template ends. Past the first limit the export fails with
// `Status::kNestedTooDeep`, past the others with `Status::kTemplateOverLimit`.
#pragma once

#include <cstdint>

namespace pagewright {

/// Blocks and included files inside each other.
inline constexpr uint32_t kMaxTemplateNesting = 64;

// The template files of one export together. A file counts each time that it is included.
inline constexpr uint32_t kMaxTemplateFiles = 1024;
inline constexpr uint64_t kMaxTemplateBytes = uint64_t{16} << 20;

/// Statements evaluated, ids registered and instructions repeated at cuts, in one export.
inline constexpr uint64_t kMaxEvaluationSteps = 8'000'000;

/// Bytes of all pages of one export.
inline constexpr uint64_t kMaxPageBytes = uint64_t{2} << 30;

}  // namespace pagewright
