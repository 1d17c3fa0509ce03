// The tessellation's sites: the random actions repeat from the dialog's fixed seed, a drag lays a
// site every 5 pixels with the leftover distance carried between samples, a Ctrl drag lays pairs
// either side of the path and a Ctrl click nothing, a path turning back on itself keeps its turning
// sample, sites off the canvas are dropped, the spacing test lets the first candidate in untested
// and keeps the rest apart, and the overlay's lines for each display mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "effects/effect_document.h"
#include "effects/paint/Tessellation.h"
#include "raster/RandomStreams.h"

namespace {

constexpr int kW = 200, kH = 120;

class TessellationSitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_seed = rnd_seed();
    ASSERT_TRUE(tessellation_open(kW, kH));
  }
  void TearDown() override {
    tessellation_close();
    set_rnd_state(saved_seed, true);
  }
  // The sites inserted, as their positions.
  static std::set<std::pair<double, double>> Sites() {
    std::set<std::pair<double, double>> out;
    Subdivision* s = tessellation_state().s;
    for (queue* q = s->edges.next; q != &s->edges; q = q->next)
      for (int k : {0, 2}) {
        Point2 const& p = reinterpret_cast<_QuadEdge*>(q)->e[k].org;
        out.insert({p.x, p.y});
      }
    return out;
  }
  // A drag through whole picture pixels (the window the same), ten ticks between samples; the
  // sites it laid in pixels.
  static std::vector<std::pair<double, double>> Drag(std::vector<std::pair<int, int>> const& path,
                                                     bool pairs) {
    std::vector<std::pair<double, double>> laid;
    SiteStroke stroke(pairs, [&](int32_t x, int32_t y) { laid.push_back({x / 65536.0, y / 65536.0}); });
    long ticks = 0;
    for (auto [x, y] : path) stroke.sample(x * 65536, y * 65536, x, y, ticks += 10);
    stroke.finish();
    return laid;
  }
  int32_t saved_seed = 0;
};

using Laid = std::vector<std::pair<double, double>>;

TEST_F(TessellationSitesTest, RandomGivesTheSameSitesEachTimeTheDialogOpens) {
  int const first = tessellation_action(kSitesRandom, nullptr);
  auto const sites = Sites();
  EXPECT_GT(first, 400);  // nearly all candidates fall inside the initial triangle
  EXPECT_EQ(tessellation_state().nodes, first);
  // Somewhere else the stream moved on.
  for (int i = 0; i < 37; ++i) FixRand();
  ASSERT_TRUE(tessellation_open(kW, kH));
  EXPECT_EQ(tessellation_state().nodes, 0);
  EXPECT_EQ(tessellation_action(kSitesRandom, nullptr), first);
  EXPECT_EQ(Sites(), sites);
  // Random candidates may lie up to 20 pixels off the canvas.
  bool off = false;
  for (auto [x, y] : sites) off = off || x < 0 || y < 0 || x >= kW || y >= kH;
  EXPECT_TRUE(off);
}

TEST_F(TessellationSitesTest, ClearGoesBackToTheInitialTriangle) {
  tessellation_action(kSitesRandom, nullptr);
  EXPECT_EQ(tessellation_action(kSitesClear, nullptr), 0);
  EXPECT_EQ(tessellation_state().nodes, 0);
  EXPECT_EQ(Sites().size(), 3u);
}

