// Selection paths drawn into the selection mask: the values of known shapes pixel by pixel, the
// fill rules, clipping, the order of a queue, what a queue skips, feathering through scratch, and
// what the document is left with when memory runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionEffectHooks.h"
#include "selection/SelectionState.h"

namespace {

using frisket_test::Outline;

constexpr short kHeight = 40, kWidth = 60;
// The low three bytes of a pixel. The top byte is the mask, where 255 means unselected and 0 fully
// selected.
constexpr uint32_t kColour = 0x00123456;

std::vector<short> alerts;

// A 3 x 3 box softening of the mask byte, standing in for the effects' feathering: it grows the
// rectangle by one pixel and works on the colour store or the scratch store.
void box_soften(Rect* r, long, picture* p, bool scratch, bool) {
  IPictureDatabase* db =
      scratch ? static_cast<IPictureDatabase*>(p->wet_db) : static_cast<IPictureDatabase*>(p->color_db);
  // The grown rectangle is held inside the picture: 5, 5, 15, 15 becomes 4, 4, 16, 16, while a
  // side already at 0 stays there. It goes back to the caller through r.
  Rect g{short(std::max(0, r->top - 1)), short(std::max(0, r->left - 1)),
         short(std::min<int>(p->height, r->bottom + 1)), short(std::min<int>(p->width, r->right + 1))};
  // Whole rows are read before any is written back, so each average uses unsoftened neighbours
  // even after the row above has been stored.
  std::vector<std::vector<uint32_t>> rows(std::size_t(p->height),
                                          std::vector<uint32_t>(std::size_t(p->width)));
  for (int y = 0; y < p->height; ++y) db->pb_get(y, 0, p->width, rows[std::size_t(y)].data());
  for (int y = g.top; y < g.bottom; ++y) {
    std::vector<uint32_t> out = rows[std::size_t(y)];
    for (int x = g.left; x < g.right; ++x) {
      int sum = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int const yy = y + dy, xx = x + dx;
          // Neighbours beyond the picture are left out of the sum and of n, so a corner pixel
          // averages four values and the mask does not fade toward the picture's edge.
          if (yy < 0 || xx < 0 || yy >= p->height || xx >= p->width) continue;
          sum += int(rows[std::size_t(yy)][std::size_t(xx)] >> 24);
          ++n;
        }
      out[std::size_t(x)] = (out[std::size_t(x)] & 0xFFFFFF) | uint32_t(sum / n) << 24;
    }
    db->pb_put(y, 0, p->width, out.data());
  }
  *r = g;
}

// Each test gets a fresh document of 60 by 40 pixels, wholly unselected, with no feathering hook.
// The ScopedRestore members outlive TearDown, because the fixture is destroyed after it, so tests
// may change hooks, selection_state and main_buffer freely.
class FrisketRendering : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    alerts.clear();
    picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
    selection_effect_hooks().feather_frisket_rendering = nullptr;
    doc = new canvas;
    doc->is_document = true;
    doc->height = kHeight;
    doc->width = kWidth;
    doc->bounds = {0, 0, kHeight, kWidth};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000 | kColour, kTileDataColour));
    init_edges(doc);
  }
  void TearDown() override {
    cleanup_edges(doc);
    delete doc;
  }
  void Fill(uint8_t mask) {
    std::vector<uint32_t> row(kWidth, uint32_t(mask) << 24 | kColour);
    for (int y = 0; y < kHeight; ++y) doc->color_db->pb_put(y, 0, kWidth, row.data());
  }
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return p;
  }
  int Mask(int x, int y) { return int(Pixel(x, y) >> 24); }
  // Renders one path (bounds computed) and frees it.
  Rect Render(frisket* f) {
    frisket_bounds(f);
    // Impossible values, so the zero rectangle that PathsOutsideThePictureWriteNothing expects
    // must have been written by render_frisket.
    Rect r{-1, -1, -1, -1};
    EXPECT_TRUE(render_frisket(doc, f, false, &r));
    // The path is gone after this, so a test that needs it again calls render_frisket itself.
    freefrisket(f);
    return r;
  }
  // The mask as rows of characters: '#' 0, '.' 255, '+' anything between.
  std::string Row(int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) s += Mask(x, y) == 0 ? '#' : Mask(x, y) == 255 ? '.' : '+';
    return s;
  }

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<SelectionEffectHooks> effects{selection_effect_hooks()};
  ScopedRestore<SelectionState> state{selection_state};
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
};

