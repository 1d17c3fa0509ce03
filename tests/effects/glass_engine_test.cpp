// Glass distortion's engine: map rows from each source with their edge rules (the row above the
// top, the extra column), the softening's boxes and margins, the sampler's vectors in its three
// modes, the mean slope and the scale it gives, and whole runs that must leave a flat map's
// picture as it was or shift it by a known step.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/glass/GlassSoftening.h"
#include "effects/glass/GlassMap.h"
#include "effects/glass/GlassSampler.h"
#include "effects/glass/GlassWorker.h"
#include "picture/records/PictureStores.h"

namespace effecttest {
namespace {

GlassLines Lines(int n) {
  GlassLines l;
  l.line1.assign(size_t(n), 0);
  l.line2.assign(size_t(n), 0);
  l.grain.assign(size_t(n), 0);
  return l;
}

class GlassEngine : public EffectDocument {
 protected:
  // Grey levels: the pixel's value is its row * 4 + column (low byte in all three channels).
  void Ramp() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t v = uint32_t(y * 4 + x) & 0xFF;
        Put(x, y, v << 16 | v << 8 | v);
      }
  }
  std::vector<int16_t> Row(short row, short x, short count, short source, bool inverted = false) {
    GlassLines l = Lines(count);
    std::vector<int16_t> out(size_t(count), -7);
    compute_delbuf(l, doc, row, x, count, source, inverted, out.data());
    return out;
  }
  ScopedRestore<EffectsHooks> savedHooks{effects_hooks()};
};

