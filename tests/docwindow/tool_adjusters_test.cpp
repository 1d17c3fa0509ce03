/*
 * Drives a bare tool's cursor tracking, layer press, dropper press and default mouse handling with
 * chosen modifier keys, then checks the cursor ids, flags and hook calls that come out. The
 * fixture replaces the cursor hook with one that stores the id in a global and starts from an
 * empty set of tool hooks, so a test installs just the ones it needs. The replacement hooks
 * capture nothing, which is why their inputs and results pass through globals.
 */
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolHooks.h"
#include "framework/MouseOverTracker.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

int gCursor = 0;
short gHandle = -1;

constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey,
                        kCtl = kDocControlKey;

struct PlainTool : CTool {
  explicit PlainTool(short id = 2) { SetToolId(id); }
};

DocEvent withModifiers(std::uint32_t m) {
  DocEvent e;
  e.modifiers = m;
  return e;
}

class AdjusterCursors : public ::testing::Test {
 protected:
  ScopedHook<void (*)(int)> cursor{picture_hooks().set_cursor, [](int id) { gCursor = id; }};
  ScopedHook<ToolHooks> services{tool_hooks(), ToolHooks{}};
  // Sets both hot-spot hooks, so one helper serves the layer adjuster and the selection adjuster.
  // The hooks read the global when called, so each call here moves the pointer to another handle.
  void overHandle(short handle) {
    gHandle = handle;
    tool_hooks().rt_floater_hotspots = [](TsryEditArea*, Point) { return gHandle; };
    tool_hooks().rt_frisket_hotspots = [](TsryEditArea*, Point) { return gHandle; };
  }
};

TEST_F(AdjusterCursors, LayerAdjusterAwayFromTheHandles) {
  struct Case {
    bool handOver;
    std::uint32_t m;
    int cursor;
  };
  // A hand-over changes what the same keys give: Option with Shift shows 204 without it and 224
  // with it. Caps Lock makes no difference, as Option still shows 402.
  const Case cases[] = {{false, 0, 224},
                        {false, kOpt, 402},
                        {false, kOpt | kShift, 204},
                        {false, kCmd, 224},
                        {true, kCmd | kOpt, 402},
                        {true, kCmd, 224},
                        {true, kOpt | kShift, 224},
                        {false, kDocCapsLockKey | kOpt, 402}};
  for (const Case& c : cases) {
    PlainTool tool;
    tool.SetLayerAdjust(c.handOver);
    tool.TrackFloaterAdjuster(withModifiers(c.m));
    EXPECT_EQ(gCursor, c.cursor) << c.handOver << " " << std::hex << c.m;
    EXPECT_FALSE(tool.GetLayerAdjust());  // a hand-over is used up
  }
}

TEST_F(AdjusterCursors, LayerAdjusterOverEachHandle) {
  const int plain[8] = {120, 118, 117, 119, 116, 118, 121, 119};
  // Indexed by handle number. Handle 1 expects 118 with no keys and 123 with Command, while the
  // even handles share 217.
  const int command[8] = {217, 123, 217, 122, 217, 123, 217, 122};
  for (short h = 0; h < 8; ++h) {
    overHandle(h);
    PlainTool tool;
    tool.TrackFloaterAdjuster(withModifiers(0));
    EXPECT_EQ(gCursor, plain[h]) << h;
    tool.TrackFloaterAdjuster(withModifiers(kCmd));
    EXPECT_EQ(gCursor, command[h]) << h;
    // A Command combination handed over from another tool resizes instead of rotating.
    tool.SetLayerAdjust(true);
    tool.TrackFloaterAdjuster(withModifiers(kCmd));
    EXPECT_EQ(gCursor, plain[h]) << h;
    EXPECT_FALSE(tool.GetLayerAdjust());
  }
}

TEST_F(AdjusterCursors, SelectionAdjusterNumbersItsHandlesItsOwnWay) {
  // The odd handles match the layer adjuster's table; the even ones are swapped in pairs, 0 with 2
  // and 4 with 6. Handle 0 thus expects 117 here and 120 there.
  const int plain[8] = {117, 118, 120, 119, 121, 118, 116, 119};
  const int command[8] = {217, 123, 217, 122, 217, 123, 217, 122};
  for (short h = 0; h < 8; ++h) {
    overHandle(h);
    PlainTool tool(8);
    tool.TrackPathAdjuster(withModifiers(kShift));
    EXPECT_EQ(gCursor, plain[h]) << h;
    tool.TrackPathAdjuster(withModifiers(kCmd | kShift));
    EXPECT_EQ(gCursor, command[h]) << h;
  }
}

