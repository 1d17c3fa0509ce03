// "AI Block Suite": memory blocks with a size header in front, handles, and room made in the
// raster memory before large blocks. The program's own modules allocate through it too.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr long kLargeBlock = 8192;  // above this, raster memory is made room for first

struct AIBlockSuite {
  int32_t (*kdwAllocateBlock)(long size, void** block);
  int32_t (*kdwDisposeBlock)(void* block);
  int32_t (*kdwReallocateBlock)(void* block, long size, void** out);
  int32_t (*kdwSizeOfMemoryBlock)(void* block, long* size);
  int32_t (*kdwCheckMemory)(void* block);
  int32_t (*kdwTotalMemory)(long* free, long* total);
  int32_t (*kdwNewHandle)(long size, char*** handle);
  int32_t (*kdwDisposHandle)(char** handle);
  int32_t (*kdwMemoryPrep)(long size);
};
static_assert(sizeof(AIBlockSuite) == 9 * sizeof(void*));

// Where blocks come from: the raster memory's room-making and the C heap. Tests put failing
// sources here.
struct BlockMemory {
  bool (*prep)(unsigned long long bytes);
  void* (*allocate)(size_t bytes);
  void* (*resize)(void* block, size_t bytes);
};
BlockMemory& block_memory();

int32_t kdwAllocateBlock(long size, void** block);
int32_t kdwDisposeBlock(void* block);
int32_t kdwReallocateBlock(void* block, long size, void** out);
int32_t kdwSizeOfMemoryBlock(void* block, long* size);
int32_t kdwNewHandle(long size, char*** handle);
int32_t kdwDisposHandle(char** handle);
int32_t kdwMemoryPrep(long size);

void* kdwBlockInit();
