// Strokes through the three entries with a recording store: where the dabs land, how the pen
// values between input points are interpolated, and the stores' edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "TestHost.h"
#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/EngineQueries.h"
#include "picture/model/Canvas.h"

namespace {

// Feeds pen points to the engine's first-point and next-point entries with a store that only
// records, then compares dab positions, pen values and reported rectangles with values worked out
// by hand. StrokeHooks points the engine's globals at its own picture, dab and hooks. First has to
// come before Next, because the walk goes on from the running point the first one leaves. The
// hooks are plain functions, so their results sit in file-level variables that each new
// StrokeHooks resets. The later tests call the store, the phase chooser and the extent function
// directly.
constexpr int32_t kOne = 0x10000;

struct Laid {
  Point pt;
  long x, y;        // 16.16 position
  int32_t bearing;  // of the running point (the walk's dabs only)
  int32_t pressure;
};
std::vector<Laid> laid;

// The position arrives as two longs, x then y. Bearing and pressure are not arguments: they are
// read from the global running point at the moment of the call, so they show what the walk had
// interpolated for this dab.
void RecordingStore(void*, Point pt, void* pos, void*, BrushStateRec*) {
  const long* p = static_cast<long*>(pos);
  laid.push_back({pt, p[0], p[1], lastpoint.bearing, lastpoint.pressure});
}

std::vector<Rect> reported;
void Report(Rect* r, short, bool) { reported.push_back(*r); }
int flushes;
void Flush() { ++flushes; }
uint32_t now_ticks;
uint32_t Now() { return now_ticks; }

// A host with one built round dab (3 x 3, hot spot in the middle) of the given radius, a 400 x 400
// drawing picture and the recording store.
struct StrokeHooks : TestHost {
  explicit StrokeHooks(double radius_px = 2) {
    bdef.advance = 0.25f;
    bdef.min_advance = 1.0f;
    bdef.resat = 1;
    target.height = target.width = 400;
    main_drawing_picture = &target;
    pen.nrows = pen.ncols = 3;
    pen.row_origin = pen.col_origin = 1;
    pen_handle = &pen;
    // The spacing follows this 16.16 radius of the built set: with 20 and an advance of 0.25 the
    // dabs are 5 pixels apart, which most expected positions below rest on.
    set.radius = int32_t(radius_px * kOne);
    set.nphases = 1;
    set.phase_pens[0] = &pen_handle;
    sets[0] = &set;
    pen_vector = sets;
    nvector = 1;
    context.draw_extents_timestamp = &timestamp;
    functions.output_point_update = Report;
    functions.finish_batch_draw = Flush;
    Install();
    set_storeproc(RecordingStore);
    for (int i = 0; i < 4; ++i) saved_backwards[i] = pdef_backwards[i];
    // The identity matrix in 16.16. The matrix is global and outlives the test, so the old values
    // are saved first and the destructor puts them back.
    pdef_backwards[0] = pdef_backwards[3] = kOne;
    pdef_backwards[1] = pdef_backwards[2] = 0;
    saved_ticks = brush_engine_ticks;
    brush_engine_ticks = Now;
    // Some tests build a new host for every case of a loop, so the records have to start empty
    // here and not just once per test.
    laid.clear();
    reported.clear();
    flushes = 0;
    now_ticks = 0;
  }
  ~StrokeHooks() {
    for (int i = 0; i < 4; ++i) pdef_backwards[i] = saved_backwards[i];
    brush_engine_ticks = saved_ticks;
  }

  static BrushSavePnt At(double x, double y) {
    BrushSavePnt p;
    p.x = int32_t(std::lround(x * kOne));
    p.y = int32_t(std::lround(y * kOne));
    p.pressure = kOne;
    return p;
  }
  void First(BrushSavePnt p) {
    points.push_back(p);
    // The entry gets the address of the host's own copy, so a test can check afterwards whether
    // the point was left as given. A later push_back may move the vector, so the address holds for
    // this call only.
    BrushEngine_brush_first_point(&points.back(), params, clone, false);
  }
  void Next(BrushSavePnt p) {
    points.push_back(p);
    BrushEngine_brush_next_point(&points.back(), params, clone, false);
  }
  std::vector<double> LaidX() const {
    std::vector<double> xs;
    for (const Laid& l : laid) xs.push_back(l.x / 65536.0);
    return xs;
  }