std::array<short, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

TEST_F(FrisketRendering, ASquareOnPixelBoundariesSelectsExactlyItsPixels) {
  Rect const r = Render(Outline({{5, 5}, {15, 5}, {15, 15}, {5, 15}}));
  EXPECT_EQ(Edges(r), (std::array<short, 4>{5, 5, 15, 15}));
  int selected = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Right and bottom are exclusive: columns 5 to 14 and rows 5 to 14 are selected, 100 pixels
      // in all.
      bool const inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      EXPECT_EQ(Mask(x, y), inside ? 0 : 255) << x << "," << y;
      EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, kColour) << "colour bytes stay";
      selected += Mask(x, y) == 0;
    }
  EXPECT_EQ(selected, 100);
}

// Half covered pixels take floor((255 x a + 127) / 255) with a = 255 - 16k; inverted ones the
// mirror image over a selected area.
TEST_F(FrisketRendering, AHalfPixelOffsetGivesTheCoverageValues) {
  // An edge pixel is half covered, 8 of 16 samples: a = 255 - 128 = 127, and (255 x 127 + 127) /
  // 255 gives 127. A corner has 4 samples, a = 191, which gives 191. Inverted over 0 the results
  // are 255 - 127 = 128 and 255 - 191 = 64.
  struct Case {
    bool inverted;
    uint8_t before;
    int inner, edge, corner;
  } const cases[] = {{false, 255, 0, 127, 191}, {true, 0, 255, 128, 64}};
  for (Case const& c : cases) {
    Fill(c.before);
    Rect const r = Render(Outline({{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}},
                                  kFrisketRendered | (c.inverted ? kFrisketInverted : 0)));
    EXPECT_EQ(Edges(r), (std::array<short, 4>{5, 5, 16, 16}));
    int inner = 0, edge = 0, corner = 0;
    for (int y = 5; y <= 15; ++y)
      for (int x = 5; x <= 15; ++x) {
        // 0 for the 9 x 9 inner pixels, 1 for the 4 x 9 along the sides, 2 for the four corners;
        // 81 + 36 + 4 is the whole 11 x 11 block.
        int const borders = (x == 5 || x == 15) + (y == 5 || y == 15);
        int const expected = borders == 0 ? c.inner : borders == 1 ? c.edge : c.corner;
        EXPECT_EQ(Mask(x, y), expected) << x << "," << y << (c.inverted ? " inverted" : "");
        (borders == 0 ? inner : borders == 1 ? edge : corner) += Mask(x, y) == expected;
      }
    EXPECT_EQ(inner, 81);
    EXPECT_EQ(edge, 36);
    EXPECT_EQ(corner, 4);
    EXPECT_EQ(Mask(4, 10), c.before);
    EXPECT_EQ(Mask(16, 10), c.before);
  }
}

TEST_F(FrisketRendering, CoverageAndMergeFormulas) {
  // t is the mask before, k the number of covered samples from 0 to 16. With t 100 and k 8, a is
  // 127 and (12700 + 127) / 255 is 50. k 0 leaves the mask as it was, and k 16 selects or
  // deselects fully.
  struct Cover {
    int t, k;
    bool inverted;
    int expected;
  } const covers[] = {{255, 16, false, 0},  {255, 8, false, 127}, {255, 4, false, 191}, {255, 15, false, 15},
                      {255, 1, false, 239}, {100, 8, false, 50},  {0, 16, true, 255},   {0, 8, true, 128},
                      {0, 15, true, 240},   {200, 0, false, 200}};
  for (Cover const& c : covers)
    EXPECT_EQ(mask_after_coverage(uint8_t(c.t), c.k, c.inverted), c.expected) << c.t << " k " << c.k;
  // Here s is a coverage from 0 to 255. It scales what is left of the mask, 100 x (255 - 51) / 255
  // = 80; inverted, it scales the distance to 255, so 155 becomes 124 and the result is 131.
  struct Merge {
    int t, s;
    bool inverted;
    int expected;
  } const merges[] = {{200, 255, false, 0}, {200, 255, true, 255}, {200, 0, false, 200},  {200, 0, true, 200},
                      {100, 51, false, 80}, {100, 51, true, 131},  {255, 128, false, 127}};
  for (Merge const& m : merges)
    EXPECT_EQ(mask_after_merge(uint8_t(m.t), m.s, m.inverted), m.expected) << m.t << " s " << m.s;
}

