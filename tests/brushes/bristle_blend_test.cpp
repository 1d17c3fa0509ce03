// The blending bristle brush on a document: what the oil settings mean to a stroke, the sub-steps a
// long pen move is cut into (a radius of 0 included), clumping, the paint a bristle trades with a
// canvas and with an empty layer, blending, trail-off, the canvas sample, the colour grid a
// dirty-mode stroke hands to the mixer and the charge the next stroke takes from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "QuarterGrid.h"
#include "app/brushes/BrushEngineHooks.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/StoreFixture.h"
#include "brushes/BristleBlendBrush.h"
#include "brushes/BrushInit.h"
#include "brushes/NearestBristle.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "picture/records/UserMask.h"

namespace storetest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kTransparent = 0xFFFFFFFFu;  // a layer's empty pixel: top byte 255 transparent

// Writes down the length of every move the bristles are placed for.
class CountingBlend : public CBristleBlendBrush {
 public:
  using CBristleBlendBrush::CBristleBlendBrush;
  void ComputeBristles(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) override {
    if (previous && previous->point && current && current->point)
      moves.push_back(std::hypot(double(current->point->x - previous->point->x) / 65536,
                                 double(current->point->y - previous->point->y) / 65536));
    CBristleBlendBrush::ComputeBristles(previous, current, mirror);
  }
  std::vector<double> moves;
};

// What the mixer host entries saw and give.
struct FakeMixer {
  static inline std::vector<uint32_t> grid;
  static inline int handed = 0;
  static void Copy(uint32_t* colours) {
    grid.assign(colours, colours + kBlendGridSide * kBlendGridSide);
    ++handed;
  }
};

class BristleBlend : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    file = std::make_unique<OpenResourceFile>(
        OpenResourceFile::Write("bristle-blend", platform::MakeResType("PST2"), QuarterGrid()), true);
    rsrc = file->ref();
    host.context.application_rsrcid = &rsrc;
    BrushDefinition& d = host.bdef;
    d.dab_type = 24;
    d.radius = 6;
    d.min_radius_fraction = 1;
    d.feature_size = 1;
    d.opacity = 1;
    d.resat = 1;
    d.radius_animator = kAnimatorNone;
    d.angle_animator = kAnimatorNone;
    d.opacity_animator = kAnimatorNone;
    d.oil_load = 0.375f;
    d.oil_viscosity = 0.25f;
    d.oil_blend = 0.25f;
    d.oil_bristling = 1;
    d.oil_clumpiness = 0;
    d.oil_wetness = 0.5f;
    d.oil_trailoff = 0.5f;
    host.fore_rgb_color = 0x00FF0000u;
    FakeMixer::grid.clear();
    FakeMixer::handed = 0;
    host.functions.CopyTo2DMixerBrushWells = FakeMixer::Copy;
    host.Install();
    saved_hooks = anti_aliased_line_hooks();
    app::install_anti_aliased_line_hooks();
    globals.Init();
    globals.random->SetSeed(99);
  }
  void TearDown() override {
    anti_aliased_line_hooks() = saved_hooks;
    file.reset();
    StoreTest::TearDown();
  }

  template <class T = CBristleBlendBrush>
  std::unique_ptr<T> make(CBrushType slot = 19) {
    auto b = std::make_unique<T>(slot, &globals);
    EXPECT_TRUE(b->Init());
    b->SetUp();
    return b;
  }

  // A stroke through the points onto the picture (the document unless given); ended unless asked
  // not to, so that the bristles' state after the last step can be read.
  void paint(CBristleBlendBrush& b, const std::vector<std::array<double, 2>>& points, picture* p = nullptr,
             bool end = true) {
    b.SetUpStroke(p ? p : doc.get(), doc.get(), nullptr);
    BrushSavePnt prev{}, cur{};
    BrushTrackingState ps{&prev}, cs{&cur};
    bool first = true;
    for (const auto& q : points) {
      prev = cur;
      cur.x = int32_t(q[0] * 65536), cur.y = int32_t(q[1] * 65536), cur.pressure = 0x10000;
      b.PaintVector(&ps, &cs, first, false, false);
      first = false;
    }
    if (end) {
      CRect rest;
      b.EndStroke(rest);
    }
  }
  // A layer over the whole document with nothing on it.
  layer* empty_layer() {
    layer* l = make_layer(0, 0, kSide, kSide, 0);
    const std::vector<uint32_t> clear(kSide, kTransparent);
    for (int v = 0; v < kSide; ++v) l->color_db->pb_put(v, 0, kSide, clear.data());
    return l;
  }
  static std::vector<std::array<double, 2>> row(double x0, double x1, double y, double step) {
    std::vector<std::array<double, 2>> points;
    for (double x = x0; x <= x1 + 1e-9; x += step) points.push_back({x, y});
    return points;
  }
  static std::vector<float> amounts(const CBristleBlendBrush& b) {
    std::vector<float> out;
    for (int32_t i = 0; i < b.Speckles().bristleCount; ++i)
      out.push_back(b.Speckles().bristles[i].paintAmount);
    return out;
  }

  std::unique_ptr<OpenResourceFile> file;
  short rsrc = -1;
  AntiAliasedLineHooks saved_hooks;
  CBrushGlobals globals;
};

