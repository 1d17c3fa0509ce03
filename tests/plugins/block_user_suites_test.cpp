// The Block, Plugin and User suites as a plug-in reaches them: blocks with their size header, room
// made in the raster memory above 8192 bytes, refusals that keep the old block, the queries that
// answer nothing, progress that only moves forward, and numbers to and from text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "plugin_fixture.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/Suites.h"
#include "plugins/UserSuites.h"

using namespace plugintest;

namespace {

// Fetches suites by name and version through get_suite and calls their entries as a plug-in would.
// The block tests replace the memory hooks with Prep, Allocate and Resize, which log room requests
// and refuse a set number of allocations, so results and the order of attempts can both be
// checked. The user tests make the shell's progress hooks log to gProgress. These logs and
// switches are file globals, so SetUp puts them back before a test relies on them.
std::vector<unsigned long long> gPreps;
bool gPrepAnswer = true;
int gFailures = 0;  // allocations still to refuse

// The request is logged before the answer, so a refused request shows in gPreps too.
bool Prep(unsigned long long bytes) {
  gPreps.push_back(bytes);
  return gPrepAnswer;
}
// The count is shared with Resize and runs down by one for a refusal, so gFailures = 1 fails the
// first attempt and lets a retry succeed.
void* Allocate(size_t bytes) {
  if (gFailures > 0) {
    --gFailures;
    return nullptr;
  }
  return std::malloc(bytes);
}
// A refusal leaves the block alone, as realloc does when it fails, so the caller still owns the
// old one.
void* Resize(void* block, size_t bytes) {
  if (gFailures > 0) {
    --gFailures;
    return nullptr;
  }
  return std::realloc(block, bytes);
}

class BlockSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    block_memory() = BlockMemory{Prep, Allocate, Resize};
    gPreps.clear();
    gPrepAnswer = true;
    gFailures = 0;
    suite_ = static_cast<AIBlockSuite*>(get_suite("AI Block Suite", 2));
    ASSERT_NE(suite_, nullptr);
  }
  ScopedRestore<BlockMemory> memory_{block_memory()};
  AIBlockSuite* suite_ = nullptr;
};

TEST_F(BlockSuite, IsServedUpToVersion2AlongWithTheQuerySuites) {
  EXPECT_EQ(get_suite("AI Block Suite", 3), nullptr);
  EXPECT_EQ(get_suite("AI Block Suite", 1), suite_);
  auto* queries = static_cast<AIPluginSuite*>(get_suite("AI Plugin Suite", 2));
  auto* mac = static_cast<AIMacPluginSuite*>(get_suite("AI Mac Plugin Suite", 2));
  ASSERT_NE(queries, nullptr);
  ASSERT_NE(mac, nullptr);
  long untouched = 77;
  for (PluginQueryEntry e : queries->entries) EXPECT_EQ(e(nullptr, &untouched, &untouched, &untouched), 0);
  for (PluginQueryEntry e : mac->entries) EXPECT_EQ(e(nullptr, &untouched, nullptr, nullptr), 0);
  EXPECT_EQ(untouched, 77) << "no output is written";
  EXPECT_EQ(get_suite("AI Plugin Suite", 3), nullptr);
  EXPECT_EQ(get_suite("AI User Suite", 2), get_suite("AI User Suite", 0));
  EXPECT_EQ(get_suite("AI User Suite", 3), nullptr);
}

// Blocks carry their requested size in front; only blocks above 8192 bytes make room first.
TEST_F(BlockSuite, AllocatingRecordsTheSizeAndMakesRoomForLargeBlocks) {
  // failures is how many allocation attempts refuse, and preps lists the exact room requests
  // expected, in order.
  struct Case {
    long size;
    int failures;
    bool prep_answer;
    int32_t result;
    std::vector<unsigned long long> preps;
  } const cases[] = {
      {0, 0, true, 0, {}},
      {8192, 0, true, 0, {}},
      {8193, 0, true, 0, {8193}},
      {8193, 0, false, kPluginNoMemory, {8193}},
      {100, 1, true, 0, {100}},                // the heap refused once: room, then again
      {100, 2, true, kPluginNoMemory, {100}},  // and twice
      {9000, 1, true, kPluginNoMemory, {9000}},
      {-1, 0, true, kPluginBadParameter, {}},
  };
  // With size 100 and one failure, Allocate refuses, Prep(100) is logged and the second Allocate
  // succeeds. With size 9000 room is asked for first, and the single refusal after it is final: a
  // retry would have found gFailures at 0 and succeeded.
  for (Case const& c : cases) {
    gPreps.clear();
    gFailures = c.failures;
    gPrepAnswer = c.prep_answer;
    // Starts non-null, so the check below shows that a refusal writes null to the output.
    void* block = reinterpret_cast<void*>(1);
    EXPECT_EQ(suite_->kdwAllocateBlock(c.size, &block), c.result) << c.size;
    EXPECT_EQ(gPreps, c.preps) << c.size;
    if (c.result != 0) {
      EXPECT_EQ(block, nullptr) << c.size;
      continue;
    }
    ASSERT_NE(block, nullptr) << c.size;
    long size = -1;
    EXPECT_EQ(suite_->kdwSizeOfMemoryBlock(block, &size), 0);
    EXPECT_EQ(size, c.size);
    std::memset(block, 0xAB, size_t(c.size));
    EXPECT_EQ(suite_->kdwDisposeBlock(block), 0);
  }
  long size = 0;
  EXPECT_EQ(suite_->kdwSizeOfMemoryBlock(nullptr, &size), kPluginBadParameter);
  EXPECT_EQ(suite_->kdwAllocateBlock(10, nullptr), kPluginBadParameter);
  EXPECT_EQ(suite_->kdwDisposeBlock(nullptr), 0);
}

