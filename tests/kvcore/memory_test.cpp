// The pooled allocator, its markers and last error, and the byte helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemoryManager.h"

namespace {

// Exercises the pooled allocator through its calls and the bytes in front of its pointers, then
// the byte helpers and the fast roots. Clearing the low bits of a chunk's pointer gives its block,
// and the marker and class sit four and three bytes before the pointer; the tests use these to see
// which block served a request and what state a chunk is in. The allocator and its last error are
// shared by the tests, so they compare block counts with one taken first, and set a known error
// before checking what a call reports.
std::uintptr_t blockOf(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(kKVMemBlockSize - 1);
}

std::uint8_t markerOf(const void* p) { return static_cast<const std::uint8_t*>(p)[-4]; }

// Two live chunks of the same class in the same block, so that freeing one
// never gives its block back.
struct ChunkPair {
  // The test must free this one itself, or hand it to a call that does: the destructor leaves it
  // out.
  void* a = nullptr;
  void* keep = nullptr;
  std::vector<void*> extra;
  explicit ChunkPair(unsigned long size) {
    a = KVmalloc(size);
    keep = KVmalloc(size);
    // Two chunks in a row can fall on either side of a block boundary. Each pass then sets the
    // older one aside in extra and tries again with the newer one, until both share a block.
    while (blockOf(a) != blockOf(keep)) {
      extra.push_back(a);
      a = keep;
      keep = KVmalloc(size);
    }
  }
  ~ChunkPair() {
    KVfree(keep);
    for (void* p : extra) KVfree(p);
  }
};

// The allocator's fast path reads the compiler's table: it must agree with the class function
// for every pooled size.
TEST(MemoryClasses, TheTableOfClassesAgreesWithTheClassOfEverySize) {
  // Size 0 has no chunk class, so its entry is 0 and the loop starts at 1.
  EXPECT_EQ(kKVMemClassOfSize[0], 0);
  for (unsigned long size = 1; size <= kKVMemPoolLimit; ++size)
    ASSERT_EQ(kKVMemClassOfSize[size], KVMemClassForSize(size)) << size;
}

// Up to 32 bytes the classes go in steps of 4; above that each doubling is split in four. So 33
// skips to class 12 with 40 bytes, 64 is class 15, 128 is class 19, and 129 starts the next four
// with 160 bytes.
TEST(MemoryClasses, RequestSizesMapToTheirClassAndChunkSize) {
  struct Case {
    unsigned long size;
    short cls;
    short chunk;
  } const cases[] = {
      {1, 1, 4},      {4, 1, 4},        {5, 2, 8},        {32, 8, 32},      {33, 12, 40},
      {40, 12, 40},   {41, 13, 48},     {64, 15, 64},     {65, 16, 80},     {128, 19, 128},
      {129, 20, 160}, {1000, 31, 1024}, {2049, 36, 2560}, {4095, 39, 4096}, {4096, 39, 4096},
  };
  KVMemMgr& mgr = KVTheMemMgr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(KVMemClassForSize(c.size), c.cls);
    EXPECT_EQ(mgr.GetPoolSize(c.cls), c.chunk);
    void* p = KVmalloc(c.size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(markerOf(p), kKVMarkPoolUsed);
    EXPECT_EQ(static_cast<std::uint8_t*>(p)[-3], c.cls);
    KVfree(p);
  }
}

TEST(MemoryClasses, OnlyThirtySixClassesHaveChunks) {
  KVMemMgr& mgr = KVTheMemMgr();
  int used = 0;
  for (short c = 0; c < kKVMemClassSlots; ++c) {
    // Classes 1 to 8 and 12 to 39 have chunks: 8 + 28 = 36.
    const bool unused = c == 0 || (c >= 9 && c <= 11) || c >= 40;
    EXPECT_EQ(mgr.GetPoolSize(c) == 0, unused) << "class " << c;
    used += mgr.GetPoolSize(c) != 0;
  }
  EXPECT_EQ(used, 36);
}

// The result is rounded up, so 33 gives 6 because 32 is too small and 64 is enough; 1 is the
// exception and gives 1, not 0. The largest short, 32767, gives 15.
TEST(MemoryClasses, GetLog2) {
  struct Case {
    short n, log2;
  } const cases[] = {{1, 1},     {2, 1},     {3, 2},      {4, 2},      {5, 3},     {33, 6},
                     {4096, 12}, {4097, 13}, {16384, 14}, {16385, 15}, {32767, 15}};
  for (const Case& c : cases) EXPECT_EQ(GetLog2(c.n), c.log2) << c.n;
}

TEST(MemoryBlocks, ChunksPerBlockKeepTheLayingRule) {
  // 4- and 4,096-byte chunks keep their counts; 40-byte chunks lose some to
  // the 8-byte alignment of every chunk.
  struct Case {
    short chunk;
    unsigned count;
  } const cases[] = {{4, 2043}, {8, 1021}, {12, 1021}, {40, 340}, {4096, 3}};
  // A chunk takes its size plus the 4 bytes in front, rounded up to a multiple of 8. That is why 8
  // and 12 bytes give the same count: both need 16. A 40-byte chunk needs 44 and takes 48.
  for (const Case& c : cases) EXPECT_EQ(KVMemMgrBlock::ChunksPerBlock(c.chunk), c.count) << c.chunk;
}

TEST(MemoryBlocks, EveryChunkIsAlignedAndInsideItsBlock) {
  std::vector<void*> live;
  // Each size up to 64 is tried, then steps of 37, which land at uneven places within the larger
  // classes.
  for (unsigned long size = 1; size <= 4096; size += (size < 64 ? 1 : 37)) {
    // The chunks stay live until the end, so the memset of one would damage another if two
    // overlapped.
    for (int i = 0; i < 5; ++i) {
      void* p = KVmalloc(size);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u) << size;
      EXPECT_LE(reinterpret_cast<std::uintptr_t>(p) + size, blockOf(p) + kKVMemBlockSize) << size;
      std::memset(p, 0x5A, size);  // would trip AddressSanitizer outside the block
      live.push_back(p);
    }
  }
  // 4,097 is the first size above the pool limit. These come from the system, carry its marker and
  // are aligned to 16 bytes rather than 8.
  for (unsigned long size : {4097ul, 10000ul, 100000ul}) {
    void* p = KVmalloc(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(markerOf(p), kKVMarkSysUsed);
    std::memset(p, 0x5A, size);
    live.push_back(p);
  }
  for (void* p : live) KVfree(p);
}

TEST(MemoryBlocks, AFullBlockOpensAnotherThatGoesBackWhenEmpty) {
  KVMemMgr& mgr = KVTheMemMgr();
  const short cls = KVMemClassForSize(4);
  std::vector<void*> live;
  const int blocksBefore = mgr.GetBlockCount(cls);
  // Fill until a block is added; that chunk is the first of the new block.
  void* opener = nullptr;
  // A block is added only when the existing ones have no room, so when the loop ends every earlier
  // block of the class is full and the new one holds just the opener.
  while (mgr.GetBlockCount(cls) == blocksBefore) {
    opener = KVmalloc(4);
    ASSERT_NE(opener, nullptr);
    live.push_back(opener);
  }
  const int blocksWithNew = mgr.GetBlockCount(cls);
  // The block's own header lies at its start, so the masked address can be read as the block
  // object.
  auto* fresh = reinterpret_cast<KVMemMgrBlock*>(blockOf(opener));
  EXPECT_EQ(fresh->GetNbrAlloc(), 1u);
  EXPECT_EQ(fresh->GetPoolID(), cls);
  // The new block holds 2,043 chunks; the 2,044th opens yet another.
  for (int i = 1; i < 2043; ++i) live.push_back(KVmalloc(4));
  EXPECT_EQ(fresh->GetNbrAlloc(), 2043u);
  EXPECT_EQ(mgr.GetBlockCount(cls), blocksWithNew);
  void* next = KVmalloc(4);
  EXPECT_EQ(mgr.GetBlockCount(cls), blocksWithNew + 1);
  EXPECT_NE(blockOf(next), blockOf(opener));
  // Freeing the only chunk of the newest block gives the block back at once.
  KVfree(next);
  EXPECT_EQ(mgr.GetBlockCount(cls), blocksWithNew);
  for (void* p : live) KVfree(p);
  // If the class had no block before, its first one stays behind, so the bound is 1 and not 0.
  EXPECT_LE(mgr.GetBlockCount(cls), blocksBefore == 0 ? 1 : blocksBefore);
  // The first block of a class stays, even when empty.
  EXPECT_NE(mgr.GetFirstBlock(cls), nullptr);
}

TEST(MemoryBlocks, RoomInAnEarlierBlockIsUsedBeforeANewBlockOpens) {
  KVMemMgr& mgr = KVTheMemMgr();
  const short cls = KVMemClassForSize(4096);  // three chunks a block
  std::vector<void*> live;
  // Takes chunks until a block is added and returns the first chunk of that block. All of them,
  // the returned one included, go into live, which frees them at the end.
  auto openNewBlock = [&] {
    const int before = mgr.GetBlockCount(cls);
    void* p = nullptr;
    while (mgr.GetBlockCount(cls) == before) live.push_back(p = KVmalloc(4096));
    return p;
  };
  void* x1 = openNewBlock();
  void* x2 = KVmalloc(4096);
  void* x3 = KVmalloc(4096);
  ASSERT_EQ(blockOf(x1), blockOf(x3));
  void* y1 = openNewBlock();
  void* y2 = KVmalloc(4096);
  void* y3 = KVmalloc(4096);
  ASSERT_EQ(blockOf(y1), blockOf(y3));
  // Both blocks hold three live chunks at this point, so this is the only room in the class.
  KVfree(x2);  // room in an earlier block, while a later one is current
  const int blocks = mgr.GetBlockCount(cls);
  void* z = KVmalloc(4096);
  EXPECT_EQ(z, x2);
  EXPECT_EQ(mgr.GetBlockCount(cls), blocks);
  void* w = KVmalloc(4096);  // now every block is full
  EXPECT_EQ(mgr.GetBlockCount(cls), blocks + 1);
  // x1 and y1 are missing here because live holds them, and x2 because it was freed and came back
  // as z.
  for (void* p : {x3, y2, y3, z, w}) KVfree(p);
  for (void* p : live) KVfree(p);
}

// A new block hands its chunks out in address order, chunks given back first, last given first;
// a chunk it never handed out reads as free to a free, and a pointer into one as a stranger.
TEST(MemoryBlocks, ANewBlockServesChunksGivenBackBeforeItsUntouchedOnes) {
  KVMemMgr& mgr = KVTheMemMgr();
  const unsigned long size = 2000;  // seven chunks a block
  const short cls = KVMemClassForSize(size);
  const unsigned stride = KVMemMgrBlock::Stride(mgr.GetPoolSize(cls));
  ASSERT_EQ(KVMemMgrBlock::ChunksPerBlock(mgr.GetPoolSize(cls)), 7u);
  std::vector<void*> live;
  const int before = mgr.GetBlockCount(cls);
  void* first = nullptr;
  while (mgr.GetBlockCount(cls) == before) live.push_back(first = KVmalloc(size));
  const std::uintptr_t block = blockOf(first);
  // The pointer handed out lies 4 bytes past the start of the chunk, after the bytes that hold its
  // marker and class.
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(first), block + kKVMemFirstChunk + 4);
  const auto chunk = [&](unsigned k) {
    return reinterpret_cast<void*>(block + kKVMemFirstChunk + 4 + k * stride);
  };

