// The quick paths of the magic wand and the outline trace held against plain ones over random
// pictures several tiles large: a breadth-first search that asks the colour set about every pixel,
// the membership written pixel by pixel, and the outline built corner by corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "picture/undo_test_support.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/MagicWand.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

// Wider and taller than two tiles, and not a whole number of bytes of marks across.
constexpr short kRows = 261, kWidth = 509;

uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class WandAgainstPlain : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    delete doc;
    doc = picturetest::make_document(kRows, kWidth, 0xFF000000);
    wand_init();
    release_wand_cubes();
    wand_state() = WandState{};
    reset_wand_internals();
    set_wand_antialias(false);
  }
  void TearDown() override {
    release_wand_cubes();
    wand_state() = WandState{};
    disposebitset();
    cleanup_edges(doc);
    UndoTest::TearDown();
  }

  // Blocks of a few colours, each pixel off by a little, so that regions have ragged edges and
  // cells are cut between their members. With `walls`, columns of a colour far from the others
  // run the picture's height, so that pixels of one colour side by side are not joined.
  void paint_random(std::mt19937& rng, bool walls = false) {
    // Two thirds of them close blues, which a tolerance joins into large ragged regions.
    uint32_t const palette[] = {rgb(40, 90, 200), rgb(44, 94, 190),  rgb(36, 86, 206),
                                rgb(42, 88, 196), rgb(250, 250, 10), rgb(2, 200, 90)};
    std::uniform_int_distribution<int> pick(0, 5), noise(-6, 6), size(3, 24);
    int const bw = size(rng), bh = size(rng);
    std::vector<int> blocks(size_t((kWidth / bw + 1) * (kRows / bh + 1)));
    for (int& b : blocks) b = pick(rng);
    colours.assign(size_t(kRows) * kWidth, 0);
    std::vector<bool> wall(kWidth, false);
    if (walls)
      for (int h = 0; h < kWidth; ++h) wall[size_t(h)] = std::uniform_int_distribution<int>(0, 5)(rng) == 0;
    std::vector<uint32_t> row(kWidth);
    for (int v = 0; v < kRows; ++v) {
      for (int h = 0; h < kWidth; ++h) {
        uint32_t const c = palette[blocks[size_t((v / bh) * (kWidth / bw + 1) + h / bw)]];
        auto channel = [&](int shift) { return std::clamp(int((c >> shift) & 0xFF) + noise(rng), 0, 255); };
        uint32_t const px = wall[size_t(h)] ? rgb(255, 0, 255) : rgb(channel(16), channel(8), channel(0));
        colours[size_t(v) * kWidth + size_t(h)] = px;
        row[size_t(h)] = 0xFF000000u | px;
      }
      doc->color_db->pb_put(v, 0, kWidth, row.data());
    }
  }
  // An old selection: random mask bytes inside `r`, its bounds and flags set.
  void select_random(std::mt19937& rng, Rect r) {
    std::uniform_int_distribution<int> level(0, 3);
    int const levels[] = {0, 90, 200, 255};
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) {
        uint32_t const old = picturetest::get_pixel(doc, kColourPlane, v, h);
        picturetest::set_pixel(doc, kColourPlane, v, h,
                               (old & 0x00FFFFFFu) | uint32_t(levels[level(rng)]) << 24);
      }
    doc->selection_bounds = r;
    doc->mask_selection = doc->selection_active = 1;
  }
  std::vector<uint32_t> mask_bytes() const {
    std::vector<uint32_t> out(size_t(kRows) * kWidth), row(kWidth);
    for (int v = 0; v < kRows; ++v) {
      doc->color_db->pb_get(v, 0, kWidth, row.data());
      for (int h = 0; h < kWidth; ++h) out[size_t(v) * kWidth + size_t(h)] = row[size_t(h)] >> 24;
    }
    return out;
  }
  // Every pixel of `limit` joined to the seed by its sides through colours of the set, found by
  // asking the set about each pixel.
  std::vector<bool> plain_region(Point seed, Rect limit) const {
    std::vector<bool> in(colours.size(), false);
    auto fits = [&](int h, int v) {
      return h >= limit.left && h < limit.right && v >= limit.top && v < limit.bottom &&
             !in[size_t(v) * kWidth + size_t(h)] && c_in_set(colours[size_t(v) * kWidth + size_t(h)]);
    };
    std::deque<Point> todo;
    if (fits(seed.h, seed.v)) {
      in[size_t(seed.v) * kWidth + size_t(seed.h)] = true;
      todo.push_back(seed);
    }
    while (!todo.empty()) {
      Point const p = todo.front();
      todo.pop_front();
      int const around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto const& d : around) {
        int const h = p.h + d[0], v = p.v + d[1];
        if (!fits(h, v)) continue;
        in[size_t(v) * kWidth + size_t(h)] = true;
        todo.push_back(Point{short(v), short(h)});
      }
    }
    return in;
  }

  std::vector<uint32_t> colours;  // as painted, without mask bytes
};

