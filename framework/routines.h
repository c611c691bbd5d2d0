// The table through which the framework reaches a filter.
#pragma once

#include <cstdint>

#include "framework/access.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

/// The interface versions at which the table grew.
enum InterfaceVersion : uint16_t {
  kVersionWithSlot18 = 19,
  kVersionWithExports = 22,
  kVersionWith32Slots = 29,
};

/// A caller's table ends where its version ends.
struct ROUTINETABLE {
  void* slots0To4[5];
  int (*getInfo)(void* answer, uint32_t id);
  void* slots6To7[2];
  uintptr_t (*localUp)(uintptr_t value);
  uintptr_t (*localDown)(uintptr_t value);
  void* (*allocProc)();
  void* (*freeProc)(void* block);
  uintptr_t (*setUser)(uintptr_t first, uintptr_t second, void* block);
  void* slots13To17[5];
  void* slot18;
  Status (*exportOpen)(const FileSpec* root, FileType outputId, HEXPORT handle, void* block);
  Status (*exportClose)(void* block);
  Status (*exportWrite)(void* block);
  void* slots22To31[10];
};
static_assert(sizeof(ROUTINETABLE) == 32 * sizeof(void*));

using GetRoutines = void (*)(ROUTINETABLE* table, uint32_t version);

}  // namespace pagewright
