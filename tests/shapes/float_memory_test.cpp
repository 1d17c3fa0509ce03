// The float geometry's memory: a block from the foundation allocator, and when none can be had,
// one request to release cached memory and one more try.
#include <gtest/gtest.h>

#include <cstdint>

#include "kvcore/memory/KVMemory.h"
#include "picture/hooks/ScopedHook.h"
#include "shapes/float/FloatMemory.h"

namespace {

int asked = 0;
bool released = false;
bool release() {
  ++asked;
  return released;
}

// More than any allocation can give: the allocator refuses it without trying.
constexpr std::size_t kTooLarge = SIZE_MAX / 2;

TEST(FloatMemory, AFailedRequestAsksOnceToReleaseMemory) {
  struct Case {
    const char* name;
    bool hooked, released;
    int asked;
  } const cases[] = {
      {"nothing installed: nothing released", false, false, 0},
      {"nothing could be released", true, false, 1},
      {"released, tried once more", true, true, 1},
  };
  for (const Case& c : cases) {
    asked = 0;
    released = c.released;
    ScopedHook<bool (*)()> hook(float_memory_hooks().DSMFreeMemory, c.hooked ? release : nullptr);
    EXPECT_EQ(DSMmalloc(kTooLarge), nullptr) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
  }
  asked = 0;
  ScopedHook<bool (*)()> hook(float_memory_hooks().DSMFreeMemory, release);
  void* block = DSMmalloc(64);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(asked, 0) << "a request that succeeds asks nothing";
  KVfree(block);
}

}  // namespace
