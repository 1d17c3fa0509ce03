// What a module file exports: its description, a data symbol read when the host registers it,
// and the entry point the description names, called once per selector.
#pragma once

#include "plugins/compat/sdk/PIGeneral.h"

namespace psapi {

// The exported symbol that holds the description.
inline constexpr char kDescriptionSymbol[] = "jot_module_description";
constexpr int32_t kDescriptionVersion = 1;

struct ModuleDescription {
  int32_t version = kDescriptionVersion;
  uint32_t kind = 0;           // kFilterKind, kAcquireKind, kExportKind or kFormatKind
  const char* name = nullptr;  // the menu item
  const char* category = nullptr;
  const char* entryName = nullptr;  // the exported entry point
  uint8_t modeFlags[4] = {};        // supported image modes; bit 0x10 of byte 3: RGB
  uint8_t inHandling[8] = {};       // per filter case: supported on input
  uint8_t outHandling[8] = {};      // per filter case: supported on output
  uint8_t noHostMask[8] = {};       // per filter case: the host must not mask the result
  int32_t maxExportPlanes = 0;
  Boolean canRead = 0, canSave = 0;
};

static_assert(offsetof(ModuleDescription, modeFlags) == 32 && sizeof(ModuleDescription) == 72);

// entry(selector, parameter block, the module's private word, the result).
using PluginEntry = void (*)(int16_t selector, void* block, intptr_t* data, int16_t* result);

}  // namespace psapi
