// Copying, freeing and locking selection paths: deep copies that drop the lock bit and the extra
// records, rendered-only copies with and without groups, copies that fail part-way (nothing is
// left allocated or half-filled; the sanitizer build checks the leaks), and the temporary locks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/SelectionState.h"

namespace {

using namespace frisket_test;

// Store allocations that fail from the n-th on (counting from 0); -1 never.
int g_fail_from = -1;
int g_calls = 0;
// Refused calls are counted too, so g_calls tells how many allocations were tried, not how many
// succeeded. With g_fail_from at 1, call 0 gets memory and calls 1, 2 and later get null; a retry
// therefore fails as well.
void* Counting(std::size_t bytes) {
  int const call = g_calls++;
  if (g_fail_from >= 0 && call >= g_fail_from) return nullptr;
  return std::malloc(bytes);
}

// SetUp puts Counting in place of the path code's allocator, with failures off and the count at 0,
// so each test starts from the same state whatever the test before it left in the two globals.
struct FrisketQueues : ::testing::Test {
  ScopedRestore<SelectionState> state{selection_state};
  void SetUp() override {
    g_fail_from = -1;
    g_calls = 0;
    selection_state.frisket_memory = Counting;
  }
};

// Expects a path without a bezier store yet, since f->bez is overwritten without being freed. The
// bytes run 0, 1, 2 and on, wrapping after 255, so a bytewise compare notices a shifted or short
// copy.
frisket* WithBeziers(frisket* f, int count) {
  f->nbez = int16_t(count);
  f->bez = static_cast<uint8_t*>(std::malloc(kBezierRecordBytes * std::size_t(count)));
  for (std::size_t i = 0; i < kBezierRecordBytes * std::size_t(count); ++i) f->bez[i] = uint8_t(i);
  return f;
}

// Flag words of a list in order, groups in brackets.
std::string Flags(queue* head) {
  // The lists are circular with the head as end mark, so an empty one gives an empty string. A
  // group prints only its members, not its own flags.
  std::string s;
  for (queue* q = head->next; q != head; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if (!s.empty()) s += ' ';
    s += f->group ? "(" + Flags(&f->holes) + ")" : std::to_string(f->flags);
  }
  return s;
}

TEST_F(FrisketQueues, ACopyIsDeepUnlockedAndWithoutExtraRecords) {
  frisket* source =
      WithHole(WithBeziers(Outline({{0, 0}, {3, 0}, {3, 3}}, kFrisketRendered | kFrisketLocked), 2),
               Outline({{1, 1}, {2, 1}, {2, 2}}, kFrisketLocked));
  source->feather_radius = 7;
  insqueue(source->attachments.prev, static_cast<queue*>(std::calloc(1, 32)));
  frisket* copy = copyfrisket(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->flags, kFrisketRendered) << "the locked bit is cleared";
  EXPECT_EQ(copy->npoints, 3);
  EXPECT_NE(copy->points, source->points);
  EXPECT_EQ(std::memcmp(copy->points, source->points, 8 * 4), 0);
  EXPECT_EQ(copy->nbez, 2);
  EXPECT_EQ(std::memcmp(copy->bez, source->bez, 2 * kBezierRecordBytes), 0);
  EXPECT_TRUE(emptyqueue(&copy->attachments));
  EXPECT_EQ(copy->feather_radius, 7);
  ASSERT_FALSE(emptyqueue(&copy->holes));
  auto* hole = static_cast<frisket*>(copy->holes.next);
  EXPECT_NE(hole, source->holes.next);
  EXPECT_EQ(hole->flags, 0u) << "children lose the lock too";
  freefrisket(source);
  EXPECT_EQ(copy->points[2], Fx(3)) << "independent of the freed source";
  freefrisket(copy);
}

TEST_F(FrisketQueues, APathWithoutPointsGetsAOnePointStore) {
  auto* source = new frisket;
  source->npoints = 0;
  frisket* copy = copyfrisket(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->npoints, 0);
  ASSERT_TRUE(copy->points);
  EXPECT_EQ(copy->nbez, 0);
  EXPECT_EQ(copy->bez, nullptr);
  freefrisket(copy);
  freefrisket(source);
}

TEST_F(FrisketQueues, FailedStoresLeaveNothing) {
  struct Case {
    int fail_from;
    int calls;  // store allocations tried
    char const* what;
  } const cases[] = {
      {0, 2, "the point store fails twice"},
      {1, 3, "the bezier store fails twice"},
      {2, 4, "the child's point store fails twice"},
  };
  frisket* source =
      WithHole(WithBeziers(Outline({{0, 0}, {3, 0}, {3, 3}}), 1), Outline({{1, 1}, {2, 1}, {2, 2}}));
  for (Case const& c : cases) {
    g_fail_from = c.fail_from;
    // The failing index counts from here, and the tries follow from it: with fail_from 1 the
    // points take call 0, then the bezier store is refused at calls 1 and 2, which makes three.
    g_calls = 0;
    EXPECT_EQ(copyfrisket(source), nullptr) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
  }
  freefrisket(source);
}

TEST_F(FrisketQueues, AQueueCopyThatFailsHalfWayLeavesTheDestinationEmpty) {
  queue from, to;
  initqueue(&from);
  for (int i = 0; i < 3; ++i) insqueue(from.prev, Outline({{0, 0}, {1, 0}, {1, 1}}));
  // These paths have no bezier store, so each copy takes one allocation: calls 0 and 1 serve two
  // paths, and call 2 onwards is refused.
  g_fail_from = 2;  // the third path's point store
  EXPECT_FALSE(copy_frisket_queue(&to, &from));
  EXPECT_TRUE(emptyqueue(&to));
  g_fail_from = -1;
  ASSERT_TRUE(copy_frisket_queue(&to, &from));
  EXPECT_EQ(countqueue(&to), 3);
  free_frisket_queue(&to);
  free_frisket_queue(&from);
  EXPECT_TRUE(emptyqueue(&from));
}

TEST_F(FrisketQueues, RenderedCopiesKeepOrFlattenGroups) {
  queue from, to;
  initqueue(&from);
  uint32_t const R = kFrisketRendered, S = kFrisketSelected;
  insqueue(from.prev, Outline({{0, 0}, {1, 0}, {1, 1}}, R | S));
  insqueue(from.prev, Outline({{0, 0}, {1, 0}, {1, 1}}, S));
  insqueue(from.prev,
           Group({Outline({{0, 0}, {1, 0}, {1, 1}}, 0), Group({Outline({{0, 0}, {1, 0}, {1, 1}}, R)})}));
  insqueue(from.prev, Group({Outline({{0, 0}, {1, 0}, {1, 1}}, S)}));

  ASSERT_TRUE(copy_rendered_frisket_queue(&to, &from));
  // 8194 is 8192 for rendered plus 2 for selected. The second path and the last group have nothing
  // rendered and drop out, while the third entry keeps its unrendered member 0 because another
  // member, one group deeper, is rendered.
  EXPECT_EQ(Flags(&to), "8194 (0 (8192))") << "top-level rendered paths and groups with a rendered member";
  free_frisket_queue(&to);

  initqueue(&to);
  // Source first here, destination second, the reverse of the call above, and the destination is
  // initialised beforehand.
  ASSERT_TRUE(copy_rendered_friskets(&from, &to));
  EXPECT_EQ(Flags(&to), "8192 8192") << "groups flattened, selected bits cleared";
  free_frisket_queue(&to);
  free_frisket_queue(&from);
}

TEST_F(FrisketQueues, LocksReachChildrenAndTemporaryLocksUndoOnlyTheirOwn) {
  frisket* f = WithHole(Outline({{0, 0}, {1, 0}, {1, 1}}, 0), Outline({{0, 0}, {1, 0}, {1, 1}}, 0));
  auto* hole = static_cast<frisket*>(f->holes.next);
  lock_frisket(f);
  EXPECT_TRUE(hole->flags & kFrisketLocked);
  EXPECT_FALSE(temp_lock_frisket(f)) << "already locked";
  temp_unlock_frisket(f, false);
  EXPECT_TRUE(f->flags & kFrisketLocked) << "stays locked";
  unlock_frisket(f);
  EXPECT_FALSE(hole->flags & kFrisketLocked);
  EXPECT_TRUE(temp_lock_frisket(f));
  temp_unlock_frisket(f, true);
  EXPECT_FALSE(f->flags & kFrisketLocked);

  queue q;
  initqueue(&q);
  insqueue(q.prev, Outline({{0, 0}, {1, 0}, {1, 1}}, kFrisketLocked));
  // From here q owns f. As f is unlocked and last, the queue's result is true even though the
  // first path was already locked.
  insqueue(q.prev, f);
  EXPECT_TRUE(temp_lock_frisket_queue(&q)) << "the result of the last path";
  temp_unlock_frisket_queue(&q, true);
  EXPECT_EQ(Flags(&q), "0 0");
  free_frisket_queue(&q);
}

}  // namespace