  picture target;
  pen_header pen;
  pen_header* pen_handle = nullptr;
  aa_pen set;
  aa_pen* sets[1] = {};
  uint32_t timestamp = 0;
  StrokeParams params;
  StructuredCloneParams clone;
  std::vector<BrushSavePnt> points = std::vector<BrushSavePnt>();
  int32_t saved_backwards[4] = {};
  uint32_t (*saved_ticks)() = nullptr;

  // The set, the handle and the vector of sets hold pointers to other members of the same object;
  // a copy would still point into the original.
  StrokeHooks(const StrokeHooks&) = delete;
};

std::vector<double> Expected(double first, double step, int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) xs.push_back(first + i * step);
  return xs;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
  // A size mismatch leaves this helper only, before any index can run past the shorter list; the
  // calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.001) << "dab " << i;
}

TEST(StrokeSpacing, RadiusTimesAdvanceButNeverBelowTheMinimum) {
  struct Case {
    double radius, advance, min_advance, step;
  };
  // Radius 2: 0.5 pixel from the advance, the minimum 1.0 wins; radius 20: 5 pixels. Advance and
  // minimum 0 still end the walk: the step never falls below 0.1 pixel.
  const Case cases[] = {{2, 0.25, 1.0, 1.0}, {20, 0.25, 1.0, 5.0}, {20, 0, 0, 6554 / 65536.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    StrokeHooks host(c.radius);
    host.bdef.advance = float(c.advance);
    host.bdef.min_advance = float(c.min_advance);
    host.First(StrokeHooks::At(10, 10));
    host.Next(StrokeHooks::At(30, 10));
    // The first point lays a dab; the walk's first comes one full step after it.
    const int steps = int(std::floor(20 / c.step + 1e-6));
    // For the smallest step 20 / 0.100006 is 199.99, which gives 199 steps and 200 dabs with the
    // first point's. The 1e-6 keeps an exact quotient such as 20 / 5 from being floored one too
    // low.
    ExpectNear(host.LaidX(), Expected(10, c.step, steps + 1));
  }
}

// With steps of 5, the first segment lays 0 and 5 and leaves 2 pixels. 2 + 7 reaches 10 and leaves
// 4, and 4 + 2 reaches 15 and leaves 1. A walk that started afresh at each point would lay nothing
// in the last segment.
TEST(StrokeSpacing, TheRemainderOfASegmentCarriesIntoTheNext) {
  StrokeHooks host(20);
  host.First(StrokeHooks::At(0, 0));
  host.Next(StrokeHooks::At(7, 0));
  host.Next(StrokeHooks::At(14, 0));
  host.Next(StrokeHooks::At(16, 0));
  ExpectNear(host.LaidX(), {0, 5, 10, 15});
}

TEST(StrokeSpacing, DiagonalStepsFollowTheDirection) {
  StrokeHooks host(20);
  host.First(StrokeHooks::At(0, 0));
  host.Next(StrokeHooks::At(30, 40));  // 50 pixels along (0.6, 0.8)
  // The eleventh dab would fall exactly on the end of the segment, where rounding decides, so only
  // the first ten are required.
  ASSERT_GE(laid.size(), 10u);
  EXPECT_NEAR(laid[1].x / 65536.0, 3.0, 0.001);
  EXPECT_NEAR(laid[1].y / 65536.0, 4.0, 0.001);
  EXPECT_NEAR(laid[9].x / 65536.0, 27.0, 0.01);
  EXPECT_NEAR(laid[9].y / 65536.0, 36.0, 0.01);
}

TEST(StrokeInterpolation, BearingTakesTheShortWayRound) {
  StrokeHooks host(2);
  BrushSavePnt a = StrokeHooks::At(0, 0), b = StrokeHooks::At(10, 0);
  a.bearing = int32_t(0.95 * kOne);
  b.bearing = int32_t(0.05 * kOne);
  host.First(a);
  host.Next(b);
  // The step is 1 pixel, so 10 pixels give ten walk dabs after the first. The bearing covers 0.1
  // of a turn in them, 0.01 per dab, and passes 0 at dab 5.
  ASSERT_EQ(laid.size(), 11u);
  // From -0.05 (0.95 a turn back) up through 0 (1.0), never back through 0.5.
  for (size_t i = 1; i < laid.size(); ++i)
    EXPECT_NEAR(laid[i].bearing / 65536.0, -0.05 + 0.01 * double(i), 0.001) << "dab " << i;
}

TEST(StrokeInterpolation, PressureIsInterpolatedPerDab) {
  StrokeHooks host(20);
  BrushSavePnt a = StrokeHooks::At(0, 0), b = StrokeHooks::At(20, 0);
  a.pressure = 0;
  b.pressure = kOne;
  host.First(a);
  host.Next(b);
  // 20 pixels in steps of 5 make four walk dabs with pressures 0.25, 0.5, 0.75 and 1. Index 0 is
  // the first point's own dab, which is not interpolated.
  ASSERT_EQ(laid.size(), 5u);
  for (size_t i = 1; i < laid.size(); ++i)
    EXPECT_NEAR(laid[i].pressure / 65536.0, 0.25 * double(i), 0.001) << "dab " << i;
}

TEST(StrokeDeposition, ARestingPenLaysOnlyWithContinuousDeposition) {
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous);
    StrokeHooks host(20);
    host.bdef.continuous_time_deposition = continuous;
    host.First(StrokeHooks::At(5, 5));
    host.Next(StrokeHooks::At(5, 5));
    host.Next(StrokeHooks::At(5, 5));
    // No distance is covered, so the spacing walk has nothing to lay. One dab comes from the first
    // point, and with continuous deposition each of the two repeated points adds one more.
    ASSERT_EQ(laid.size(), continuous ? 3u : 1u);
    for (const Laid& l : laid) EXPECT_EQ(l.pt.h, 5);
  }
}

