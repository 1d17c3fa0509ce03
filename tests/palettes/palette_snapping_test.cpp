// Snapping a moving palette to the screen and to other palettes, and the groups of palettes
// snapped together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "palettes/windows/PaletteSnapping.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using palettes::snap_rect_to_rect;
using palettes::SnapCandidates;

// One expected result: best_h and best_v are distances, never negative, while the offsets are the
// signed moves that close them, positive to the right and down. A left edge 5 right of its target
// edge gives best_h 5 and offset_h -5.
struct Snap {
  int best_h, best_v, offset_h, offset_v;
};

// Each call starts from fresh SnapCandidates, because snap_rect_to_rect keeps a nearer edge
// already found and one case would otherwise leak into the next.
Snap snap(platform::Rect rect, platform::Rect target, bool inside) {
  SnapCandidates best;
  snap_rect_to_rect(rect, target, inside, best);
  return {best.best_h, best.best_v, best.offset_h, best.offset_v};
}

// The distance expected on an axis with no edge in reach. It has to differ from 0, which means
// already aligned, since the offset is 0 in both.
constexpr int kNone = 65535;

TEST(SnapRectToRect, EdgesWithinReachBothAxes) {
  const platform::Rect other{300, 100, 100, 200};  // left 300, right 400, top 100, bottom 300
  const platform::Rect screen{0, 0, 1000, 800};
  // Rects are x, y, width, height, so the first one ends at 184 + 100 = 284, which is 16 short of
  // the target's left edge at 300, and snaps. Starting at 183 it is 17 short, and then the aligned
  // tops don't count either: both axes stay at kNone.
  struct Case {
    platform::Rect rect, target;
    bool inside;
    Snap want;
    const char* what;
  } const cases[] = {
      {{184, 100, 100, 50}, other, false, {16, 0, 16, 0}, "right edge 16 left of it: flush, tops aligned"},
      {{183, 100, 100, 50}, other, false, {kNone, kNone, 0, 0}, "17 away: nothing"},
      {{190, 110, 100, 50}, other, false, {10, 10, 10, -10}, "side by side: tops within reach align"},
      {{190, 140, 100, 50}, other, false, {10, kNone, 10, 0}, "side by side, tops 40 apart: only across"},
      {{405, 250, 100, 50}, other, false, {5, 0, -5, 0}, "left edge 5 right of it: bottoms already aligned"},
      {{300, 310, 100, 50}, other, false, {0, 10, 0, -10}, "below it: top onto its bottom, lefts aligned"},
      {{310, 45, 90, 50}, other, false, {0, 5, 0, 5}, "above it: bottom onto its top, rights aligned"},
      {{500, 500, 100, 50}, other, false, {kNone, kNone, 0, 0}, "far away"},
      {{10, 5, 100, 50}, screen, true, {10, 5, -10, -5}, "screen: top left corner from inside"},
      {{895, 745, 100, 50}, screen, true, {5, 5, 5, 5}, "screen: bottom right corner from inside"},
      {{400, 300, 100, 50}, screen, true, {kNone, kNone, 0, 0}, "screen: the middle"},
  };
  for (auto const& c : cases) {
    const Snap got = snap(c.rect, c.target, c.inside);
    EXPECT_EQ(got.best_h, c.want.best_h) << c.what;
    EXPECT_EQ(got.best_v, c.want.best_v) << c.what;
    EXPECT_EQ(got.offset_h, c.want.offset_h) << c.what;
    EXPECT_EQ(got.offset_v, c.want.offset_v) << c.what;
  }
}

