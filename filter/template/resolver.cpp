#include "filter/template/resolver.h"

#include <algorithm>

#include "filter/element/tree.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

constexpr std::u16string_view kUnknownType = u"unknown";

/// By `SectionType`.
constexpr std::u16string_view kSectionTypeNames[] = {
    u"word-processor", u"spreadsheet",    u"database",     kUnknownType, u"bitmap",
    u"archive",        u"vector graphic", u"presentation", u"chart",
};

constexpr bool IsName(Step step) { return step >= Step::kDocuments; }

/// Whether `context` has an index behind the same names as `before`.
bool LeadsThrough(const BIELEMENT& context, Steps before) {
  return context.steps.size() > before.size() &&
         std::ranges::equal(before, context.steps.first(before.size()),
                            [](Step own, Step other) { return !IsName(own) || own == other; });
}

}  // namespace

ElementStack::ElementStack(HTMLINSTANCE& instance)
    : instance_(instance), paths_(&instance.memory) {}

PathBuffer ElementStack::BIResolveElement(const BIELEMENT& path, bool firstPass) const {
  PathBuffer resolved(path);
  for (size_t position = 0; position < path.steps.size(); ++position) {
    const Step index = path.steps[position];
    if (index < Step::kCurrent || index > Step::kRight || index == Step::kEvery) continue;
    const bool starts = firstPass && position == path.repeatedStep;
    resolved[position] = Member(starts ? 1 : ResolveIndex(resolved.steps().first(position), index));
  }
  return resolved;
}

/// A path whose own repeated index lies no deeper is preferred to one that only passes through.
const BIELEMENT* ElementStack::BISearchElemStack(Steps before) const {
  const BIELEMENT* passing = nullptr;
  for (auto context = paths_.rbegin(); context != paths_.rend(); ++context) {
    if (!LeadsThrough(*context, before)) continue;
    if (context->repeatedStep <= before.size()) return &*context;
    if (passing == nullptr) passing = &*context;
  }
  return passing;
}

uint32_t ElementStack::ResolveIndex(Steps before, Step index) const {
  if (index == Step::kFirst) return HtmlElementFirstMember(before, instance_);
  if (index == Step::kLast) return HtmlElementLastMember(before, instance_);

  const BIELEMENT* context = BISearchElemStack(before);
  const uint32_t current = context != nullptr ? NumberOf(context->steps[before.size()]) : 1;
  if (index == Step::kCurrent) return current;
  if (before.back() != Step::kGrids) {
    if (index == Step::kPrevious || index == Step::kNext) {
      return HtmlElementNeighbourMember(before, current, index, instance_);
    }
  }
  const uint32_t section = SectionOf(context != nullptr ? context->steps : before);
  return HtmlElementGetNextGrid(section, current, index, instance_);
}

int64_t NumberOfPath(Steps path, HTMLINSTANCE& instance) {
  const Steps before = path.first(path.size() - 1);
  switch (path.back()) {
    case Step::kCount: return HtmlElementCountMembers(before, instance);
    case Step::kCountFrom0: return int64_t{HtmlElementCountMembers(before, instance)} - 1;
    case Step::kValue: return NumberOf(before.back());
    case Step::kValueFrom0: return int64_t{NumberOf(before.back())} - 1;
    default: return 0;
  }
}

std::u16string_view BIGetSectionTypeString(Steps path, const HTMLINSTANCE& instance) {
  const auto type = static_cast<size_t>(
      HtmlElementGetSectionType(SectionOf(path), instance).value_or(SectionType::kUnconverted));
  return type < std::size(kSectionTypeNames) ? kSectionTypeNames[type] : kUnknownType;
}

}  // namespace pagewright
