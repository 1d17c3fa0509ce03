#pragma once
// The foundation library's allocator and raw byte helpers.
//
// Requests of up to 4,096 bytes come from size-classed pools carved out of
// 16,384-byte blocks; larger ones go to the system allocator. Every pointer
// handed out carries a 4-byte header whose first byte is a marker, by which
// free and reallocation tell pool chunks from system blocks and recognise
// memory that was already freed. Pointers handed out are 8-byte aligned
// (system blocks 16-byte aligned). Failures return null and leave a code in
// the last error (KVMemGetLastError); nothing throws.
//
// Single-threaded: the allocator has no locks.

#include <cstdint>

#include "kvcore/KVResult.h"

// Allocation. A size of 0 gives null and leaves the last error alone.
void* KVmalloc(unsigned long size);
void KVfree(void* p);
// Always moves the data (also when the size is unchanged); size 0 frees p and
// gives null; a null p allocates. On failure p stays valid and unchanged.
void* KVrealloc(void* p, unsigned long size);

void* KVmallocPool(unsigned long size);
void KVfreePool(void* p);
void* KVreallocPool(void* p, unsigned long size);

// The code of the last failing operation; 0 at start, never cleared.
KVResult KVMemGetLastError();

// System memory; sets kKVErrSystemOutOfMemory when a non-zero request fails.
void* KVCheckAlloc(unsigned long size);

// The system allocator under the manager. SysDepGetSize gives the size that
// was requested for the block; SysDepFree ignores null.
void* SysDepAlloc(unsigned long size);
void SysDepFree(void* p);
unsigned long SysDepGetSize(void* p);

// The smallest k >= 1 with 2^k >= n, for n up to 16,384; 15 above that.
short GetLog2(short n);

// Byte helpers. Counts are kept at 0 or above by callers.
// Fills count / 4 whole words with the 32-bit pattern (machine byte order),
// then the remaining bytes with its low byte.
void KVmemfill(std::int32_t pattern, void* dst, long count);
// Upward copies; not meant for ranges where dst lies above an overlapping src.
void KVmemcpy(void* dst, void const* src, long count);
void KVmemcpyUP4(void* dst, void const* src, long count);
// Copies from the end downwards: trailing bytes first, then whole words.
void KVmemcpyDown4(void* dst, void const* src, long count);
void KVmemMove1ByteUP(void* dst, void const* src, long count);
void KVmemMove1ByteDown(void* dst, void const* src, long count);
// Overlap-safe move; picks one of the copies above by the distance.
void KVmemmove(void* dst, void const* src, long count);

struct TKVByteSwap {
  static void SwapInt32(std::int32_t& v);
};

// Fast square root and inverse square root, for callers that care more about
// speed than the last bits. sqrt_ gives 0 below 1e-38 (negatives included)
// and infinity for infinity, whose inverse root is 0.
// sqrtinv_ takes 0.5 and 3.0 as its last two arguments; y is unused.
double sqrt_(double x);
double sqrtinv_(double x, double y, float half, float three);