TEST_F(WandAgainstPlain, TheSpanSearchMarksExactlyTheRegionAndItsBounds) {
  std::mt19937 rng(78);
  for (int round = 0; round < 12; ++round) {
    paint_random(rng, round % 3 == 2);
    set_wand_tolerance(long(std::uniform_int_distribution<int>(12, 48)(rng)) << 16);
    Point const seed{short(std::uniform_int_distribution<int>(0, kRows - 1)(rng)),
                     short(std::uniform_int_distribution<int>(0, kWidth - 1)(rng))};
    wand_state().target = doc;
    canvas::main_buffer = doc;
    clear_cube_data(wand_state().sample_cube);
    add_to_set(colours[size_t(seed.v) * kWidth + size_t(seed.h)]);
    wand_setup(doc, doc);
    // Every other round a limit around the seed that cuts the region, its sides off the bytes of
    // the marks.
    short const off_left = short((seed.h / 2) | 3),
                off_right = short(std::min((seed.h + kWidth) / 2 | 3, int(kWidth)));
    Rect const limit = round % 2
                           ? Rect{short(seed.v / 2), off_left, short((seed.v + kRows) / 2 + 1), off_right}
                           : Rect{0, 0, kRows, kWidth};
    fill_values.rt_limit = limit;
    ASSERT_TRUE(zerobitset());
    seed_fill_search(seed.h, seed.v);
    std::vector<bool> const expected = plain_region(seed, limit);
    Rect bounds{kRows, kWidth, 0, 0};
    int wrong = 0;
    for (int v = 0; v < kRows; ++v)
      for (int h = 0; h < kWidth; ++h) {
        bool const in = expected[size_t(v) * kWidth + size_t(h)];
        wrong += in != is_marked(h, v);
        if (!in) continue;
        bounds = Rect{std::min(bounds.top, short(v)), std::min(bounds.left, short(h)),
                      std::max(bounds.bottom, short(v + 1)), std::max(bounds.right, short(h + 1))};
      }
    EXPECT_EQ(wrong, 0) << "round " << round;
    if (std::find(expected.begin(), expected.end(), true) != expected.end()) {
      Rect const t = fill_values.totrect;
      EXPECT_EQ((std::vector<short>{t.top, t.left, t.bottom, t.right}),
                (std::vector<short>{bounds.top, bounds.left, bounds.bottom, bounds.right}))
          << "round " << round;
    }
    disposebitset();
  }
}

