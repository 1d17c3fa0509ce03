#pragma once
// The pooled allocator behind KVmalloc: size classes, 16,384-byte blocks and
// the 4-byte chunk header. Exposed for the allocator's own statistics and
// tests; everything else allocates through KVMemory.h.
//
// Adapted for 64-bit pointers: the block header would no longer fit its
// 32 bytes with two extra addresses, so the first chunk and the limit are kept
// as 16-bit offsets; and so that every chunk handed out is 8-byte aligned, the
// first chunk header sits at offset 36 (payload at 40) and the stride from one
// chunk to the next (chunk size + 4) is rounded up to a multiple of 8. A chunk
// is still laid only when its payload ends strictly before the block's end,
// so 4-byte and 4,096-byte chunks keep 2,043 and 3 chunks per block; classes
// whose chunk size + 4 is not a multiple of 8 fit fewer (40-byte chunks 340).
// Blocks are aligned to their own size, so the block of any pointer is found
// by masking, and a map of live blocks lets free and reallocation recognise
// a pointer without reading memory that is not the manager's.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "kvcore/memory/KVMemory.h"

// Map of live pool blocks: one bit per 16,384-byte page of the (48-bit) address space, in leaves
// of 65,536 bits made on demand. Tells a pool chunk from anything else with two loads, without
// reading the memory in front of a stranger's pointer.
inline constexpr unsigned kKVMemBlockMapPageShift = 14;
inline constexpr unsigned kKVMemBlockMapLeafShift = 16;
inline constexpr std::size_t kKVMemBlockMapRoots =
    std::size_t(1) << (48 - kKVMemBlockMapPageShift - kKVMemBlockMapLeafShift);
extern std::uint64_t* gKVMemBlockMap[kKVMemBlockMapRoots];

inline bool KVMemInPoolBlock(const void* p) {
  const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(p) >> kKVMemBlockMapPageShift;
  const std::uintptr_t root = page >> kKVMemBlockMapLeafShift;
  if (root >= kKVMemBlockMapRoots) return false;
  const std::uint64_t* leaf = gKVMemBlockMap[root];
  const std::uintptr_t bit = page & ((std::uintptr_t(1) << kKVMemBlockMapLeafShift) - 1);
  return leaf && (leaf[bit / 64] >> (bit % 64) & 1);
}

// The 4 bytes in front of every pool chunk's payload.
struct KVMemMgrData {
  std::uint8_t marker;  // kKVMarkPoolUsed or kKVMarkPoolFree
  std::uint8_t poolID;  // class number
  std::int16_t offset;  // free: next free chunk (0 = last); in use: own offset in the block

  void* Payload() { return reinterpret_cast<std::uint8_t*>(this) + 4; }
  static KVMemMgrData* FromPayload(void* p) {
    return reinterpret_cast<KVMemMgrData*>(static_cast<std::uint8_t*>(p) - 4);
  }
};
static_assert(sizeof(KVMemMgrData) == 4);

inline constexpr std::uint8_t kKVMarkPoolUsed = 0xA3;
inline constexpr std::uint8_t kKVMarkPoolFree = 0xF3;
inline constexpr std::uint8_t kKVMarkSysUsed = 0xA1;
inline constexpr std::uint8_t kKVMarkSysFree = 0xF1;

inline constexpr short kKVMemClassSlots = 100;
inline constexpr unsigned long kKVMemPoolLimit = 4096;  // largest pooled request
inline constexpr unsigned kKVMemBlockSize = 16384;
static_assert((1u << kKVMemBlockMapPageShift) == kKVMemBlockSize);
inline constexpr unsigned kKVMemFirstChunk = 36;  // header offset of the first chunk
// System blocks: a 16-byte header (marker in its last 4 bytes) keeps the
// pointer handed out as aligned as the system's own.
inline constexpr unsigned kKVMemSysHeader = 16;

// The class serving a request of 1..4,096 bytes.
short KVMemClassForSize(unsigned long size);

