// The clone and well buffers, and whether a stroke may paint with the buffers it has.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestHost.h"
#include "brushengine/core/BrushBuffers.h"

namespace {

// The three stores do nothing; the tests use them only as distinct addresses to compare with the
// registered ones.
void CloneStore() {}
void DirgrainStore() {}
void OtherStore() {}

// Registers the test's clone stores and forgets them (and every buffer) afterwards.
struct StoresAndBuffers {
  // The buffers are globals, so whatever an earlier test left is freed before the stores are
  // registered.
  StoresAndBuffers() {
    FreeAll();
    // The depth store stays null, and so does the current store in the "no store yet" case; two
    // nulls must not count as a match.
    clone_buffer_stores() = {.dirgrain = DirgrainStore, .clone = CloneStore, .clone_depth = nullptr};
  }
  ~StoresAndBuffers() {
    FreeAll();
    clone_buffer_stores() = {};
  }
  static void FreeAll() {
    for (void** b : {reinterpret_cast<void**>(&clone_buf), reinterpret_cast<void**>(&clone_buf2),
                     reinterpret_cast<void**>(&clone_composite_buf), reinterpret_cast<void**>(&grain_buf),
                     reinterpret_cast<void**>(&wellbuf), reinterpret_cast<void**>(&wellbuf2),
                     reinterpret_cast<void**>(&wellbuf_depth), reinterpret_cast<void**>(&wellbuf2_depth),
                     reinterpret_cast<void**>(&grain_buf_1), reinterpret_cast<void**>(&grain_buf_2)}) {
      // Setting the pointer to null after the free makes a second call harmless and lets the next
      // case start with no buffers.
      std::free(*b);
      *b = nullptr;
    }
  }
};

TEST(BrushBuffers, AllocationSizesFollowTheBuiltSet) {
  TestHost host;
  StoresAndBuffers scope;
  host.clone_buf_height = 6;
  host.clone_buf_width = 5;
  // The rectangle reaches from -3 to 4 and from -2 to 5, so negative edges have to add to the
  // size: 49 entries.
  host.wellbuf_rect = Rect{-3, -2, 4, 5};  // 7 x 7
  ASSERT_TRUE(allocate_brush_buffers());
  // Every byte of each size may be written (the sanitizer build checks the bounds).
  clone_buf[6 * 5 - 1] = clone_buf2[6 * 5 - 1] = 1;
  reinterpret_cast<uint8_t*>(clone_composite_buf)[5 * 16 + 8 - 1] = 1;
  grain_buf[5 - 1] = 1;
  wellbuf[7 * 7 - 1] = wellbuf2[7 * 7 - 1] = wellbuf_depth[7 * 7 - 1] = wellbuf2_depth[7 * 7 - 1] = 1;
  // This buffer has two more rows and two more columns than the clone buffer: 8 x 7 = 56 entries.
  grain_buf_1[(6 + 2) * (5 + 2) - 1] = 1;
  grain_buf_2[6 * 5 - 1] = 1;
  // A second build replaces the buffers.
  host.clone_buf_width = 50;
  ASSERT_TRUE(allocate_brush_buffers());
  // Entry 299 lies far past the 30 of the first build, so a buffer that was kept would be overrun.
  clone_buf[6 * 50 - 1] = 1;
}

// The first clone buffer is needed when the store is a registered clone store, the dab type is not
// 5 and the stroke type is not 3. The second is needed only by the dirgrain store with a separate
// source. A stroke is allowed when the buffers it needs exist, so one that needs none may paint
// without a build.
TEST(BrushBuffers, AStrokeMayPaintOnlyWithTheCloneBuffersItsStoreNeeds) {
  enum Buffers { kNone, kBoth, kFirstOnly };
  struct Case {
    const char* name;
    BrushProc store;
    int dab_type;
    int stroke_type;
    bool separate_source;
    Buffers buffers;
    bool needed, needed2, allowed;
  } cases[] = {
      {"no store yet", nullptr, 0, 0, false, kNone, false, false, true},
      {"a store without clone reads", OtherStore, 0, 0, true, kNone, false, false, true},
      {"clone store before any build", CloneStore, 0, 0, false, kNone, true, false, false},
      {"clone store after a build", CloneStore, 0, 0, false, kBoth, true, false, true},
      {"an eraser dab clones too", CloneStore, 4, 0, false, kNone, true, false, false},
      {"a brush object paints itself", CloneStore, 5, 0, false, kNone, false, false, true},
      {"an image hose has no dabs", CloneStore, 0, 3, false, kNone, false, false, true},
      {"dirgrain, one source", DirgrainStore, 0, 0, false, kFirstOnly, true, false, true},
      {"dirgrain, separate source, second missing", DirgrainStore, 0, 0, true, kFirstOnly, true, true, false},
      {"dirgrain, separate source, both", DirgrainStore, 0, 0, true, kBoth, true, true, true},
      {"clone store ignores the separate source", CloneStore, 0, 0, true, kFirstOnly, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    // Built anew for each case, so buffers from the case before cannot make a stroke look allowed.
    StoresAndBuffers scope;
    host.storeproc = c.store;
    host.bdef.dab_type = c.dab_type;
    host.bdef.stroke_type = int16_t(c.stroke_type);
    host.bsr.separate_source = c.separate_source;
    host.clone_buf_height = host.clone_buf_width = 8;
    if (c.buffers != kNone) {
      ASSERT_TRUE(allocate_brush_buffers());
    }
    // A build makes both buffers, so the state with only the first is reached by freeing the
    // second. Its pointer must become null, or the cleanup would free it twice.
    if (c.buffers == kFirstOnly) {
      std::free(clone_buf2);
      clone_buf2 = nullptr;
    }
    EXPECT_EQ(clone_buf_needed(), c.needed);
    EXPECT_EQ(clone_buf2_needed(), c.needed2);
    EXPECT_EQ(test_brush_buffers_allocated(), c.allowed);
  }
}

}  // namespace
