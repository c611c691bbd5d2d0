// An export by the filter, which the host knows only by its file name and its routine table.
#include "framework/routines.h"
#include "host/export/export.h"
#include "host/util/library.h"

namespace pagewright::host {
namespace {

constexpr char kFilterLibrary[] = "libpagewright.so";
constexpr char kFilterEntry[] = "VwGetRtns";

/// Empty when the filter cannot be loaded.
const ROUTINETABLE& Routines() {
  static const ROUTINETABLE kRoutines = [] {
    ROUTINETABLE table{};
    const auto fill = reinterpret_cast<GetRoutines>(LoadSymbol(kFilterLibrary, kFilterEntry));
    if (fill != nullptr) fill(&table, kVersionWith32Slots);
    return table;
  }();
  return kRoutines;
}

class FilterExport final : public Export {
 public:
  ~FilterExport() override {
    if (isOpen_) Routines().exportClose(block_);
    if (block_ != nullptr) Routines().freeProc(block_);
  }

  Status Open(const EXPORTREQUEST& request) override {
    if (Routines().exportOpen == nullptr) return Status::kNoFilter;
    options = source->options;
    block_ = Routines().allocProc();
    if (block_ == nullptr) return Status::kOutOfMemory;
    // An open that fails has closed the export itself.
    RETURN_IF_FAILED(Routines().exportOpen(request.output, request.outputId, this, block_));
    isOpen_ = true;
    return Status::kOk;
  }

  Status Run() override { return Routines().exportWrite(block_); }

 private:
  void* block_ = nullptr;
  bool isOpen_ = false;
};

}  // namespace

std::unique_ptr<Export> NewFilterExport() { return std::make_unique<FilterExport>(); }

}  // namespace pagewright::host