// Both searches, the three styles, with and without feather: the mask as the plain per-pixel
// membership gives it, combined with the old selection.
TEST_F(WandAgainstPlain, ClicksWriteTheMaskThePlainWayGives) {
  std::mt19937 rng(1978);
  for (int round = 0; round < 12; ++round) {
    paint_random(rng, round % 5 < 2);
    short const style = short(round % 3);
    bool const contiguous = round % 4 < 2;
    set_wand_contiguous(contiguous);
    set_wand_tolerance(long(std::uniform_int_distribution<int>(0, 40)(rng)) << 16);
    set_wand_color_feather(round % 2 ? long(120) << 16 : 0);
    if (style != 0) select_random(rng, Rect{20, 30, 200, 400});
    std::vector<uint32_t> const before = mask_bytes();
    Point const seed{short(std::uniform_int_distribution<int>(1, kRows - 2)(rng)),
                     short(std::uniform_int_distribution<int>(1, kWidth - 2)(rng))};
    canvas::main_buffer = doc;
    ASSERT_TRUE(magic_wand_start(doc, seed, style, true));
    magic_wand_finish(doc, false);

    std::vector<bool> reached = plain_region(seed, Rect{0, 0, kRows, kWidth});
    if (!contiguous)
      for (size_t i = 0; i < colours.size(); ++i) reached[i] = c_in_set(colours[i]);
    std::vector<uint32_t> const after = mask_bytes();
    int wrong = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
      uint32_t const old = before[i];
      uint32_t expected = style == 0 ? 255 : old;
      if (reached[i]) {
        expected = map_cube_to_mask(colours[i]) >> 24;
        if (style == 1) expected = std::min(expected, old);
        if (style == 2) expected = std::max(expected, old);
      }
      wrong += after[i] != expected;
    }
    EXPECT_EQ(wrong, 0) << "round " << round << " style " << style << (contiguous ? " contiguous" : " all");
  }
}

// A click that is not contiguous on a new page replaces every mask byte, also in tiles that
// still hold one value (the bottom rows, never painted, their mask bytes 0 as on a new page):
// with and without feather, the click on a painted colour and on the unpainted one, and adding
// and subtracting with nothing selected (subtracting leaves nothing selected).
TEST_F(WandAgainstPlain, AClickOverTheWholePageSetsEveryMaskByte) {
  struct Case {
    long feather;
    short seed_row, style;
  };
  for (Case c : {Case{0, 100, 0}, Case{120, 100, 0}, Case{0, 250, 0}, Case{120, 250, 0}, Case{0, 100, 1},
                 Case{0, 100, 2}, Case{120, 100, 2}}) {
    SCOPED_TRACE(testing::Message() << "feather " << c.feather << ", seed row " << c.seed_row << ", style "
                                    << c.style);
    cleanup_edges(doc);
    delete doc;
    uint32_t const unpainted = rgb(17, 34, 51);
    doc = picturetest::make_document(kRows, kWidth, unpainted);
    // The first tile row painted in ragged blues and a yellow, the rest left as made.
    std::mt19937 rng(uint32_t(c.feather + c.seed_row));
    std::uniform_int_distribution<int> noise(-6, 6), pick(0, 3);
    colours.assign(size_t(kRows) * kWidth, unpainted);
    std::vector<uint32_t> row(kWidth);
    for (int v = 0; v < 240; ++v) {
      for (int h = 0; h < kWidth; ++h) {
        int const k = pick(rng);
        uint32_t const px =
            k == 3 ? rgb(250, 250, 10) : rgb(40 + noise(rng), 90 + noise(rng), 200 + noise(rng));
        colours[size_t(v) * kWidth + size_t(h)] = px;
        row[size_t(h)] = px;  // mask byte 0, as on a new page
      }
      doc->color_db->pb_put(v, 0, kWidth, row.data());
    }
    ASSERT_TRUE(doc->color_db->ControlAt(0, 1)->IsConstant());
    set_wand_contiguous(false);
    set_wand_tolerance(long(20) << 16);
    set_wand_color_feather(c.feather << 16);
    canvas::main_buffer = doc;
    ASSERT_TRUE(magic_wand_start(doc, Point{c.seed_row, 200}, c.style, true));
    magic_wand_finish(doc, false);
    std::vector<uint32_t> const after = mask_bytes();
    int wrong = 0, selected = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
      uint32_t expected = 255;
      if (c_in_set(colours[i])) {
        expected = map_cube_to_mask(colours[i]) >> 24;
        if (c.style == 2) expected = std::max<uint32_t>(expected, 255);
      }
      wrong += after[i] != expected;
      selected += after[i] < 128;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(selected == 0, c.style == 2);
  }
}