TEST(StrokeDeposition, ARestingPenFlushesTheScreenAfterFiveTicks) {
  StrokeHooks host(20);
  host.First(StrokeHooks::At(5, 5));
  host.timestamp = 100;
  // The limit is exclusive: 105 - 100 is exactly five ticks and does not flush, while six ticks
  // do.
  now_ticks = 105;
  host.Next(StrokeHooks::At(5, 5));
  EXPECT_EQ(flushes, 0);
  now_ticks = 106;
  host.Next(StrokeHooks::At(5, 5));
  EXPECT_EQ(flushes, 1);
}

TEST(StrokePlayback, APlayedBackStrokeIsShiftedAndThePointRestored) {
  StrokeHooks host(20);
  host.params.replaying_stroke = 1;
  host.params.stroke_playback = 1;
  host.params.stroke_ox = 100 * kOne;
  host.params.stroke_oy = 50 * kOne;
  host.First(StrokeHooks::At(10, 10));
  host.Next(StrokeHooks::At(20, 10));
  ExpectNear(host.LaidX(), {110, 115, 120});
  EXPECT_EQ(laid[0].pt.v, 60);
  EXPECT_EQ(host.points[0].x, 10 * kOne);
  // The shift applies to the dabs only. Both the caller's point and the running point are back in
  // unshifted coordinates once the entry returns, so the next segment is not shifted twice.
  EXPECT_EQ(lastpoint.x, 20 * kOne);
}

TEST(StrokePlayback, AReplayWithoutPlaybackOffsetsByTheRadius) {
  StrokeHooks host(20);
  host.params.replaying_stroke = 1;
  // The offset is counted in radii: 0.5 * 20 is 10 pixels, which moves the dab from 10 to 20.
  host.params.stroke_px = kOne / 2;  // half a radius
  host.First(StrokeHooks::At(10, 10));
  ExpectNear(host.LaidX(), {20});
}