  struct Case {
    const char* what;
    void* p;
    KVResult expected;
  };
  // The last error also tells the two apart: a chunk start reports already freed, while an address
  // 8 bytes into a chunk is not recognised and gets the out-of-memory code.
  const Case untouched[] = {
      {"a chunk never handed out", chunk(3), kKVErrAlreadyFreed},
      {"the block's last chunk", chunk(6), kKVErrAlreadyFreed},
      {"a pointer into a chunk never handed out", static_cast<char*>(chunk(4)) + 8, kKVErrOutOfMemory},
  };
  void* second = KVmalloc(size);
  void* third = KVmalloc(size);
  EXPECT_EQ(second, chunk(1));
  EXPECT_EQ(third, chunk(2));
  for (const Case& c : untouched) {
    SCOPED_TRACE(c.what);
    // A successful call leaves the last error as it was, so it is reset to keep one case from
    // passing on the error of the case before.
    KVMemSetLastError(kKVNoErr);
    KVfree(c.p);
    EXPECT_EQ(KVMemGetLastError(), c.expected);
    EXPECT_EQ(reinterpret_cast<KVMemMgrBlock*>(block)->GetNbrAlloc(), 3u) << "nothing was given back";
  }
  // Freed in the order 0, 1, so they come back as 1, 0. Chunk 2 is still live, and the untouched
  // chunks 3 to 6 follow in address order.
  KVfree(first);
  KVfree(second);
  void* order[6];
  for (void*& p : order) p = KVmalloc(size);
  const void* expected[6] = {chunk(1), chunk(0), chunk(3), chunk(4), chunk(5), chunk(6)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(order[i], expected[i]) << i;
  EXPECT_EQ(reinterpret_cast<KVMemMgrBlock*>(block)->GetNbrAlloc(), 7u);
  void* next = KVmalloc(size);  // the block is full
  EXPECT_NE(blockOf(next), block);
  KVfree(next);
  for (void* p : order) KVfree(p);
  KVfree(third);
  // The last entry is first, freed above and since handed out again as order[1]; freeing it from
  // live as well would free it twice.
  live.pop_back();
  for (void* p : live) KVfree(p);
}

// The second chunk of the pair keeps the block from going back, so the marker of the freed one can
// still be read.
TEST(MemoryBlocks, FreedChunkIsServedNextFromItsBlock) {
  ChunkPair pair(24);
  void* a = pair.a;
  KVfree(a);
  EXPECT_EQ(markerOf(a), kKVMarkPoolFree);
  void* again = KVmalloc(24);
  EXPECT_EQ(again, a);
  KVfree(again);
}

TEST(MemoryErrors, ZeroSizeGivesNullAndKeepsTheLastError) {
  KVfree(reinterpret_cast<void*>(std::uintptr_t(0x1000)));  // leave a known error behind
  ASSERT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
  // The pointer is taken from the middle of the array so that the bytes in front of it, where a
  // marker would be, are the array's own.
  int stack[4] = {};
  KVfree(&stack[2]);
  EXPECT_EQ(KVmalloc(0), nullptr);
  EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
  void* ok = KVmalloc(12);
  EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory) << "success never clears the last error";
  KVfree(ok);
}

