// Rake strokes and the dab of paint through a recording store: the bristles' places on the rake,
// their contact as the rake turns, the first dab of a bristle that regains contact, the jump that
// paints nothing, the colour the bristles are loaded with, the bristle count and contact angle held
// to what the block and the division allow; the dab of paint's size, its nozzle item without
// stepping, and the colours it gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "brushengine/DabOfPaint.h"
#include "brushengine/Rake.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/PenProcedures.h"
#include "picture/model/Canvas.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kHalfTurn = 205888;

struct Laid {
  Point pt;
  uint32_t colour;
};
std::vector<Laid> laid;
void RecordingStore(void*, Point pt, void*, void*, BrushStateRec* s) { laid.push_back({pt, s->cur_color}); }

uint32_t under_colour = 0x00102030u;
uint32_t LoadPixelLayer(picture*, PictureLayerType, short, short) { return under_colour; }

// A host with one built 3 x 3 dab, a 400 x 400 document as the drawing picture and the recording
// store; a rake of the given bristles with no width, so that every bristle walks the input path.
struct RakeHost : TestHost {
  RakeHost() {
    bdef.stroke_type = 2;
    bdef.advance = 0.25f;
    bdef.min_advance = 1.0f;
    bdef.resat = 1;
    bdef.grain = 1;
    bdef.opacity = 1;
    bdef.radius = 4;
    bdef.njitter = 2;
    bdef.contact_angle = float(std::numbers::pi / 2);
    bdef.bristle_scale = 0;
    target.height = target.width = 400;
    target.is_document = true;
    main_drawing_picture = &target;
    pen.nrows = pen.ncols = 3;
    pen.row_origin = pen.col_origin = 1;
    pen_handle = &pen;
    set.radius = 2 * kOne;
    set.nphases = 1;
    set.phase_pens[0] = &pen_handle;
    sets[0] = &set;
    pen_vector = sets;
    nvector = 1;
    functions.load_pixel_layer = LoadPixelLayer;
    Install();
    set_storeproc(RecordingStore);
    for (int i = 0; i < 4; ++i) pdef_backwards[i] = (i == 0 || i == 3) ? kOne : 0;
    params.stroke_direc = &stroke_direc;
    laid.clear();
    EXPECT_TRUE(init_bristles());
  }

  static BrushSavePnt At(double x, double y) {
    BrushSavePnt p;
    p.x = int32_t(std::lround(x * kOne));
    p.y = int32_t(std::lround(y * kOne));
    p.pressure = kOne;
    return p;
  }
  void First(double x, double y) {
    points.push_back(At(x, y));
    BrushEngine_brush_first_point(&points.back(), params, clone, false);
  }
  void Next(double x, double y) {
    points.push_back(At(x, y));
    BrushEngine_brush_next_point(&points.back(), params, clone, false);
  }

  picture target;
  pen_header pen;
  pen_header* pen_handle = nullptr;
  aa_pen set;
  aa_pen* sets[1] = {};
  StrokeParams params;
  StructuredCloneParams clone;
  std::vector<BrushSavePnt> points = std::vector<BrushSavePnt>(0);
  ScopedRestore<int32_t> keep_last{last_dir};
  ScopedRestore<int32_t> keep_cur{cur_dir};
  int32_t saved_backwards[4] = {pdef_backwards[0], pdef_backwards[1], pdef_backwards[2], pdef_backwards[3]};
  ~RakeHost() {
    for (int i = 0; i < 4; ++i) pdef_backwards[i] = saved_backwards[i];
  }
  RakeHost(const RakeHost&) = delete;
};

TEST(Rake, BristlesStandAroundTheRakeHeldToTheBlock) {
  // Bristle i of n stands at i / n of a full turn; a count of 0 or above 30 from a variant file is
  // held to 1 .. 30, so the block of 30 is never overrun and nothing divides by 0.
  struct Case {
    int16_t njitter;
    int count;
  };
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{0, 1}, Case{40, 30}, Case{-3, 1}}) {
    RakeHost host;
    host.bdef.njitter = c.njitter;
    make_bristles();
    EXPECT_EQ(bristle_count(), c.count) << c.njitter;
    for (int i = 0; i < c.count; ++i)
      EXPECT_NEAR(bristles()[i].rake_angle, 411776.0 * i / c.count, 1) << i;  // a turn, 16.16
  }
}

TEST(Rake, OneBristleInContactPaintsAlongThePath) {
  RakeHost host;
  host.bdef.njitter = 1;
  host.First(10, 10);
  host.Next(30, 10);
  // The first dab at the bristle's start, then dabs at the spacing: max(2 x 0.25, 1) = 1 pixel.
  ASSERT_FALSE(laid.empty());
  EXPECT_EQ(laid.front().pt.h, 10);
  for (const Laid& l : laid) EXPECT_EQ(l.pt.v, 10);
  EXPECT_GE(laid.size(), 20u);
}

TEST(Rake, TurnDecidesHowFarTheRakeFollowsTheStroke) {
  // Right, then straight down: with turn 0 the rake stays put; with turn 1 it turns by the quarter
  // turn the stroke made; with 0.5 by half of it.
  struct Case {
    float turn;
    int32_t cur;
  };
  for (const Case c : {Case{0, 0}, Case{1, 102944}, Case{0.5f, 51472}}) {
    RakeHost host;
    host.bdef.turn = c.turn;
    host.First(10, 10);
    host.Next(30, 10);
    host.Next(30, 30);
    EXPECT_NEAR(cur_dir, c.cur, 2) << c.turn;
  }
}

