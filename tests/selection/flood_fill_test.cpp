// The span search: regions drawn as text (one letter a colour), limits that cut the region, pixels
// joined only by their sides, the match rules' differences, a seed that does not match, and the
// stack that shrinks back to one block. Then the search through the installed seed fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "base/Clock.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "raster/RIP.h"
#include "selection/SelectionEffectHooks.h"
#include "selection/fills/FloodFill.h"

namespace {

constexpr uint32_t colour_of(char c) {
  return c == '.' ? 0x00FFFFFFu : c == '#' ? 0x00000000u : c == 'r' ? 0x00FF0000u : 0x00123456u;
}

class FloodFill : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void TearDown() override {
    disposebitset();
    delete doc;
    canvas::main_buffer = nullptr;
  }
  // A document painted from rows of letters; the search runs over the whole of it.
  void draw(std::vector<std::string> const& rows) {
    doc = picturetest::make_document(short(rows.size()), short(rows[0].size()), 0);
    for (size_t v = 0; v < rows.size(); ++v)
      for (size_t h = 0; h < rows[v].size(); ++h)
        picturetest::set_pixel(doc, kColourPlane, int(v), int(h), colour_of(rows[v][h]));
    fill_values = FillValues{};
    fill_values.pb_buffer = doc;
    fill_values.pb_picture = doc;
    fill_values.match_type = kMatchColour;
    fill_values.rt_limit = Rect{0, 0, doc->height, doc->width};
    ASSERT_TRUE(zerobitset());
  }
  // The marks as rows of 'x' and '.'.
  std::vector<std::string> marks() const {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      for (int h = 0; h < doc->width; ++h) row += is_marked(h, v) ? 'x' : '.';
      out.push_back(row);
    }
    return out;
  }

  ScopedRestore<FillValues> keep{fill_values};
  canvas* doc = nullptr;
};

TEST_F(FloodFill, RegionsAreJoinedBySidesOnlyAndCutAtTheLimit) {
  draw({"..#...",  //
        "..#.#.",  //
        "###.#.",  //
        "...#..",  //
        "......"});
  seed_fill_search(0, 0);
  EXPECT_EQ(marks(), (std::vector<std::string>{"xx....", "xx....", "......", "......", "......"}));
  EXPECT_EQ(fill_values.totrect.bottom, 2);
  EXPECT_EQ(fill_values.totrect.right, 2);

  // The same colour goes on round the wall, but a limit of two columns stops it.
  disposebitset();
  ASSERT_TRUE(zerobitset());
  fill_values.rt_limit = Rect{0, 3, 5, 5};
  seed_fill_search(3, 0);
  EXPECT_EQ(marks(), (std::vector<std::string>{"...xx.", "...x..", "...x..", "......", "......"}))
      << "the right column is outside the limit";
}

// The bounds take in a run that reaches out sideways in the last row the search comes to, above or
// below the seed.
TEST_F(FloodFill, TheBoundsTakeInARunReachingOutInTheLastRow) {
  struct Case {
    std::vector<std::string> rows;
    int seed_h, seed_v;
    short left, right;
  } const cases[] = {
      {{"#..#####", "#..#####", "......##"}, 1, 0, 0, 6},              // a foot out to the left, below
      {{"......##", "#..#####", "#..#####"}, 1, 2, 0, 6},              // and above
      {{"#..#####", "#..#####", "#.......", "########"}, 1, 0, 1, 8},  // out to the right
  };
  for (Case const& c : cases) {
    disposebitset();
    delete doc;
    draw(c.rows);
    seed_fill_search(c.seed_h, c.seed_v);
    EXPECT_EQ(fill_values.totrect.left, c.left) << c.rows[0];
    EXPECT_EQ(fill_values.totrect.right, c.right) << c.rows[0];
  }
}

TEST_F(FloodFill, AOneRowLimitFillsAlongTheRow) {
  draw({"......", "......", "......"});
  fill_values.rt_limit = Rect{1, 1, 2, 5};
  seed_fill_search(2, 1);
  EXPECT_EQ(marks(), (std::vector<std::string>{"......", ".xxxx.", "......"}));
  EXPECT_EQ(stack_block_count(), 1);
}

TEST_F(FloodFill, ASeedThatDoesNotMatchStillFindsItsNeighbours) {
  // Cel fill: the picture's top byte above the threshold; the seed is line art.
  draw({"....", "....", "...."});
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 4; ++h) picturetest::set_pixel(doc, kColourPlane, v, h, h == 2 ? 0 : 0xC0000000);
  fill_values.match_type = kMatchCel;
  fill_values.match_luminance_min = 100;
  seed_fill_search(2, 1);
  EXPECT_EQ(marks(), (std::vector<std::string>{"xx..", "xx..", "xx.."})) << "left of the seed";
}

TEST_F(FloodFill, TheToleranceRuleComparesColourBytesOnly) {
  draw({"....", "...."});
  picturetest::set_pixel(doc, kColourPlane, 0, 1, 0xFFFFFFFF);  // another top byte only
  picturetest::set_pixel(doc, kColourPlane, 0, 2, 0x00FCFCFC);  // 3 levels darker
  fill_values.match_type = kMatchTolerance;
  seed_fill_search(0, 0);
  EXPECT_EQ(marks(), (std::vector<std::string>{"xx.x", "xxxx"}));
  disposebitset();
  ASSERT_TRUE(zerobitset());
  fill_values.fill_tolerance = 2;
  fill_values.fill_feather = 1;
  seed_fill_search(0, 0);
  EXPECT_EQ(marks(), (std::vector<std::string>{"xxxx", "xxxx"})) << "tolerance + feather 3";
}