TEST(MemoryErrors, BadFreesAreRecognisedAndChangeNothing) {
  ChunkPair pair(64);
  void* large = KVmalloc(5000);
  ASSERT_NE(large, nullptr);
  // The case points 8 bytes in, so the bytes read as a marker lie inside the vector and are zero.
  std::vector<std::uint8_t> outsider(64, 0);

  struct Case {
    const char* what;
    void* p;
    KVResult expected;
  };
  // Both are freed once, correctly, before the table is run; the first two cases are the second
  // free.
  KVfree(pair.a);
  KVfree(large);
  const Case cases[] = {
      {"pool chunk freed twice", pair.a, kKVErrAlreadyFreed},
      {"system block freed twice", large, kKVErrAlreadyFreed},
      {"pointer into the middle of a chunk", static_cast<char*>(pair.keep) + 8, kKVErrOutOfMemory},
      {"pointer to the front of a pool block", reinterpret_cast<void*>(blockOf(pair.keep) + 4),
       kKVErrOutOfMemory},
      {"memory of another allocator", outsider.data() + 8, kKVErrOutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVMemSetLastError(kKVNoErr);
    KVfree(c.p);
    EXPECT_EQ(KVMemGetLastError(), c.expected);
  }
  // The chunk that was pointed into is still intact and frees normally.
  EXPECT_EQ(markerOf(pair.keep), kKVMarkPoolUsed);
}

TEST(MemoryErrors, DamagedFreeListIsAbandonedAndReported) {
  ChunkPair pair(56);
  void* a = pair.a;
  KVfree(a);  // now the head of its block's free list
  // Overwrites the marker that says the chunk is free. The allocator must then distrust the list
  // that starts with it, rather than hand the chunk out.
  static_cast<std::uint8_t*>(a)[-4] = 0x00;
  KVMemSetLastError(kKVNoErr);
  void* p = KVmalloc(56);
  ASSERT_NE(p, nullptr) << "another block serves the request";
  EXPECT_NE(p, a);
  // The error is set although the request succeeded, so a caller can see damage here without
  // getting a null pointer.
  EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
  KVfree(p);
}

TEST(MemoryErrors, RefusedSystemRequests) {
  // Half of the unsigned range, more than the system can serve. KVCheckAlloc reports the system's
  // error for it, while KVmalloc below reports its own code for the same size.
  const unsigned long huge = std::numeric_limits<unsigned long>::max() / 2 + 1;
  KVMemSetLastError(kKVNoErr);
  EXPECT_EQ(KVCheckAlloc(huge), nullptr);
  EXPECT_EQ(KVMemGetLastError(), kKVErrSystemOutOfMemory);
  void* empty = KVCheckAlloc(0);
  EXPECT_NE(empty, nullptr) << "a zero-size system request is served";
  SysDepFree(empty);
  // The two sizes at the top of the range guard against a sum that wraps: with room for a header
  // added, such a size could turn into a small one and be served.
  for (unsigned long size :
       {huge, std::numeric_limits<unsigned long>::max(), std::numeric_limits<unsigned long>::max() - 8}) {
    KVMemSetLastError(kKVNoErr);
    EXPECT_EQ(KVmalloc(size), nullptr);
    EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory) << size;
  }
}

