/*
 * Wraps the foundation allocator so that a failed request gets one retry, and only after the
 * application's hook reports that it released something.
 */
#include "shapes/float/FloatMemory.h"

#include "base/hooks/HooksRegistry.h"
#include "kvcore/memory/KVMemory.h"

JOT_HOOKS_RECORD(FloatMemoryHooks, float_memory_hooks)

void* DSMmalloc(std::size_t size) {
  if (void* p = KVmalloc(size)) return p;
  auto release = float_memory_hooks().DSMFreeMemory;
  if (!release || !release()) return nullptr;
  return KVmalloc(size);
}

void* DSMrealloc(void* block, std::size_t size) {
  if (void* p = KVrealloc(block, size)) return p;
  auto release = float_memory_hooks().DSMFreeMemory;
  if (!release || !release()) return nullptr;
  return KVrealloc(block, size);
}
