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

#include <cstdint>

#include "kvcore/KVMemory.h"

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
inline constexpr unsigned kKVMemFirstChunk = 36;  // header offset of the first chunk
// System blocks: a 16-byte header (marker in its last 4 bytes) keeps the
// pointer handed out as aligned as the system's own.
inline constexpr unsigned kKVMemSysHeader = 16;

// The class serving a request of 1..4,096 bytes.
short KVMemClassForSize(unsigned long size);

class KVMemMgrBlock {
 public:
  KVMemMgrBlock(short cls, short chunkSize);

  KVMemMgrData* FindMemToAlloc();
  void ReleaseMem(KVMemMgrData* chunk);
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

  KVMemMgrData* At(unsigned offset) {
    return reinterpret_cast<KVMemMgrData*>(reinterpret_cast<std::uint8_t*>(this) + offset);
  }

  KVMemMgrBlock* fNext = nullptr;
  KVMemMgrBlock* fPrev = nullptr;
  std::uint16_t fFirstFree = 0;  // offset of the first free chunk; 0 = none
  std::uint16_t fBlockSize = 0;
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
  KVMemMgrBlock* AddNewBlock(short cls);
  short GetPoolSize(short cls) const;

  // Statistics.
  KVMemMgrBlock* GetFirstBlock(short cls) const;
  KVMemMgrBlock* GetCurrentBlock(short cls) const;
  int GetBlockCount(short cls) const;

  // What a pointer handed to free or reallocation is, found without
  // touching memory that does not belong to a live block of the manager.
  enum class Kind { Unknown, PoolUsed, PoolFree, SysUsed, SysFree };
  Kind Classify(void* p) const;

  // Bookkeeping of live system blocks (payload addresses).
  bool NoteSysBlock(void* payload);
  void ForgetSysBlock(void* payload);

 private:
  short InClass(short cls) const { return cls >= 0 && cls < kKVMemClassSlots ? cls : 0; }
  KVMemMgrData* TakeFrom(KVMemMgrBlock* block, short cls);

  KVMemMgrBlock* fHead[kKVMemClassSlots];
  KVMemMgrBlock* fCurrent[kKVMemClassSlots];
  short fChunkSize[kKVMemClassSlots];
  int fBlocksWithRoom[kKVMemClassSlots];  // blocks of the class with a free chunk
};

// The one manager, made by the first allocation and never destroyed.
extern KVMemMgr* gMemMgr;
KVMemMgr& KVTheMemMgr();

// Sets the allocator's last error.
void KVMemSetLastError(KVResult code);
