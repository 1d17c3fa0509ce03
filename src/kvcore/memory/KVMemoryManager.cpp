#include "kvcore/memory/KVMemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstdlib>
#include <new>
#include <unordered_set>

KVMemMgr* gMemMgr = nullptr;

namespace {

KVResult gKVMemLastError = kKVNoErr;

// --- Map of live pool blocks (read inline by KVMemInPoolBlock) -----------------
constexpr unsigned kPageShift = kKVMemBlockMapPageShift;
constexpr unsigned kLeafShift = kKVMemBlockMapLeafShift;
constexpr std::size_t kLeafWords = (std::size_t(1) << kLeafShift) / 64;

}  // namespace

std::uint64_t* gKVMemBlockMap[kKVMemBlockMapRoots];  // zero until a block lives in that range

namespace {

bool blockMapIndex(const void* p, std::size_t& root, std::size_t& bit) {
  std::uintptr_t page = reinterpret_cast<std::uintptr_t>(p) >> kPageShift;
  root = page >> kLeafShift;
  bit = page & ((std::size_t(1) << kLeafShift) - 1);
  return root < kKVMemBlockMapRoots;
}

bool blockMapSet(const void* block, bool live) {
  std::size_t root, bit;
  if (!blockMapIndex(block, root, bit)) return false;
  std::uint64_t*& leaf = gKVMemBlockMap[root];
  if (!leaf) {
    if (!live) return true;
    leaf = static_cast<std::uint64_t*>(std::calloc(kLeafWords, sizeof(std::uint64_t)));
    if (!leaf) return false;
  }
  std::uint64_t mask = std::uint64_t(1) << (bit % 64);
  if (live) leaf[bit / 64] |= mask;
  else leaf[bit / 64] &= ~mask;
  return true;
}

// --- Live and freed system blocks ----------------------------------------------
// Their memory goes back to the system when freed, so a second free cannot
// look at the marker; the freed set remembers recent ones instead.
constexpr std::size_t kFreedSysMemory = 4096;
std::unordered_set<std::uintptr_t>* gSysLive = nullptr;
std::unordered_set<std::uintptr_t>* gSysFreed = nullptr;

std::uintptr_t addressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// --- System memory -------------------------------------------------------------
// SysDepAlloc keeps the requested size in a 16-byte prefix, which also keeps
// the pointer it hands out 16-byte aligned.
constexpr std::size_t kSysDepPrefix = 16;

// Pool blocks: aligned to their own size so that masking finds them. A few
// emptied blocks are kept for reuse, so that a class that repeatedly fills
// and empties a block does not take it from the system and give it back
// every time.
constexpr int kSpareBlocks = 512;  // 8 MiB
void* gSpareBlocks[kSpareBlocks];
int gSpareCount = 0;

void* sysAllocBlock() {
  if (gSpareCount > 0) return gSpareBlocks[--gSpareCount];
  void* block = std::aligned_alloc(kKVMemBlockSize, kKVMemBlockSize);
  if (!block) gKVMemLastError = kKVErrSystemOutOfMemory;
  return block;
}

void sysFreeBlock(void* block) {
  if (gSpareCount < kSpareBlocks) gSpareBlocks[gSpareCount++] = block;
  else std::free(block);
}

alignas(KVMemMgr) unsigned char gMemMgrStorage[sizeof(KVMemMgr)];

}  // namespace

// --- Last error --------------------------------------------------------------------

KVResult KVMemGetLastError() { return gKVMemLastError; }
void KVMemSetLastError(KVResult code) { gKVMemLastError = code; }

// --- System layer ------------------------------------------------------------------

void* SysDepAlloc(unsigned long size) {
  // No object can be larger than PTRDIFF_MAX; refuse such requests here
  // rather than let a size overflow.
  if (size > static_cast<unsigned long>(PTRDIFF_MAX) - 64) return nullptr;
  auto* base = static_cast<unsigned char*>(std::malloc(size + kSysDepPrefix));
  if (!base) return nullptr;
  *reinterpret_cast<unsigned long*>(base) = size;
  return base + kSysDepPrefix;
}

