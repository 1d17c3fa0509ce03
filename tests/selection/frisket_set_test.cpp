// The selection set of a document: which paths an operation reaches, picking, rendered and
// selected, deleting and duplicating, the set's bounds, clearing the mask, the mask drawn again
// from the paths, and the default names of new paths.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

using frisket_test::Fx;
using frisket_test::Group;
using frisket_test::Outline;

// At namespace scope because note gets no context argument from the walk; SetUp and the test clear
// it, so one run's paths do not leak into the next.
std::vector<frisket*> reached;
// Logs the visit and answers null, so unlike clone_frisket it names no path for the selected flag
// to move to.
frisket* note(frisket* f) {
  reached.push_back(f);
  return nullptr;
}

// A 4 by 4 square with its top left corner at x, y, so square(2, 3, 0) spans 2 to 6 across and 3
// to 7 down. The expected rectangles below follow from this.
frisket* square(double x, double y, uint16_t flags) {
  return Outline({{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}}, flags);
}

// The first byte of the name holds its length and the text follows, so the string is built from
// that count and not from a terminator.
std::string name_of(frisket const* f) {
  return std::string(reinterpret_cast<char const*>(f->name + 1), f->name[0]);
}

// Gives each test a document of 20 rows by 30 columns with nothing selected, made the current
// canvas because calls such as trav_ss and set_bounds are given no document.
class FrisketSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    reached.clear();
    frisket_set_state = FrisketSetState{};
    doc = new canvas;
    doc->is_document = true;
    doc->height = 20;
    doc->width = 30;
    // The order is top, left, bottom, right, so the height comes before the width.
    doc->bounds = {0, 0, 20, 30};
    // The top byte of a pixel is the selection mask and runs backwards: 255 is outside the
    // selection, 0 inside. Filling with 0xFF000000 therefore starts with black and nothing
    // selected.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    init_edges(doc);
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // The queue head lives inside doc, so the paths have to be freed before doc is deleted.
    free_frisket_queue(&doc->friskets);
    cleanup_edges(doc);
    delete doc;
    frisket_term();
  }
  // Inserts after the current last entry, so paths stand in the order they were added, either in
  // the document or in the queue given.
  frisket* add(frisket* f, queue* into = nullptr) {
    insqueue((into ? into : &doc->friskets)->prev, f);
    return f;
  }
  // Takes x first, while pb_get wants the row first; swapping them would read another pixel.
  int Mask(int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return int(p >> 24);
  }
  // As members, these are built before SetUp and destroyed after TearDown, so they take hold of
  // the globals before the fixture changes them.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<FrisketSetState> state{frisket_set_state};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<int32_t> feather{feather_radius};
  canvas* doc = nullptr;
};

// The walk runs from the last path to the first, which is why plain, added first, comes last. With
// groups as units the closed group is reported itself; otherwise its members m2 and m1 are,
// although their own flags are 0. The open group is never reported, and just its selected member
// is reached.
TEST_F(FrisketSet, TheSetWalkReachesSelectedPathsAndGroupMembers) {
  frisket* plain = add(square(0, 0, kFrisketSelected));
  add(square(0, 0, 0));
  frisket* m1 = square(0, 0, 0);
  frisket* m2 = square(0, 0, 0);
  frisket* closed = add(Group({m1, m2}, kFrisketSelected));
  frisket* found = square(0, 0, kFrisketSelected);
  frisket* open = add(Group({square(0, 0, 0), found}));
  open->open = 1;
  struct Case {
    bool units;
    std::vector<frisket*> expected;
  } const cases[] = {{true, {found, closed, plain}}, {false, {found, m2, m1, plain}}};
  for (Case const& c : cases) {
    reached.clear();
    trav_ss(note, c.units);
    EXPECT_EQ(reached, c.expected) << "groups as units " << c.units;
  }
}

