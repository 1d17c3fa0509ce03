/*
 * Allocates with malloc after calling RIP_memory_prep. SMmalloc and FullNewHandle store the size
 * in the eight bytes before the returned block, so SMmfree and FullDisposeHandle must step back
 * over them to free it. FullNewPtr returns malloc's own address without that header, so its blocks
 * must not go to SMmfree or SMrealloc.
 */
#include "raster/MemoryHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "raster/HandleSize.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "raster/RIP.h"

namespace {
constexpr long kHeader = 8;  // keeps the caller's block 8-byte aligned; holds the size
constexpr long kRetryExtra = 128000;
}  // namespace

char* SMmalloc(long n) {
  if (n < 0 || KVAllocationMustFail()) return nullptr;
  RIP_memory_prep(static_cast<unsigned long long>(n + kHeader));
  char* block = static_cast<char*>(std::malloc(size_t(n + kHeader)));
  if (!block) return nullptr;
  int64_t size = n;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

// Always moves to a new block and frees p only after copying the smaller of the two sizes. Growing
// from 100 to 300 copies 100 bytes and leaves the rest unset; a null p simply allocates.
char* SMrealloc(char* p, long n) {
  char* fresh = SMmalloc(n);
  if (!fresh) return nullptr;
  if (p) {
    int64_t old;
    std::memcpy(&old, p - kHeader, sizeof old);
    long keep = long(old < n ? old : n);
    if (keep > 0) std::memcpy(fresh, p, size_t(keep));
    SMmfree(p);
  }
  return fresh;
}

void SMmfree(char* p) {
  if (p) std::free(p - kHeader);
}

void* FullNewPtr(long n) {
  if (n < 0) return nullptr;
  RIP_memory_prep(static_cast<unsigned long long>(n));
  void* p = std::malloc(size_t(n ? n : 1));
  if (p) return p;
  // The second attempt asks for more room than the block needs, then allocates the same size.
  RIP_memory_prep(static_cast<unsigned long long>(n + kRetryExtra));
  return std::malloc(size_t(n ? n : 1));
}

char** FullNewHandle(long n) {
  if (n < 0) return nullptr;
  RIP_memory_prep(static_cast<unsigned long long>(n));
  auto** h = static_cast<char**>(std::malloc(sizeof(char*)));
  if (!h) return nullptr;
  // The size is kept in front of the block, as SMmalloc keeps it.
  char* block = static_cast<char*>(std::malloc(size_t(n + kHeader)));
  if (!block) {
    std::free(h);
    return nullptr;
  }
  int64_t size = n;
  std::memcpy(block, &size, sizeof size);
  *h = block + kHeader;
  return h;
}

void FullDisposeHandle(char** h) {
  if (!h) return;
  if (*h) std::free(*h - kHeader);
  std::free(h);
}

long GetHandleSize(char** h) {
  if (!h || !*h) return 0;
  int64_t size;
  std::memcpy(&size, *h - kHeader, sizeof size);
  return long(size);
}