TEST_F(BristleBlend, SlotsNineteenAndTwentyMakeTheBlendTheSecondFlat) {
  for (CBrushType slot : {19, 20}) {
    const CBrushFactory factory = brush_factory(kBrushSlots[slot].brush_class);
    ASSERT_TRUE(factory) << slot;
    std::unique_ptr<CBrush> b(factory(slot, &globals));
    ASSERT_NE(dynamic_cast<CBristleBlendBrush*>(b.get()), nullptr) << slot;
    EXPECT_EQ(b->IsFlat(), slot == 20);
  }
}

TEST_F(BristleBlend, TheOilSettingsScaleIntoTheStrokesValues) {
  const struct {
    float load, viscosity, blend, wetness, trailoff;
    double capacity, v, b, w, t;
  } cases[] = {
      {0.375f, 0.25f, 0.25f, 0.5f, 0.5f, 1.125, 0.0025, 0.05, 0.05, 0.0031250 + 0.0005},
      {1, 1, 1, 1, 1, 3, 0.01, 0.2, 0.1, 0.0005},  // trail-off 1: the floor alone
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1005},
  };
  for (const auto& c : cases) {
    BrushDefinition d;
    d.oil_load = c.load, d.oil_viscosity = c.viscosity, d.oil_blend = c.blend;
    d.oil_wetness = c.wetness, d.oil_trailoff = c.trailoff;
    d.oil_dirty_mode = 1;
    const BlendStrokeValues v = blend_stroke_values(d);
    EXPECT_TRUE(v.dirty);
    EXPECT_NEAR(v.capacity, c.capacity, 1e-6);
    EXPECT_NEAR(v.viscosity, c.v, 1e-9);
    EXPECT_NEAR(v.blend, c.b, 1e-7);
    EXPECT_NEAR(v.wetness, c.w, 1e-7);
    EXPECT_NEAR(v.trailOff, c.t, 1e-9);
  }
}

TEST_F(BristleBlend, SubStepsAreHalfTheRadiusButNeverBelowAQuarterPixel) {
  const struct {
    double length, radius;
    long count;
  } cases[] = {
      {64, 16, 9},    {8, 16, 2},  {100, 64, 4},  {10, 1, 21},         // half the radius
      {10, 0.5, 41},  {10, 0, 41}, {10, 0.1, 41}, {10, -3, 41},        // a quarter pixel
      {10, kNaN, 41}, {0, 16, 1},  {kNaN, 16, 1}, {30000, 0, 120001},  // bounded for any move
  };
  for (const auto& c : cases)
    EXPECT_EQ(blend_sub_step_count(c.length, c.radius), c.count) << c.length << " at radius " << c.radius;
}