TEST_F(FrisketSet, TheSelectedFlagMovesToWhatTheOperationAnswers) {
  frisket* f = add(square(0, 0, kFrisketSelected));
  trav_ss(clone_frisket, false);
  // The copy lands ahead of its source, where the backward walk is heading, and it is selected. A
  // count of 2 shows that it is not cloned in turn.
  ASSERT_EQ(countqueue(&doc->friskets), 2);
  frisket* copy = static_cast<frisket*>(doc->friskets.next);
  EXPECT_NE(copy, f);
  EXPECT_EQ(copy->flags & kFrisketSelected, kFrisketSelected) << "the copy sits before its source, selected";
  EXPECT_EQ(f->flags & kFrisketSelected, 0);
}

TEST_F(FrisketSet, PickingAddsOrTogglesWithExtend) {
  frisket* f = add(square(0, 0, 0));
  frisket* other = add(square(0, 0, kFrisketSelected));
  struct Case {
    bool extend;
    uint16_t before, after;
  } const cases[] = {
      {false, kFrisketSelected, kFrisketSelected}, {true, kFrisketSelected, 0}, {true, 0, kFrisketSelected}};
  for (Case const& c : cases) {
    other->flags = kFrisketSelected;
    // selfrisket has no extend argument, so pickstart has to run first to settle whether the pick
    // adds or toggles.
    pickstart(doc, c.extend);
    EXPECT_EQ(other->flags, c.extend ? kFrisketSelected : 0) << "a plain pick empties the set first";
    // Set after pickstart, which may have emptied the set, so that selfrisket meets exactly the
    // state of the case. The first case then shows that a plain pick of a selected path leaves it
    // selected.
    f->flags = c.before;
    selfrisket(f);
    EXPECT_EQ(f->flags, c.after) << "extend " << c.extend;
  }
}

TEST_F(FrisketSet, SelectAllTakesTopLevelPathsOnly) {
  frisket* member = square(0, 0, 0);
  frisket* g = add(Group({member}));
  frisket* f = add(square(0, 0, kFrisketRendered));
  select_all_friskets(nullptr, doc);
  EXPECT_EQ(g->flags, kFrisketSelected);
  // The selected flag is added to the flags already there, so a rendered path stays rendered.
  EXPECT_EQ(f->flags, kFrisketSelected | kFrisketRendered);
  EXPECT_EQ(member->flags, 0);
}

// In a document the rendered flag is just dropped; in a layer it is exchanged for the selected
// flag. The change reaches holes and group members, both kept in the holes queue, and leaves the
// inverted flag of a hole alone.
TEST_F(FrisketSet, DerenderingALayerTurnsRenderedIntoSelected) {
  struct Case {
    bool document;
    uint16_t expected;
  } const cases[] = {{true, 0}, {false, kFrisketSelected}};
  for (Case const& c : cases) {
    picture p;
    p.is_document = c.document;
    frisket* hole = square(1, 1, kFrisketRendered | kFrisketInverted);
    frisket* outline = add(frisket_test::WithHole(square(0, 0, kFrisketRendered), hole), &p.friskets);
    frisket* g = add(Group({square(0, 0, kFrisketRendered)}, kFrisketRendered), &p.friskets);
    derender_all_friskets(&p);
    EXPECT_EQ(outline->flags, c.expected);
    EXPECT_EQ(hole->flags, c.expected | kFrisketInverted);
    EXPECT_EQ(static_cast<frisket*>(g->holes.next)->flags, c.expected);
    EXPECT_EQ(g->flags & kFrisketSelected, 0) << "a group is not turned";
    free_frisket_queue(&p.friskets);
  }
}

TEST_F(FrisketSet, KillingTheSetRendersAgainOnlyWhenARenderedPathWent) {
  struct Case {
    uint16_t doomed;
    int mask_after;
  } const cases[] = {{kFrisketSelected, 0}, {kFrisketSelected | kFrisketRendered, 255}};
  for (Case const& c : cases) {
    free_frisket_queue(&doc->friskets);
    add(square(0, 0, kFrisketRendered));
    add(square(10, 0, c.doomed));
    frisket_bounds_queue(&doc->friskets, false);
    // Draws the mask first, so there is something for kill_set to change. In the second case the
    // square at 10 to 14 makes pixel (11, 1) read 0, and 255 once that path is gone, while (1, 1)
    // in the surviving square still reads 0.
    change_friskets(doc);
    ASSERT_EQ(Mask(11, 1), c.doomed & kFrisketRendered ? 0 : 255);
    kill_set(doc);
    EXPECT_EQ(countqueue(&doc->friskets), 1);
    EXPECT_EQ(Mask(1, 1), 0);
    EXPECT_EQ(Mask(11, 1), 255) << "doomed " << c.doomed;
  }
}