// The old block counts with its whole chunk, not with the size asked for: 100 bytes live in a
// 112-byte chunk, so growing to 5,000 copies 112. System blocks have no such rounding.
TEST(MemoryRealloc, CopiesTheSmallerOfOldUsableAndNewSize) {
  struct Case {
    unsigned long from, to, copied;
  } const cases[] = {
      {5, 100, 8},         // a 5-byte request lives in the 8-byte class
      {100, 10, 10},       // shrinking copies only what fits
      {24, 24, 24},        // same size still moves
      {100, 5000, 112},    // pool to system
      {5000, 10, 10},      // system to pool
      {5000, 9000, 5000},  // system to system
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    auto* p = static_cast<std::uint8_t*>(KVmalloc(c.from));
    ASSERT_NE(p, nullptr);
    const unsigned long usable =
        c.from <= 4096 ? KVTheMemMgr().GetPoolSize(KVMemClassForSize(c.from)) : c.from;
    // Fills the chunk to its end, past the requested size, so that the copy of those extra bytes
    // can be checked too. Values repeat only after 256 bytes, which shows up a shifted copy.
    for (unsigned long i = 0; i < usable; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 1);
    auto* q = static_cast<std::uint8_t*>(KVrealloc(p, c.to));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p) << "reallocation always moves";
    for (unsigned long i = 0; i < c.copied; ++i) ASSERT_EQ(q[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
    KVfree(q);
  }
}

TEST(MemoryRealloc, ZeroSizeFreesAndNullAllocates) {
  ChunkPair pair(10);
  EXPECT_EQ(KVrealloc(pair.a, 0), nullptr);
  // Readable after the free because pair.keep holds the block.
  EXPECT_EQ(markerOf(pair.a), kKVMarkPoolFree);
  void* p = KVrealloc(nullptr, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(markerOf(p), kKVMarkPoolUsed);
  KVfree(p);
}

TEST(MemoryRealloc, FailureKeepsTheOldBlock) {
  auto* p = static_cast<char*>(KVmalloc(20));
  std::strcpy(p, "still here");
  KVMemSetLastError(kKVNoErr);
  // The caller still owns the old block when reallocation fails, so it is read and freed
  // afterwards.
  EXPECT_EQ(KVrealloc(p, std::numeric_limits<unsigned long>::max() / 2 + 1), nullptr);
  EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
  EXPECT_STREQ(p, "still here");
  KVfree(p);
}

TEST(MemoryRealloc, UnknownPointerIsRefusedBeforeAnythingIsAllocated) {
  ChunkPair pair(16);
  KVfree(pair.a);
  auto* block = reinterpret_cast<KVMemMgrBlock*>(blockOf(pair.keep));
  // Counted after the free, so that any chunk taken for the refused request would show as one
  // more.
  const std::uint32_t inUse = block->GetNbrAlloc();
  std::vector<std::uint8_t> outsider(32, 0);
  for (void* bad : {pair.a, static_cast<void*>(outsider.data() + 4)}) {
    KVMemSetLastError(kKVNoErr);
    EXPECT_EQ(KVrealloc(bad, 16), nullptr);
    // Unlike KVfree, which tells a freed chunk apart, KVrealloc gives the same code for a freed
    // chunk and a foreign pointer.
    EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
    EXPECT_EQ(block->GetNbrAlloc(), inUse) << "no chunk was taken and leaked";
  }
}

// --- Byte helpers ---------------------------------------------------------------

TEST(MemoryBytes, FillWritesWholeWordsThenTheLowByte) {
  struct Case {
    long count;
  } const cases[] = {{0}, {1}, {3}, {4}, {7}, {8}, {13}};
  const std::int32_t pattern = 0x11223344;
  std::uint8_t word[4];
  // Copied through memory to get the bytes in the machine's own order, which is how whole words
  // are written.
  std::memcpy(word, &pattern, 4);
  for (const Case& c : cases) {
    std::uint8_t buf[20];
    std::memset(buf, 0xEE, sizeof buf);
    KVmemfill(pattern, buf, c.count);
    for (long i = 0; i < 20; ++i) {
      std::uint8_t expected = 0xEE;
      // With a count of 7, bytes 0 to 3 hold the word, 4 to 6 hold the low byte 0x44, and the rest
      // keep 0xEE, which shows that nothing was written past the end.
      if (i < c.count) expected = i < c.count / 4 * 4 ? word[i % 4] : 0x44;
      EXPECT_EQ(buf[i], expected) << "count " << c.count << " byte " << i;
    }
  }
}

TEST(MemoryBytes, EveryCopyMatchesAPlainCopyWithoutOverlap) {
  using CopyFn = void (*)(void*, void const*, long);
  const CopyFn copies[] = {KVmemcpy,         KVmemcpyUP4,        KVmemcpyDown4,
                           KVmemMove1ByteUP, KVmemMove1ByteDown, KVmemmove};
  for (CopyFn copy : copies) {
    for (long count : {0L, 1L, 3L, 4L, 5L, 9L, 64L, 67L}) {
      std::uint8_t src[80], dst[80], expected[80];
      // The source has no zero bytes, so a byte missed or written outside the range differs from
      // the zeroed buffers.
      for (int i = 0; i < 80; ++i) src[i] = static_cast<std::uint8_t>(i + 1);
      std::memset(dst, 0, sizeof dst);
      std::memset(expected, 0, sizeof expected);
      std::memcpy(expected + 1, src + 3, count);  // unaligned on both sides
      copy(dst + 1, src + 3, count);
      EXPECT_EQ(std::memcmp(dst, expected, sizeof dst), 0) << "count " << count;
    }
  }
}

TEST(MemoryBytes, MoveHandlesOverlapAtEveryDistance) {
  for (long distance : {1L, 2L, 3L, 4L, 5L, 31L, 32L, 40L}) {
    for (int direction : {-1, 1}) {
      for (long count : {1L, 3L, 4L, 7L, 50L, 101L}) {
        std::uint8_t buf[256], expected[256];
        for (int i = 0; i < 256; ++i) buf[i] = expected[i] = static_cast<std::uint8_t>(i * 3);
        // Leaves room on both sides: the target starts between 20 and 100, and the longest move
        // ends at 201, inside the 256 bytes.
        const long from = 60;
        const long to = from + direction * distance;
        std::memmove(expected + to, expected + from, count);
        KVmemmove(buf + to, buf + from, count);
        EXPECT_EQ(std::memcmp(buf, expected, sizeof buf), 0)
            << "distance " << direction * distance << " count " << count;
      }
    }
  }
}

TEST(MemoryBytes, SwapInt32) {
  // Values are given unsigned and swapped as signed; those with the top bit set show that the sign
  // does not spread into the other bytes.
  struct Case {
    std::uint32_t in, out;
  } const cases[] = {
      {0x11223344u, 0x44332211u}, {0u, 0u}, {0xFF000000u, 0x000000FFu}, {0x80000001u, 0x01000080u}};
  for (const Case& c : cases) {
    auto v = static_cast<std::int32_t>(c.in);
    TKVByteSwap::SwapInt32(v);
    EXPECT_EQ(static_cast<std::uint32_t>(v), c.out);
  }
}

TEST(MemorySqrt, FastRootsAreAccurate) {
  for (double x : {4.0, 2.0, 0.25, 1.0, 3.0, 12345.678, 1e-15, 1e15}) {
    // The tolerance is relative, a factor of 1e-12 of the true root, so the same check suits 1e-15
    // and 1e15.
    EXPECT_NEAR(sqrt_(x), std::sqrt(x), std::sqrt(x) * 1e-12) << x;
    EXPECT_NEAR(sqrtinv_(x, 0.0, 0.5f, 3.0f), 1.0 / std::sqrt(x), 1e-12 / std::sqrt(x)) << x;
  }
  EXPECT_NEAR(sqrt_(4.0), 2.0, 2e-12);
  // The second argument does not affect the result: 99.0 here gives the same accuracy as 0.0
  // above.
  EXPECT_NEAR(sqrtinv_(4.0, 99.0, 0.5f, 3.0f), 0.5, 0.5e-12);
}

TEST(MemorySqrt, VeryLargeAndVerySmallValuesKeepTheirPrecision) {
  // The values go up to and past the limits of a float, about 1.2e-38 and 3.4e38, so a method that
  // went through float alone would fail for 3.5e38 and above.
  for (double x : {1e-37, 1e-30, 1e-20, 1e20, 1e30, 3.5e38, 1e100, 1e300, 1.7e308}) {
    EXPECT_NEAR(sqrt_(x), std::sqrt(x), std::sqrt(x) * 1e-12) << x;
    EXPECT_NEAR(sqrtinv_(x, 0.0, 0.5f, 3.0f), 1.0 / std::sqrt(x), 1e-12 / std::sqrt(x)) << x;
  }
}

TEST(MemorySqrt, NonFiniteValuesReturnAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(sqrt_(inf), inf);
  EXPECT_EQ(sqrtinv_(inf, 0.0, 0.5f, 3.0f), 0.0);
  // Only positive infinity has an inverse root of zero; negative infinity gives NaN.
  EXPECT_TRUE(std::isnan(sqrtinv_(-inf, 0.0, 0.5f, 3.0f)));
  EXPECT_TRUE(std::isnan(sqrt_(nan)));
  EXPECT_TRUE(std::isnan(sqrtinv_(nan, 0.0, 0.5f, 3.0f)));
}

TEST(MemorySqrt, TinyAndNegativeGiveZero) {
  // 1e-39 has a root of about 3.2e-20 but yields exactly 0, while 1e-37 above is still computed:
  // the cut-off lies between them.
  for (double x : {-1.0, 1e-39, 0.0, -1e300}) EXPECT_EQ(sqrt_(x), 0.0) << x;
}

}  // namespace