// A fast pen move is painted in sub-steps no longer than the threshold, a slow one as it comes; a
// radius of 0 (a file's "0") paints its move in quarter-pixel sub-steps and ends.
TEST_F(BristleBlend, PenMovesAreCutIntoSubStepsAtAnySpeed) {
  const struct {
    const char* name;
    float radius;
    double step;        // pixels between pen points
    size_t placements;  // per pen move after the first point
  } cases[] = {
      {"slow", 16, 4, 1},           {"at the threshold", 16, 8, 1},    {"fast", 16, 64, 1 + 9},
      {"radius 0", 0, 30, 1 + 121}, {"radius 0.5", 0.5f, 30, 1 + 121},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.radius = c.radius;
    auto b = make<CountingBlend>();
    b->moves.clear();
    paint(*b, {{100, 100}, {100 + c.step, 100}, {100 + 2 * c.step, 100}});
    // Two pen moves: each placed once by the step and once per sub-step.
    ASSERT_EQ(b->moves.size(), 1 + 2 * c.placements);
    const double longest = std::max(0.5 * c.radius, 0.25);
    for (size_t i = 1; i < b->moves.size(); ++i) {
      if (c.placements == 1) {
        EXPECT_NEAR(b->moves[i], c.step, 1e-4);
      } else if ((i - 1) % c.placements != 0) {
        EXPECT_LE(b->moves[i], longest + 1e-4) << i;
      }
    }
  }
}

TEST_F(BristleBlend, InterpolatedStatesBlendEveryFieldAndTruncate) {
  BrushSavePnt p{10, -3, 100, 0x10000, 0, 0xC000, 0, 0x8000}, q{20, 4, 200, 0, 0x4000, 0x4000, 7, -0x8000};
  BrushTrackingState a{&p, 5, 0x10000, 0}, b{&q, 10, 0, 0x10000};
  const struct {
    double t;
    BrushSavePnt point;
    int32_t velocity, dx, dy;
  } cases[] = {
      {0, p, 5, 0x10000, 0},
      {1, q, 10, 0, 0x10000},
      // -3 toward 4 by a half is 0.5, truncated to 0; bearing runs back through the middle, no wrap.
      {0.5, {15, 0, 150, 0x8000, 0x2000, 0x8000, 3, 0}, 7, 0x8000, 0x8000},
  };
  for (const auto& c : cases) {
    BrushSavePnt o{};
    BrushTrackingState out{&o};
    CBristleBlendBrush::InterpolateBrushTrackingState(&a, &b, &out, c.t);
    EXPECT_EQ(o.x, c.point.x) << c.t;
    EXPECT_EQ(o.y, c.point.y) << c.t;
    EXPECT_EQ(o.ticks, c.point.ticks) << c.t;
    EXPECT_EQ(o.pressure, c.point.pressure) << c.t;
    EXPECT_EQ(o.tilt, c.point.tilt) << c.t;
    EXPECT_EQ(o.bearing, c.point.bearing) << c.t;
    EXPECT_EQ(o.wheel, c.point.wheel) << c.t;
    EXPECT_EQ(o.rotation, c.point.rotation) << c.t;
    EXPECT_EQ(out.velocity, c.velocity) << c.t;
    EXPECT_EQ(out.dir_x, c.dx) << c.t;
    EXPECT_EQ(out.dir_y, c.dy) << c.t;
  }
}

