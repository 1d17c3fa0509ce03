// Memory for the float geometry and rendering code: a block from the foundation allocator, with
// one more try after asking the application to release cached memory.
#pragma once

#include <cstddef>

// What the application offers when memory runs out; installed at start-up.
struct FloatMemoryHooks {
  // Releases one cached block or makes room in the raster memory; false when nothing could be
  // released.
  bool (*DSMFreeMemory)() = nullptr;
};
FloatMemoryHooks& float_memory_hooks();

// A block of `size` bytes from KVmalloc (released with KVfree), or null. When the first request
// fails, DSMFreeMemory is asked once; when it released something the request is made once more.
// Without the hook nothing is released and the answer is null.
void* DSMmalloc(std::size_t size);

// Resizes a block from DSMmalloc, asking DSMFreeMemory once when the first try fails. On failure
// the old block is left as it was, still owned by the caller, and null is returned.
void* DSMrealloc(void* block, std::size_t size);