TEST(Rake, ABristleThatRegainsContactFirstDabsWhereItWas) {
  // Two bristles at 0 and half a turn, a contact angle of a quarter turn: going right only bristle
  // 0 touches. Going back left with turn 1 the rake turns by half a turn: bristle 1 touches now,
  // and its first dab lands at its previous place, (30, 10), before it walks back.
  RakeHost host;
  host.bdef.turn = 1;
  host.First(10, 10);
  host.Next(30, 10);
  EXPECT_EQ(bristles()[0].painting, 1);
  EXPECT_EQ(bristles()[1].painting, 0);
  const size_t before = laid.size();
  host.Next(10, 10);
  EXPECT_NEAR(std::abs(cur_dir), kHalfTurn, 2);
  EXPECT_EQ(bristles()[1].painting, 1);
  bool first_dab_at_previous = false;
  for (size_t i = before; i < laid.size(); ++i)
    if (laid[i].pt.h == 30 && laid[i].pt.v == 10) first_dab_at_previous = true;
  EXPECT_TRUE(first_dab_at_previous);
}

TEST(Rake, ABristleThatJumpsPaintsNothingForTheSegment) {
  // A wide rake (bristle_scale 5 x radius 4 = 20 pixels) of four bristles, all touching (contact
  // angle a half turn). Going right, bristle 0 stands on the path and bristle 2 at 20 x pi pixels
  // across it; one pixel back to the left the rake turns half a turn, so those two swap sides of
  // the path: each moves about 63 pixels for a 1-pixel segment and paints nothing. Bristles 1 and
  // 3 keep their side (the offset and the perpendicular both turn over) and move 1 pixel.
  RakeHost host;
  host.bdef.njitter = 4;
  host.bdef.turn = 1;
  host.bdef.contact_angle = float(std::numbers::pi);
  host.bdef.bristle_scale = 5;
  host.First(100, 100);
  host.Next(110, 100);
  host.Next(109, 100);
  const int contact[4] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    const bristle& b = bristles()[i];
    EXPECT_EQ(b.current.contact, contact[i]) << i;
    if (!contact[i]) {
      EXPECT_EQ(b.current.opacity, 0) << i;
    }
  }
}

TEST(Rake, ContactAngleOfZeroIsHeldAboveZero) {
  RakeHost host;
  host.bdef.contact_angle = 0;
  host.bdef.njitter = 2;
  host.First(10, 10);
  host.Next(30, 10);
  // Only the bristle exactly on the rake's direction touches: s = 0 for it, huge for the other.
  EXPECT_EQ(bristles()[0].current.contact, 1);
  EXPECT_EQ(bristles()[1].current.contact, 0);
}

TEST(Rake, ResaturationDecidesTheLoadedColour) {
  // resat 1: the current colour; resat 0: the colour under the first point; between: the mix.
  struct Case {
    float resat;
    uint32_t want;
  };
  for (const Case c : {Case{1, 0x00F0E0D0u}, Case{0, 0x00102030u}}) {
    RakeHost host;
    host.bsr.cur_color = 0x00F0E0D0u;
    host.bdef.resat = c.resat;
    host.bdef.njitter = 1;
    host.First(10, 10);
    EXPECT_EQ(bristles()[0].base_color, c.want) << c.resat;
  }
}

TEST(DabOfPaint, SizeFromTheArgumentWithoutACloneSource) {
  // No dab set: cur_radius = radius x (min + (1 - min) x size); a "Clone" size animator without a
  // clone source keeps the given size.
  RakeHost host;
  host.bdef.stroke_type = 0;
  host.pen_vector = nullptr;
  host.nvector = 0;
  host.bdef.radius = 10;
  host.bdef.min_radius_fraction = 0.5f;
  host.bdef.radius_animator = kAnimatorClone;
  host.n_rad_steps = 4;
  long pos[2] = {50 * kOne, 50 * kOne};
  Rect out;
  dab_of_paint(pos, &out, kOne / 2, 0, kOne, kOne, 0, 0, 0, false, host.clone);
  EXPECT_EQ(host.cur_radius, int32_t(7.5 * kOne));
  EXPECT_TRUE(laid.empty());
}

TEST(DabOfPaint, LaysTheChosenDabAndGivesTheColoursBack) {
  RakeHost host;
  host.bdef.stroke_type = 0;
  host.bsr.cur_color = 0x00ABCDEFu;
  host.fore_rgb_color = 0x00ABCDEFu;
  long pos[2] = {50 * kOne + kOne / 2, 60 * kOne};
  Rect out;
  dab_of_paint(pos, &out, kOne, 0, kOne, kOne, 0, 0, 0, false, host.clone);
  ASSERT_EQ(laid.size(), 1u);
  // The 3 x 3 dab's rectangle about its hot spot.
  EXPECT_EQ(out.bottom - out.top, 3);
  EXPECT_EQ(out.right - out.left, 3);
  EXPECT_EQ(out.top, laid[0].pt.v - 1);
  EXPECT_EQ(out.left, laid[0].pt.h - 1);
  EXPECT_EQ(host.bsr.cur_color, 0x00ABCDEFu);
  EXPECT_EQ(host.fore_rgb_color, 0x00ABCDEFu);
  // A cloner without a clone source lays nothing.
  host.bdef.clone_sample = true;
  dab_of_paint(pos, &out, kOne, 0, kOne, kOne, 0, 0, 0, false, host.clone);
  EXPECT_EQ(laid.size(), 1u);
}

}  // namespace
