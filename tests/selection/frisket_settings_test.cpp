// The settings around the selection: the draw mode the controls read, clearing with the clear
// button (the draw mode goes to 0 only with the last rendered path), feathering only the selected
// paths and refusing a raster selection, and the mask colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/RIP.h"
#include "raster/MemoryHelpers.h"
#include "scripting/script_stream_support.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketSettings.h"

namespace {

using namespace frisket_test;

// Supplies a 60 by 60 document with nothing selected and a stop_alert hook that records alert
// numbers, so a refusal can be checked without showing anything.
class FrisketSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    // The list is static and outlives each fixture object, so it has to be emptied before every
    // test.
    alerts.clear();
    picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
    doc = new canvas;
    doc->is_document = true;
    doc->height = 60;
    doc->width = 60;
    doc->bounds = {0, 0, 60, 60};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    init_edges(doc);
    // The button and control procedures take no canvas and work on this one, so it must be set
    // before they are called.
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    free_frisket_queue(&doc->friskets);
    cleanup_edges(doc);
    delete doc;
  }
  // Appends at the end, so the first path added is doc->friskets.next.
  frisket* Add(frisket* f) {
    insqueue(doc->friskets.prev, f);
    return f;
  }
  // Static so that the hook, a lambda that captures nothing, can reach it.
  static inline std::vector<short> alerts;
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<int32_t> feather{feather_radius};
  // Set back after each test; the mask colour test expects the starting red and would otherwise
  // depend on which test ran before it.
  ScopedRestore<uint32_t> colour{frisket_color};
  canvas* doc = nullptr;
};

TEST_F(FrisketSettings, DrawModeZeroKeepsTheInvertedFlag) {
  doc->selection_limits_drawing = 1;
  doc->draw_outside_selection = 1;
  // Limiting and drawing outside together read as mode 2. With limiting off the mode is 0 whatever
  // the other flag says, and since that flag survives, turning limiting on again would give 2.
  // Without a current canvas the answer is 0 too.
  EXPECT_EQ(get_pencil_value(), 2);
  doc->selection_limits_drawing = 0;
  EXPECT_EQ(get_pencil_value(), 0);
  EXPECT_EQ(doc->draw_outside_selection, 1) << "kept for when the selection holds painting again";
  canvas::main_buffer = nullptr;
  EXPECT_EQ(get_pencil_value(), 0);
}

TEST_F(FrisketSettings, ClearingKeepsTheDrawModeUnlessTheLastRenderedPathWent) {
  struct Case {
    char const* what;
    uint16_t picked, other;
    int mode_after;
  } const cases[] = {
      {"an outlined path cleared, a rendered one stays", kFrisketSelected, kFrisketRendered, 2},
      {"the rendered path cleared", kFrisketSelected | kFrisketRendered, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    free_frisket_queue(&doc->friskets);
    Add(Outline({{5, 5}, {20, 5}, {20, 20}, {5, 20}}, c.picked));
    Add(Outline({{30, 30}, {50, 30}, {50, 50}, {30, 50}}, c.other));
    // Set in each pass so both start from mode 2, and a 0 afterwards can come only from the
    // clearing.
    doc->selection_limits_drawing = 1;
    doc->draw_outside_selection = 1;
    frisket_clear_btn_proc();
    ASSERT_EQ(doc->friskets.next, doc->friskets.prev) << "one path left";
    EXPECT_EQ(static_cast<frisket*>(doc->friskets.next)->flags, c.other);
    // In the first case the path left is rendered, so mode 2 stands. In the second the path left
    // has no flags, nothing rendered remains, and the mode falls to 0.
    EXPECT_EQ(doc->drawing_mode(), c.mode_after);
    EXPECT_TRUE(doc->changed);
  }
}

TEST_F(FrisketSettings, FeatheringGoesToTheSelectedPathsOnly) {
  frisket* picked = Add(Outline({{5, 5}, {20, 5}, {20, 20}, {5, 20}}, kFrisketSelected | kFrisketRendered));
  frisket* other = Add(Outline({{30, 30}, {50, 30}, {50, 50}, {30, 50}}, kFrisketRendered));
  other->feather_radius = 1 << 16;
  // Radii are fixed point with 16 fraction bits, so 3 << 16 is a radius of 3. The procedure takes
  // this global as the value to hand to the selected paths; the other path starts at 1 so that a
  // stray write would show.
  feather_radius = 3 << 16;
  feather_sel_respond_proc();
  EXPECT_EQ(picked->feather_radius, 3 << 16);
  EXPECT_EQ(other->feather_radius, 1 << 16);
  EXPECT_TRUE(alerts.empty());
  // A selection made of pixels has no paths to feather.
  doc->mask_selection = 1;
  feather_radius = 5 << 16;
  // The refusal raises one alert, sets the global radius back to 0 and leaves the path at 3.
  // Asking for 5 makes a write that slipped through visible.
  set_feather(doc);
  EXPECT_EQ(alerts, std::vector<short>{kAlertFeatherRaster});
  EXPECT_EQ(feather_radius, 0);
  EXPECT_EQ(picked->feather_radius, 3 << 16);
}

TEST_F(FrisketSettings, TheMaskColourKeepsItsLowThreeBytes) {
  EXPECT_EQ(frisket_color, 0x00FF0000u) << "red at start";
  // The top byte is dropped: 0xFF336699 is stored as 0x00336699.
  set_mask_color(0xFF336699u);
  EXPECT_EQ(frisket_color, 0x00336699u);
  // The swatch fills with it only when asked to compute.
  char** swatch = make_new_pic(3, 4);
  ASSERT_NE(swatch, nullptr);
  // Zeroed first, so the mask colour can appear in the 3 by 4 swatch only if compute_mask_color
  // wrote it. Mode 1 leaves it out, mode 2 fills all 12 pixels.
  std::fill_n(pic_pixels(swatch), 12, 0u);
  compute_mask_color(swatch, nullptr, 1);
  EXPECT_NE(pic_pixels(swatch)[11], 0x00336699u);
  compute_mask_color(swatch, nullptr, 2);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pic_pixels(swatch)[i], 0x00336699u) << i;
  FullDisposeHandle(swatch);
}

