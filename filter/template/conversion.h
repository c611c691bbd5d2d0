// Hands inserts to the element tree: straight into the output, or ahead of time for splitting.
#pragma once

#include <cstddef>
#include <string_view>

#include "filter/common.h"
#include "filter/template/pages.h"
#include "filter/writer/insert.h"
#include "framework/status.h"

namespace pagewright {

/// The insert itself completes `limits` by its truncation, its URL encoding and its grid.
Status BIPassElement(const output::Insert& insert, InsertLimits limits, HTMLINSTANCE& instance);

/// An insert that is converted before rendering, and handed out part by part.
class ConvertedInsert {
 public:
  explicit ConvertedInsert(HTMLINSTANCE& instance);

  Status Convert(const output::Insert& insert, InsertLimits limits);
  std::span<const InsertPart> parts() const { return results_.parts; }
  /// Appends the next part: its bytes, and between them what fills its gaps.
  void AppendPart(output::List& list, bool attractsLinks);

 private:
  void AppendBytesUpTo(size_t end, output::List& list);

  HTMLINSTANCE& instance_;
  InsertResults results_;
  std::pmr::vector<std::string_view> kept_;  ///< The bytes of each part, held by the store.
  std::string_view part_;                    ///< The last one appended...
  size_t partStart_ = 0;                     ///< ...which begins so far into the insert.
  size_t offset_ = 0, nextPart_ = 0, nextGap_ = 0;
};

/// Converts an insert that no cut may divide, and appends it.
Status AppendUncut(const output::Insert& insert, bool attractsLinks, output::List& list,
                   HTMLINSTANCE& instance);

}  // namespace pagewright