TEST_F(TessellationSitesTest, DragsLaySitesEveryFivePixels) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> path;
    bool pairs;
    Laid laid;
  } const cases[] = {
      {"a click lays one site", {{10, 10}}, false, {{10, 10}}},
      {"shorter than the spacing after the first site", {{10, 10}, {13, 10}}, false, {{10, 10}}},
      // No segment is 5 pixels long: the distance left over from each carries into the next.
      {"the leftover carries", {{10, 10}, {13, 10}, {16, 10}, {19, 10}}, false, {{10, 10}, {15, 10}}},
      {"a straight drag",
       {{10, 10}, {14, 10}, {18, 10}, {22, 10}, {26, 10}},
       false,
       {{10, 10}, {15, 10}, {20, 10}, {25, 10}}},
      // a and c at the same point leave b unsmoothed (its distance from a line of no length).
      {"a path turning back",
       {{10, 10}, {20, 10}, {10, 10}},
       false,
       {{10, 10}, {15, 10}, {20, 10}, {15, 10}, {10, 10}}},
      {"a Ctrl click lays nothing", {{10, 10}}, true, {}},
      {"a Ctrl drag lays pairs 2 pixels either side",
       {{10, 10}, {14, 10}, {20, 10}},
       true,
       {{15, 12}, {15, 8}, {20, 12}, {20, 8}}},
      {"a vertical Ctrl drag", {{50, 20}, {50, 30}}, true, {{48, 25}, {52, 25}, {48, 30}, {52, 30}}},
      {"off the canvas nothing is laid", {{-30, 10}, {-20, 10}, {-10, 10}}, false, {}},
      {"laid once the drag enters the canvas", {{-7, 10}, {-2, 10}, {3, 10}}, false, {{3, 10}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(tessellation_clear());
    Laid const laid = Drag(c.path, c.pairs);
    EXPECT_EQ(laid, c.laid);
    std::set<std::pair<double, double>> distinct(laid.begin(), laid.end());
    EXPECT_EQ(tessellation_state().nodes, int(distinct.size()));
  }
}

TEST_F(TessellationSitesTest, EvenSitesAreSpacedAndRepeatable) {
  // Without sites the first candidate goes in untested; the rest must keep their distance, so
  // the action stops well short of its 500 and every site is one the count shows.
  int const added = tessellation_action(kSitesEven, nullptr);
  EXPECT_GT(added, 1);
  EXPECT_LT(added, kEvenMostSites);
  EXPECT_EQ(tessellation_state().nodes, added);
  auto const sites = Sites();
  ASSERT_TRUE(tessellation_open(kW, kH));
  EXPECT_EQ(tessellation_action(kSitesEven, nullptr), added);
  EXPECT_EQ(Sites(), sites);
  // On top of random sites it adds at most its 500.
  tessellation_action(kSitesRandom, nullptr);
  int const before = tessellation_state().nodes;
  int const more = tessellation_action(kSitesEven, nullptr);
  EXPECT_LE(more, kEvenMostSites);
  EXPECT_EQ(tessellation_state().nodes, before + more);
}

TEST_F(TessellationSitesTest, WeightedActionsNeedACloneSource) {
  tessellation_action(kSitesRandom, nullptr);
  auto const sites = Sites();
  for (short action : {kSitesDark, kSitesLight}) {
    EXPECT_EQ(tessellation_action(action, nullptr), 0);
    EXPECT_EQ(Sites(), sites);
  }
}

TEST_F(TessellationSitesTest, TheOverlayOfEachMode) {
  ASSERT_TRUE(tessellation_site(100 * 65536, 50 * 65536));
  Subdivision* s = tessellation_state().s;
  TessellationState const& t = tessellation_state();
  EXPECT_EQ(tessellation_lines(s, 1).size(), 6u) << "each edge once";
  // The corners of the three triangles around the site: their centroids and circumcentres.
  Point2 const site{100, 50};
  std::pair<Point2, Point2> const sides[] = {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
  for (short mode : {2, 3}) {
    SCOPED_TRACE(mode);
    std::vector<Point2> corners;
    for (auto [p, q] : sides) {
      Point2 c;
      if (mode == 2) circumcenter(p, q, site, &c);
      else gravitycenter(p, q, site, &c);
      corners.push_back(c);
    }
    auto same = [](Point2 const& p, Point2 const& q) {
      return std::abs(p.x - q.x) < 1e-6 && std::abs(p.y - q.y) < 1e-6;
    };
    // Each of the site's three cell edges is drawn, within the rings around the outer corners
    // (which stop where the outside begins, so no ring closes).
    for (int i = 0; i < 3; ++i) {
      Point2 const& p = corners[size_t(i)];
      Point2 const& q = corners[size_t((i + 1) % 3)];
      bool drawn = false;
      for (auto const& l : tessellation_lines(s, mode)) {
        EXPECT_GE(l.size(), 2u);
        for (std::size_t k = 0; k + 1 < l.size(); ++k)
          drawn = drawn || (same(l[k], p) && same(l[k + 1], q)) || (same(l[k], q) && same(l[k + 1], p));
      }
      EXPECT_TRUE(drawn) << i;
    }
  }
}

// The weighted actions over a clone source black on the left and white on the right: Dark packs
// the sites on the black half, Light on the white one.
class WeightedSitesTest : public effecttest::EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    saved_seed = rnd_seed();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0x000000 : 0xFFFFFF);
  }
  void TearDown() override {
    tessellation_close();
    set_rnd_state(saved_seed, true);
    EffectDocument::TearDown();
  }
  // The sites on the canvas's left and right halves.
  static std::pair<int, int> Halves() {
    std::pair<int, int> n{0, 0};
    Subdivision* s = tessellation_state().s;
    std::set<std::pair<double, double>> seen;
    for (queue* q = s->edges.next; q != &s->edges; q = q->next)
      for (int k : {0, 2}) {
        Point2 const& p = reinterpret_cast<_QuadEdge*>(q)->e[k].org;
        if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight || !seen.insert({p.x, p.y}).second)
          continue;
        (p.x < kWidth / 2 ? n.first : n.second) += 1;
      }
    return n;
  }
  int32_t saved_seed = 0;
};

TEST_F(WeightedSitesTest, DarkAndLightPackTheSitesWhereTheyAsk) {
  struct Case {
    short action;
    bool left_denser;
  } const cases[] = {{kSitesDark, true}, {kSitesLight, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.action);
    ASSERT_TRUE(tessellation_open(kWidth, kHeight));
    // Without sites every candidate after the first fails the spacing test (the count is 0):
    // at most the first goes in.
    EXPECT_LE(tessellation_action(c.action, doc), 1);
    ASSERT_TRUE(tessellation_clear());
    ASSERT_TRUE(tessellation_site(kWidth / 2 * 65536, kHeight / 2 * 65536));
    int const added = tessellation_action(c.action, doc);
    EXPECT_GT(added, 10);
    auto const [left, right] = Halves();
    if (c.left_denser) EXPECT_GT(left, 2 * right);
    else EXPECT_GT(right, 2 * left);
  }
}

}  // namespace