TEST_F(FloodFill, ALayerSearchedByOpacityReadsAnOpaquePixelAsMidGrey) {
  draw({"...."});
  layer* lay = picturetest::make_layer(0, 0, 1, 3, 0xFF000000);
  picturetest::set_pixel(lay, kColourPlane, 0, 1, 0x00ABCDEF);
  picturetest::set_pixel(lay, kColourPlane, 0, 2, 0x01ABCDEF);
  disposebitset();
  fill_values.pb_picture = lay;
  fill_values.search_visibility_mask = true;
  fill_values.rt_limit = Rect{0, 0, 1, 3};
  ASSERT_TRUE(zerobitset());
  EXPECT_EQ(vis_mask_xlate[0], 0x808080u);
  uint32_t const seed = fill_value_at(0, 0, false);
  EXPECT_EQ(weighted_rgb_diff(fill_value_at(1, 0, false), seed), 128);
  EXPECT_EQ(weighted_rgb_diff(fill_value_at(2, 0, false), seed), 84);
  disposebitset();
  fill_values.pb_picture = nullptr;
  dispose_picture(lay);
}

// A clock a second later at every look: a search of many spans runs "long".
class SlowClock final : public platform::Clock {
 public:
  std::uint64_t milliseconds() const override { return now_ += 1000; }
  void sleep(std::uint64_t, int) override {}

 private:
  mutable std::uint64_t now_ = 0;
};

int g_progress_started = 0, g_progress_done = 0;

// A long search shows its wait window once, after two seconds, and closes it once at its end.
TEST_F(FloodFill, ALongSearchShowsItsWaitWindowOnce) {
  std::vector<std::string> rows(200, std::string(200, '.'));
  draw(rows);
  SlowClock slow;
  platform::ClockOverride use{slow};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  g_progress_started = g_progress_done = 0;
  picture_hooks().progress_start = [](char const*) { ++g_progress_started; };
  picture_hooks().progress_done = [] { ++g_progress_done; };
  seed_fill_search(100, 100);
  EXPECT_TRUE(is_marked(0, 0));
  EXPECT_TRUE(is_marked(199, 199));
  EXPECT_EQ(g_progress_started, 1);
  EXPECT_EQ(g_progress_done, 1);
}

TEST_F(FloodFill, TheStackGrowsByBlocksAndGivesThemBack) {
  // A comb: every other column a wall of '#' from the top, open at the bottom row, so that the
  // search keeps more spans waiting than one block holds (1201 teeth).
  std::vector<std::string> rows(50, std::string(2401, '.'));
  for (int v = 0; v < 49; ++v)
    for (int h = 1; h < 2401; h += 2) rows[size_t(v)][size_t(h)] = '#';
  draw(rows);
  seed_fill_search(0, 0);
  int marked = 0;
  for (std::string const& row : marks())
    for (char c : row) marked += c == 'x';
  EXPECT_EQ(marked, 1201 * 49 + 2401);
  EXPECT_FALSE(fill_values.fill_incomplete);
  EXPECT_EQ(stack_block_count(), 1) << "only the first block is left";
}

// A seed fill of the test's own, standing for the installed one: runs found row by row, every
// pixel asked through `is_interior`, which admits a pixel once (it marks what it admits).
int RowFill(int x, int y, int (*is_interior)(int, int), void (*span)(int, int, int)) {
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto const [h, v] = todo.back();
    todo.pop_back();
    if (!is_interior(h, v)) continue;
    int left = h, right = h;
    while (is_interior(left - 1, v)) --left;
    while (is_interior(right + 1, v)) ++right;
    if (span) span(left, right, v);
    for (int k = left; k <= right; ++k) {
      todo.push_back({k, v - 1});
      todo.push_back({k, v + 1});
    }
  }
  return 0;
}

// The search through the installed fill marks the seed's region and bounds it exactly, however the
// region reaches out from the seed; without a fill installed there is no search.
TEST_F(FloodFill, ASearchThroughTheInstalledFillMarksTheRegionAndBoundsIt) {
  ScopedRestore<SelectionEffectHooks> hooks{selection_effect_hooks()};
  struct Case {
    std::vector<std::string> rows;
    int seed_h, seed_v;
    std::vector<std::string> marks;
    Rect bounds;  // top, left, bottom, right
  } const cases[] = {
      {{"....", ".rr.", ".rr.", "...."},
       1,
       1,
       {"....", ".xx.", ".xx.", "...."},
       {1, 1, 3, 3}},  // from top left
      {{"....", ".rr.", ".rr.", "...."},
       2,
       2,
       {"....", ".xx.", ".xx.", "...."},
       {1, 1, 3, 3}},                                                            // bottom right
      {{"r..r", "rr.r", ".rrr"}, 3, 0, {"x..x", "xx.x", ".xxx"}, {0, 0, 3, 4}},  // round a corner
  };
  for (Case const& c : cases) {
    disposebitset();
    delete doc;
    draw(c.rows);
    selection_effect_hooks().flood_fill = nullptr;
    EXPECT_FALSE(flood_search(c.seed_h, c.seed_v));
    selection_effect_hooks().flood_fill = RowFill;
    ASSERT_TRUE(flood_search(c.seed_h, c.seed_v));
    EXPECT_EQ(marks(), c.marks) << c.rows[0];
    Rect const& t = fill_values.totrect;
    EXPECT_EQ((std::vector<int>{t.top, t.left, t.bottom, t.right}),
              (std::vector<int>{c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right}))
        << c.rows[0];
  }
}

}  // namespace
