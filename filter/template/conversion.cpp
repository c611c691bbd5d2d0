#include "filter/template/conversion.h"

#include "filter/element/tree.h"
#include "filter/instance.h"
#include "filter/template/resolver.h"

namespace pagewright {
namespace {

bool NamesFile(Steps path, const HTMLINSTANCE& instance) {
  switch (path.back()) {
    case Step::kSourceFileName:
    case Step::kCssFile:
    case Step::kJsFile:
    case Step::kFullName:
    case Step::kBaseName:
    case Step::kRefLink: return true;
    case Step::kBody:
    case Step::kTitle:
      return HtmlElementGetSectionType(SectionOf(path), instance) == SectionType::kArchive;
    default: return false;
  }
}

/// Whether the path ends in "grids", an index and "body".
bool NamesGrid(Steps path) {
  constexpr size_t kGridSteps = 3;
  return path.size() >= kGridSteps && path.last(kGridSteps).front() == Step::kGrids;
}

}  // namespace

Status BIPassElement(const output::Insert& insert, InsertLimits limits, HTMLINSTANCE& instance) {
  const statement::Insert& statement = *insert.statement;
  limits.urlEncode = statement.urlEncode && NamesFile(insert.steps, instance);
  limits.truncate = statement.truncate;
  limits.grid = NamesGrid(insert.steps);
  if (limits.grid) limits.gridGraphics = HtmlElementGetGridGraphicCounts(insert.steps, instance);
  HtmlExportPrepareForInsert(limits, instance);
  HtmlElementSetSortType(insert.sort, instance);
  RETURN_IF_FAILED(HtmlElementProcess(insert.steps, statement.flags, statement.size, instance));
  return instance.failure;
}

ConvertedInsert::ConvertedInsert(HTMLINSTANCE& instance)
    : instance_(instance), results_{&instance.memory}, kept_(&instance.memory) {}

Status ConvertedInsert::Convert(const output::Insert& insert, InsertLimits limits) {
  limits.buffered = true;
  RETURN_IF_FAILED(BIPassElement(insert, limits, instance_));
  results_ = HtmlExportGetInsertResults(instance_);
  TemplateState& state = instance_.templates;
  for (InsertPart& part : results_.parts) {
    RETURN_IF_FAILED(state.convertedBytes.Spend(part.bytes.size()));
    kept_.push_back(state.store.Keep(std::move(part.bytes)));
  }
  return state.steps.Spend(results_.gaps.size());
}

void ConvertedInsert::AppendPart(output::List& list, bool attractsLinks) {
  partStart_ = offset_;
  part_ = kept_[nextPart_++];
  const size_t end = offset_ + part_.size();
  for (; nextGap_ < results_.gaps.size() && results_.gaps[nextGap_].offset < end; ++nextGap_) {
    const InsertGap& gap = results_.gaps[nextGap_];
    AppendBytesUpTo(gap.offset, list);
    if (gap.form == ReferenceForm::kAnchorName) {
      list.push_back(output::AnchorName{gap.id, attractsLinks});
    } else {
      list.push_back(output::LinkById{gap.id});
    }
  }
  AppendBytesUpTo(end, list);
}

void ConvertedInsert::AppendBytesUpTo(size_t end, output::List& list) {
  if (end > offset_) {
    list.push_back(output::Converted{part_.substr(offset_ - partStart_, end - offset_)});
  }
  offset_ = end;
}

Status AppendUncut(const output::Insert& insert, bool attractsLinks, output::List& list,
                   HTMLINSTANCE& instance) {
  ConvertedInsert converted(instance);
  RETURN_IF_FAILED(converted.Convert(insert, {}));
  for (size_t part = 0; part < converted.parts().size(); ++part) {
    converted.AppendPart(list, attractsLinks);
  }
  return Status::kOk;
}

}  // namespace pagewright