namespace kvmem_detail {

constexpr short Log2Of(short n) {
  if (n > 16384) return 15;
  if (n <= 2) return 1;
  return static_cast<short>(std::bit_width(static_cast<unsigned>(n - 1)));
}

constexpr short ClassForSize(unsigned long size) {
  const short log2 = Log2Of(static_cast<short>(size));
  if (log2 <= 5) return static_cast<short>(((size - 1) >> 2) + 1);
  return static_cast<short>(4 * log2 + ((size - 1) >> (log2 - 3)) - 16);
}

constexpr std::array<std::uint8_t, kKVMemPoolLimit + 1> ClassTable() {
  std::array<std::uint8_t, kKVMemPoolLimit + 1> table{};
  for (unsigned long size = 1; size <= kKVMemPoolLimit; ++size)
    table[size] = static_cast<std::uint8_t>(ClassForSize(size));
  return table;
}

}  // namespace kvmem_detail

// KVMemClassForSize by request size (0 for 0), made by the compiler: the allocator's first
// request does not compute it.
inline constexpr std::array<std::uint8_t, kKVMemPoolLimit + 1> kKVMemClassOfSize = kvmem_detail::ClassTable();

class KVMemMgrBlock {
 public:
  KVMemMgrBlock(short cls, short chunkSize);

  KVMemMgrData* FindMemToAlloc() {
    if (fFirstFree == 0) return nullptr;
    KVMemMgrData* d = At(fFirstFree);
    if (fFirstFree == fFresh) return TakeFresh(d);
    const auto next = static_cast<std::uint16_t>(d->offset);
    const bool nextInBlock = next == 0 || (next >= fFirstData && next <= fLastData);
    if (d->marker != kKVMarkPoolFree || !nextInBlock) return GiveUpFreeList();
    d->offset = static_cast<std::int16_t>(fFirstFree);
    fFirstFree = next;
    d->marker = kKVMarkPoolUsed;
    ++fNbrAlloc;
    return d;
  }
  void ReleaseMem(KVMemMgrData* chunk) {
    const std::int16_t own = chunk->offset;
    chunk->marker = kKVMarkPoolFree;
    chunk->offset = static_cast<std::int16_t>(fFirstFree);
    fFirstFree = static_cast<std::uint16_t>(own);
    --fNbrAlloc;
  }
  KVMemMgrData* NextData(KVMemMgrData* chunk);

  short GetPoolID() const { return fPoolID; }
  std::uint32_t GetNbrAlloc() const { return fNbrAlloc; }
  KVMemMgrBlock* GetPrevBlock() const { return fPrev; }
  KVMemMgrBlock* GetNextBlock() const { return fNext; }

  // Distance from one chunk header to the next, and chunks in one block.
  static unsigned Stride(short chunkSize);
  static unsigned ChunksPerBlock(short chunkSize);

 private:
  friend class KVMemMgr;

  KVMemMgrData* GiveUpFreeList();  // a damaged free list: no more chunks from this block
  // The first chunk never handed out: its header is written only now.
  KVMemMgrData* TakeFresh(KVMemMgrData* d) {
    const unsigned own = fFresh, next = own + Stride(fChunkSize);
    fFresh = next <= fLastData ? static_cast<std::uint16_t>(next) : 0;
    fFirstFree = fFresh;
    d->marker = kKVMarkPoolUsed;
    d->poolID = static_cast<std::uint8_t>(fPoolID);
    d->offset = static_cast<std::int16_t>(own);
    ++fNbrAlloc;
    return d;
  }

  KVMemMgrData* At(unsigned offset) {
    return reinterpret_cast<KVMemMgrData*>(reinterpret_cast<std::uint8_t*>(this) + offset);
  }

  KVMemMgrBlock* fNext = nullptr;
  KVMemMgrBlock* fPrev = nullptr;
  // Offset of the first free chunk; 0 = none. Chunks given back are chained in front of the
  // chunks never handed out, which are not chained: they start at fFresh and run to the end.
  std::uint16_t fFirstFree = 0;
  std::uint16_t fFresh = 0;     // offset of the first chunk never handed out; 0 = none
  std::uint32_t fNbrAlloc = 0;  // chunks in use
  std::int16_t fPoolID = 0;
  std::int16_t fChunkSize = 0;
  std::uint16_t fFirstData = 0;  // offset of the first chunk header
  std::uint16_t fLastData = 0;   // offset of the last chunk header
};
static_assert(sizeof(KVMemMgrBlock) <= kKVMemFirstChunk);

class KVMemMgr {
 public:
  KVMemMgr();