TEST_F(BristleBlend, ClumpNoiseIsTheFieldAtFourCellsARadiusFromTheStrokesOffset) {
  auto b = make();
  const gCRandom field(0);
  for (int seed : {0, 1000000, -7}) {
    b->Reset(seed);
    EXPECT_EQ(b->NoiseOffset(), uint32_t(seed));
    const struct {
      double x, y;
      long nx, ny;  // 16.16 places in the field, the offset not yet added
    } cases[] = {
        {-1, -1, 0, 0}, {0, 0, 4 << 16, 4 << 16}, {0.25, -0.5, 5 << 16, 2 << 16}, {1, 0.01, 8 << 16, 264765}};
    for (const auto& c : cases) {
      const double expected =
          double(field.SNoise(long(uint32_t(seed)) + c.nx, long(uint32_t(seed)) + c.ny)) / 65535;
      EXPECT_DOUBLE_EQ(b->GetClumpNoise(c.x, c.y, 0), expected) << c.x << "," << c.y;
      EXPECT_DOUBLE_EQ(b->GetClumpNoise(c.x, c.y, 0.9), expected) << "the clumpiness is not used";
      EXPECT_GE(expected, 0);
      EXPECT_LE(expected, 1.0 + 1e-9);
    }
  }
  // Every stroke samples a fresh area of the field.
  b->Reset(5);
  paint(*b, {{100, 100}, {102, 100}});
  EXPECT_EQ(b->NoiseOffset(), 5u + 1000000u);
  paint(*b, {{100, 100}, {102, 100}});
  EXPECT_EQ(b->NoiseOffset(), 5u + 2000000u);
}

TEST_F(BristleBlend, RandomMixLeansAChanceDrawTowardItsFirstArgument) {
  auto b = make();
  const struct { double a, w; } cases[] = {{0.3, 0}, {0.3, 1}, {0.7, 0.25}, {1, 0.5}, {0.1, 0.9}};
  CRandom reference;
  globals.random->SetSeed(4321);
  reference.SetSeed(4321);
  for (const auto& c : cases) {
    const double u = reference.URandom();
    EXPECT_NEAR(b->RandomMix(c.a, c.w), u * (1 - c.w) + c.w * c.a, 1e-12) << c.a << " " << c.w;
  }
}

TEST_F(BristleBlend, TheBrushColourAtAPlaceIsTheNearestBristlesFirstAmongEquals) {
  auto b = make();
  TSpeckleDef& s = b->Speckles();
  s.bristles.reset(new TBristlePoint[3]);
  s.bristleCount = 3;
  const float at[3][2] = {{0, 0}, {0.5f, 0}, {-0.5f, -0.5f}};
  for (int i = 0; i < 3; ++i) {
    s.bristles[i].unitX = at[i][0], s.bristles[i].unitY = at[i][1];
    s.bristles[i].color = CPixel{uint32_t(0x111111 * (i + 1))};
  }
  const struct {
    double u, v;
    uint32_t colour;
  } cases[] = {
      {0.5, 0.5, 0x111111},    // on the first
      {0.8, 0.5, 0x222222},    // (0.6, 0): nearest the second
      {0.625, 0.5, 0x111111},  // halfway between the first two: the first
      {0, 0, 0x333333},        // the corner (-1, -1)
      {1, 1, 0x222222},        // the far corner (1, 1)
  };
  for (const auto& c : cases) EXPECT_EQ(b->GetBrushColor(c.u, c.v).v, c.colour) << c.u << "," << c.v;
  s.bristleCount = 1;
  EXPECT_EQ(b->GetBrushColor(1, 0).v, 0x111111u) << "one bristle: its colour everywhere";
  // The search starts from a squared distance of 10: one no nearer than that loses to the first.
  s.bristleCount = 2;
  s.bristles[0].unitX = s.bristles[0].unitY = 5;
  s.bristles[1].unitX = -3.2f, s.bristles[1].unitY = 0;  // 10.24 from the centre
  EXPECT_EQ(b->GetBrushColor(0.5, 0.5).v, 0x111111u);
  s.bristles[1].unitX = -3.1f;  // 9.61
  EXPECT_EQ(b->GetBrushColor(0.5, 0.5).v, 0x222222u);
  s.bristles.reset();
  s.bristleCount = 0;
  EXPECT_EQ(b->GetBrushColor(0.5, 0.5).v, 0u) << "no bristles, no colour";
}

