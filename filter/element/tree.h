// The element tree: the parts of the document that templates address. Section numbers in paths,
// and here, count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/element/path.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

Status HtmlElementBuildElementTree(HTMLINSTANCE& instance);

bool HtmlElementExist(Steps path, HTMLINSTANCE& instance);
/// How many members the collection at `path` has, and the numbers of its first and last ones: of
/// those that a repeat reaches, which passes over the gaps between sections and ends other
/// collections at their first. Constant time.
uint32_t HtmlElementCountMembers(Steps path, HTMLINSTANCE& instance);
uint32_t HtmlElementFirstMember(Steps path, HTMLINSTANCE& instance);
uint32_t HtmlElementLastMember(Steps path, HTMLINSTANCE& instance);
/// The number of the member after `current`, or before it with `Step::kPrevious`, among those
/// that a repeat reaches. Past either end it names no member.
uint32_t HtmlElementNeighbourMember(Steps path, uint32_t current, Step direction,
                                    HTMLINSTANCE& instance);
/// Writes the element. An insert that reaches its limit has succeeded.
Status HtmlElementProcess(Steps path, InsertFlags flags, ImageSize size, HTMLINSTANCE& instance);

std::optional<SectionType> HtmlElementGetSectionType(uint32_t section,
                                                     const HTMLINSTANCE& instance);
void HtmlElementSetSortType(SortOrder order, HTMLINSTANCE& instance);
SortOrder HtmlElementGetSortType(const HTMLINSTANCE& instance);

/// The grid that `direction` leads to, or 0.
uint32_t HtmlElementGetNextGrid(uint32_t section, uint32_t grid, Step direction,
                                const HTMLINSTANCE& instance);
uint32_t HtmlElementGetGridGraphicCounts(Steps path, HTMLINSTANCE& instance);

/// The id of a link's target, which from now on gets an anchor. `kNoId` when the element has none;
/// nothing when there is no such element.
std::optional<ReferenceId> HtmlElementGetId(Steps path, HTMLINSTANCE& instance);
/// Notes that the element, and the bookmarks and notes in it, will be in the output.
Status HtmlElementAddInsertedId(Steps path, HTMLINSTANCE& instance);
Status HtmlElementGetElementIDs(Steps path, std::pmr::vector<ReferenceId>& ids,
                                HTMLINSTANCE& instance);

bool HtmlProcessCheckElementInserted(ReferenceId id, const HTMLINSTANCE& instance);
bool HtmlProcessCheckElementLinked(ReferenceId id, const HTMLINSTANCE& instance);

/// The names of an archive's record, counted from 0; empty for one that is no file.
std::u16string_view HtmlElementGetItemBaseName(uint32_t record, const HTMLINSTANCE& instance);
std::u16string_view HtmlElementGetItemFullName(uint32_t record, const HTMLINSTANCE& instance);

}  // namespace pagewright