TEST(StrokeEntries, TheFirstPointClearsTheDirectionAndTheNextSetsIt) {
  StrokeHooks host(20);
  int32_t direc = 0;
  host.params.stroke_direc = &direc;
  host.First(StrokeHooks::At(10, 10));
  // This is 100.0 in 16.16, beyond any angle in radians, so it cannot be mistaken for a real
  // direction.
  EXPECT_EQ(direc, 6553600);
  EXPECT_EQ(stroke_direction, kNoStrokeDirection);
  host.Next(StrokeHooks::At(10, 0));  // straight up: -pi / 2
  EXPECT_NEAR(direc / 65536.0, -std::numbers::pi / 2, 1e-3);
  // The two records use different ranges: the caller's is signed, while stroke_direction holds the
  // same angle a full turn higher, -pi / 2 + 2 pi.
  EXPECT_NEAR(stroke_direction, 1.5 * std::numbers::pi, 1e-3);
}

// The drop stores read the direction from the engine's record: a stroke whose caller keeps none
// must still move it, or pixels are dragged along whatever stroke came before.
TEST(StrokeEntries, WithoutACallerRecordTheDirectionGoesToTheEngines) {
  StrokeHooks host(20);
  // 102944 / 65536 is about pi / 2, which points down because y grows downwards.
  host.stroke_direc = 102944;  // a previous stroke's, straight down
  host.First(StrokeHooks::At(10, 10));
  EXPECT_EQ(host.stroke_direc, 6553600);
  host.Next(StrokeHooks::At(20, 10));  // to the right: 0
  EXPECT_NEAR(host.stroke_direc / 65536.0, 0, 1e-3);
  EXPECT_EQ(get_stroke_direction(), host.stroke_direc);
}

TEST(StrokeEntries, SelectionLimitsChooseTheMaskMode) {
  struct Case {
    uint8_t limits, outside, mode;
  };
  // S is 0 where selected: mode 1 weighs by S, mode 2 (a new selection's) by 255 - S.
  const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}};
  for (const Case& c : cases) {
    StrokeHooks host(20);
    canvas doc;
    doc.selection_limits_drawing = c.limits;
    doc.draw_outside_selection = c.outside;
    host.main_drawing_buffer = &doc;
    host.First(StrokeHooks::At(10, 10));
    EXPECT_EQ(host.bsr.selection_mode, c.mode) << int(c.limits) << int(c.outside);
    // doc is destroyed before the host, so the host must not be left pointing at it.
    host.main_drawing_buffer = nullptr;
  }
}

TEST(StrokeStores, DabsOffThePictureAreNotStoredAndEdgesAreClipped) {
  struct Case {
    double x, y;
    bool stored;
    Rect rect;
  };
  // The dab covers (x - 1 .. x + 1) of a 400 x 400 picture.
  const Case cases[] = {
      {-1, 10, true, {9, 0, 12, 1}},          {-2, 10, false, {}}, {401, 10, false, {}},
      {400, 10, true, {9, 399, 12, 400}},     {10, -2, false, {}}, {10, 401, false, {}},
      {200, 200, true, {199, 199, 202, 202}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    StrokeHooks host(20);
    host.First(StrokeHooks::At(c.x, c.y));
    ASSERT_EQ(laid.size(), c.stored ? 1u : 0u);
    ASSERT_EQ(reported.size(), c.stored ? 1u : 0u);
    if (!c.stored) continue;
    const Rect& r = reported[0];
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.bottom, c.rect.bottom);
    EXPECT_EQ(r.right, c.rect.right);
  }
}

TEST(StrokeStores, PatternDocumentsStoreTheWrapAroundCopies) {
  StrokeHooks host(20);
  host.target.wrap_enabled = 1;
  host.target.wrap_mode = 1;
  host.First(StrokeHooks::At(0, 0));
  // The copies across the right, the bottom and the corner reach into the picture.
  EXPECT_EQ(laid.size(), 4u);
  EXPECT_EQ(reported.size(), 4u);
}