TEST(SnapRectToRect, KeepsTheNearestOverSeveralTargets) {
  SnapCandidates best;
  snap_rect_to_rect({184, 100, 100, 50}, {300, 100, 100, 200}, false, best);  // 16 across
  // Its left edge is only 290 - 284 = 6 away, nearer than the 16 found so far, but it starts at
  // 500 down and the moving rect ends at 150, so it must not count.
  snap_rect_to_rect({184, 100, 100, 50}, {290, 500, 100, 100}, false, best);  // no overlap: nothing
  snap_rect_to_rect({184, 100, 100, 50}, {288, 0, 100, 120}, false, best);    // 4 across
  EXPECT_EQ(best.best_h, 4);
  EXPECT_EQ(best.offset_h, 4);
}

// Palettes in floating windows, listed in the palette queue, placed by content rectangle.
class SnappedGroups : public ::testing::Test {
 protected:
  // Declared before made and so destroyed after it: no palette outlives the window it points to.
  std::vector<std::unique_ptr<platform::Window>> windows;
  std::vector<std::unique_ptr<palettes::palette>> made;

  // Takes the content rectangle and adds the frame around it, because a Window is built from its
  // outer bounds. The returned pointer stays valid as more are added, since the vectors move only
  // their unique_ptrs.
  palettes::palette* add(int x, int y, int w, int h) {
    const platform::Rect content{x, y, w, h};
    const platform::Rect bounds = platform::structureForContent(
        platform::frameStyle(platform::WindowLayer::Floating, true, true, false), content);
    windows.push_back(std::make_unique<platform::Window>(platform::WindowId(windows.size() + 1),
                                                         platform::WindowLayer::Floating, "", bounds, true));
    windows.back()->setFrameBoxes(true, false);
    made.push_back(std::make_unique<palettes::palette>());
    made.back()->window = windows.back().get();
    palettes::palettes.PushBack(made.back().get());
    return made.back().get();
  }
  void TearDown() override {
    // The queue outlives the fixture, so the palettes are unlinked before made frees them.
    for (auto& p : made) palettes::TQueue::Remove(p.get());
  }
};

TEST_F(SnappedGroups, StackedWithTheFrameAndOneGapApart) {
  const palettes::PaletteFrame f = palettes::palette_frame();
  // Positions here are those of contents, so the space between two neighbours has to hold the
  // frame parts of both plus the gap.
  const int vgap = f.top + f.bottom + f.v_gap, hgap = f.left + f.right + f.h_gap;
  palettes::palette* a = add(100, 100, 150, 80);
  palettes::palette* b = add(100, 180 + vgap, 150, 60);                 // below a, lefts aligned
  palettes::palette* c = add(100 + 150 + hgap, 180 + vgap, 40, 60);     // right of b, tops aligned
  palettes::palette* loose = add(100, 240 + vgap + vgap + 1, 150, 60);  // one pixel too far below b
  EXPECT_TRUE(palettes::palettes_are_snapped_together(a, b));
  EXPECT_TRUE(palettes::palettes_are_snapped_together(c, b));
  EXPECT_FALSE(palettes::palettes_are_snapped_together(a, c));
  EXPECT_FALSE(palettes::palettes_are_snapped_together(b, loose));
  // c doesn't touch a and joins the group only through b, so the search has to go on from each
  // palette it finds.
  EXPECT_EQ(palettes::compute_palettes_already_snapped_to(a), (std::vector<palettes::palette*>{a, b, c}));
  EXPECT_EQ(palettes::compute_palettes_already_snapped_to(loose), std::vector<palettes::palette*>{loose});
}

TEST_F(SnappedGroups, AGroupStopsAt25) {
  const palettes::PaletteFrame f = palettes::palette_frame();
  const int vgap = f.top + f.bottom + f.v_gap;
  std::vector<palettes::palette*> column;
  // Every palette is snapped to the next one, so only the limit ends the group: column[25] to
  // column[29] are left out.
  for (int i = 0; i < 30; ++i) column.push_back(add(10, 10 + i * (20 + vgap), 50, 20));
  const auto group = palettes::compute_palettes_already_snapped_to(column[0]);
  EXPECT_EQ(group.size(), 25u);
  EXPECT_EQ(group.back(), column[24]);
}

}  // namespace
