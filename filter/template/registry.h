// The anchor registry: which output file holds each part of the document that a link may lead to.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "filter/common.h"
#include "filter/template/pages.h"

namespace pagewright {

struct LINKREQUEST {
  size_t serial = 0;
  ReferenceId id = 0;                ///< 0 for a template's file as a whole.
  const Template* source = nullptr;  ///< Whose output is to hold the target.
  BIELEMENT target;                  ///< Resolved. The context of a file that is made for it.
  SortOrder sort = SortOrder::kNone;
  /// Of an archive item, once its export has run; empty when that failed.
  std::optional<std::u16string_view> url;
  BIFILE* file = nullptr;
  std::optional<size_t> piece;  ///< Where splitting has put the anchor.
  LINKREQUEST* nextWithId = nullptr;

  PieceRef place() const { return {file, piece.value_or(0)}; }
};

/// Requests stay where they are. An id has at most one for each template.
class AnchorRegistry {
 public:
  explicit AnchorRegistry(Memory* memory)
      : requests_(memory), firstWithId_(memory), firstOfTemplate_(memory), waiting_(memory) {}

  /// The first request for `id` that `source` can serve, or a new one without a template. A null
  /// `source` takes any.
  LINKREQUEST& Request(ReferenceId id, const Template* source = nullptr);
  /// The first request of a template, whatever its id, or a new one for its file as a whole.
  LINKREQUEST& RequestFile(const Template& source);
  /// Names the template of a request that has none. Unless a file of that template turns out to
  /// hold the target, the request gets a file of its own.
  void Assign(LINKREQUEST& request, const Template& source);
  /// The oldest request that still needs a file of its own.
  LINKREQUEST* TakeWaiting();

  void NoteInserted(ReferenceId id, BIFILE& file);
  /// The first anchor of an id in a split file decides which piece its links lead to.
  void NoteAnchor(ReferenceId id, PieceRef place);

  /// The request that a link in a file of the template `from` follows.
  const LINKREQUEST* Find(ReferenceId id, const Template* from) const;

 private:
  LINKREQUEST& Add(ReferenceId id);
  void Settle(LINKREQUEST& request, BIFILE& file);

  std::pmr::deque<LINKREQUEST> requests_;
  std::pmr::unordered_map<ReferenceId, LINKREQUEST*> firstWithId_;
  std::pmr::unordered_map<const Template*, LINKREQUEST*> firstOfTemplate_;
  std::pmr::set<size_t> waiting_;
};

}  // namespace pagewright
