/*
 * Gives plug-ins memory blocks that carry their own size in front of the data, so a size query or
 * resize needs no table. Allocating and resizing go through the replaceable functions in
 * block_memory(), while freeing goes straight to the C heap. A large request needs room from the
 * raster memory first; a smaller one asks for it only after the heap has refused once. Handles
 * carry no size header, so a pointer from one family of calls must not be passed to the other.
 */
#include "plugins/BlockSuite.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "kvcore/files/KVResourceFile.h"
#include "plugins/PluginResults.h"
#include "raster/RIP.h"

namespace {

AIBlockSuite*& gBlockSuite() {
  static AIBlockSuite* value = nullptr;
  return value;
}

constexpr size_t kHeader = 4;

char* Allocation(void* block) { return static_cast<char*>(block) - kHeader; }

int32_t StoredSize(void* block) {
  int32_t size = 0;
  std::memcpy(&size, Allocation(block), sizeof size);
  return size;
}

// Also rewrites the header after a resize, which still holds the old size. A block of 10 bytes
// takes 14 from the heap, stores 10 and is handed out 4 bytes in.
void* Finish(char* allocation, long size) {
  int32_t const header = int32_t(size);
  std::memcpy(allocation, &header, sizeof header);
  return allocation + kHeader;
}

// Room in the raster memory; the current resource file is kept across it.
bool Prep(long size) {
  TKVResourceFile* const remembered = TKVResourceFile::GetCurrentResourceFile();
  bool const ok = block_memory().prep(static_cast<unsigned long long>(size));
  TKVResourceFile::SetCurrentResourceFile(remembered);
  return ok;
}

int32_t Ignore(void*) { return kPluginOK; }
int32_t TotalMemory(long* free, long* total) {
  if (free) *free = 0;
  if (total) *total = 0;
  return kPluginOK;
}

}  // namespace

BlockMemory& block_memory() {
  static BlockMemory memory{RIP_memory_prep, std::malloc, std::realloc};
  return memory;
}

int32_t kdwAllocateBlock(long size, void** block) {
  if (!block) return kPluginBadParameter;
  *block = nullptr;
  if (size < 0) return kPluginBadParameter;
  // Exactly 8192 bytes still counts as small and tries the heap first; 8193 must pass Prep before
  // the heap is asked.
  if (size > kLargeBlock && !Prep(size)) return kPluginNoMemory;
  auto* allocation = static_cast<char*>(block_memory().allocate(size_t(size) + kHeader));
  if (!allocation) {
    if (size > kLargeBlock) return kPluginNoMemory;
    // The answer is ignored because the second attempt decides.
    Prep(size);
    allocation = static_cast<char*>(block_memory().allocate(size_t(size) + kHeader));
    if (!allocation) return kPluginNoMemory;
  }
  *block = Finish(allocation, size);
  return kPluginOK;
}

int32_t kdwDisposeBlock(void* block) {
  if (block) std::free(Allocation(block));
  return kPluginOK;
}

int32_t kdwReallocateBlock(void* block, long size, void** out) {
  if (!out) return kPluginBadParameter;
  *out = block;
  // The output already holds the old block, so a caller that overwrites its own pointer with it
  // still has a valid block after a failure.
  if (!block) return kdwAllocateBlock(size, out);
  if (size < 0) return kPluginBadParameter;
  if (StoredSize(block) == size) return kPluginOK;
  if (size > kLargeBlock && !Prep(size)) return kPluginNoMemory;
  auto* allocation = static_cast<char*>(block_memory().resize(Allocation(block), size_t(size) + kHeader));
  if (!allocation) {
    if (size > kLargeBlock) return kPluginNoMemory;
    Prep(size);
    allocation = static_cast<char*>(block_memory().resize(Allocation(block), size_t(size) + kHeader));
    if (!allocation) return kPluginNoMemory;  // the old block stays valid
  }
  *out = Finish(allocation, size);
  return kPluginOK;
}

int32_t kdwSizeOfMemoryBlock(void* block, long* size) {
  if (!block || !size) return kPluginBadParameter;
  *size = StoredSize(block);
  return kPluginOK;
}

// Handles: a pointer to the block, both from the heap.
int32_t kdwNewHandle(long size, char*** handle) {
  if (!handle) return kPluginBadParameter;
  *handle = nullptr;
  if (size < 0) return kPluginBadParameter;
  // Only a hint here: the allocation below decides whether the handle can be made.
  block_memory().prep(static_cast<unsigned long long>(size));
  auto** h = new (std::nothrow) char*;
  // An empty handle still asks for one byte, so a null result can only mean failure.
  char* data = h ? static_cast<char*>(block_memory().allocate(size_t(size) ? size_t(size) : 1)) : nullptr;
  if (!data) {
    delete h;
    return kPluginNoMemory;
  }
  *h = data;
  *handle = h;
  return kPluginOK;
}

int32_t kdwDisposHandle(char** handle) {
  if (!handle) return kPluginBadParameter;
  std::free(*handle);
  delete handle;
  return kPluginOK;
}

int32_t kdwMemoryPrep(long size) {
  return size >= 0 && block_memory().prep(static_cast<unsigned long long>(size)) ? kPluginOK
                                                                                 : kPluginNoMemory;
}

void* kdwBlockInit() {
  // The table is made once and kept; if making it fails, the pointer stays null and the next call
  // tries again.
  if (gBlockSuite()) return gBlockSuite();
  auto* s = new (std::nothrow)
      AIBlockSuite{kdwAllocateBlock, kdwDisposeBlock, kdwReallocateBlock, kdwSizeOfMemoryBlock, Ignore,
                   TotalMemory,      kdwNewHandle,    kdwDisposHandle,    kdwMemoryPrep};
  gBlockSuite() = s;
  return s;
}