TEST_F(BlockSuite, ResizingKeepsTheOldBlockWhenRefused) {
  void* block = nullptr;
  ASSERT_EQ(suite_->kdwReallocateBlock(nullptr, 16, &block), 0) << "a null block is allocated";
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "fifteen letters", 16);

  void* out = nullptr;
  gPreps.clear();
  EXPECT_EQ(suite_->kdwReallocateBlock(block, 16, &out), 0);
  EXPECT_EQ(out, block) << "the same size changes nothing";
  EXPECT_TRUE(gPreps.empty());

  // Two refusals use up both the first attempt and the one after Prep(64), so the resize fails for
  // good.
  gFailures = 2;
  EXPECT_EQ(suite_->kdwReallocateBlock(block, 64, &out), kPluginNoMemory);
  EXPECT_EQ(out, block) << "the old block stays";
  EXPECT_EQ(gPreps, (std::vector<unsigned long long>{64}));
  long size = 0;
  // The header must still say 16: it may change only once the resize has succeeded.
  suite_->kdwSizeOfMemoryBlock(block, &size);
  EXPECT_EQ(size, 16);

  gPrepAnswer = false;
  gPreps.clear();
  // gFailures is 0 again by now, so this refusal comes from Prep alone.
  EXPECT_EQ(suite_->kdwReallocateBlock(block, 8193, &out), kPluginNoMemory);
  EXPECT_EQ(out, block);
  gPrepAnswer = true;
  // After this success the contents may have moved, so the old pointer is stale and the rest goes
  // through out.
  EXPECT_EQ(suite_->kdwReallocateBlock(block, 8193, &out), 0);
  suite_->kdwSizeOfMemoryBlock(out, &size);
  EXPECT_EQ(size, 8193);
  EXPECT_EQ(std::memcmp(out, "fifteen letters", 16), 0) << "the contents move with it";
  suite_->kdwDisposeBlock(out);
}

TEST_F(BlockSuite, HandlesAndMemoryPrep) {
  char** handle = nullptr;
  ASSERT_EQ(suite_->kdwNewHandle(40000, &handle), 0);
  ASSERT_NE(handle, nullptr);
  (*handle)[39999] = 1;
  EXPECT_EQ(gPreps, (std::vector<unsigned long long>{40000}));
  EXPECT_EQ(suite_->kdwDisposHandle(handle), 0);
  EXPECT_EQ(suite_->kdwDisposHandle(nullptr), kPluginBadParameter);
  // One refusal is enough to fail a new handle, where a 100-byte block got a second attempt after
  // making room.
  gFailures = 1;
  EXPECT_EQ(suite_->kdwNewHandle(10, &handle), kPluginNoMemory);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(suite_->kdwMemoryPrep(100), 0);
  gPrepAnswer = false;
  EXPECT_EQ(suite_->kdwMemoryPrep(100), kPluginNoMemory);
  long free = 5, total = 5;
  EXPECT_EQ(suite_->kdwTotalMemory(&free, &total), 0);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(total, 0);
}

// The hooks below are lambdas without captures, so their log has to live outside the fixture.
std::vector<std::string> gProgress;

class UserSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = static_cast<AIUserSuite*>(get_suite("AI User Suite", 2));
    ASSERT_NE(suite_, nullptr);
    gProgress.clear();
    // The flag outlives a test: left true, the next test's first update would not open the
    // display.
    gProgressActive = false;
    PluginShellHooks& host = plugin_shell_hooks();
    host.open_progress = [](const char*) { gProgress.push_back("open"); };
    host.progress_fraction = [](uint16_t f, bool) {
      gProgress.push_back(std::to_string(f));
      return false;
    };
    host.close_progress = [] { gProgress.push_back("close"); };
  }
  void TearDown() override { gProgressActive = false; }

  // The first byte holds the length and the characters follow, so no terminating zero is needed.
  static std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
  }
  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
  AIUserSuite* suite_ = nullptr;
};

