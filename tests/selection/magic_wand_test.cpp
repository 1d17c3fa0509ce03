// The magic wand: the colour cube grown by the tolerance (wrapping on its first axis) and softened
// by the feather, clicks that replace, add to and cut from the selection, the forced contiguous
// search, the antialiased edge, and the two script steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/MagicWand.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionMemory.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/TransparencyWord.h"

namespace {

using picturetest::Bytes;

// Packs a colour with the top byte left 0. On the document that byte is the mask, where 0 means
// fully selected, so a caller that stores the value must supply the byte itself, as SetUp does
// with 0xFF000000.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Works on a page of 12 rows and 16 columns in uniform grey. Two routes are tested: click runs the
// tool from start to finish, while sample and membership reach the colour cube directly, without
// touching the selection. The wand's settings and cubes are global, so they are reset both before
// and after a test.
class MagicWand : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base class has already made a document; it is replaced by one small enough to write the
    // expected mask out as text. The 0xFF mask byte makes the new page start unselected.
    delete doc;
    doc = picturetest::make_document(12, 16, 0xFF000000 | rgb(200, 200, 200));
    wand_init();
    release_wand_cubes();
    wand_state() = WandState{};
    reset_wand_internals();
    // With antialiasing off a click gives clean 0 or 255 bytes, which the row comparisons below
    // depend on.
    set_wand_antialias(false);
  }
  void TearDown() override {
    release_wand_cubes();
    wand_state() = WandState{};
    disposebitset();
    cleanup_edges(doc);
    UndoTest::TearDown();
  }
  // Rect is top, left, bottom, right, with bottom and right exclusive: {2, 2, 5, 6} covers rows 2
  // to 4 and columns 2 to 5. The mask byte is carried over, so painting never changes the
  // selection.
  void paint(Rect r, uint32_t colour) {
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) {
        uint32_t const old = picturetest::get_pixel(doc, kColourPlane, v, h);
        picturetest::set_pixel(doc, kColourPlane, v, h, (old & 0xFF000000) | colour);
      }
  }
  // The counterpart of paint: replaces the mask byte and keeps the colour. It leaves
  // selection_bounds and selection_active alone, so a test that wants a real old selection must
  // set those as well.
  void set_mask(Rect r, uint32_t m) {
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) {
        uint32_t const old = picturetest::get_pixel(doc, kColourPlane, v, h);
        picturetest::set_pixel(doc, kColourPlane, v, h, (old & 0x00FFFFFF) | (m << 24));
      }
  }
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  // Rows of the mask: 's' selected (0), '.' unselected (255), '?' between.
  std::vector<std::string> selection() {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      for (int h = 0; h < doc->width; ++h) {
        uint32_t const m = mask(v, h);
        row += m == 0 ? 's' : m == 255 ? '.' : '?';
      }
      out.push_back(row);
    }
    return out;
  }
  // Takes h before v, while Point is built v first. A failed ASSERT_TRUE leaves this helper alone,
  // so magic_wand_finish is skipped but the calling test carries on.
  void click(int h, int v, short style, bool force_contiguous = false) {
    ASSERT_TRUE(magic_wand_start(doc, Point{short(v), short(h)}, style, true));
    magic_wand_finish(doc, force_contiguous);
  }
  // Samples one colour into a fresh cube.
  void sample(uint32_t colour) {
    clear_cube_data(wand_state().sample_cube);
    // The bleeds are copied from the current settings at this moment, so tolerance and feather
    // have to be set before sample is called; a later change would not reach this cube.
    wand_state().sample_cube->bleed[0] = wand_state().hue_bleed;
    wand_state().sample_cube->bleed[1] = wand_state().sat_bleed;
    wand_state().sample_cube->bleed[2] = wand_state().val_bleed;
    wand_state().target = doc;
    add_to_set(colour);
  }
  // The cube answers with a mask byte, where 0 is selected. Turning it round gives 255 for a full
  // match and 0 for none.
  int membership(uint32_t colour) { return 255 - int(map_cube_to_mask(colour) >> 24); }
};

