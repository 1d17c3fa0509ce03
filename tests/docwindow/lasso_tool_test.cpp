// The lasso: what a press or hover means under each modifier set and selection mode, with its
// cursors, and how the pointer's positions are thinned and smoothed into the outline.
#include <gtest/gtest.h>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/LassoDrag.h"
#include "docwindow/tools/LassoTool.h"
#include "docwindow/tools/ToolHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace {

// Checks the lasso's decisions as table-driven cases, without a document or a real drag. The first
// test asks lasso_click_state for the press state, then has a CLassoTool hover under the same
// modifiers and records the cursor it sets. The other two call the drag's helpers directly with
// sample distances, times and fixed-point positions.
constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey,
                        kCaps = kDocCapsLockKey;
constexpr int32_t kOne = 0x10000;

// The hook lambdas must convert to plain function pointers and so can capture nothing; they leave
// the cursor id here.
int gCursor = 0;

TEST(LassoTool, ModifiersAndTheSelectionModeChooseThePressAndTheCursor) {
  // The tool's own cursors go through the window's hook, the layer adjuster's through the
  // picture model's.
  ScopedHook<void (*)(int)> cursor{picture_hooks().set_cursor, [](int id) { gCursor = id; }};
  ScopedHook<void (*)(int)> windowCursor{docwindow_hooks().set_cursor, [](int id) { gCursor = id; }};
  ScopedHook<ToolHooks> services{tool_hooks(), ToolHooks{}};
  // The selection mode outlives the test, so it is kept here and put back after the loop.
  short const kept = GetSelectionMode();
  struct Case {
    std::uint32_t modifiers;
    short mode;
    bool brushLab;
    short state;
    int cursor;  // hovering outside any selection, away from the brush lab
  } const cases[] = {
      {0, 2, false, kLassoNew, 212},
      {0, 1, false, kLassoAdd, 220},
      {0, 0, false, kLassoSubtract, 221},
      {0, 9, false, kLassoNew, 212},
      {kShift, 0, false, kLassoAdd, 220},
      {kOpt, 1, false, kLassoSubtract, 221},
      {kOpt | kCaps, 2, false, kLassoSubtract, 221},
      {kOpt | kShift, 2, false, kLassoPickColour, 204},
      {kCmd, 2, false, kLassoAdjustLayer, 224},
      {kCmd | kOpt, 2, false, kLassoAdjustLayer, 402},
      {kCmd | kShift, 2, false, kLassoAdjustLayer, 224},
      {kCmd, 1, true, kLassoAdd, 0},
      {kCmd | kOpt | kShift, 2, false, kLassoNew, 212},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(lasso_click_state(c.modifiers, c.mode, c.brushLab), c.state)
        << std::hex << c.modifiers << " mode " << c.mode;
    // Only lasso_click_state is told about the brush lab, so such a row ends here and its cursor
    // of 0 is never compared.
    if (c.brushLab) continue;
    SetSelectionMode(c.mode);
    CLassoTool tool;
    DocEvent e;
    e.modifiers = c.modifiers;
    // Cleared for each row, so that a hover that sets no cursor cannot pass on the previous row's
    // id.
    gCursor = 0;
    tool.OnTrackCursor(e);
    EXPECT_EQ(gCursor, c.cursor) << std::hex << c.modifiers << " mode " << c.mode;
  }
  SetSelectionMode(kept);
}

// The rows bracket the limits: 1 is refused even after 100, 2 is taken at 3 but not at 2, 9 still
// has to wait, and 10 is taken with no time elapsed.
TEST(LassoDrag, SamplesAreThinnedByDistanceAndTime) {
  struct Case {
    int d2;
    std::uint64_t elapsed;
    bool taken;
  } const cases[] = {{1, 100, false}, {2, 3, true}, {2, 2, false}, {9, 2, false}, {10, 0, true}};
  for (Case const& c : cases)
    EXPECT_EQ(lasso_sample_taken(c.d2, c.elapsed), c.taken) << c.d2 << " " << c.elapsed;
}

TEST(LassoDrag, GentleBendsAreSmoothedAndCornersKept) {
  struct Case {
    char const* what;
    int32_t b[2];
    int32_t out[2];
  } const cases[] = {
      {"on the line", {5 * kOne, 0}, {5 * kOne, 0}},
      {"4 pixels off: smoothed", {5 * kOne, 4 * kOne}, {5 * kOne, 2 * kOne}},
      {"5 pixels off: a corner", {5 * kOne, 5 * kOne}, {5 * kOne, 5 * kOne}},
      {"5 pixels the other way", {5 * kOne, -5 * kOne}, {5 * kOne, -5 * kOne}},
  };
  // The neighbours lie 10 pixels apart on a level line, so the middle sample's vertical coordinate
  // is its distance from that line. At 4 pixels it moves halfway to the neighbours' midpoint, (5,
  // 4) to (5, 2); at 5 it stays.
  int32_t const a[2] = {0, 0}, c[2] = {10 * kOne, 0};
  for (Case const& k : cases) {
    int32_t out[2];
    lasso_smoothed(a, k.b, c, out);
    EXPECT_EQ(out[0], k.out[0]) << k.what;
    EXPECT_EQ(out[1], k.out[1]) << k.what;
  }
  int32_t out[2];
  // With all three samples equal the line has no length, so there is no direction to measure a
  // bend against.
  lasso_smoothed(a, a, a, out);
  EXPECT_EQ(out[0], 0) << "three samples at one place stay there";
}

}  // namespace