// Losing its only member empties inner, and only when inner has gone is outer left with nothing
// but an empty group, which goes as well. Working from the outside in would find outer still
// occupied. The group kept survives because its member is not selected.
TEST_F(FrisketSet, EmptiedGroupsGoInnermostFirst) {
  frisket* inner = Group({square(0, 0, kFrisketSelected)});
  inner->open = 1;
  frisket* outer = add(Group({inner, Group({})}));
  outer->open = 1;
  frisket* kept = add(Group({square(0, 0, 0)}));
  add(Group({square(0, 0, 0)}, kFrisketSelected));  // closed and selected: goes as one
  kill_set(doc);
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(static_cast<frisket*>(doc->friskets.next), kept);
}

TEST_F(FrisketSet, DuplicatingTheSetVisitsEachPathOnce) {
  frisket* a = add(square(0, 0, kFrisketSelected));
  frisket* b = add(square(0, 0, 0));
  frisket* member = square(0, 0, kFrisketSelected);
  frisket* g = add(Group({member}));
  g->open = 1;
  copy_selected_friskets(&doc->friskets);
  // Four at top level are the copy of a, then a, b and g. The member's copy joins it inside the
  // open group, so g itself is not duplicated.
  EXPECT_EQ(countqueue(&doc->friskets), 4);
  EXPECT_EQ(countqueue(&g->holes), 2);
  EXPECT_EQ(static_cast<frisket*>(doc->friskets.next)->flags, kFrisketSelected)
      << "the copy before its source";
  EXPECT_EQ(a->flags, 0);
  EXPECT_EQ(b->flags, 0);
}

TEST_F(FrisketSet, TheBoundsOfTheSet) {
  add(square(2, 3, kFrisketSelected));
  add(square(20, 10, 0));
  add(Group({square(5, 1, 0)}, kFrisketSelected));
  frisket_bounds_queue(&doc->friskets, false);
  Bounds b;
  set_bounds(&b);
  // Left, top, right, bottom in fixed point. The selected square spans (2, 3) to (6, 7) and the
  // one in the selected group (5, 1) to (9, 5), which join to (2, 1) to (9, 7); the unselected
  // square at (20, 10) adds nothing.
  EXPECT_EQ(b, (Bounds{Fx(2), Fx(1), Fx(9), Fx(7)}));
  free_frisket_queue(&doc->friskets);
  // b still holds the earlier result, so this shows that an empty set writes zeros and does not
  // leave the argument untouched.
  set_bounds(&b);
  EXPECT_EQ(b, Bounds{});
}

TEST_F(FrisketSet, ClearingIsClippedAndTellsTheCallerWhere) {
  // A mask byte of 0 marks the whole canvas as selected, over a colour that can be recognised
  // afterwards.
  std::vector<uint32_t> selected(30, 0x00ABCDEF);
  for (int y = 0; y < 20; ++y) doc->color_db->pb_put(y, 0, 30, selected.data());
  struct Case {
    Rect in, out;
  } const cases[] = {
      {{-5, -5, 4, 4}, {0, 0, 4, 4}}, {{15, 25, 40, 50}, {15, 25, 20, 30}}, {{5, 10, 8, 10}, {5, 10, 8, 10}}};
  for (Case const& c : cases) {
    // A copy, because clear_friskets writes the clipped rectangle back through the pointer. On 20
    // rows by 30 columns, {15, 25, 40, 50} comes back as {15, 25, 20, 30}; the third case has no
    // width and comes back unchanged.
    Rect r = c.in;
    clear_friskets(doc, &r, true);
    EXPECT_EQ((std::array<short, 4>{r.top, r.left, r.bottom, r.right}),
              (std::array<short, 4>{c.out.top, c.out.left, c.out.bottom, c.out.right}));
  }
  EXPECT_EQ(Mask(0, 0), 255);
  EXPECT_EQ(Mask(29, 19), 255);
  EXPECT_EQ(Mask(10, 10), 0);
  uint32_t p = 0;
  doc->color_db->pb_get(0, 0, 1, &p);
  // Clearing raises the mask byte to 255 and leaves the three colour bytes as they were.
  EXPECT_EQ(p & 0xFFFFFF, 0xABCDEFu);
}

