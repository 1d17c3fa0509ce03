// Selection paths copied into an undo frame are independent of the live ones and freed whole.
#include <gtest/gtest.h>

#include <vector>

#include "picture/records/Frisket.h"
#include "selection/paths/FrisketQueues.h"

namespace {

frisket* path(uint32_t flags, int32_t feather) {
  auto* f = new frisket;
  f->flags = flags;
  f->feather_radius = feather;
  return f;
}

// Flags of a list in order, a group's members after it.
void flags_of(queue const* q, std::vector<uint32_t>& out) {
  for (queue const* e = q->next; e != q; e = e->next) {
    auto const* f = static_cast<frisket const*>(e);
    out.push_back(f->flags);
    flags_of(&f->holes, out);
  }
}

TEST(UndoSelection, CopiesAreDeepAndFreedWhole) {
  queue live, saved;
  initqueue(&live);
  initqueue(&saved);
  insqueue(live.prev, path(0x2, 0));
  frisket* group = path(0x4, 5);
  group->group = true;
  insqueue(group->holes.prev, path(0x2000, 0));
  insqueue(group->holes.prev, path(0x2002, 0));
  insqueue(live.prev, group);

  ASSERT_TRUE(copy_frisket_queue(&saved, &live));
  std::vector<uint32_t> a, b;
  flags_of(&live, a);
  flags_of(&saved, b);
  EXPECT_EQ(a, (std::vector<uint32_t>{0x2, 0x4, 0x2000, 0x2002}));
  EXPECT_EQ(b, a);
  auto* copied_group = static_cast<frisket*>(saved.prev);
  EXPECT_NE(copied_group, group);
  EXPECT_TRUE(copied_group->group);
  EXPECT_EQ(copied_group->feather_radius, 5);

  // Changing or freeing the live paths leaves the copy as it was.
  free_frisket_queue(&live);
  EXPECT_TRUE(emptyqueue(&live));
  b.clear();
  flags_of(&saved, b);
  EXPECT_EQ(b, (std::vector<uint32_t>{0x2, 0x4, 0x2000, 0x2002}));
  free_frisket_queue(&saved);
  EXPECT_TRUE(emptyqueue(&saved));
}

}  // namespace