TEST_F(BristleBlend, TheCanvasSampleGivesPaintWithItsCoverage) {
  auto b = make();
  layer* empty = make_layer(0, 0, 40, 40, 0);
  const uint32_t some[2] = {kTransparent, 0x40123456u};  // empty, and three-quarters covered
  empty->color_db->pb_put(5, 5, 2, some);
  doc->color_db->pb_put(7, 9, 1, &some[1]);
  host.functions.load_pixel_mask = [](picture*, user_mask*, short h, short v) {
    return uint32_t(h + v) << 24;
  };
  host.functions.load_pixel = [](picture*, short h, short v) { return uint32_t(h) << 16 | uint32_t(v); };
  // What lies below a layer, and the layer's pixel over it: red from below, the rest from above.
  host.functions.load_pixel_composited_below_floater = [](canvas*, cruiser*, short h, short v) {
    return uint32_t(h * 10 + v) << 16;
  };
  host.functions.pixel_combine = [](picture*, uint32_t* under, uint32_t* over) {
    *under = (*under & 0x00FF0000u) | (*over & 0x0000FFFFu);
  };
  host.Install();
  user_mask mask;
  enum Source { Plain, Mask, Clone, CloneNone, Underlying };
  const struct {
    const char* name;
    bool onLayer;
    Source source;
    int32_t h, v;
    uint32_t sample;
  } cases[] = {
      {"canvas: all paint", false, Plain, 9, 7, 0xFF123456u},
      {"canvas, off the picture", false, Plain, -1, 7, 0},
      {"canvas, past its width", false, Plain, kSide, 7, 0},
      {"empty layer pixel: no paint", true, Plain, 5, 5, 0x00FFFFFFu},
      {"covered layer pixel", true, Plain, 6, 5, 0xBF123456u},
      {"layer, past its height", true, Plain, 6, 40, 0},
      {"a mask: its value as grey paint", false, Mask, 9, 7, 0xFF101010u},
      {"the clone source's pixel, all paint", false, Clone, 9, 7, 0xFF090007u},
      {"clone sample without a source: the canvas", false, CloneNone, 9, 7, 0xFF123456u},
      {"clone sample off the picture", false, Clone, 9, -2, 0},
      {"picking up underlying: the layer over what is below", true, Underlying, 6, 5, 0xFF413456u},
      {"picking up underlying on the canvas: the canvas", false, Underlying, 9, 7, 0xFF123456u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.clone_source = c.source == Clone ? static_cast<picture*>(empty) : nullptr;
    host.bsr.pick_up_underlying = c.source == Underlying;
    b->SetUpStroke(c.onLayer ? static_cast<picture*>(empty) : doc.get(), doc.get(),
                   c.source == Mask ? &mask : nullptr);
    BrushSavePnt p{c.h * 65536 + 0x8000, c.v * 65536 + 0x4000};
    EXPECT_EQ(b->SampleCanvasPaint(&p, c.source == Clone || c.source == CloneNone).v, c.sample);
    CRect rest;
    b->EndStroke(rest);
  }
  host.clone_source = nullptr;
  host.bsr.pick_up_underlying = 0;
  BrushSavePnt p{9 << 16, 7 << 16};
  EXPECT_EQ(make()->SampleCanvasPaint(&p, false).v, 0u) << "no stroke yet, no picture: no paint";
}

// The bristles slide down the noise field by (clumpiness + 0.25) radius lengths of its slope: none
// at clumpiness 0, and the same field moves each bristle 5/3 as far at clumpiness 1 as at 0.5.
TEST_F(BristleBlend, ClumpinessZeroLeavesTheBristlesWhereTheyArePlaced) {
  const struct {
    float clumpiness;
    bool moved;
  } cases[] = {{0, false}, {0.5f, true}, {1, true}};
  std::vector<std::vector<std::array<double, 2>>> shifts;
  for (const auto& c : cases) {
    host.bdef.oil_clumpiness = c.clumpiness;
    host.bdef.damping = 0, host.bdef.jitter = 0;
    auto b = make();
    paint(*b, {{100, 100}, {103, 100}}, nullptr, false);
    // With no damping or jitter a bristle sits at the pen plus its offset, unless it clumped.
    int moved = 0;
    double furthest = 0;
    shifts.emplace_back();
    for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
      const TBristlePoint& p = b->Speckles().bristles[i];
      const double dx = p.x - (103 - p.offsetX), dy = p.y - (100 + p.offsetY);
      shifts.back().push_back({dx, dy});
      if (std::fabs(dx) > 1e-4 || std::fabs(dy) > 1e-4) ++moved;
      furthest = std::max(furthest, std::hypot(dx, dy));
    }
    EXPECT_EQ(moved > 0, c.moved) << c.clumpiness << ": " << moved;
    // Radius 6: a slope of a tenth moves a bristle most of a pixel.
    if (c.moved) {
      EXPECT_GT(furthest, 0.1) << c.clumpiness;
    }
    CRect rest;
    b->EndStroke(rest);
  }
  for (size_t i = 0; i < shifts[1].size(); ++i)
    for (int axis = 0; axis < 2; ++axis)
      EXPECT_NEAR(shifts[2][i][size_t(axis)], shifts[1][i][size_t(axis)] * 1.25 / 0.75, 1e-3) << i;
}

