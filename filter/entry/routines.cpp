#include "filter/entry/routines.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "filter/entry/export.h"
#include "filter/entry/information.h"
#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/services/tracker.h"
#include "framework/export.h"

namespace pagewright {
namespace {

/// What the framework holds for one export.
struct InstanceBlock {
  std::optional<HTMLINSTANCE> instance;  ///< From open to close.
  uintptr_t userWords[2] = {};           ///< The framework's own.
};

InstanceBlock& BlockAt(void* block) { return *static_cast<InstanceBlock*>(block); }

/// Runs `stage`, and turns whatever unwinds out of it into a status: the framework's bail-out, a
/// container without memory, or something that the application threw in a callback.
template <typename Stage>
Status Guarded(Stage stage) noexcept {
  try {
    return stage();
  } catch (const OverMemoryBound&) {
    return Status::kOverMemoryBound;
  } catch (const std::bad_alloc&) {
    return Status::kOutOfMemory;
  } catch (const std::length_error&) {
    return Status::kOutOfMemory;
  } catch (...) {
    return Status::kAborted;
  }
}

uintptr_t VwLocalUp(uintptr_t value) { return value; }
uintptr_t VwLocalDown(uintptr_t value) { return value; }

void* VwAllocProc() { return new (std::nothrow) InstanceBlock; }

void* VwFreeProc(void* block) {
  const std::unique_ptr<InstanceBlock> released(static_cast<InstanceBlock*>(block));
  return block;
}

uintptr_t VwSetUser(uintptr_t first, uintptr_t second, void* block) {
  BlockAt(block).userWords[0] = first;
  BlockAt(block).userWords[1] = second;
  return first;
}

/// Cannot fail: the framework learns from the root file itself how its last flush went.
Status VwExportClose(void* block) {
  std::optional<HTMLINSTANCE>& instance = BlockAt(block).instance;
  if (!instance) return Status::kOk;
  Guarded([&] { return CloseFile(instance->files.root.file, *instance); });
  EXSetHPROC(instance->session.handle, nullptr);
  instance.reset();
  return Status::kOk;
}

/// After a failure the export is closed already.
Status VwExportOpen(const FileSpec* root, FileType outputId, HEXPORT handle, void* block) {
  const Status status = Guarded(
      [&] { return OpenExport(root, outputId, handle, BlockAt(block).instance.emplace()); });
  if (Failed(status)) VwExportClose(block);
  return status;
}

Status VwExportWrite(void* block) {
  std::optional<HTMLINSTANCE>& instance = BlockAt(block).instance;
  if (!instance) return Status::kNotOpen;
  instance->Keep(Guarded([&] { return WriteExport(*instance); }));
  instance->Keep(Guarded([&] { return CloseFilesAfterWrite(*instance); }));
  return WithHeldPieces(instance->failure, *instance);
}

constexpr ROUTINETABLE kRoutines = {
    .getInfo = VwGetInfo,
    .localUp = VwLocalUp,
    .localDown = VwLocalDown,
    .allocProc = VwAllocProc,
    .freeProc = VwFreeProc,
    .setUser = VwSetUser,
    .exportOpen = VwExportOpen,
    .exportClose = VwExportClose,
    .exportWrite = VwExportWrite,
};

constexpr size_t TableSize(uint16_t version) {
  if (version < kVersionWithSlot18) return offsetof(ROUTINETABLE, slot18);
  if (version < kVersionWithExports) return offsetof(ROUTINETABLE, exportOpen);
  if (version < kVersionWith32Slots) return offsetof(ROUTINETABLE, slots22To31);
  return sizeof(ROUTINETABLE);
}

}  // namespace

const StaticTables GenInit = {tag_table::kRows, kCharsetNames, kPlaceholders};
const uint32_t VwGenOverlayId = kOverlayId;

void VwGetRtns(ROUTINETABLE* table, uint32_t version) {
  std::memcpy(table, &kRoutines, TableSize(static_cast<uint16_t>(version)));
}

void SODummy() {}

}  // namespace pagewright
