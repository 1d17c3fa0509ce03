// The Info palette's rectangle read-out: only the tools that draw a selection or a layer
// rectangle put theirs in it, and each time its four fields are refreshed in order.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "RecordingControl.h"
#include "ScopedRestore.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/ToolTrackingHooks.h"

namespace {

using namespace palettes;

// The tool number that the hook set in SetUp hands to the read-out; at file scope the lambda reads
// it without a capture, so a test switches tools by assigning it.
short current_tool = 0;

class InfoReadout : public ::testing::Test {
 protected:
  // Registers the four recording controls under 367 to 370, so index c stands for field 367 + c,
  // and starts from a rectangle no test passes in, which makes a change visible.
  void SetUp() override {
    init_update_table();
    ToolTrackingHooks hooks;
    hooks.current_tool = [] { return current_tool; };
    tools_.emplace(hooks);
    for (short c = 0; c < 4; ++c) update_table_manager(true, short(367 + c), &fields_[c]);
    InfoPal_SetSelRect(kBefore);
  }
  void TearDown() override { InfoPal_SetSelRect(Rect{0, 0, 0, 0}); }
  // Which of the four fields (367..370) were refreshed, in the order they were told.
  std::vector<short> refreshed() {
    // Goes field by field, so a field told twice puts its number in the list twice running and the
    // comparison with `all_four` fails.
    std::vector<short> ids;
    for (auto& f : fields_)
      for (Told const& t : f.told) {
        EXPECT_EQ(t, (Told{"Update", 0, true})) << "field " << f.id;
        ids.push_back(f.id);
      }
    // Forgetting what was told makes each call report only the refreshes since the last one.
    for (auto& f : fields_) f.told.clear();
    return ids;
  }
  static bool same(Rect a, Rect b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
  }

  static constexpr Rect kBefore{1, 1, 2, 2};
  ScopedRestore<PalettesState> state_{palettes_state};
  // Optional because the scope needs hooks that are only filled in SetUp; declared after `state_`,
  // it is destroyed before the state is restored.
  std::optional<ToolTrackingHooksScope> tools_;
  RecordingControl fields_[4] = {RecordingControl(367), RecordingControl(368), RecordingControl(369),
                                 RecordingControl(370)};
};

TEST_F(InfoReadout, OnlyTheRectangleDrawingToolsShowTheirRectangle) {
  struct Case {
    short tool;
    bool selection, layer;
  } const cases[] = {
      {0, false, false}, {2, false, true}, {3, true, false},  {4, true, false},  {6, false, false},
      {7, true, false},  {8, true, false}, {11, false, true}, {12, false, true}, {28, false, false},
  };
  Rect const r{5, 6, 50, 70};
  std::vector<short> const all_four{367, 368, 369, 370};
  for (Case const& c : cases) {
    current_tool = c.tool;
    // Without this reset, `r` left by an earlier tool would pass for this tool's result.
    InfoPal_SetSelRect(kBefore);
    update_selection_rect_info(r, true);
    EXPECT_EQ(same(InfoPal_GetSelRect(), r), c.selection) << "selection rectangle, tool " << c.tool;
    EXPECT_EQ(refreshed(), c.selection ? all_four : std::vector<short>{}) << "tool " << c.tool;

    InfoPal_SetSelRect(kBefore);
    update_floater_rect_info(r, true);
    EXPECT_EQ(same(InfoPal_GetSelRect(), r), c.layer) << "layer rectangle, tool " << c.tool;
    EXPECT_EQ(refreshed(), c.layer ? all_four : std::vector<short>{}) << "tool " << c.tool;
  }
}

TEST_F(InfoReadout, WithoutAToolNothingIsShown) {
  // Stands in for the fixture's hooks until the test body ends, so no current tool is supplied
  // here.
  ToolTrackingHooksScope none{ToolTrackingHooks{}};
  update_selection_rect_info(Rect{0, 0, 9, 9}, false);
  EXPECT_TRUE(same(InfoPal_GetSelRect(), kBefore));
  EXPECT_TRUE(refreshed().empty());
}

}  // namespace