TEST_F(GlassEngine, MapRowsTakeTheirSourceAndEdgeRules) {
  Ramp();
  // Luminance of a grey is the grey; row -1 reads row 0, or the last row of a wrap-around picture;
  // the extra column one past the right edge repeats the last, or takes column 0 with wrap-around.
  struct Case {
    short row, x, count;
    bool wrap, inverted;
    std::vector<int16_t> want;
  } const cases[] = {
      {0, 0, 3, false, false, {0, 1, 2}},       {-1, 0, 3, false, false, {0, 1, 2}},
      {-1, 0, 3, true, false, {156, 157, 158}}, {2, 57, 4, false, false, {65, 66, 67, 67}},
      {2, 57, 4, true, false, {65, 66, 67, 8}}, {1, 0, 2, false, true, {251, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.x << " wrap " << c.wrap);
    doc->wrap_enabled = c.wrap;
    EXPECT_EQ(Row(c.row, c.x, c.count, kGlassLuminance, c.inverted), c.want);
  }
  doc->wrap_enabled = 0;
  // No source, the menu's separator, and a mask index that names no channel write nothing.
  for (short source : {short(kGlassNone), short(kGlassSeparator), short(kGlassFirstMask + 3)})
    EXPECT_EQ(Row(0, 0, 2, source), (std::vector<int16_t>{-7, -7})) << source;
  // Lines too short: nothing.
  GlassLines shortLines = Lines(1);
  std::vector<int16_t> out(3, -7);
  compute_delbuf(shortLines, doc, 0, 0, 3, kGlassLuminance, false, out.data());
  EXPECT_EQ(out, (std::vector<int16_t>{-7, -7, -7}));

  // Paper runs the other way: 255 - grain normally, the grain itself inverted; read at the row and
  // columns asked for.
  static short grainRow = -1, grainColumn = -1;
  effects_hooks().grain_get = [](short row, short column, short count, uint8_t* o) {
    grainRow = row;
    grainColumn = column;
    for (short i = 0; i < count; ++i) o[i] = uint8_t(10 * i);
  };
  EXPECT_EQ(Row(3, 5, 3, kGlassPaper), (std::vector<int16_t>{255, 245, 235}));
  EXPECT_EQ(Row(3, 5, 3, kGlassPaper, true), (std::vector<int16_t>{0, 10, 20}));
  EXPECT_EQ(grainRow, 3);
  EXPECT_EQ(grainColumn, 5);
}

TEST(GlassSoftening, BoxesAndMargins) {
  struct Case {
    double s;
    short side;
  } const cases[] = {{0.5, 0}, {2.9, 4}, {3.0, 7}, {50.0, 120}};
  for (const Case& c : cases) EXPECT_EQ(effects::soften_sidebearing(int32_t(c.s * 65536)), c.side) << c.s;

  const int32_t in[] = {0, 5, 10, 3, 3, 3, 9};
  int32_t out[7] = {-1, -1, -1, -1, -1, -1, -1};
  effects::soften_1d(in, out, 7, 3);
  EXPECT_EQ(std::vector<int32_t>(out, out + 7), (std::vector<int32_t>{-1, 5, 6, 5, 3, 5, -1}));
}

TEST_F(GlassEngine, SofteningKeepsAFlatStoreAndSmoothsAStep) {
  picture_database store;
  ASSERT_TRUE(new_picture_store(store, doc, kWidth, kHeight, 0, kTileDataColour, true));
  // A step at column 30: 0 left, 6400 right.
  std::vector<uint32_t> row(kWidth);
  for (int x = 0; x < kWidth; ++x) row[size_t(x)] = x < 30 ? 0 : 6400;
  for (short y = 0; y < kHeight; ++y) store->pb_put(y, 0, kWidth, row.data());
  const Rect all{0, 0, kHeight, kWidth};
  ASSERT_TRUE(soften_long(all, 3 << 16, false, store, true));
  std::vector<uint32_t> after(kWidth);
  store->pb_get(20, 0, kWidth, after.data());
  EXPECT_EQ(after[5], 0u);
  EXPECT_EQ(after[55], 6400u);
  for (int x = 25; x < 35; ++x) EXPECT_LE(after[size_t(x)], after[size_t(x + 1)]) << x;
  EXPECT_GT(after[29], 0u);
  EXPECT_LT(after[30], 6400u);
  store.dispose();
}

TEST(GlassSampler, MeanSlopeOfARow) {
  const int16_t cur[] = {10, 13, 13, 200};
  const int16_t prev[] = {14, 13, 13, 0};
  // Mode 1: |(10-13, 14-10)| = 5, then 0, then |(13-200, 0)| = 187.
  EXPECT_FLOAT_EQ(gl_account_line(cur, prev, 3, kGlassSlope), 192.0f);
  EXPECT_FLOAT_EQ(gl_account_line(cur, prev, 3, kGlassDirection), 36.0f);
  EXPECT_FLOAT_EQ(gl_account_line(cur, prev, 4, kGlassAngle), 3.0f);
  EXPECT_FLOAT_EQ(gl_account_line(cur, prev, 3, 9), 0.0f);
  // A mean slope of 0 leaves the amount squared undivided.
  EXPECT_EQ(glass_scale(2.0f, 0.0f), 4 << 16);
  EXPECT_EQ(glass_scale(2.0f, 8.0f), 1 << 15);
}

TEST(GlassSampler, DirectionTables) {
  const GlassTables quarter = make_glass_tables(kGlassDirection, 102944);  // pi / 2
  EXPECT_NEAR(quarter.sinang, 65536, 2);
  EXPECT_NEAR(quarter.cosang, 0, 2);
  const GlassTables angle = make_glass_tables(kGlassAngle, 102944);
  EXPECT_EQ(angle.angunit, 64) << "a quarter turn is 64 table steps";
  EXPECT_NEAR(angle.sintab[64], 100 * 65536, 300);
  EXPECT_NEAR(angle.costab[0], 100 * 65536, 300);
}

TEST_F(GlassEngine, LinesMoveByTheirVectorsAndFlatMapsChangeNothing) {
  Ramp();
  GlassTarget t;
  t.pic = doc;
  std::vector<uint32_t> out(8);
  auto run = [&](const std::vector<int16_t>& cur, const std::vector<int16_t>& prev, short map, int32_t scale,
                 short n, short quality, int32_t direction = 0) {
    for (int i = 0; i < 8; ++i) out[size_t(i)] = 0xAB000000u | At(10 + i, 5);
    gl_line(t, 10 << 16, 5 << 16, cur.data(), prev.data(), out.data(), 8, scale, n, map, quality,
            make_glass_tables(map, direction), 0);
    std::vector<uint32_t> grey;
    for (uint32_t p : out) grey.push_back(p & 0xFF);
    return grey;
  };
  const std::vector<uint32_t> same = {30, 31, 32, 33, 34, 35, 36, 37};
  const std::vector<int16_t> flat(9, 77), zeros(9, 0);
  // A flat map in mode 1, and zeros in mode 2, whatever the direction: unchanged.
  EXPECT_EQ(run(flat, flat, kGlassSlope, 5 << 16, 3, kGlassBilinear), same);
  EXPECT_EQ(run(zeros, zeros, kGlassDirection, 5 << 16, 1, kGlassNearest, 70000), same);
  // Mode 2 along the rows: a value of 2 and a scale of 1 moves each pixel 2 columns; one sample
  // is taken at the far end, not at the pixel itself.
  const std::vector<int16_t> twos(9, 2);
  EXPECT_EQ(run(twos, twos, kGlassDirection, 1 << 16, 1, kGlassNearest),
            (std::vector<uint32_t>{32, 33, 34, 35, 36, 37, 38, 39}));
  // Two samples (1 and 2 steps away): their mean, rounded.
  EXPECT_EQ(run(twos, twos, kGlassDirection, 1 << 15, 2, kGlassNearest)[0], 32u);  // (31 + 32 + 1) / 2
  // Half a pixel rounds up to the next pixel with nearest sampling.
  const std::vector<int16_t> ones(9, 1);
  EXPECT_EQ(run(ones, ones, kGlassDirection, 1 << 15, 1, kGlassNearest)[0], 31u);
  // The top byte stays in colour mode.
  EXPECT_EQ(out[0] >> 24, 0xABu);
  // Mode 1: a map falling to the right moves samples right; the last pixel uses the extra column.
  std::vector<int16_t> fall = {3, 2, 1, 0, -1, -2, -3, -4, -5};
  EXPECT_EQ(run(fall, fall, kGlassSlope, 1 << 16, 1, kGlassNearest)[7], 38u);
  fall[8] = -4;
  EXPECT_EQ(run(fall, fall, kGlassSlope, 1 << 16, 1, kGlassNearest)[7], 37u);
}

// The kept rows give every bilinear sample the picture's own reader gives: inside, at the edges
// and far past them, for slopes of every size and rows from the top to the bottom.
TEST_F(GlassEngine, KeptRowsSampleAsThePictureReaderDoes) {
  uint32_t state = 12345;
  auto next = [&] { return state = state * 1103515245u + 12345u; };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x5A000000u | (next() >> 8 & 0x00FFFFFFu));
  std::vector<int16_t> cur(kWidth + 1), prev(kWidth + 1);
  for (int16_t& v : cur) v = int16_t(next() >> 20 & 0x1FF) - 256;
  for (int16_t& v : prev) v = int16_t(next() >> 20 & 0x1FF) - 256;
  GlassRowCache rows;
  ASSERT_TRUE(rows.attach(doc));
  struct Case {
    int32_t scale;
    short row;
  } const cases[] = {{1 << 10, 0}, {1 << 14, 20}, {1 << 16, 39}, {7 << 16, 13}, {300 << 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    GlassTarget plain;
    plain.pic = doc;
    GlassTarget kept = plain;
    kept.rows = &rows;
    std::vector<uint32_t> a(kWidth, 0xC3000000u), b(kWidth, 0xC3000000u);
    const GlassTables tables = make_glass_tables(kGlassSlope, 0);
    gl_line(plain, 0, int32_t(c.row) << 16, cur.data(), prev.data(), a.data(), kWidth, c.scale, 1,
            kGlassSlope, kGlassBilinear, tables, 0);
    gl_line(kept, 0, int32_t(c.row) << 16, cur.data(), prev.data(), b.data(), kWidth, c.scale, 1, kGlassSlope,
            kGlassBilinear, tables, 0);
    EXPECT_EQ(a, b);
  }
  // A picture that wraps is read by its own reader.
  doc->wrap_enabled = true;
  doc->wrap_mode = 1;
  EXPECT_FALSE(rows.attach(doc));
  doc->wrap_enabled = false;
  doc->wrap_mode = 0;
}

TEST_F(GlassEngine, AWholeRunOnAFlatMapLeavesThePictureAndReportsItsSlope) {
  Ramp();
  const std::vector<uint32_t> before = All();
  GlassRun run;
  run.target = run.canvas_pic = doc;
  run.rect = Rect{0, 0, kHeight, kWidth};
  run.using_source = kGlassPaper;  // no grain service: a flat map
  run.amount = 3.0f;
  run.quality = kGlassNearest;  // exact to the last column (bilinear reads clamp short of it)
  EXPECT_FLOAT_EQ(apply_glass_distortion(run), 0.0f) << "a flat map measures no slope";
  EXPECT_EQ(All(), before);
  run.soften = 3 << 16;
  EXPECT_FLOAT_EQ(apply_glass_distortion_soften(run), 1e-10f) << "softened, 0 becomes 1e-10";
  EXPECT_EQ(All(), before);
  // The luminance ramp in mode 2 along the rows: each pixel moves by its own value times the
  // scale; a mean slope handed in is used as it is.
  run.soften = 0;
  run.using_source = kGlassLuminance;
  run.map = kGlassDirection;
  const float given = 64.0f;  // amount² / 64 = 9/64: value 64 moves 9 pixels
  run.normalizer = &given;
  run.amount = 8.0f;
  EXPECT_FLOAT_EQ(apply_glass_distortion(run), 64.0f);
  // Row 0: the pixel at column 16 (value 16) moves 16 columns (scale 1): value 32.
  EXPECT_EQ(At(16, 0) & 0xFF, 32u);
  // A stop during the run leaves the picture as it was.
  Ramp();
  log.stopAfter = 0;
  EXPECT_FLOAT_EQ(apply_glass_distortion(run), 0.0f);
  EXPECT_TRUE(effects::aborted);
  effects::aborted = false;
  EXPECT_EQ(All(), before);
}

}  // namespace
}  // namespace effecttest