TEST_F(MagicWand, TheToleranceGrowsTheSampleByLevelsAndTheFirstAxisWraps) {
  set_wand_tolerance(32 << 16);
  // A first-axis cell is 4 levels wide, so a tolerance of 32 levels is 8 cells.
  EXPECT_EQ(wand_state().hue_bleed, 8);
  // Red 100 lies in cell 25, and 8 cells either way give cells 17 to 33, that is levels 68 to 135.
  // Blue cells are 8 levels wide: 100 lies in cell 12, and 4 cells either way give 8 to 16, that
  // is 64 to 135. Red 4 is cell 1; going down 8 it wraps to cell 57 of 64, so levels from 228 up
  // match, while 200 in cell 50 does not.
  struct Case {
    uint32_t sampled, probe;
    bool in;
    char const* what;
  } const cases[] = {
      {rgb(100, 0, 0), rgb(67, 0, 0), false, "red below cell 17"},
      {rgb(100, 0, 0), rgb(68, 0, 0), true, "red 68 opens cell 17"},
      {rgb(100, 0, 0), rgb(135, 0, 0), true, "red 135 closes cell 33"},
      {rgb(100, 0, 0), rgb(136, 0, 0), false, "red above cell 33"},
      {rgb(0, 0, 100), rgb(0, 0, 63), false, "blue grows by four wider cells"},
      {rgb(0, 0, 100), rgb(0, 0, 64), true, "blue 64"},
      {rgb(0, 0, 100), rgb(0, 0, 135), true, "blue 135"},
      {rgb(0, 0, 100), rgb(0, 0, 136), false, "blue 136"},
      {rgb(4, 0, 0), rgb(255, 0, 0), true, "red near 0 reaches red near 255"},
      {rgb(4, 0, 0), rgb(200, 0, 0), false, "but not the middle"},
      {rgb(0, 0, 4), rgb(0, 0, 255), false, "blue does not wrap"},
  };
  for (Case const& c : cases) {
    sample(c.sampled);
    EXPECT_EQ(c_in_set(c.probe), c.in) << c.what;
  }
}

TEST_F(MagicWand, TheFeatherLetsMembershipFallPerCell) {
  set_wand_tolerance(0);
  set_wand_color_feather(0);
  sample(rgb(100, 0, 0));
  // Red 100 to 103 share cell 25, and 104 opens cell 26, so with no tolerance and no feather the
  // sample ends exactly there.
  EXPECT_EQ(membership(rgb(100, 0, 0)), 255);
  EXPECT_EQ(membership(rgb(104, 0, 0)), 0) << "no feather: all or nothing";
  EXPECT_EQ(membership(rgb(102, 0, 0)), 255) << "a cell is looked up whole";

  // A feather of 200 takes 55 (255 - 200) off the membership for each cell of distance: 255, 200,
  // 145, 90, 35. Red 120 is five cells away, which would give -20, hence the clamp.
  set_wand_color_feather(200 << 16);
  sample(rgb(100, 0, 0));
  EXPECT_EQ(membership(rgb(104, 0, 0)), 200);
  EXPECT_EQ(membership(rgb(108, 0, 0)), 145);
  EXPECT_EQ(membership(rgb(120, 0, 0)), 0) << "clamped at 0";
  // Red 102 is 2 levels into a cell of 4, so both neighbouring cells weigh 2; the added 2 rounds
  // the division. (510 + 400 + 2) / 4 is 228.
  EXPECT_EQ(membership(rgb(102, 0, 0)), (255 * 2 + 200 * 2 + 2) / 4) << "between cells, interpolated";
}

TEST_F(MagicWand, ANewClickReplacesTheSelectionWithTheContiguousRegion) {
  paint(Rect{2, 2, 5, 6}, rgb(10, 20, 30));
  paint(Rect{8, 10, 10, 14}, rgb(10, 20, 30));  // the same colour, apart
  set_mask(Rect{0, 12, 2, 16}, 0);              // an old selection
  // The mask bytes count as an old selection when the document is also marked active, so bounds
  // and flags are set along with them.
  doc->selection_bounds = Rect{0, 12, 2, 16};
  doc->mask_selection = doc->selection_active = 1;
  click(3, 3, 0);
  std::vector<std::string> expected(12, std::string(16, '.'));
  // The patch spans columns 2 to 5, so four characters are replaced from position 2. The second
  // patch and the old selection must both be missing from the result.
  for (int v = 2; v < 5; ++v) expected[size_t(v)].replace(2, 4, "ssss");
  EXPECT_EQ(selection(), expected);
  EXPECT_EQ(doc->selection_active, 1);
  EXPECT_EQ(doc->selection_bounds.top, 2);
  EXPECT_EQ(doc->selection_bounds.right, 6);

  // One undo has to cover both the clearing of the old selection and the writing of the new one.
  undo(false);
  EXPECT_EQ(mask(0, 12), 0u) << "undone: the old selection is back";
  EXPECT_EQ(mask(3, 3), 255u);
}