void SysDepFree(void* p) {
  if (p) std::free(static_cast<unsigned char*>(p) - kSysDepPrefix);
}

unsigned long SysDepGetSize(void* p) {
  return p ? *reinterpret_cast<unsigned long*>(static_cast<unsigned char*>(p) - kSysDepPrefix) : 0;
}

void* KVCheckAlloc(unsigned long size) {
  void* p = SysDepAlloc(size);
  if (!p && size != 0) gKVMemLastError = kKVErrSystemOutOfMemory;
  return p;
}

short GetLog2(short n) { return kvmem_detail::Log2Of(n); }

short KVMemClassForSize(unsigned long size) { return kvmem_detail::ClassForSize(size); }

// --- Blocks ----------------------------------------------------------------------

unsigned KVMemMgrBlock::Stride(short chunkSize) { return (unsigned(chunkSize) + 4 + 7) & ~7u; }

unsigned KVMemMgrBlock::ChunksPerBlock(short chunkSize) {
  // A chunk is laid when its payload ends strictly before the block's end: the k-th header
  // (from 0) sits at kKVMemFirstChunk + k * stride, below this limit.
  const unsigned used = kKVMemFirstChunk + 4 + unsigned(chunkSize);
  if (used >= kKVMemBlockSize) return 0;
  return (kKVMemBlockSize - used - 1) / Stride(chunkSize) + 1;
}

KVMemMgrBlock::KVMemMgrBlock(short cls, short chunkSize)
    : fFirstFree(kKVMemFirstChunk),
      fFresh(kKVMemFirstChunk),
      fPoolID(cls),
      fChunkSize(chunkSize),
      fFirstData(kKVMemFirstChunk) {
  // Every chunk is free, handed out in address order; none is written before it is handed out,
  // so the pages of a block stay untouched until its chunks are needed.
  fLastData =
      static_cast<std::uint16_t>(kKVMemFirstChunk + (ChunksPerBlock(chunkSize) - 1) * Stride(chunkSize));
}

KVMemMgrData* KVMemMgrBlock::GiveUpFreeList() {
  fFirstFree = 0;
  gKVMemLastError = kKVErrOutOfMemory;
  return nullptr;
}

KVMemMgrData* KVMemMgrBlock::NextData(KVMemMgrData* chunk) {
  return reinterpret_cast<KVMemMgrData*>(reinterpret_cast<std::uint8_t*>(chunk) + Stride(fChunkSize));
}

// --- Manager ----------------------------------------------------------------------

KVMemMgr::KVMemMgr() {
  for (short c = 0; c < kKVMemClassSlots; ++c) {
    fHead[c] = nullptr;
    fTail[c] = nullptr;
    fCurrent[c] = nullptr;
    fChunkSize[c] = 0;
    fBlocksWithRoom[c] = 0;
  }
  for (short c = 1; c <= 8; ++c) fChunkSize[c] = static_cast<short>(4 * c);
  short size = 32;
  short cls = 12;
  for (int k = 3; k <= 9; ++k)
    for (int step = 0; step < 4; ++step) {
      size = static_cast<short>(size + (1 << k));
      fChunkSize[cls++] = size;
    }
  gSysLive = new (std::nothrow) std::unordered_set<std::uintptr_t>;
  gSysFreed = new (std::nothrow) std::unordered_set<std::uintptr_t>;
}

KVMemMgr& KVMakeMemMgr() {
  if (!gMemMgr) gMemMgr = new (gMemMgrStorage) KVMemMgr;
  return *gMemMgr;
}

short KVMemMgr::GetPoolSize(short cls) const { return fChunkSize[InClass(cls)]; }
KVMemMgrBlock* KVMemMgr::GetFirstBlock(short cls) const { return fHead[InClass(cls)]; }
KVMemMgrBlock* KVMemMgr::GetCurrentBlock(short cls) const { return fCurrent[InClass(cls)]; }

int KVMemMgr::GetBlockCount(short cls) const {
  int n = 0;
  for (KVMemMgrBlock* b = fHead[InClass(cls)]; b; b = b->fNext) ++n;
  return n;
}

