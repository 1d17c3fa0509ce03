// The walks over a picture's selection paths in path-list order, and what is built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketQueues.h"

namespace {

using frisket_test::Group;
using frisket_test::Outline;

// A fresh document canvas becomes the current picture, and the tests append paths and groups to
// its queue and walk them. Walks run from the tail, so the path added last is seen first. The
// record callback logs each visit and stops the walk by returning 0 at stop_at; the log, like the
// list of control updates, is at file level because these callbacks capture nothing. A traversal
// is bracketed by its init and term calls, and term returns the count.
struct Visit {
  frisket* f;
  int16_t index, level;
  bool operator==(Visit const&) const = default;
};
std::vector<Visit> visits;
frisket* stop_at = nullptr;
std::vector<std::pair<short, long>> shown;

int16_t record(frisket* f, int16_t index, int16_t level) {
  visits.push_back({f, index, level});
  return f == stop_at ? 0 : 1;
}

frisket* path(uint32_t flags = kFrisketRendered) {
  return Outline({{0, 0}, {1, 0}, {1, 1}}, uint16_t(flags));
}

class FrisketLists : public ::testing::Test {
 protected:
  void SetUp() override {
    visits.clear();
    shown.clear();
    stop_at = nullptr;
    doc = new canvas;
    doc->is_document = true;
    // Calls without a picture argument, such as number_of_friskets and reset_feather, work on
    // main_buffer, so it must point at this document.
    canvas::main_buffer = doc;
    tool_tracking_hooks().update_fixed_dispatcher = [](short c, long v) { shown.push_back({c, v}); };
  }
  void TearDown() override {
    // The queue head is a member of the canvas, so the paths have to go before the canvas does.
    free_frisket_queue(&doc->friskets);
    delete doc;
  }
  frisket* add(frisket* f) {
    insqueue(doc->friskets.prev, f);
    return f;
  }
  // TearDown deletes the document while main_buffer still points at it; the old pointer comes back
  // when the fixture is destroyed.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<int32_t> radius{feather_radius};
  ScopedRestore<ToolTrackingHooks> tracking{tool_tracking_hooks()};
  canvas* doc = nullptr;
};

TEST_F(FrisketLists, TheNewestComesFirstWithIndexAndLevel) {
  frisket* a = add(path());
  frisket* b = add(path());
  frisket* c = add(path());
  fri_list_traverse_init();
  fri_list_traverse(doc, record, 1);
  EXPECT_EQ(visits, (std::vector<Visit>{{c, 0, 1}, {b, 1, 1}, {a, 2, 1}}));
  EXPECT_EQ(fri_list_traverse_term(), 3);
  EXPECT_EQ(a->grouplevel, 1);
}

TEST_F(FrisketLists, GroupsCountAsOneUntilOpened) {
  frisket* inner = Group({path(), path()});
  frisket* outer = add(Group({path(), inner}));
  add(path());
  struct Case {
    bool outer_open, inner_open;
    int16_t count, all_groups;
  } const cases[] = {{false, false, 2, 6}, {true, false, 4, 6}, {true, true, 6, 6}, {false, true, 2, 6}};
  for (Case const& c : cases) {
    outer->open = c.outer_open;
    inner->open = c.inner_open;
    EXPECT_EQ(number_of_friskets(), c.count) << c.outer_open << c.inner_open;
    fri_list_trav_2_init();
    fri_list_trav_2(doc, nullptr, 1);
    EXPECT_EQ(fri_list_trav_2_term(), c.all_groups);
  }
  EXPECT_EQ(static_cast<frisket*>(inner->holes.next)->grouplevel, 3) << "the last walk set the depth";
  canvas::main_buffer = nullptr;
  EXPECT_EQ(number_of_friskets(), 0);
}

TEST_F(FrisketLists, DeselectingReachesClosedGroupsButNotHoles) {
  frisket* hole = path(kFrisketSelected | kFrisketInverted);
  frisket* outline = add(frisket_test::WithHole(path(kFrisketSelected), hole));
  frisket* member = path(kFrisketSelected | kFrisketRendered);
  add(Group({member}, kFrisketSelected));
  fri_deselect_all_friskets();
  EXPECT_EQ(outline->flags & kFrisketSelected, 0);
  EXPECT_EQ(member->flags, kFrisketRendered);
  // The walk enters closed groups but not the holes of an outline, so a hole keeps its own
  // selected flag.
  EXPECT_EQ(hole->flags & kFrisketSelected, kFrisketSelected);

  fri_derender_all_friskets(doc);
  EXPECT_EQ(member->flags, 0) << "after derendering nothing rendered on its own is left";
}

TEST_F(FrisketLists, TheOutermostEnclosingGroup) {
  frisket* deep = path();
  frisket* inner = Group({deep});
  frisket* outer = add(Group({inner}));
  frisket* top = add(path());
  struct Case {
    frisket* f;
    bool open;
    frisket* expected;
  } const cases[] = {{deep, true, outer}, {inner, true, outer}, {top, true, nullptr}, {deep, false, nullptr}};
  for (Case const& c : cases) {
    // The search sees only what open groups show: with both closed, deep is not reached and the
    // result is null, as it is for a top-level path.
    outer->open = inner->open = c.open;
    EXPECT_EQ(fri_outermost_enclosing_group(c.f), c.expected);
  }
  // A walk stopped at the top level names no outermost path.
  stop_at = top;
  fri_list_traverse_init();
  fri_list_traverse(doc, record, 1);
  EXPECT_EQ(fri_list_traverse_outermost_fri(), nullptr);
  EXPECT_EQ(fri_list_traverse_term(), 0);
}

TEST_F(FrisketLists, ResetFeatherTakesTheNewestSelectedPath) {
  frisket* older = add(path(kFrisketSelected));
  older->feather_radius = 0x20000;
  frisket* newer = add(path(kFrisketSelected));
  newer->feather_radius = 0x50000;
  // The group is the newest selected entry, yet its radius is passed over: 0x50000 (5.0) from the
  // newest plain path wins over 0x90000.
  frisket* group = add(Group({}, kFrisketSelected));
  group->feather_radius = 0x90000;
  feather_radius = 7;
  reset_feather();
  EXPECT_EQ(feather_radius, 0x50000);
  EXPECT_EQ(shown, (std::vector<std::pair<short, long>>{{268, 0x50000}}));

  shown.clear();
  // With nothing selected the radius drops to 0 and no control update is sent.
  older->flags = newer->flags = kFrisketRendered;
  reset_feather();
  EXPECT_EQ(feather_radius, 0);
  EXPECT_TRUE(shown.empty()) << "the feather control is not touched";
}

TEST_F(FrisketLists, TheMarqueeGoesOffOnlyWithNothingToShow) {
  EXPECT_TRUE(redo_fri_list(doc));
  // A mask selection alone is enough to keep the marquee, even with no paths; a null picture also
  // gives false.
  doc->mask_selection = 1;
  EXPECT_FALSE(redo_fri_list(doc));
  doc->mask_selection = 0;
  add(path());
  EXPECT_FALSE(redo_fri_list(doc));
  EXPECT_FALSE(redo_fri_list(nullptr));
}

}  // namespace
