// Convert Selection to Shape: a mask selection becomes a shape layer with its holes, selected on
// top, as one undo step and one script step; selected paths are converted as they are and stay;
// an inverted path sends the paths away and the mask is used; nothing to trace changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "picture/picture_test_support.h"
#include "picture/records/Frisket.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/MaskTrace.h"
#include "selection/SelectionCommands.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeOutline.h"
#include "shapes/ShapesState.h"
#include "shapes/selection/SelectionToShapes.h"

namespace {

using picturetest::Bytes;

class SelectionToShapes : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(init_shape_defaults());
    ASSERT_TRUE(frisket_init());
    ASSERT_TRUE(init_bez());
    app::install_undo_selection_hooks();
    app::install_floater_selection_hooks();
    static script_handler const handlers[] = {proc_convert_to_shape};
    ASSERT_TRUE(initialize_scripts(handlers));
    selection_view_hooks().set_tool = [](short tool) { chosen_tool = tool; };
    chosen_tool = 0;
  }
  void TearDown() override {
    terminate_scripts();
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    term_shape_defaults();
    UndoTest::TearDown();
  }
  // A document whose mask holds the rows: 's' selected, '.' not.
  void draw(std::vector<std::string> const& rows) {
    cleanup_edges(doc);  // the outline traced of the document drawn before
    delete doc;
    doc = picturetest::make_document(short(rows.size()), short(rows[0].size()), 0xFF808080);
    for (size_t v = 0; v < rows.size(); ++v)
      for (size_t h = 0; h < rows[v].size(); ++h)
        if (rows[v][h] == 's') picturetest::set_pixel(doc, kColourPlane, int(v), int(h), 0x00808080);
    dirty_selection(nullptr);
    doc->selection_active = 1;
  }
  std::vector<shape*> shapes() const {
    std::vector<shape*> out;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      if (auto* s = dynamic_cast<shape*>(static_cast<cruiser*>(q))) out.push_back(s);
    return out;
  }
  // Where the pixel centres of the listed points lie inside the shape's fill.
  static std::string fill_at(shape* s, std::vector<std::pair<int, int>> const& points) {
    std::string out;
    for (auto [h, v] : points) {
      int32_t const p[2] = {h * 0x10000 + 0x8000, v * 0x10000 + 0x8000};
      out += stroke_outline::pt_in_shape(p, s) ? 's' : '.';
    }
    return out;
  }

  static inline short chosen_tool = 0;
  ScopedRestore<SelectionViewHooks> view_hooks{selection_view_hooks()};
  ScopedRestore<LayerSelectionHooks> layer_selection{layer_selection_hooks()};
  ScopedRestore<LayerCommandHooks> layer_commands{layer_command_hooks()};
  ScopedRestore<ShapesState> shapes_state_kept{shapes_state};
};

std::vector<std::string> const kRing{"............", ".ssssssssss.", ".ssssssssss.", ".ss......ss.",
                                     ".ss......ss.", ".ss......ss.", ".ss......ss.", ".ss......ss.",
                                     ".ss......ss.", ".ssssssssss.", ".ssssssssss.", "............"};
// A ring pixel, the hole's centre, a pixel outside.
std::vector<std::pair<int, int>> const kProbes{{1, 5}, {5, 5}, {11, 11}};

TEST_F(SelectionToShapes, AMaskBecomesOneShapeWithItsHoleAsOneUndoStep) {
  draw(kRing);
  auto recording = open_memory_writer(true);
  convert_friskets_to_shapes();
  std::vector<shape*> const made = shapes();
  ASSERT_EQ(made.size(), 1u);
  shape* s = made[0];
  EXPECT_EQ(static_cast<queue*>(s), doc->members.prev) << "on top";
  EXPECT_TRUE(s->selected);
  EXPECT_EQ(countqueue(&s->subshapes), 1) << "the hole";
  EXPECT_EQ(fill_at(s, kProbes), "s..");
  EXPECT_TRUE(emptyqueue(&doc->friskets)) << "the traced paths are not kept";
  EXPECT_EQ(chosen_tool, 2) << "the layer adjuster";
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "convert_to_shape\n")
      << "one step: the tracing records nothing of its own";
  undo(false);
  EXPECT_TRUE(shapes().empty()) << "undone";
}

TEST_F(SelectionToShapes, NothingToTraceChangesAndRecordsNothing) {
  draw({"....", "....", "...."});
  doc->mask_selection = 1;
  auto recording = open_memory_writer(true);
  int const frames = stacks(doc).first;
  convert_friskets_to_shapes();
  EXPECT_TRUE(shapes().empty());
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(chosen_tool, 0);
  EXPECT_EQ(stacks(doc).first, frames) << "no empty undo step left behind";
}

TEST_F(SelectionToShapes, SelectedPathsAreConvertedAndStayAnInvertedOneSendsThemAway) {
  draw(kRing);
  frisket* traced = generate_frisket_from_mask(doc, Rect{0, 0, 12, 12});
  ASSERT_NE(traced, nullptr);
  traced->flags |= kFrisketSelected;
  insqueue(doc->friskets.prev, traced);
  convert_friskets_to_shapes();
  ASSERT_EQ(shapes().size(), 1u);
  EXPECT_EQ(fill_at(shapes()[0], kProbes), "s..") << "its hole kept";
  EXPECT_EQ(countqueue(&doc->friskets), 1) << "the user's paths stay";

  // A selected inverted path: every path goes and the mask is traced instead (and kept).
  auto* outline = static_cast<frisket*>(traced->holes.next);
  outline->flags |= kFrisketInverted;
  convert_friskets_to_shapes();
  ASSERT_EQ(shapes().size(), 2u);
  EXPECT_EQ(fill_at(shapes()[1], kProbes), "s..");
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_NE(static_cast<frisket*>(doc->friskets.next), traced) << "the old paths were sent away";
}

TEST_F(SelectionToShapes, TheScriptStepConvertsTheSelection) {
  draw(kRing);
  Bytes const step{0, 229, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(picturetest::print_stream(step), "convert_to_shape\n");
  ASSERT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
  EXPECT_EQ(shapes().size(), 1u);
}

TEST_F(SelectionToShapes, TheSelectionCommandNeedsPathsOrAMaskSelection) {
  ScopedRestore<SelectionShapeHooks> kept{selection_shape_hooks()};
  static int conversions = 0;
  conversions = 0;
  selection_shape_hooks().convert_friskets_to_shapes = [] { ++conversions; };
  draw({"....", "....", "...."});
  doc->mask_selection = 0;
  do_selection_to_shape(doc);
  EXPECT_EQ(conversions, 0);
  doc->mask_selection = 1;
  do_selection_to_shape(doc);
  EXPECT_EQ(conversions, 1);
}

}  // namespace
