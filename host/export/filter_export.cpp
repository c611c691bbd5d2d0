// An export by the filter, which the host knows only by its file name and its routine table.
#include "framework/routines.h"
#include "host/export/export.h"
#include "host/util/library.h"

namespace pagewright::host {
namespace {

constexpr char kFilterLibrary[] = "libpagewright.so";
constexpr char kFilterEntry[] = "VwGetRtns";

struct LoadedFilter {
  ROUTINETABLE routines{};  ///< Empty when the filter cannot be loaded.
  Status failure = Status::kOk;
};

const LoadedFilter& Filter() {
  static const LoadedFilter kFilter = [] {
    LoadedFilter filter;
    const LoadedSymbol entry = LoadSymbol(kFilterLibrary, kFilterEntry);
    filter.failure = entry.failure;
    if (entry.address != nullptr) {
      reinterpret_cast<GetRoutines>(entry.address)(&filter.routines, kVersionWith32Slots);
    }
    return filter;
  }();
  return kFilter;
}

const ROUTINETABLE& Routines() { return Filter().routines; }

class FilterExport final : public Export {
 public:
  ~FilterExport() override {
    if (isOpen_) Routines().exportClose(block_);
    if (block_ != nullptr) Routines().freeProc(block_);
  }

  Status Open(const EXPORTREQUEST& request) override {
    if (Routines().exportOpen == nullptr) {
      return Failed(Filter().failure) ? Filter().failure : Status::kNoFilter;
    }
    options = source->options;
    block_ = Routines().allocProc();
    if (block_ == nullptr) return Status::kOutOfMemory;
    // An open that fails has closed the export itself.
    RETURN_IF_FAILED(Routines().exportOpen(request.output, request.outputId, this, block_));
    isOpen_ = true;
    return Status::kOk;
  }

  Status Run() override { return Routines().exportWrite(block_); }
  bool MakesPages() const override { return true; }

 private:
  void* block_ = nullptr;
  bool isOpen_ = false;
};

}  // namespace

std::unique_ptr<Export> NewFilterExport() { return std::make_unique<FilterExport>(); }

}  // namespace pagewright::host