  KVMemMgrData* AllocMem(short cls);
  void FreeMem(KVMemMgrData* chunk);

  // The common cases without a call: a chunk for 1..4,096 bytes from the current block, and a
  // chunk given back to a block that keeps other chunks.
  KVMemMgrData* AllocForSize(unsigned long size) {
    const short cls = kKVMemClassOfSize[size];
    if (KVMemMgrBlock* b = fCurrent[cls]; b && b->fFirstFree != 0) {
      if (KVMemMgrData* d = b->FindMemToAlloc()) {
        if (b->fFirstFree == 0) --fBlocksWithRoom[cls];
        d->poolID = static_cast<std::uint8_t>(cls);
        return d;
      }
      --fBlocksWithRoom[cls];  // found damaged
    }
    return AllocMem(cls);
  }
  void FreeChunk(KVMemMgrData* chunk) {
    auto* block = reinterpret_cast<KVMemMgrBlock*>(reinterpret_cast<std::uint8_t*>(chunk) - chunk->offset);
    const short cls = block->fPoolID;
    if (block->fFirstFree == 0) ++fBlocksWithRoom[cls];
    block->ReleaseMem(chunk);
    if (block->fNbrAlloc != 0 || block == fHead[cls]) return;
    ReleaseEmptyBlock(block, cls);
  }
  KVMemMgrBlock* AddNewBlock(short cls);
  short GetPoolSize(short cls) const;

  // Statistics.
  KVMemMgrBlock* GetFirstBlock(short cls) const;
  KVMemMgrBlock* GetCurrentBlock(short cls) const;
  int GetBlockCount(short cls) const;

  // What a pointer handed to free or reallocation is, found without
  // touching memory that does not belong to a live block of the manager.
  enum class Kind { Unknown, PoolUsed, PoolFree, SysUsed, SysFree };
  Kind Classify(void* p) const {
    if (!KVMemInPoolBlock(p)) return ClassifyOutsidePool(p);
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t blockAddr = addr & ~std::uintptr_t(kKVMemBlockSize - 1);
    const std::uintptr_t offset = addr - blockAddr;
    if (offset < kKVMemFirstChunk + 4) return Kind::Unknown;
    const auto* block = reinterpret_cast<const KVMemMgrBlock*>(blockAddr);
    const auto* d = reinterpret_cast<const KVMemMgrData*>(addr - 4);
    if (block->fFresh != 0 && offset >= block->fFresh + 4u) {
      // Never handed out, its header not yet written: free, when it is a chunk's own address.
      return (offset - 4 - block->fFirstData) % KVMemMgrBlock::Stride(block->fChunkSize) == 0 ? Kind::PoolFree
                                                                                              : Kind::Unknown;
    }
    if (d->poolID != block->fPoolID) return Kind::Unknown;
    if (d->marker == kKVMarkPoolUsed)
      return std::uintptr_t(d->offset) + 4 == offset ? Kind::PoolUsed : Kind::Unknown;
    if (d->marker == kKVMarkPoolFree) return Kind::PoolFree;
    return Kind::Unknown;
  }

  // Bookkeeping of live system blocks (payload addresses).
  bool NoteSysBlock(void* payload);
  void ForgetSysBlock(void* payload);

 private:
  short InClass(short cls) const { return cls >= 0 && cls < kKVMemClassSlots ? cls : 0; }
  KVMemMgrData* TakeFrom(KVMemMgrBlock* block, short cls);
  Kind ClassifyOutsidePool(void* p) const;  // system blocks and strangers
  void ReleaseEmptyBlock(KVMemMgrBlock* block, short cls);

  KVMemMgrBlock* fHead[kKVMemClassSlots];
  KVMemMgrBlock* fTail[kKVMemClassSlots];
  KVMemMgrBlock* fCurrent[kKVMemClassSlots];
  short fChunkSize[kKVMemClassSlots];
  int fBlocksWithRoom[kKVMemClassSlots];  // blocks of the class with a free chunk
};

// The one manager, made by the first allocation and never destroyed.
extern KVMemMgr* gMemMgr;
KVMemMgr& KVMakeMemMgr();
inline KVMemMgr& KVTheMemMgr() { return gMemMgr ? *gMemMgr : KVMakeMemMgr(); }

// Sets the allocator's last error.
void KVMemSetLastError(KVResult code);