// Tokens 27, 63 and 64: recorded, printed, read back from their text to the same step, and played.
TEST_F(FrisketSettings, ClearTransparentMaskAndMaskColourStepsPrintParseAndPlay) {
  static script_handler const handlers[] = {proc_frisket_clear, proc_mask_color,
                                            proc_transparent_mask_check_box};
  ASSERT_TRUE(initialize_scripts(handlers));
  // The writer is opened before the step runs and is not passed to it; the step's recording lands
  // there and is then printed as text.
  auto printed_after = [](auto step) {
    auto recording = open_memory_writer(true);
    step();
    return picturetest::print_stream(picturetest::bytes_of(*recording));
  };
  // The colour is split into decimal bytes: 0x10 is 16, 0x20 is 32 and 0x30 is 48.
  EXPECT_EQ(printed_after([] { set_mask_color(0x00102030); }), "mask_color red 16 green 32 blue 48\n");
  EXPECT_EQ(printed_after([] { rec_frisket_clear(); }), "clear_friskets\n");
  struct Case {
    char const* line;
    char const* printed;  // null: refused
  } const cases[] = {
      {"mask_color red 16 green 32 blue 48", "mask_color red 16 green 32 blue 48\n"},
      {"mask_color red 1 green 2", nullptr},
      {"clear_friskets", "clear_friskets\n"},
      {"clear_friskets 1", nullptr},
  };
  // A line must carry exactly the arguments its step takes: a colour without blue is refused, and
  // so is a clear with a number after it. Accepted lines must print back as the same text.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = open_memory_writer(false);
    bool const read = picturetest::parse_script_line(parsed.get(), c.line);
    EXPECT_EQ(read, c.printed != nullptr);
    if (c.printed) {
      EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*parsed)), c.printed);
    }
  }
  // Playing the colour sets it (and records it again); the transparent mask plays without effect.
  auto colour_step = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(colour_step.get(), "mask_color red 0 green 255 blue 0"));
  playback_state state;
  EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*colour_step), kHandlerPlayBack, &state));
  // Green 255 alone lands in the middle byte, giving 0x0000FF00. The same value is checked after
  // the transparent mask step to show that it changed nothing.
  EXPECT_EQ(frisket_color, 0x0000FF00u);
  auto transparent = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(transparent.get(), "transparent_mask checked"));
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*transparent)), "transparent_mask checked\n");
  EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*transparent), kHandlerPlayBack, &state));
  EXPECT_EQ(frisket_color, 0x0000FF00u);
  // Playing the clear step clears the selected paths.
  Add(Outline({{5, 5}, {20, 5}, {20, 20}, {5, 20}}, kFrisketSelected));
  auto clear_step = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(clear_step.get(), "clear_friskets"));
  EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*clear_step), kHandlerPlayBack, &state));
  // The one path was selected, so playing the step must leave the queue empty.
  EXPECT_TRUE(emptyqueue(&doc->friskets));
  // Pairs with initialize_scripts in this test, since the fixture does not set up scripting
  // itself.
  terminate_scripts();
}

}  // namespace
