// All that the library exports. The framework reaches everything else through the routine table.
#pragma once

#include <cstdint>
#include <span>

#include "filter/data/charset_names.h"
#include "filter/data/placeholders.h"
#include "filter/data/tags.h"
#include "framework/routines.h"

namespace pagewright {

inline constexpr auto kOverlayId = static_cast<uint32_t>(FileType::kHtml);

struct StaticTables {
  std::span<const TAGENTRY> tags;
  std::span<const CHARSETNAME> charsets;
  std::span<const Placeholder> placeholders;
};

#pragma GCC visibility push(default)
extern "C" {

/// Fills those slots of `table` that the caller's interface version has.
void VwGetRtns(ROUTINETABLE* table, uint32_t version);
void SODummy();

extern const StaticTables GenInit;
extern const uint32_t VwGenOverlayId;
}
#pragma GCC visibility pop

}  // namespace pagewright
