// The selection of shape points: the layers list selecting and deselecting a layer's points at
// every depth (compound members too), the scan that makes the layers' selected flags follow the
// points and records its step, which tools edit points, and the scan token's text form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/model/LayerKinds.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/script_stream_support.h"
#include "shape_fixture.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

using namespace shapetest;
using picturetest::bytes_of;

// Both bits are masked together so that a check can tell anchor-only from anchor plus wings; other
// flag bits are ignored.
constexpr uint32_t kPicked = kAnchorSelected | kWingsShown;

// The tree is doc holding image, a and group, with group holding b and c. The compound member
// hangs off b, so one fixture offers a layer without points, a top-level shape, and points two and
// three levels down.
class ControlPointSelection : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    install_control_point_selection();
    a = rectangle(px(1), px(1), px(5), px(5));
    b = rectangle(px(10), px(10), px(20), px(20));
    member = rectangle(px(12), px(12), px(14), px(14));
    // The member joins b's own ring of subshapes and is in no layer list passed to fill, so code
    // reaches it only through b.
    insqueue(b->subshapes.prev, member);
    c = rectangle(px(30), px(30), px(40), px(40));
    group = new cruiser_group;
    group->kind = kind_with(&LayerKind::group);
    image = picturetest::make_layer(0, 0, 4, 4, 0);
    picturetest::fill(group, {b, c});
    picturetest::fill(doc, {image, a, group});
  }
  void TearDown() override {
    set_floating_picture(doc, nullptr);
    UndoTest::TearDown();
  }
  // Whether every record of the shape (and its members) has exactly `bits` of the two.
  static bool AllHave(shape const* s, uint32_t bits) {
    for (control_point const& p : s->points)
      if ((p.flags & kPicked) != bits) return false;
    // The ring is circular and ends at its head, so a shape without members skips this loop.
    // Recursion covers members of members.
    for (queue const* q = s->subshapes.next; q != &s->subshapes; q = q->next)
      if (!AllHave(static_cast<shape const*>(q), bits)) return false;
    return true;
  }

  // Constructed before SetUp runs, so it is given the hooks as they stood before
  // install_control_point_selection.
  ScopedHook<SelectionPathHooks> saved{selection_path_hooks(), selection_path_hooks()};
  shape *a = nullptr, *b = nullptr, *member = nullptr, *c = nullptr;
  cruiser_group* group = nullptr;
  layer* image = nullptr;
};

TEST_F(ControlPointSelection, SelectingALayerSelectsEveryPointInItAtEveryDepth) {
  // Wings are set first because AllHave compares exactly: a selection that only added the anchor
  // bit would leave both bits set and fail.
  for (control_point& p : b->points) p.flags |= kWingsShown;
  select_all_control_points_in(group);
  EXPECT_TRUE(AllHave(b, kAnchorSelected)) << "anchors on, wings off, the member and closing copy too";
  EXPECT_TRUE(AllHave(c, kAnchorSelected));
  EXPECT_TRUE(AllHave(a, 0)) << "outside the group";
  EXPECT_TRUE(all_points_selected(b));
  EXPECT_TRUE(any_selected_cpts_in_group(group));
  EXPECT_FALSE(any_selected_cpts_in(a));

  // One cleared anchor in the member is enough, although b's own points all stay selected.
  member->points[1].flags &= ~kAnchorSelected;
  EXPECT_FALSE(all_points_selected(b)) << "a member's anchor counts";

  deselect_all_control_points_in(c);
  EXPECT_TRUE(AllHave(c, 0));
  EXPECT_TRUE(any_selected_cpts_in_group(group)) << "b still has points";
  clear_all_selected_bits(doc);
  EXPECT_TRUE(AllHave(b, 0));
  EXPECT_FALSE(any_selected_cpts_in_group(doc));
  select_all_control_points_in(image);  // not a shape: nothing to do
}

TEST_F(ControlPointSelection, TheScanMakesLayersFollowTheirPointsAndRecordsItsStep) {
  auto recording = open_memory_writer(true);
  image->selected = true;
  // The wing bit alone must count, and it has to carry up from member to b and then to group.
  member->points[2].flags |= kWingsShown;  // only a compound member's wing
  EXPECT_TRUE(control_point_shape_selection_scan(doc));
  EXPECT_FALSE(image->selected) << "layers without points are deselected";
  EXPECT_FALSE(a->selected);
  EXPECT_TRUE(b->selected);
  EXPECT_FALSE(c->selected);
  EXPECT_TRUE(group->selected) << "the group holding it";

  // The flags already match the points, so the result is false, yet the step is still recorded:
  // two scans of 8 bytes give the 16 below.
  EXPECT_FALSE(control_point_shape_selection_scan(doc)) << "nothing changed";
  const picturetest::Bytes bytes = bytes_of(*recording);
  ASSERT_EQ(bytes.size(), 16u) << "each scan records a bare token";
  EXPECT_EQ(bytes[0] << 8 | bytes[1], kTokenControlPointScan);
  EXPECT_EQ(bytes[7], 8);
}

TEST_F(ControlPointSelection, WhichToolsEditPoints) {
  // The last two fields are the expected results with the second argument false and true. Tools 14
  // and 32 edit points either way, 5, 9, 12 and 18 only when it is true, 1 and 13 never.
  struct Case {
    short tool;
    bool plain, command;
  } const cases[] = {{14, true, true},  {32, true, true},  {5, false, true},  {9, false, true},
                     {12, false, true}, {18, false, true}, {1, false, false}, {13, false, false}};
  for (Case const& k : cases) {
    EXPECT_EQ(using_direct_select_tool(k.tool, false), k.plain) << k.tool;
    EXPECT_EQ(using_direct_select_tool(k.tool, true), k.command) << k.tool;
  }
}

TEST_F(ControlPointSelection, TheScanTokenPrintsReadsBackAndPlays) {
  ASSERT_TRUE(initialize_scripts(control_point_script_handlers()));
  // The first two bytes are the token number, high byte first: 0 << 8 | 255 = 255.
  const picturetest::Bytes token = {0, 255, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(picturetest::print_stream(token), "control_point_scan\n");
  {
    auto writer = open_memory_writer(false);
    // The handler gets the text after the keyword, here just the line end.
    std::string line = "\r";
    char* cursor = line.data();
    const int index = find_keyword("control_point_scan");
    // Must stop the test here, since a negative index cast to size_t would read far outside the
    // table.
    ASSERT_GE(index, 0);
    ASSERT_TRUE(script_tables()->kw_table[std::size_t(index)].handler(kHandlerParseText, writer.get(),
                                                                      nullptr, &cursor, false));
    EXPECT_EQ(bytes_of(*writer), token);
    std::string extra = " more\r";
    cursor = extra.data();
    // A fresh writer, so that the token already in the first one cannot hide a partial write.
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(script_tables()->kw_table[std::size_t(index)].handler(kHandlerParseText, refused.get(),
                                                                       nullptr, &cursor, false));
    EXPECT_TRUE(bytes_of(*refused).empty());
  }
  // Only the point's bit is set, so a->selected can become true only through the scan.
  a->points[0].flags |= kAnchorSelected;
  canvas* const saved = canvas::main_buffer;
  // run_stream takes no canvas, so the scan finds doc through this global. The check on the next
  // line is an EXPECT, so a failed playback still reaches the restore.
  canvas::main_buffer = doc;
  EXPECT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  canvas::main_buffer = saved;
  EXPECT_TRUE(a->selected) << "playing the token runs the scan";
  terminate_scripts();
}

}  // namespace