// A bristle holding less than its load fraction: on the canvas every sample is full paint, so it
// picks paint up; on an empty layer there is none to take, so it only lays paint down.
TEST_F(BristleBlend, OnTheCanvasALowBristlePicksUpOnAnEmptyLayerItOnlyDeposits) {
  host.bdef.oil_load = 0.1f;  // capacity 0.3: below every bristle's load
  host.bdef.oil_bristling = 0;
  layer* empty = empty_layer();
  const struct {
    const char* name;
    picture* target;
    bool rises, falls;
  } cases[] = {{"canvas", doc.get(), true, false}, {"empty layer", empty, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = make();
    paint(*b, {{100, 100}}, c.target, false);
    const std::vector<float> start = amounts(*b);
    for (int32_t i = 0; i < b->Speckles().bristleCount; ++i)
      EXPECT_NEAR(start[size_t(i)], 0.3 * b->Speckles().bristles[i].load, 1e-6) << "the charge " << i;
    paint(*b, row(100, 160, 100, 2), c.target, false);
    const std::vector<float> end = amounts(*b);
    int rose = 0, fell = 0;
    for (size_t i = 0; i < end.size(); ++i) {
      rose += end[i] > start[i];
      fell += end[i] < start[i];
      EXPECT_LE(end[i], b->Speckles().bristles[i].load + 1e-6) << "never above what the canvas offers";
      if (c.rises && b->Speckles().bristles[i].load > 0) {
        EXPECT_GT(end[i], start[i]) << "every one takes up " << i;
      }
    }
    EXPECT_EQ(rose > 0, c.rises) << rose;
    EXPECT_EQ(fell > 0, c.falls) << fell;
    CRect rest;
    b->EndStroke(rest);
  }
}

TEST_F(BristleBlend, WithNoBlendTheColourLaidIsTheChargeColour) {
  const struct {
    float blend;
    bool changes;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    host.bdef.oil_blend = c.blend;
    auto b = make();
    paint(*b, row(100, 200, 150, 3), nullptr, false);
    int changed = 0;
    for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
      const TBristlePoint& p = b->Speckles().bristles[i];
      if (p.load > 0) {
        ASSERT_GT(p.paintAmount, 1e-6f) << "still wet: the pick-up does not recolour it";
      }
      changed += p.color.v != p.chargeColor.v;
    }
    EXPECT_EQ(changed > 0, c.changes) << c.blend << ": " << changed;
    CRect rest;
    b->EndStroke(rest);
  }
}

