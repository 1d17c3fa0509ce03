// The brush plug-ins' start-up and lock: each brush registered as a method brush under its number,
// the lock installing the numbered procedure and nothing for other numbers, the random stream reset
// from the globals block, and the relief brushes' row buffers sized from the widest dab, kept while
// locked and given back at unlock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "brush_host.h"
#include "builtins/brushes/HueBrush.h"
#include "builtins/brushes/LiquidBrush.h"
#include "builtins/brushes/ReliefBrush.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginResults.h"
#include "raster/RandomStreams.h"

using namespace brushtest;

namespace {

// One row per plug-in, so a test can put the same demands on all of them; count is the number of
// brushes it must register.
struct Plugin {
  const char* what;
  AIPluginEntry entry;
  int count;
};
constexpr Plugin kPlugins[] = {
    {"hue", HueBrush::Entry, HueBrush::kBrushCount},
    {"liquid", LiquidBrush::Entry, LiquidBrush::kBrushCount},
    {"relief", ReliefBrush::Entry, ReliefBrush::kBrushCount},
};

class BrushLock : public ::testing::Test {
 protected:
  // Resetting on both sides unloads the plug-ins as well as clearing the engine, so a lock made in
  // one test cannot serve the next.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
};

TEST_F(BrushLock, StartupRegistersEveryBrushAsAMethodBrushUnderItsNumber) {
  std::set<std::string> identifiers;
  int total = 0;
  for (Plugin const& p : kPlugins) {
    // The engine is shared by the three plug-ins, so the list is emptied to make index i belong to
    // this plug-in's brush i + 1.
    engine().registered.clear();
    uintptr_t const g = start(p.entry);
    ASSERT_NE(g, 0u) << p.what << ": a globals block";
    ASSERT_EQ(int(engine().registered.size()), p.count) << p.what;
    for (int i = 0; i < p.count; ++i) {
      Registered const& r = engine().registered[size_t(i)];
      EXPECT_EQ(r.reference, i + 1) << p.what;
      EXPECT_EQ(r.options, kBrushIsMethod) << p.what;
      EXPECT_FALSE(r.name.empty()) << p.what;
      EXPECT_FALSE(r.identifier.empty()) << p.what;
      EXPECT_LE(r.identifier.size(), kPluginIdentifierChars) << p.what << " " << r.identifier;
      identifiers.insert(r.identifier);
    }
    total += p.count;
    finish(p.entry, g);
  }
  // 6 hue, 11 liquid and 5 relief brushes. The set has to reach the same number, so no identifier
  // may be repeated across plug-ins either.
  EXPECT_EQ(total, 22);
  EXPECT_EQ(identifiers.size(), 22u) << "variants tell the brushes apart by identifier";
}

TEST_F(BrushLock, ReferencesOutsideThePluginInstallNothingAndAnswer0) {
  for (Plugin const& p : kPlugins) {
    uintptr_t const g = start(p.entry);
    // The numbers just outside both ends, 0 and count + 1, then a negative and a large one. The
    // lock still answers 0, so only the empty call list shows that nothing was installed.
    for (long reference : {0L, long(p.count + 1), -1L, 1000L}) {
      engine().calls.clear();
      EXPECT_EQ(lock(p.entry, g, reference), 0) << p.what << " " << reference;
      EXPECT_TRUE(engine().calls.empty()) << p.what << " " << reference;
    }
    finish(p.entry, g);
  }
}

TEST_F(BrushLock, EachReferenceInstallsItsOwnProcedure) {
  struct Case {
    const char* what;
    AIPluginEntry entry;
    long first, last;
    const char* call;
  } const cases[] = {
      {"hue brushes", HueBrush::Entry, 1, 6, "set_vector_proc 1"},
      {"liquid brushes", LiquidBrush::Entry, 1, 11, "set_store_proc"},
      {"grain noise", ReliefBrush::Entry, 1, 1, "set_vector_proc 2"},
      {"relief filters", ReliefBrush::Entry, 2, 5, "set_store_proc"},
  };
  for (Case const& c : cases) {
    uintptr_t const g = start(c.entry);
    std::set<void*> procedures;
    for (long r = c.first; r <= c.last; ++r) {
      engine().calls.clear();
      EXPECT_EQ(lock(c.entry, g, r), 0) << c.what << " " << r;
      ASSERT_FALSE(engine().calls.empty()) << c.what << " " << r;
      EXPECT_EQ(engine().calls.back(), c.call) << c.what << " " << r;
      // Only the slot named by the last call was set by this lock; the other may hold a procedure
      // from an earlier case. The set drops repeats, so two numbers sharing one procedure would
      // make it too small.
      procedures.insert(engine().calls.back() == "set_store_proc" ? reinterpret_cast<void*>(engine().store)
                                                                  : reinterpret_cast<void*>(engine().vector));
    }
    EXPECT_EQ(long(procedures.size()), c.last - c.first + 1) << c.what << ": one procedure per brush";
    finish(c.entry, g);
  }
}

TEST_F(BrushLock, WithoutAGlobalsBlockOnlyAnEarlierLockIsUsed) {
  for (Plugin const& p : kPlugins) {
    engine().calls.clear();
    // This has to come before start(): no lock has gone through yet, so there are no suites to
    // fall back on. After a proper lock, the same call with globals 0 works and makes exactly one
    // install.
    EXPECT_EQ(lock(p.entry, 0, 1), kPluginBadParameter) << p.what << ": nothing to call through";
    EXPECT_TRUE(engine().calls.empty()) << p.what;
    uintptr_t const g = start(p.entry);
    ASSERT_EQ(lock(p.entry, g, 1), 0) << p.what;
    engine().calls.clear();
    EXPECT_EQ(lock(p.entry, 0, 2), 0) << p.what << ": the previous lock's suites";
    EXPECT_EQ(engine().calls.size(), 1u) << p.what;
    finish(p.entry, g);
  }
}

TEST_F(BrushLock, EveryLockRestartsTheRandomStreamFromTheBlock) {
  for (Plugin const& p : kPlugins) {
    uintptr_t const g = start(p.entry);
    ASSERT_EQ(lock(p.entry, g, 1), 0);
    // The elements of a braced list are evaluated from left to right, so the two arrays hold their
    // draws in the same order and can be compared one by one.
    int32_t const first[] = {rnd(), rnd(), rnd()};
    ASSERT_EQ(lock(p.entry, g, 1), 0);
    int32_t const again[] = {rnd(), rnd(), rnd()};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), std::begin(again))) << p.what;
    finish(p.entry, g);
  }
}