TEST_F(MagicWand, WithoutMemoryForTheMarksAClickWarnsAndUndoesLikeAnyOther) {
  // Static, so that the lambda below can use it without a capture. It therefore outlives the test
  // and has to be emptied first, or a repeated run would see old alerts.
  static std::vector<short> alerts;
  alerts.clear();
  ScopedRestore keep_alert(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  ScopedRestore keep_memory(selection_memory().source);
  paint(Rect{2, 2, 5, 6}, rgb(10, 20, 30));
  set_mask(Rect{0, 12, 2, 16}, 0);
  doc->selection_bounds = Rect{0, 12, 2, 16};
  doc->mask_selection = doc->selection_active = 1;
  // Taken before the click, so the later check measures the undo steps added by this click alone.
  auto const frames = stacks(doc);
  // Each request now fails, so the click cannot get the marks it needs for its search. The old
  // selection has been cleared by then, which is why an undo step must exist even though nothing
  // new is selected.
  selection_memory().source = [](std::size_t) -> void* { return nullptr; };
  click(3, 3, 0);
  // An empty source means the normal allocation again; the last click of the test needs it.
  selection_memory().source = nullptr;
  EXPECT_EQ(alerts, std::vector<short>{11});
  EXPECT_EQ(selection(), std::vector<std::string>(12, std::string(16, '.')))
      << "the old selection was cleared";
  // Accepts whatever empty rectangle the tool leaves, not one particular set of coordinates.
  EXPECT_LE(doc->selection_bounds.bottom, doc->selection_bounds.top) << "and its bounds";
  EXPECT_EQ(fill_values.bitset, nullptr);
  // One more undo step than before and nothing to redo. A step left open here would break the undo
  // that follows.
  EXPECT_EQ(stacks(doc), std::make_pair(frames.first + 1, 0)) << "one step, closed";
  undo(false);
  EXPECT_EQ(mask(0, 12), 0u) << "undone: the old selection is back";
  click(3, 3, 0);
  EXPECT_EQ(mask(3, 3), 0u) << "with memory again the next click selects";
}

TEST_F(MagicWand, AddingAndSubtractingCombineWithTheSelection) {
  paint(Rect{2, 2, 5, 6}, rgb(10, 20, 30));
  set_mask(Rect{0, 0, 12, 16}, 0);  // everything selected
  doc->selection_bounds = Rect{0, 0, 12, 16};
  doc->mask_selection = doc->selection_active = 1;
  // Style 2 subtracts. The patch matches its own sample fully, so its bytes go from 0 to 255,
  // while the grey has membership 0 and keeps its 0.
  click(3, 3, 2);
  EXPECT_EQ(mask(3, 3), 255u) << "subtracting writes 255 where the colour matches fully";
  EXPECT_EQ(mask(0, 0), 0u) << "the rest stays selected";
  // Style 1 adds. The patch does not match the grey sample, so the bytes just cut out must
  // survive.
  click(0, 0, 1);
  EXPECT_EQ(mask(3, 3), 255u) << "adding the grey keeps the cut-out";
  EXPECT_EQ(mask(11, 15), 0u);
}

// Calls the mask writer directly for a single marked pixel, with old bytes on both sides of the
// new value. Adding takes the smaller of the old byte and 255 - membership; subtracting takes the
// larger of the old byte and the membership.
TEST_F(MagicWand, PartlyMatchingPixelsNeverLoseSelectionByAddingOrGainItBySubtracting) {
  set_wand_tolerance(0);
  set_wand_color_feather(200 << 16);
  paint(Rect{0, 0, 1, 1}, rgb(104, 0, 0));  // membership 200 of a sample at red 100
  sample(rgb(100, 0, 0));
  fill_values = FillValues{};
  fill_values.pb_buffer = doc;
  fill_values.pb_picture = doc;
  // Each call rebuilds the old byte and the marks, so the results do not depend on the order of
  // the calls. set_mask keeps the colour, so the membership stays 200 throughout.
  auto write = [&](short style, uint32_t old_mask) {
    set_mask(Rect{0, 0, 1, 1}, old_mask);
    wand_state().wand_sel_style = style;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // the mask byte.
    EXPECT_TRUE(zerobitset());
    set(0, 0);
    fill_values.totrect = Rect{0, 0, 1, 1};
    fillmaskbitset();
    disposebitset();
    return mask(0, 0);
  };
  // With membership 200 the selecting value is 55. Adding to 10 gives min(10, 55) = 10 and to 90
  // gives 55; subtracting from 230 gives max(230, 200) = 230 and from 90 gives 200.
  EXPECT_EQ(write(0, 10), 55u) << "new: 255 - membership";
  EXPECT_EQ(write(1, 10), 10u) << "add keeps the more selected old byte";
  EXPECT_EQ(write(1, 90), 55u);
  EXPECT_EQ(write(2, 230), 230u) << "subtract keeps the less selected old byte";
  EXPECT_EQ(write(2, 90), 200u);
}

TEST_F(MagicWand, WithoutAnActiveSelectionOldMaskBytesCountForNothing) {
  // New pages start with every mask byte 0; an inactive selection leaves its bytes behind too.
  paint(Rect{2, 2, 5, 5}, rgb(10, 20, 30));
  // The bytes say everything is selected, but selection_active is not set. If adding took the
  // smaller byte regardless, the 0 bytes would win and the whole page would end up selected.
  set_mask(Rect{0, 0, 12, 16}, 0);
  click(3, 3, 1);
  std::vector<std::string> expected(12, std::string(16, '.'));
  for (int v = 2; v < 5; ++v) expected[size_t(v)].replace(2, 3, "sss");
  EXPECT_EQ(selection(), expected) << "adding to no selection selects the patch alone";
}

TEST_F(MagicWand, CommandShiftForcesOneContiguousSearch) {
  set_wand_contiguous(false);
  // 3 x 3 patches: a click in the middle samples the patch's colour alone.
  paint(Rect{2, 2, 5, 5}, rgb(10, 20, 30));
  paint(Rect{8, 10, 11, 13}, rgb(10, 20, 30));
  // The forced search applies to this one click. The second, ordinary click must find both patches
  // again, which shows that the stored setting was neither changed nor lost.
  click(3, 3, 0, true);
  EXPECT_EQ(mask(2, 2), 0u);
  EXPECT_EQ(mask(9, 11), 255u) << "the other patch is not joined";
  EXPECT_FALSE(wand_state().wand_contiguous) << "the setting stays";
  click(3, 3, 0);
  EXPECT_EQ(mask(9, 11), 0u) << "not contiguous: every pixel of the colour";
  EXPECT_EQ(mask(0, 0), 255u);
}

TEST_F(MagicWand, TheAntialiasPassChangesOnlyEdgePixels) {
  // The page is still plain grey, so no pixel of the block resembles this sample. Each edge pixel
  // is thus judged as not matching, which makes the expected value below predictable.
  sample(rgb(10, 20, 30));
  set_mask(Rect{2, 2, 8, 8}, 0);
  set_mask(Rect{4, 4, 6, 6}, 100);  // inside, not touching an unselected pixel
  Rect const all{0, 0, 12, 16};
  antialias_mask_edge(&all);
  for (int v = 0; v < 12; ++v)
    for (int h = 0; h < 16; ++h) {
      bool const inside = v >= 2 && v < 8 && h >= 2 && h < 8;
      // The outermost ring of the 6 x 6 block, the pixels with an unselected neighbour. The exact
      // value depends on how many such neighbours there are, so the ring is merely required to be
      // above 0 here.
      bool const edge = inside && (v == 2 || v == 7 || h == 2 || h == 7);
      uint32_t const m = mask(v, h);
      if (!inside) EXPECT_EQ(m, 255u) << v << "," << h;
      else if (!edge) EXPECT_EQ(m, (v >= 4 && v < 6 && h >= 4 && h < 6) ? 100u : 0u) << v << "," << h;
      else EXPECT_GT(m, 0u) << "edge " << v << "," << h;
    }
  // A straight edge pixel: three unselected neighbours above, the grey pixel far from the sample.
  EXPECT_EQ(mask(2, 4), uint32_t((30 * 255 + 22 * 2 * 255 + 48 * 255) >> 8));
}

// Adds the script system with just the two wand handlers. It starts after the document and wand
// exist and is shut down before they go.
class MagicWandSteps : public MagicWand {
 protected:
  void SetUp() override {
    MagicWand::SetUp();
    // Static, so the table stays valid after SetUp returns.
    static script_handler const handlers[] = {proc_magic_wand_options, proc_magic_wand_down};
    ASSERT_TRUE(initialize_scripts(handlers));
  }
  void TearDown() override {
    terminate_scripts();
    MagicWand::TearDown();
  }
};

TEST_F(MagicWandSteps, TextTokensAndPrintAgree) {
  // Numbers are stored high byte first. Bytes 4 to 7 hold the length of the whole step, 20 or 16.
  // In the options, 0, 40, 0, 0 is 40 as a 16.16 value; in the click, 0, 0, 1, 44 is 256 + 44 =
  // 300.
  struct Case {
    char const* line;
    Bytes bytes;
  } const cases[] = {
      {"magic_wand_options tolerance 40 feather 10 antialias 3 sel_style 1",
       {1, 12, 0, 0, 0, 0, 0, 20, 0, 40, 0, 0, 0, 10, 0, 0, 0, 3, 0, 1}},
      {"magic_wand_down h 7 v 300", {1, 11, 0, 0, 0, 0, 0, 16, 0, 0, 0, 7, 0, 0, 1, 44}},
  };
  for (Case const& c : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line)) << c.line;
    Bytes const stream = picturetest::bytes_of(*writer);
    EXPECT_EQ(stream, c.bytes) << c.line;
    EXPECT_EQ(picturetest::print_stream(stream), std::string(c.line) + "\n");
  }
  // In turn: a tolerance above 255, option bits above 3, a missing value, a surplus word, a
  // negative coordinate and a missing coordinate. A refused line must leave the stream empty, not
  // half a step.
  for (char const* bad : {"magic_wand_options tolerance 256 feather 0 antialias 0 sel_style 0",
                          "magic_wand_options tolerance 4 feather 0 antialias 4 sel_style 0",
                          "magic_wand_options tolerance 4 feather 0 antialias 0",
                          "magic_wand_options tolerance 4 feather 0 antialias 0 sel_style 0 more",
                          "magic_wand_down h -1 v 3", "magic_wand_down h 1"}) {
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(refused.get(), bad)) << bad;
    EXPECT_TRUE(picturetest::bytes_of(*refused).empty()) << bad;
  }
}