// Two squares in one outline, overlapping in (10..20)^2: covered twice there.
TEST_F(FrisketRendering, AFigureEightByBothRules) {
  for (bool winding : {false, true}) {
    Fill(255);
    // Both squares run the same way round, so the overlap has winding number 2, which is inside by
    // the winding rule and outside by the even-odd one. The link from (0, 0) to (10, 10) is walked
    // once in each direction and adds no area.
    Render(Outline(
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}},
        kFrisketRendered | (winding ? kFrisketWinding : 0)));
    EXPECT_EQ(Mask(15, 15), winding ? 0 : 255) << "overlap, winding " << winding;
    EXPECT_EQ(Mask(5, 5), 0);
    EXPECT_EQ(Mask(25, 25), 0);
    EXPECT_EQ(Mask(25, 5), 255);
    EXPECT_EQ(Mask(5, 25), 255);
  }
}

TEST_F(FrisketRendering, PathsOutsideThePictureWriteNothing) {
  // Left of and above the picture, right of it, below it, and one inside the picture but without
  // area, since its three points lie on one line.
  std::vector<frisket*> const outside = {Outline({{-50, -50}, {-40, -50}, {-40, -40}, {-50, -40}}),
                                         Outline({{70, 5}, {90, 5}, {90, 15}, {70, 15}}),
                                         Outline({{5, 50}, {15, 50}, {15, 60}, {5, 60}}),
                                         Outline({{5, 5}, {15, 5}, {15, 5}})};
  for (frisket* f : outside) EXPECT_EQ(Edges(Render(f)), (std::array<short, 4>{0, 0, 0, 0}));
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(Row(y, 0, kWidth), std::string(kWidth, '.'));
}

TEST_F(FrisketRendering, APathAcrossTheEdgeIsClipped) {
  Rect const r = Render(Outline({{-5, 30}, {70, 30}, {70, 50}, {-5, 50}}));
  EXPECT_EQ(Edges(r), (std::array<short, 4>{30, 0, 40, 60}));
  EXPECT_EQ(Row(39, 0, kWidth), std::string(kWidth, '#'));
  EXPECT_EQ(Row(29, 0, kWidth), std::string(kWidth, '.'));
}

// 26 teeth cross every sub-scanline through them 52 times: each tooth is drawn.
TEST_F(FrisketRendering, ACombOfMoreThanFiftyCrossingsDrawsEveryTooth) {
  // The outline starts at the lower left of the comb's back, which lies between y 10 and 12. Each
  // tooth is one pixel wide from x = 2i, with a gap of one pixel after it.
  std::vector<std::pair<double, double>> pts = {{0, 12}};
  for (int i = 0; i < 26; ++i) {
    double const x = 2 * i;
    // The last tooth's right side runs on to 12, so the closing line back to (0, 12) forms the
    // straight bottom.
    pts.insert(pts.end(), {{x, 0}, {x + 1, 0}, {x + 1, i == 25 ? 12.0 : 10.0}});
    if (i < 25) pts.push_back({x + 2, 10});
  }
  frisket* f = new frisket;
  f->flags = kFrisketRendered;
  f->npoints = int16_t(pts.size());
  // npoints leaves the closing point out, but the store holds it: one more pair of 32-bit values,
  // filled by the modulo when i reaches the size.
  f->points = static_cast<int32_t*>(std::malloc(8 * (pts.size() + 1)));
  for (std::size_t i = 0; i <= pts.size(); ++i) {
    f->points[2 * i] = frisket_test::Fx(pts[i % pts.size()].first);
    f->points[2 * i + 1] = frisket_test::Fx(pts[i % pts.size()].second);
  }
  // The same path is drawn by both rules, so it goes straight to render_frisket and is freed after
  // the loop.
  for (bool winding : {false, true}) {
    Fill(255);
    f->flags = kFrisketRendered | (winding ? kFrisketWinding : 0);
    frisket_bounds(f);
    Rect r;
    ASSERT_TRUE(render_frisket(doc, f, false, &r));
    std::string teeth;
    for (int i = 0; i < 26; ++i) teeth += "#.";
    EXPECT_EQ(Row(5, 0, 52), teeth) << "winding " << winding;
    EXPECT_EQ(Row(11, 0, 52), std::string(51, '#') + '.');
  }
  freefrisket(f);
}