TEST_F(FrisketSet, ChangingFrisketsLeavesOneFlagSet) {
  // One pass starts from a selection drawn from paths, the other from one made of pixels; both
  // must end with selection_rendered set and mask_selection clear.
  for (int raster = 0; raster < 2; ++raster) {
    free_frisket_queue(&doc->friskets);
    doc->selection_rendered = uint8_t(!raster);
    doc->mask_selection = uint8_t(raster);
    doc->selection_bounds = Rect{0, 0, 20, 30};
    doc->rectangle_selection = 1;
    add(square(2, 2, kFrisketRendered));
    frisket_bounds_queue(&doc->friskets, false);
    uint32_t const old_selection = 0x00000000;
    // Marks row 10, column 20 as selected, inside the old bounds but outside the new square, so it
    // can return to 255 only if the old selection is wiped before the path is drawn.
    doc->color_db->pb_put(10, 20, 1, &old_selection);
    change_friskets(doc);
    EXPECT_EQ(doc->selection_rendered, 1);
    EXPECT_EQ(doc->mask_selection, 0);
    EXPECT_EQ((std::array<short, 4>{doc->selection_rect.top, doc->selection_rect.left,
                                    doc->selection_rect.bottom, doc->selection_rect.right}),
              (std::array<short, 4>{2, 2, 6, 6}));
    EXPECT_EQ(Mask(20, 10), 255) << "the old selection was cleared";
    EXPECT_TRUE(doc->changed);
  }
}

TEST_F(FrisketSet, DefaultNamesCountUp) {
  ASSERT_TRUE(frisket_init());
  frisket* entry = frisket_set_state.entry_frisket;
  ASSERT_TRUE(entry);
  std::string const first = name_of(entry);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), '0');
  // Dirties the entry path so the zeros checked below must come from entry_frisket_init, which
  // refills the same record and moves the number in the name on by one.
  entry->flags = kFrisketRendered;
  entry->npoints = 12;
  entry_frisket_init();
  std::string const second = name_of(entry);
  EXPECT_EQ(second, first.substr(0, first.size() - 1) + "1");
  EXPECT_EQ(entry->flags, 0);
  EXPECT_EQ(entry->npoints, 0);
}

// At zoom 2 a 4-pixel square covers 8 window pixels; the rectangle gains one and 5 a side.
TEST_F(FrisketSet, ScreenRectanglesAreGrownByFive) {
  canvas* view = make_picture(20, 30, TKVStringUTF8("view"), 0, false);
  ASSERT_TRUE(view);
  view->zoom = 0x20000;
  view->init_view_transforms();
  frisket* f = square(2, 3, 0);
  frisket* none = new frisket;
  Rect r;
  // The answer is true when there is no rectangle, so false is the successful case, and r may be
  // read only after it.
  ASSERT_FALSE(frisket_screen_rect(view, f, &r));
  EXPECT_EQ(r.bottom - r.top, 8 + 1 + 10);
  EXPECT_EQ(r.right - r.left, 8 + 1 + 10);
  EXPECT_TRUE(frisket_screen_rect(view, none, &r)) << "a path with nothing has no rectangle";
  // Neither path was put in a queue, so TearDown would not free them.
  freefrisket(f);
  freefrisket(none);
  dispose_picture(view);
}

}  // namespace