// The outline of random masks with partly selected pixels against the corners traced one by one.
TEST_F(WandAgainstPlain, TheOutlineIsTheOneTracedCornerByCorner) {
  std::mt19937 rng(7);
  canvas::main_buffer = doc;
  for (int round = 0; round < 6; ++round) {
    paint_random(rng);  // fresh mask bytes: all 255
    int const bw = std::uniform_int_distribution<int>(1, 30)(rng);
    std::uniform_int_distribution<int> level(0, 5);
    int const levels[] = {0, 90, 127, 128, 254, 255};
    std::vector<uint32_t> row(kWidth);
    for (int v = 0; v < kRows; ++v) {
      doc->color_db->pb_get(v, 0, kWidth, row.data());
      int const chosen = levels[level(rng)];
      for (int h = 0; h < kWidth; ++h)
        if ((h / bw + v / 9 + round) % 3 == 0)
          row[size_t(h)] = (row[size_t(h)] & 0x00FFFFFFu) | uint32_t(chosen) << 24;
      doc->color_db->pb_put(v, 0, kWidth, row.data());
    }
    Rect const r = round % 2 ? Rect{0, 0, kRows, kWidth} : Rect{5, 3, short(kRows - 11), short(kWidth - 2)};
    queue traced{}, plain{};
    Rect const bounds = trace_marquee(doc->color_db, r, &traced);

    // Corner (x, y) joins the pixels around it; flags are "under 128", bounds "under 255".
    initqueue(&plain);
    Rect expected_bounds{kRows, kWidth, 0, 0};
    bool any = false;
    std::vector<uint32_t> const mask = mask_bytes();
    auto byte = [&](int h, int v) { return mask[size_t(v) * kWidth + size_t(h)]; };
    auto selected = [&](int h, int v) {
      if (h < r.left || h >= r.right || v < r.top || v >= r.bottom) return 0;
      return int(byte(h, v) < 128);
    };
    for (int v = r.top; v <= r.bottom; ++v)
      for (int h = r.left; h <= r.right; ++h) {
        if (v < r.bottom && h < r.right && byte(h, v) < 255) {
          any = true;
          expected_bounds = Rect{
              std::min(expected_bounds.top, short(v)), std::min(expected_bounds.left, short(h)),
              std::max(expected_bounds.bottom, short(v + 1)), std::max(expected_bounds.right, short(h + 1))};
        }
        int const code =
            selected(h - 1, v - 1) << 3 | selected(h, v - 1) << 2 | selected(h - 1, v) << 1 | selected(h, v);
        uint8_t const unused[4] = {};
        if (code != 0 && code != 15) {
          ASSERT_TRUE(do_sel_edges(code, h, v, unused, &plain));
        }
      }
    if (!any) expected_bounds = Rect{0, 0, 0, 0};
    EXPECT_EQ((std::vector<short>{bounds.top, bounds.left, bounds.bottom, bounds.right}),
              (std::vector<short>{expected_bounds.top, expected_bounds.left, expected_bounds.bottom,
                                  expected_bounds.right}))
        << "round " << round;
    int count = 0, wrong = 0;
    queue* a = traced.next;
    queue* b = plain.next;
    for (; a != &traced && b != &plain; a = a->next, b = b->next, ++count) {
      auto const* x = reinterpret_cast<edge const*>(a);
      auto const* y = reinterpret_cast<edge const*>(b);
      wrong += x->start_x != y->start_x || x->start_y != y->start_y || x->end_x != y->end_x ||
               x->end_y != y->end_y;
    }
    EXPECT_TRUE(a == &traced && b == &plain) << "as many segments, round " << round;
    EXPECT_GT(count, 0);
    EXPECT_EQ(wrong, 0) << "round " << round;
    invalidate_marquee(nullptr, &traced);
    invalidate_marquee(nullptr, &plain);
  }
}

}  // namespace