// Opened in the script list, the options show tolerance and feather as 16.16 values up to 255,
// the option bits and the selection style; a click shows nothing.
TEST_F(MagicWandSteps, TheOptionsListTheirFourValues) {
  ScriptListRows listed;
  Bytes const options = {1, 12, 0, 0, 0, 0, 0, 20, 0, 40, 0, 0, 0, 10, 0, 0, 0, 3, 0, 1};
  ASSERT_TRUE(ScriptListRows::describe(proc_magic_wand_options, options));
  auto const& rows = ScriptListRows::rows();
  ASSERT_EQ(rows.size(), 4u);
  // The offsets count from the start of the step, so the values begin after the 8 bytes in front.
  // The fixed rows carry their range in the limits; the short rows carry it in the two extra
  // values, 0 to 3 and 0 to 2.
  struct Want {
    uint16_t kind;
    int32_t offset;
    uint16_t first, second;
    int32_t low, high;
  } const want[] = {{kSlFixed, 8, 0, 0, 0, 255 << 16},
                    {kSlFixed, 12, 0, 0, 0, 255 << 16},
                    {kSlShort, 16, 0, 3, 0, 0},
                    {kSlShort, 18, 0, 2, 0, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].kind, want[i].kind) << i;
    EXPECT_EQ(rows[i].offset, want[i].offset) << i;
    EXPECT_EQ(rows[i].first_extra, want[i].first) << i;
    EXPECT_EQ(rows[i].second_extra, want[i].second) << i;
    EXPECT_EQ(rows[i].low_limit, want[i].low) << i;
    EXPECT_EQ(rows[i].high_limit, want[i].high) << i;
  }
  // The last two bytes are dropped while the stored length still says 20, so the step must be
  // refused.
  EXPECT_FALSE(ScriptListRows::describe(proc_magic_wand_options, Bytes(options.begin(), options.end() - 2)));
  ASSERT_TRUE(ScriptListRows::describe(proc_magic_wand_down,
                                       Bytes{1, 11, 0, 0, 0, 0, 0, 16, 0, 0, 0, 7, 0, 0, 1, 44}));
  EXPECT_TRUE(ScriptListRows::rows().empty());
}

