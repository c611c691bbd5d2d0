// Gives the relative indexes of element paths their numbers, and asks the element tree about paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "filter/template/path_buffer.h"

namespace pagewright {

/// The element stack: the target of the link that asked for the file, and the open repeats.
class ElementStack {
 public:
  explicit ElementStack(HTMLINSTANCE& instance);

  /// The steps are borrowed, so a repeat can advance them in place.
  void BIPushElement(const BIELEMENT& path) { paths_.push_back(path); }
  void BIPopElement() { paths_.pop_back(); }

  /// On a repeat's `firstPass` its own index starts at the first member.
  PathBuffer BIResolveElement(const BIELEMENT& path, bool firstPass = false) const;

 private:
  const BIELEMENT* BISearchElemStack(Steps before) const;
  uint32_t ResolveIndex(Steps before, Step index) const;

  HTMLINSTANCE& instance_;
  std::pmr::vector<BIELEMENT> paths_;
};

/// The number of the section that a path leads into.
inline uint32_t SectionOf(Steps path) { return path.size() > 1 ? NumberOf(path[1]) : 1; }

/// What a resolved path with a count or value ending stands for; 0 for any other.
int64_t NumberOfPath(Steps path, HTMLINSTANCE& instance);

std::u16string_view BIGetSectionTypeString(Steps path, const HTMLINSTANCE& instance);

}  // namespace pagewright