// The row buffers hold the widest dab of the engine's buffers plus a pixel on each side, however
// wide; they stay while locked, a second lock does not make more, and the unlock gives them back.
TEST_F(BrushLock, ReliefRowBuffersFollowTheWidestDabAndGoBackAtUnlock) {
  struct Case {
    short columns;
    // The widest dab plus one pixel on each side: 64 + 2 = 66, 998 + 2 = 1000, 1500 + 2 = 1502.
    // The last two show that 1000 is no upper limit.
    int capacity;
  } const cases[] = {{64, 66}, {998, 1000}, {1500, 1502}};
  int live = 0;
  for (Case const& c : cases) {
    size_buffers(4, c.columns);
    uintptr_t const g = start(ReliefBrush::Entry);
    // Counted after start(), so the globals block is already included and the three blocks
    // expected next are the lock's own.
    int const before = live = engine().blocks_out;
    ASSERT_EQ(lock(ReliefBrush::Entry, g, 2), 0) << c.columns;
    EXPECT_EQ(ReliefBrush::row_capacity(), c.capacity) << c.columns;
    EXPECT_EQ(engine().blocks_out, before + 3) << c.columns;
    ASSERT_EQ(lock(ReliefBrush::Entry, g, 3), 0) << c.columns;
    EXPECT_EQ(engine().blocks_out, before + 3) << c.columns << ": relocking keeps the same buffers";
    AIPluginMessage unlock{nullptr, g, basic_suite()};
    // The unlock is sent by itself here, because finish() would unload as well and the counts
    // could not be read in between.
    ReliefBrush::Entry("AI Unlock Plug-in", &unlock);
    EXPECT_EQ(engine().blocks_out, before) << c.columns;
    EXPECT_EQ(ReliefBrush::row_capacity(), 0);
    finish(ReliefBrush::Entry, g);
  }
  EXPECT_EQ(engine().blocks_out, live) << "the globals blocks alone";
}

TEST_F(BrushLock, AReliefFilterWithoutRowBuffersIsNotInstalled) {
  // The start-up comes before allocation is made to fail, since it needs a globals block of its
  // own. The refused lock must leave the call list empty, so no procedure is installed that would
  // run without its row buffers.
  uintptr_t const g = start(ReliefBrush::Entry);
  int const live = engine().blocks_out;
  engine().fail_blocks = true;
  engine().calls.clear();
  EXPECT_EQ(lock(ReliefBrush::Entry, g, 4), kPluginNoMemory);
  EXPECT_TRUE(engine().calls.empty());
  EXPECT_EQ(lock(ReliefBrush::Entry, g, 1), 0) << "grain noise needs no row buffers";
  engine().fail_blocks = false;
  finish(ReliefBrush::Entry, g);
  EXPECT_EQ(engine().blocks_out, live) << "the globals blocks alone";
}

}  // namespace