// The first call only opens the display; later ones show forward moves of more than 2 / 65535.
TEST_F(UserSuite, ProgressOpensFirstAndThenOnlyMovesForward) {
  suite_->kdwUpdateProgress(1, 100);
  EXPECT_EQ(gProgress, (std::vector<std::string>{"open"}));
  suite_->kdwUpdateProgress(2, 100);
  suite_->kdwUpdateProgress(1, 100);          // backwards: dropped
  suite_->kdwUpdateProgress(20002, 1000000);  // 1310.8 -> 1310, +0: dropped
  // Before this, 2 of 100 gave 65535 * 0.02 = 1310.7, cut to 1310; 100 of 100 gives the full
  // 65535.
  suite_->kdwUpdateProgress(100, 100);
  EXPECT_EQ(gProgress, (std::vector<std::string>{"open", "1310", "65535"}));
  suite_->kdwCloseProgress();
  suite_->kdwCloseProgress();
  EXPECT_EQ(gProgress.back(), "close");
  EXPECT_EQ(std::count(gProgress.begin(), gProgress.end(), "close"), 1) << "closed once";
  EXPECT_FALSE(gProgressActive);
}

TEST_F(UserSuite, NumbersToAndFromText) {
  // Values are 16.16 fixed point, rounded by adding a half and dropping the fraction downwards:
  // 0x18000 + 0x8000 gives 2, and -0x18000 + 0x8000 gives -1.
  struct ToText {
    int32_t value;
    std::string text, with_units;
  } const out_cases[] = {
      {0x18000, "2", "2 pt"},  // 1.5 rounds up
      {0x14000, "1", "1 pt"},
      {-0x18000, "-1", "-1 pt"},
      {0, "0", "0 pt"},
  };
  for (ToText const& c : out_cases) {
    unsigned char text[256] = {};
    suite_->kdwFixedToString(c.value, 5, text);
    EXPECT_EQ(Text(text), c.text) << c.value;
    suite_->kdwIUFixedToString(c.value, 0, text);
    EXPECT_EQ(Text(text), c.text) << c.value << ": every precision alike";
    suite_->kdwIUFixedToStringUnits(c.value, text);
    EXPECT_EQ(Text(text), c.with_units) << c.value;
  }
  // Reading stops at the first character that is not part of a whole number, so "12.5" gives 12
  // and "pt 4" gives 0. The number then keeps 16 bits: 65537 is 0x10001 and gives 1.
  struct FromText {
    std::string text;
    int32_t value;
  } const in_cases[] = {
      {"+7", 7 << 16},
      {"12.5", 12 << 16},
      {"-3 pt", -3 * 65536},
      {"", 0},
      {"40000", int32_t(0x9C400000)},  // the low 16 bits, signed
      {"pt 4", 0},
      {"65537", 1 << 16},
  };
  for (FromText const& c : in_cases) {
    std::basic_string<unsigned char> const text = Pascal(c.text);
    // 99 is put back before each call, so that an expected 0 must have been written.
    int32_t value = 99;
    suite_->kdwIUStringToFixed(text.c_str(), &value);
    EXPECT_EQ(value, c.value) << c.text;
    value = 99;
    suite_->kdwStringToFixed(text.c_str(), &value);
    EXPECT_EQ(value, c.value) << c.text;
    value = 99;
    suite_->kdwIUStringUnitsToFixed(text.c_str(), &value);
    EXPECT_EQ(value, c.value) << c.text;
  }
  int32_t value = 99;
  suite_->kdwIUStringToFixed(nullptr, &value);
  EXPECT_EQ(value, 0);
  value = 99;
  suite_->kdwIUStringUnitsToFixed(nullptr, &value);
  EXPECT_EQ(value, 0);
}

TEST_F(UserSuite, UnitsStrings) {
  std::string const want[] = {" pt", " point", " points"};
  for (int16_t units = 0; units < 3; ++units) {
    unsigned char text[256] = {};
    EXPECT_EQ(suite_->kdwGetUnitsString(units, text), 0);
    EXPECT_EQ(Text(text), want[units]);
  }
  // A preset "abc" shows whether anything was written. The units 3 and -1 still answer 0, so a
  // caller cannot tell from the result that the text was left alone.
  unsigned char text[256] = {3, 'a', 'b', 'c'};
  EXPECT_EQ(suite_->kdwGetUnitsString(3, text), 0);
  EXPECT_EQ(Text(text), "abc") << "units 3 leaves the output";
  EXPECT_EQ(suite_->kdwGetUnitsString(-1, text), 0);
  EXPECT_EQ(Text(text), "abc");
}

}  // namespace