TEST_F(AdjusterCursors, SelectionAdjusterAwayFromTheHandlesByTool) {
  struct Case {
    short tool;
    std::uint32_t m;
    int cursor;  // 0: left as it was
  };
  const Case cases[] = {{5, kOpt, 221}, {8, kOpt, 405}, {5, kShift, 220},       {8, kShift, 0},
                        {5, 0, 216},    {8, 0, 216},    {8, kOpt | kShift, 405}};
  for (const Case& c : cases) {
    // Cleared for each row so that an expected 0 shows no cursor was set, as for tool 8 with Shift
    // alone.
    gCursor = 0;
    PlainTool tool(c.tool);
    tool.TrackPathAdjuster(withModifiers(c.m));
    EXPECT_EQ(gCursor, c.cursor) << c.tool << " " << std::hex << c.m;
  }
}

std::uint32_t gPtrModifiers = 0;
bool gPtrOption = false;
int gDropper = 0;

TEST_F(AdjusterCursors, AdjustLayerRewritesTheModifiersItHandsOn) {
  tool_hooks().ptr_down = [](DocEvent const& e, bool option, bool, bool) {
    gPtrModifiers = e.modifiers;
    gPtrOption = option;
    return true;
  };
  tool_hooks().dropper_down = [](DocEvent const&, bool) { ++gDropper; };
  struct Case {
    bool handOver;
    std::uint32_t m;
    bool dropper;
    std::uint32_t passed;
  };
  // Control turns Option and Shift away from the dropper: the press reaches the pointer hook
  // instead, with no modifiers left.
  const Case cases[] = {
      {true, kCmd, false, 0},  // a hand-over drops Command
      {true, kCmd | kOpt, false, kOpt},
      {false, kCmd | kOpt, false, kCmd | kOpt},  // without one Command stays
      {false, kOpt | kShift, true, 0},           // the dropper instead
      {false, kCtl | kOpt | kShift, false, 0},   // stripped to nothing
      {false, kShift, false, kShift},
  };
  for (const Case& c : cases) {
    gDropper = 0;
    // A value no row expects. Without it, a press that never reached the pointer hook would still
    // pass the rows that expect 0.
    gPtrModifiers = 0xFFFF;
    PlainTool tool;
    tool.SetLayerAdjust(c.handOver);
    tool.AdjustLayer(withModifiers(c.m));
    EXPECT_EQ(gDropper, c.dropper ? 1 : 0) << std::hex << c.m;
    EXPECT_TRUE(tool.IsActive());
    if (!c.dropper) {
      EXPECT_EQ(gPtrModifiers, c.passed) << std::hex << c.m;
      EXPECT_EQ(gPtrOption, (c.passed & kOpt) != 0);
    }
  }
}

TEST_F(AdjusterCursors, WithoutTheLayerAndDropperCodeAToolStaysInactive) {
  PlainTool tool;
  tool.AdjustLayer(withModifiers(0));
  EXPECT_FALSE(tool.IsActive());
  tool.AdjustLayer(withModifiers(kOpt | kShift));
  EXPECT_FALSE(tool.IsActive());
  EXPECT_FALSE(tool.DropperDownIfOptionKey(withModifiers(kOpt)));
  // With the dropper hook in place the keys decide: Option with Shift is still declined, and
  // Option alone is taken and makes the tool active.
  tool_hooks().dropper_down = [](DocEvent const&, bool) { ++gDropper; };
  EXPECT_FALSE(tool.DropperDownIfOptionKey(withModifiers(kOpt | kShift)));
  EXPECT_TRUE(tool.DropperDownIfOptionKey(withModifiers(kOpt)));
  EXPECT_TRUE(tool.IsActive());
}

TEST(ToolDefaults, ThePressHidesTrackedObjectsAndTheReleaseBringsThemBack) {
  using Vonti::Tessary::Framework::MouseOverTracker;
  PlainTool tool;
  tool.OnMouseDown(DocEvent{});
  EXPECT_EQ(MouseOverTracker::Instance().GetMode(), MouseOverTracker::kHide);
  tool.OnMouseUp(DocEvent{});
  EXPECT_EQ(MouseOverTracker::Instance().GetMode(), MouseOverTracker::kActivate);
  // The tracker is shared by the whole process, so the mode left by this test must not reach later
  // ones.
  MouseOverTracker::ResetInstance();
}

}  // namespace