KVMemMgrBlock* KVMemMgr::AddNewBlock(short cls) {
  if (fChunkSize[InClass(cls)] == 0) return nullptr;
  void* mem = sysAllocBlock();
  if (!mem) return nullptr;
  if (!blockMapSet(mem, true)) {
    sysFreeBlock(mem);
    return nullptr;
  }
  auto* block = new (mem) KVMemMgrBlock(cls, fChunkSize[cls]);
  ++fBlocksWithRoom[cls];
  if (!fHead[cls]) {
    fHead[cls] = block;
  } else {
    fTail[cls]->fNext = block;
    block->fPrev = fTail[cls];
  }
  fTail[cls] = block;
  return block;
}

KVMemMgrData* KVMemMgr::TakeFrom(KVMemMgrBlock* block, short cls) {
  const bool hadRoom = block->fFirstFree != 0;
  KVMemMgrData* d = block->FindMemToAlloc();
  if (hadRoom && block->fFirstFree == 0) --fBlocksWithRoom[cls];  // now full, or found damaged
  if (d) d->poolID = static_cast<std::uint8_t>(cls);
  return d;
}

KVMemMgrData* KVMemMgr::AllocMem(short cls) {
  if (GetPoolSize(cls) == 0) {  // a class no request maps to
    gKVMemLastError = kKVErrOutOfMemory;
    return nullptr;
  }
  if (KVMemMgrBlock* current = fCurrent[cls]) {
    if (KVMemMgrData* d = TakeFrom(current, cls)) return d;
  }
  if (!fHead[cls] && !AddNewBlock(cls)) {
    gKVMemLastError = kKVErrOutOfMemory;
    return nullptr;
  }
  // The first block in the list with a free chunk serves; when none has
  // one, the walk is skipped.
  for (KVMemMgrBlock* b = fHead[cls]; b && fBlocksWithRoom[cls] > 0; b = b->fNext) {
    if (KVMemMgrData* d = TakeFrom(b, cls)) {
      fCurrent[cls] = b;
      return d;
    }
  }
  KVMemMgrBlock* fresh = AddNewBlock(cls);
  KVMemMgrData* d = fresh ? TakeFrom(fresh, cls) : nullptr;
  if (!d) {
    gKVMemLastError = kKVErrOutOfMemory;
    return nullptr;
  }
  fCurrent[cls] = fresh;
  return d;
}

void KVMemMgr::FreeMem(KVMemMgrData* chunk) { FreeChunk(chunk); }

void KVMemMgr::ReleaseEmptyBlock(KVMemMgrBlock* block, short cls) {
  // An empty block other than the class's first goes back to the system.
  fCurrent[cls] = nullptr;
  if (block->fNext) block->fNext->fPrev = block->fPrev;
  if (block->fPrev) block->fPrev->fNext = block->fNext;
  if (fTail[cls] == block) fTail[cls] = block->fPrev;
  --fBlocksWithRoom[cls];
  blockMapSet(block, false);
  block->~KVMemMgrBlock();
  sysFreeBlock(block);
}

KVMemMgr::Kind KVMemMgr::ClassifyOutsidePool(void* p) const {
  const std::uintptr_t addr = addressOf(p);
  if (gSysLive && gSysLive->count(addr)) {
    const auto* marker = static_cast<const std::uint8_t*>(p) - 4;
    return *marker == kKVMarkSysUsed ? Kind::SysUsed : Kind::Unknown;
  }
  if (gSysFreed && gSysFreed->count(addr)) return Kind::SysFree;
  return Kind::Unknown;
}

bool KVMemMgr::NoteSysBlock(void* payload) {
  if (!gSysLive || !gSysFreed) return false;
  try {
    gSysLive->insert(addressOf(payload));
  } catch (...) {
    return false;
  }
  gSysFreed->erase(addressOf(payload));
  return true;
}

void KVMemMgr::ForgetSysBlock(void* payload) {
  gSysLive->erase(addressOf(payload));
  try {
    if (gSysFreed->size() >= kFreedSysMemory) gSysFreed->clear();
    gSysFreed->insert(addressOf(payload));
  } catch (...) {
    // Only costs the recognition of a later second free.
  }
}