TEST_F(MagicWandSteps, AClickIsRecordedAndPlaysBackToTheSameSelection) {
  paint(Rect{2, 2, 5, 6}, rgb(10, 20, 30));
  set_wand_tolerance(12 << 16);
  Bytes recorded;
  {
    // The writer lives in its own block, so the first recording has ended before the second one
    // opens. The bytes are copied out before it goes.
    auto recording = open_memory_writer(true);
    click(3, 3, 0);
    recorded = picturetest::bytes_of(*recording);
  }
  // SetUp turned antialiasing off, so the 2 stands for the contiguous option alone.
  EXPECT_EQ(picturetest::print_stream(recorded),
            "magic_wand_options tolerance 12 feather 0 antialias 2 sel_style 0\nmagic_wand_down h 3 v 3\n");
  std::vector<std::string> const made = selection();

  // The mask and both settings are changed first; otherwise the checks after playback would pass
  // even if the playback did nothing.
  set_mask(Rect{0, 0, 12, 16}, 255);
  set_wand_tolerance(100 << 16);
  set_wand_contiguous(false);
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(recorded, kHandlerPlayBack));
  EXPECT_EQ(selection(), made);
  EXPECT_EQ(wand_state().wand_tolerance, 12 << 16) << "the options came back";
  EXPECT_TRUE(wand_state().wand_contiguous);
  // The options step is carried out but not written again; the new recording holds the click.
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*again)), "magic_wand_down h 3 v 3\n");

  // h is 99 on a picture 16 columns wide.
  Bytes const outside{1, 11, 0, 0, 0, 0, 0, 16, 0, 0, 0, 99, 0, 0, 0, 3};
  EXPECT_FALSE(picturetest::run_stream(outside, kHandlerPlayBack)) << "a point outside the picture";
  // The stored length is 20, but the bytes stop after 10.
  Bytes const cut{1, 12, 0, 0, 0, 0, 0, 20, 0, 40};
  EXPECT_FALSE(picturetest::run_stream(cut, kHandlerPlayBack)) << "a damaged step";
}

}  // namespace