// A nearly empty bristle (holding under a quarter of its load) runs out at the trail-off rate: at
// trail-off 1 it loses at most 10 x 0.0005 a step over an empty layer.
TEST_F(BristleBlend, TrailOffOneKeepsANearlyEmptyBristleFromRunningOut) {
  host.bdef.oil_bristling = 0;
  host.bdef.oil_viscosity = 0;
  layer* empty = empty_layer();
  const struct {
    const char* name;
    float load;  // the bristles hold 3 x this of their load
    float trailoff;
    bool faster;  // some bristle loses more than trail-off 1 allows
  } cases[] = {
      {"nearly empty, trail-off 1", 0.05f, 1, false},
      {"nearly empty, trail-off 0", 0.05f, 0, true},
      // Holding 0.6 of their load they drain at the viscosity rate, here none, whatever the trail-off.
      {"well filled, no viscosity", 0.2f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.oil_load = c.load;
    host.bdef.oil_trailoff = c.trailoff;
    auto b = make();
    const auto points = row(100, 120, 100, 2);
    paint(*b, {points[0]}, empty, false);
    const std::vector<float> start = amounts(*b);
    paint(*b, points, empty, false);
    const std::vector<float> end = amounts(*b);
    const double bound = double(points.size() - 1) * 10 * 0.0005;
    int faster = 0;
    for (size_t i = 0; i < end.size(); ++i) faster += start[i] - end[i] > bound + 1e-6;
    EXPECT_EQ(faster > 0, c.faster) << faster;
    CRect rest;
    b->EndStroke(rest);
  }
}

// The buckets that search the grid's places find the bristle the plain search finds, ties (the
// regular layouts are full of them), duplicates and places beyond the unit square included.
TEST_F(BristleBlend, TheBucketSearchFindsThePlainSearchesBristle) {
  std::vector<std::vector<TBristlePoint>> layouts;
  for (float radius : {0.5f, 3.0f, 10.0f, 40.0f}) {
    host.bdef.radius = radius;
    auto b = make();
    const TSpeckleDef& s = b->Speckles();
    layouts.emplace_back(s.bristles.get(), s.bristles.get() + s.bristleCount);
  }
  std::vector<TBristlePoint> odd(6);
  const float at[6][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {-0.25f, 0.75f}, {1.5f, -2}, {NAN, 0}, {-1, 1}};
  for (size_t i = 0; i < odd.size(); ++i) odd[i].unitX = at[i][0], odd[i].unitY = at[i][1];
  layouts.push_back(odd);
  for (const auto& layout : layouts) {
    const BristleBuckets buckets(layout.data(), int32_t(layout.size()));
    for (int i = -2; i <= 101; ++i)
      for (int j = -2; j <= 101; ++j) {
        const double x = i / 50.0 - 1, y = j / 50.0 - 1;
        ASSERT_EQ(buckets.Nearest(x, y), nearest_bristle(layout.data(), int32_t(layout.size()), x, y))
            << layout.size() << " bristles, at " << x << "," << y;
      }
  }
}

// In dirty mode the mixer receives, for each of the 10000 grid places, the colour of the bristle
// nearest to it as the stroke left the bristles; a stroke out of dirty mode, or one that never
// started, hands it nothing.
TEST_F(BristleBlend, ADirtyStrokeHandsTheMixerTheNearestBristlesColours) {
  host.bdef.oil_blend = 1;
  host.bdef.radius = 10;
  const struct {
    const char* name;
    bool dirty, stroke;
    int handed;
  } cases[] = {{"dirty", true, true, 1}, {"clean", false, true, 0}, {"dirty, no stroke", true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.oil_dirty_mode = c.dirty;
    FakeMixer::handed = 0;
    auto b = make();
    if (c.stroke) paint(*b, row(100, 200, 150, 4), nullptr, false);
    else b->SetUpStroke(doc.get(), doc.get(), nullptr);
    const TSpeckleDef& s = b->Speckles();
    std::vector<TBristlePoint> left(s.bristles.get(), s.bristles.get() + s.bristleCount);
    CRect rest;
    b->EndStroke(rest);
    ASSERT_EQ(FakeMixer::handed, c.handed);
    if (!c.handed) continue;
    ASSERT_EQ(FakeMixer::grid.size(), 10000u);
    int distinct = 0;
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) {
        const double x = i / 50.0 - 1, y = j / 50.0 - 1;
        size_t nearest = 0;
        for (size_t k = 1; k < left.size(); ++k)
          if (std::hypot(left[k].unitX - x, left[k].unitY - y) <
              std::hypot(left[nearest].unitX - x, left[nearest].unitY - y))
            nearest = k;
        ASSERT_EQ(FakeMixer::grid[size_t(i) * 100 + size_t(j)], left[nearest].color.v) << i << "," << j;
        distinct += left[nearest].color.v != left[0].color.v;
      }
    EXPECT_GT(distinct, 0) << "the bristles took up the canvas's colours";
  }
  host.bdef.oil_dirty_mode = 0;
}

// Two dirty-mode strokes through the colour mixer: the first hands its grid over, the second takes
// its charge from it (and its amount from the well's coverage), not from the foreground colour.
TEST_F(BristleBlend, ADirtyStrokeChargesFromTheGridTheLastOneLeft) {
  host.functions.CopyTo2DMixerBrushWells = CopyTo2DMixerBrushWells;
  host.functions.ChargeWellFromMixer = ChargeWellFromMixer;
  host.functions.MixerWellColor = MixerWellColor;
  host.Install();
  InvalidateMixerWells();
  host.bdef.oil_dirty_mode = 1;
  host.bdef.oil_bristling = 0;
  host.bdef.radius = 10;
  auto b = make();
  paint(*b, row(100, 300, 200, 4), nullptr, false);
  for (int32_t i = 0; i < b->Speckles().bristleCount; ++i)
    EXPECT_EQ(b->Speckles().bristles[i].chargeColor.v, 0x00FF0000u) << "no grid yet: the foreground";
  CRect rest;
  b->EndStroke(rest);
  ASSERT_TRUE(ChargeWellFromMixer());
  std::vector<uint32_t> expected;
  for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
    const TBristlePoint& p = b->Speckles().bristles[i];
    expected.push_back(MixerWellColor(p.unitX, p.unitY));
  }
  paint(*b, {{100, 100}}, nullptr, false);
  int carried = 0;
  for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
    const TBristlePoint& p = b->Speckles().bristles[i];
    EXPECT_EQ(p.chargeColor.v, expected[size_t(i)] & 0x00FFFFFFu) << i;
    EXPECT_NEAR(p.paintAmount, double(expected[size_t(i)] >> 24) / 255 * 1.125 * p.load, 1e-5) << i;
    carried += p.chargeColor.v != 0x00FF0000u;
  }
  EXPECT_GT(carried, 0) << "the canvas's colours came back through the mixer";
  b->EndStroke(rest);
  InvalidateMixerWells();
  host.bdef.oil_dirty_mode = 0;
}

TEST_F(BristleBlend, AStrokeLandsAlongItsPathAndUndoRestoresEveryTile) {
  for (CBrushType slot : {19, 20}) {
    SCOPED_TRACE(slot);
    auto b = make(slot);
    open_stroke_undo();
    const std::vector<uint32_t> before = colour();
    paint(*b, row(150, 350, 250, 4));
    const std::vector<uint32_t> after = colour();
    int changed = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        if (after[i] == before[i]) continue;
        ++changed;
        EXPECT_TRUE(x >= 150 - 10 && x <= 350 + 10 && y >= 250 - 10 && y <= 250 + 10) << x << "," << y;
      }
    EXPECT_GT(changed, 200);
    undo(false);
    EXPECT_EQ(colour(), before);
  }
}

}  // namespace
}  // namespace storetest