TEST_F(FrisketRendering, TheQueueOrderDecides) {
  struct Case {
    bool inverted_first;
    int overlap;
  } const cases[] = {{false, 255}, {true, 0}};
  for (Case const& c : cases) {
    Fill(255);
    queue q;
    initqueue(&q);
    frisket* outline = Outline({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    // Drawn second, the inverted square deselects columns 10 to 19 again. Drawn first, it finds
    // nothing selected there, and the outline then selects the overlap.
    frisket* cut = Outline({{10, 0}, {30, 0}, {30, 20}, {10, 20}}, kFrisketRendered | kFrisketInverted);
    insqueue(q.prev, c.inverted_first ? cut : outline);
    insqueue(q.prev, c.inverted_first ? outline : cut);
    frisket_bounds_queue(&q, false);
    Rect r;
    render_frisket_queue(doc, &q, &r);
    EXPECT_EQ(Mask(15, 10), c.overlap);
    EXPECT_EQ(Mask(5, 10), 0);
    EXPECT_EQ(Mask(25, 10), 255);
    EXPECT_EQ(Edges(r), (std::array<short, 4>{0, 0, 20, 30}));
    free_frisket_queue(&q);
  }
}

TEST_F(FrisketRendering, TheQueueSkipsWhatIsNotRenderedAndEntersGroups) {
  queue q;
  initqueue(&q);
  // The representative and control-point flags keep a path out even though it is marked rendered;
  // the third path lacks the rendered flag. Only the group's member at columns 30 to 34 is drawn.
  insqueue(q.prev, Outline({{0, 0}, {5, 0}, {5, 5}, {0, 5}}, kFrisketRendered | kFrisketRepresentative));
  insqueue(q.prev, Outline({{10, 0}, {15, 0}, {15, 5}, {10, 5}}, kFrisketRendered | kFrisketControlPoints));
  insqueue(q.prev, Outline({{20, 0}, {25, 0}, {25, 5}, {20, 5}}, kFrisketSelected));
  insqueue(q.prev, frisket_test::Group({Outline({{30, 0}, {35, 0}, {35, 5}, {30, 5}})}));
  frisket_bounds_queue(&q, false);
  Rect r;
  EXPECT_TRUE(render_frisket_queue(doc, &q, &r));
  EXPECT_EQ(Row(2, 0, 40), std::string(30, '.') + "#####.....");
  free_frisket_queue(&q);
}

TEST_F(FrisketRendering, TheCurrentDocumentKeepsBoundsFlagsAndMarquee) {
  canvas::main_buffer = doc;
  doc->mask_selection = 1;
  insqueue(doc->friskets.prev, Outline({{-4, 30}, {8, 30}, {8, 50}, {-4, 50}}));
  frisket_bounds_queue(&doc->friskets, false);
  Rect r;
  EXPECT_TRUE(render_frisket_queue(doc, &doc->friskets, &r));
  EXPECT_EQ(Edges(doc->selection_bounds), (std::array<short, 4>{30, 0, 40, 8}));
  EXPECT_EQ(doc->selection_rendered, 1);
  EXPECT_EQ(doc->mask_selection, 0);
  EXPECT_FALSE(emptyqueue(mask_outline(doc))) << "the marquee was traced";
  free_frisket_queue(&doc->friskets);
}

TEST_F(FrisketRendering, WithoutMemoryTheDocumentSaysWhatItsMaskHolds) {
  canvas::main_buffer = doc;
  // Stale bounds, so that the zeros expected below show a reset. Every path allocation then fails,
  // yet the mask stays unselected and the flags say that nothing is rendered, which keeps the
  // document's state in step with its pixels.
  doc->selection_bounds = Rect{1, 2, 3, 4};
  selection_state.frisket_memory = [](std::size_t) -> void* { return nullptr; };
  insqueue(doc->friskets.prev, Outline({{0, 0}, {8, 0}, {8, 8}, {0, 8}}));
  frisket_bounds_queue(&doc->friskets, false);
  Rect r;
  EXPECT_FALSE(render_frisket_queue(doc, &doc->friskets, &r));
  EXPECT_EQ(alerts, std::vector<short>{kAlertOutOfMemory});
  EXPECT_EQ(doc->selection_rendered, 0);
  EXPECT_EQ(doc->mask_selection, 0);
  EXPECT_EQ(Edges(doc->selection_bounds), (std::array<short, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Mask(4, 4), 255);
  free_frisket_queue(&doc->friskets);
}

TEST_F(FrisketRendering, WithoutFeatheringARadiusRendersHardEdged) {
  frisket* f = Outline({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  // The radius is set, but SetUp left the feathering hook null, so columns 5 to 14 come out fully
  // selected without a soft rim.
  f->feather_radius = frisket_test::Fx(3);
  frisket_bounds(f);
  Rect r;
  EXPECT_TRUE(render_frisket_and_feather(doc, f, &r));
  EXPECT_EQ(Row(10, 3, 17), "..##########..");
  freefrisket(f);
}

// Feathering a document's path goes through the scratch store; the wet paint kept there stays.
TEST_F(FrisketRendering, AFeatheredPathSoftensItsEdgeAndKeepsTheWetPaint) {
  selection_effect_hooks().feather_frisket_rendering = box_soften;
  ASSERT_TRUE(make_picture_plane(doc, kWetPlane, 0x01020304, kTileDataColour));
  IPictureDatabase* const wet = doc->wet_db;
  struct Case {
    bool inverted;
    uint8_t before;
  } const cases[] = {{false, 255}, {true, 0}};
  for (Case const& c : cases) {
    Fill(c.before);
    frisket* f =
        Outline({{5, 5}, {15, 5}, {15, 15}, {5, 15}}, kFrisketRendered | (c.inverted ? kFrisketInverted : 0));
    f->feather_radius = frisket_test::Fx(1);
    frisket_bounds(f);
    Rect r;
    EXPECT_TRUE(render_frisket_and_feather(doc, f, &r));
    EXPECT_EQ(Edges(r), (std::array<short, 4>{4, 4, 16, 16}));
    EXPECT_EQ(f->flags & kFrisketInverted, c.inverted ? kFrisketInverted : 0) << "the flag comes back";
    // Across the edge the values fall off: outside, one third, two thirds, inside.
    std::vector<int> across;
    // Row 10 is far from the corners, so only columns matter. The box around column 4 holds three
    // inside pixels of nine, coverage 85, which leaves 255 - 85 = 170; column 5 holds six,
    // coverage 170, which leaves 85.
    for (int x = 3; x <= 7; ++x) across.push_back(Mask(x, 10));
    std::vector<int> const expected =
        c.inverted ? std::vector<int>{0, 85, 170, 255, 255} : std::vector<int>{255, 170, 85, 0, 0};
    EXPECT_EQ(across, expected) << (c.inverted ? "inverted" : "adds");
    freefrisket(f);
    EXPECT_EQ(static_cast<IPictureDatabase*>(doc->wet_db), wet) << "the live wet store is back";
    uint32_t w = 0;
    doc->wet_db->pb_get(10, 10, 1, &w);
    EXPECT_EQ(w, 0x01020304u);
  }
}

// Samples counted directly, edge by edge and sub-scanline by sub-scanline, with the sampling
// rules of the scan converter but none of its machinery (no buckets, no active list, no runs).
std::vector<int> ReferenceSamples(std::vector<std::pair<double, double>> const& pts, bool winding) {
  std::vector<int> k(std::size_t(kWidth) * kHeight, 0);
  // Cuts to 16.16, holds the value between 0 and 16383 and counts in quarter pixels: 2.5 gives 10
  // x 65536. Points left of or above the picture thus move onto its edge before any line is drawn.
  auto sub = [](double px) { return double(std::clamp<int64_t>(int64_t(px * 65536), 0, 0x3FFF0000)) * 4; };
  for (int sy = 0; sy < kHeight * 4; ++sy) {
    std::vector<std::pair<int64_t, int>> xs;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      auto const& a = pts[i];
      auto const& b = pts[(i + 1) % pts.size()];
      double const ay = sub(a.second), by = sub(b.second), ax = sub(a.first), bx = sub(b.first);
      if (ay == by) continue;
      bool const up = by < ay;
      double const ty = up ? by : ay, bot = up ? ay : by, tx = up ? bx : ax, btx = up ? ax : bx;
      // An edge takes the sub-scanlines from its top, rounded up, to just before its bottom, so a
      // vertex where one edge ends and the next goes on downward is counted once. From 8 to 12 it
      // takes 8, 9, 10 and 11.
      if (std::ceil(ty / 65536) > sy || double(sy) * 65536 >= bot) continue;
      double const x = tx + (btx - tx) * (double(sy) * 65536 - ty) / (bot - ty);
      xs.push_back({int64_t(std::ceil(x / 65536)), up ? -1 : 1});
    }
    std::stable_sort(xs.begin(), xs.end(), [](auto const& l, auto const& r) { return l.first < r.first; });
    int count = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      count += xs[i].second;
      // Even-odd: the spans after the first, third and fifth crossing and so on are inside.
      // Winding: the spans where the directions do not cancel out.
      bool const inside = winding ? count != 0 : (i % 2 == 0);
      if (!inside) continue;
      // Both ends are held to the picture's 240 samples across, so samples outside it are not
      // counted.
      for (int64_t x = std::max<int64_t>(0, xs[i].first); x < std::min<int64_t>(xs[i + 1].first, kWidth * 4);
           ++x)
        ++k[std::size_t(sy / 4) * kWidth + std::size_t(x / 4)];
    }
  }
  return k;
}

// Random outlines, partly outside the picture, by both rules, against the direct count: whole
// pixels agree exactly; an edge pixel may differ by one sample where a crossing falls within
// rounding of a sample.
TEST_F(FrisketRendering, RandomOutlinesAgreeWithADirectCount) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> x(-6.0, kWidth + 6.0), y(-6.0, kHeight + 6.0);
  for (int round = 0; round < 12; ++round) {
    std::vector<std::pair<double, double>> pts(std::size_t(5 + round * 3));
    // Eighths of a pixel are exact in 16.16, so the path and the reference start from identical
    // coordinates.
    for (auto& p : pts) p = {std::round(x(random) * 8) / 8, std::round(y(random) * 8) / 8};
    for (bool winding : {false, true}) {
      Fill(255);
      frisket* f = new frisket;
      f->flags = kFrisketRendered | (winding ? kFrisketWinding : 0);
      f->npoints = int16_t(pts.size());
      f->points = static_cast<int32_t*>(std::malloc(8 * (pts.size() + 1)));
      for (std::size_t i = 0; i <= pts.size(); ++i) {
        f->points[2 * i] = int32_t(pts[i % pts.size()].first * 65536);
        f->points[2 * i + 1] = int32_t(pts[i % pts.size()].second * 65536);
      }
      Render(f);
      std::vector<int> const expected = ReferenceSamples(pts, winding);
      int off_by_one = 0, partial = 0;
      for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
          int const m = Mask(px, py);
          // Inverts the coverage values: 127 gives 128 / 16 = 8. Zero needs its own case, because
          // 255 / 16 would give 15 instead of 16.
          int const got = m == 0 ? 16 : (255 - m) / 16;
          int const want = expected[std::size_t(py) * kWidth + std::size_t(px)];
          partial += want > 0 && want < 16;
          if (got == want) continue;
          ASSERT_EQ(std::abs(got - want), 1) << "round " << round << " pixel " << px << "," << py;
          ++off_by_one;
        }
      // Two pixels, or one in fifty of the partly covered ones if that is more: 300 of them allow
      // 6.
      EXPECT_LE(off_by_one, std::max(2, partial / 50)) << "round " << round << " winding " << winding;
    }
  }
}

}  // namespace