TEST(StrokeStores, TheDabOfPaintGathersItsRectanglesWithoutReporting) {
  StrokeHooks host(20);
  Rect gathered{0, 0, 0, 0};
  StoreWrapContext context{&host.pen_handle, 1, &gathered};
  long pos[2] = {0, 0};
  sd_proc(&host.target, Point{10, 20}, pos, &context);
  sd_proc(&host.target, Point{30, 5}, pos, &context);
  sd_proc(&host.target, Point{-9, -9}, pos, &context);  // off the picture: nothing
  EXPECT_EQ(laid.size(), 2u);
  EXPECT_TRUE(reported.empty());
  // The dabs cover rows 9 to 11 with columns 19 to 21, and rows 29 to 31 with columns 4 to 6. The
  // empty starting rectangle is replaced by the first one; joining it in would have pulled top and
  // left to 0.
  EXPECT_EQ(gathered.top, 9);
  EXPECT_EQ(gathered.left, 4);
  EXPECT_EQ(gathered.bottom, 32);
  EXPECT_EQ(gathered.right, 22);
}

TEST(SubPixelDab, PhaseAndPointRoundHalfUpAndStayRightFarOut) {
  struct Case {
    double x, y;
    int phases;
    short h, v;
    int copy;
  };
  // The position times the phase count is rounded half up, then split by a floored division into
  // pixel and phase, with the copy at h phase + v phase * phases. So -3.3 * 8 = -26.4 rounds to
  // -26, which is pixel -4 and phase 6. For 5000.3 at 8 phases the 16.16 product is above 2^31, so
  // 32-bit arithmetic would go wrong there.
  const Case cases[] = {
      {10.49, 3.5, 1, 10, 4, 0},
      {-0.5, -1.5, 1, 0, -1, 0},
      {-0.51, 0, 1, -1, 0, 0},
      {2.3, 1.75, 4, 2, 1, 1 + 3 * 4},  // 9.2 -> 9, 7.0 -> 7
      {5000.3, 6000.9, 8, 5000, 6000, 2 + 7 * 8},
      {-3.3, 0.125, 8, -4, 0, 6 + 1 * 8},
  };
  pen_header dabs[64];
  pen_header* handles[64];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    aa_pen set;
    set.nphases = uint16_t(c.phases);
    for (int i = 0; i < c.phases * c.phases; ++i) {
      handles[i] = &dabs[i];
      set.phase_pens[i] = &handles[i];
    }
    long pos[2] = {long(std::lround(c.x * kOne)), long(std::lround(c.y * kOne))};
    Point pt;
    pen_header** dab = nullptr;
    aa_brush_coerce(pos, &set, &pt, &dab);
    EXPECT_EQ(pt.h, c.h);
    EXPECT_EQ(pt.v, c.v);
    EXPECT_EQ(dab, set.phase_pens[c.copy]);
  }
}

TEST(DabMaxRect, CoversEveryDabAndCopyAroundItsHotSpot) {
  StrokeHooks host(20);
  pen_header wide{5, 9, 1, 7}, tall{11, 2, 8, 0};
  pen_header* wide_handle = &wide;
  pen_header* tall_handle = &tall;
  aa_pen second;
  second.nphases = 2;
  second.phase_pens[0] = &wide_handle;
  second.phase_pens[3] = &tall_handle;
  aa_pen* sets[2] = {&host.set, &second};
  host.pen_vector = sets;
  host.nvector = 2;
  Rect r;
  dab_max_rect(&r, 30, 40);
  // Each side is the largest reach over all dabs: top from tall's row origin 8, left from wide's
  // column origin 7, bottom from wide's 5 - 1 = 4. The size passed in plays no part here.
  EXPECT_EQ(r.top, -8);
  EXPECT_EQ(r.left, -7);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(r.right, 2);

  host.bdef.stroke_type = kStrokeImageHose;
  // For an image hose the built dabs are ignored and the rectangle comes from the arguments, width
  // first, then height.
  dab_max_rect(&r, 30, 40);
  EXPECT_EQ(r.bottom, 40);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.top, 0);
  host.pen_vector = host.sets;
}

}  // namespace