namespace {

// On a layer the wand compares colours as seen, through each pixel's transparency, and writes the
// document's mask at the layer's place.
TEST_F(MagicWand, OnALayerTheVisibleColourIsMatchedAndTheMaskIsWrittenAtItsPlace) {
  // On a layer the top byte is transparency, not a mask, and 0 is opaque, so a plain rgb value
  // makes an opaque pixel. The layer sits at row 2, column 3 of the document.
  layer* lay = picturetest::make_layer(2, 3, 6, 8, rgb(200, 200, 200));  // opaque grey
  ScopedRestore<cruiser*> current{doc->current_layer};
  doc->current_layer = lay;
  uint32_t const red = rgb(250, 30, 30);
  for (int v = 1; v < 4; ++v)
    for (int h = 2; h < 6; ++h) picturetest::set_pixel(lay, kColourPlane, v, h, red);
  // Half transparent, stored bytes unlike red's, but seen as red.
  short a, r, g, b;
  uint32_t const seen_red = trans_mask_encode(128, 250, 30, 30);
  trans_mask_decode(seen_red, a, r, g, b);
  // Guards the test itself: if the stored bytes equalled red, matching them would prove nothing
  // about looking through the transparency.
  ASSERT_NE(seen_red & 0xFFFFFFu, red);
  picturetest::set_pixel(lay, kColourPlane, 4, 3, seen_red);
  uint32_t const seen = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);

  click(3 + 3, 2 + 2, 0);  // document point of the layer's (3, 2)
  std::vector<std::string> expected(12, std::string(16, '.'));
  // The layer's rows 1 to 3 and columns 2 to 5 become document rows 3 to 5 and columns 5 to 8. The
  // half transparent pixel at layer row 4, column 3 lands on row 6, column 6.
  for (int v = 3; v < 6; ++v) expected[size_t(v)].replace(5, 4, "ssss");
  expected[6][6] = 's';
  EXPECT_EQ(selection(), expected);
  EXPECT_EQ(membership(seen), 255) << "the colour seen through the transparency is red";
  delete lay;
}

}  // namespace
