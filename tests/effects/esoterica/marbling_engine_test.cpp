// Marbling's rake engine: a step's displacement at the tines, the soft edges and the table ends;
// the worker's qualities on an empty recipe, the order of the steps, the untouched top bytes, the
// caller's steps left as they were and the progress it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effect_document.h"
#include "effects/esoterica/Marbling.h"
#include "picture/model/Sampling.h"

namespace effecttest {
namespace {

marble_settings Step(bool horizontal, float spacing, float offset, float pull, float waviness,
                     float wavelength, float phase) {
  marble_settings s;
  s.next = s.prev = nullptr;
  s.horizontal = horizontal ? 1 : 0;
  s.spacing = spacing;
  s.offset = offset;
  s.pull = pull;
  s.waviness = waviness;
  s.wavelength = wavelength;
  s.phase = phase;
  return s;
}

// A prepared step that frees its tables.
struct Prepared {
  explicit Prepared(const marble_settings& s) { ok = prepare_marble_step(s, &p); }
  ~Prepared() { release_marble_step(&p); }
  marble_settings p;
  bool ok = false;
};

// A recipe queue owning its steps.
struct Recipe {
  Recipe() { initqueue(&q); }
  ~Recipe() { free_marble_steps(&q); }
  void Add(const marble_settings& s) { insqueue(q.prev, new_marble_step(s)); }
  queue q;
};

TEST(MarbleStep, DisplacementAtTheTinesTheSoftEdgesAndTheClamps) {
  // Spacing 0.25 and no offset put the prepared offset at 0.25: across 0.25 lies on a tine (f = 0),
  // across 0.375 midway between two (f = 0.5).
  struct Case {
    const char* what;
    float pull;
    double along, across;
    int entry;  // the pull entry expected
  } const cases[] = {
      {"on a tine: entry 0, the largest finite pull", 0.01f, 0.5, 0.25, 0},
      {"midway: about no pull", 1.0f, 0.5, 0.375, 512},
      {"positive pull pushed below 0.02 is squeezed into (0, 0.02)", 1.0f, 0.0, 0.3, -1},
      {"at 0.02 the squeeze meets the value", 0.0f, 0.02, 0.375, 512},
      {"negative pull past 0.98 is squeezed into (0.98, 1)", -1.0f, 0.99, 0.3, -1},
      {"pull 0: 0.98 stays", 0.0f, 0.98, 0.375, 512},
      {"pull 0: beyond 0.98 is squeezed too", 0.0f, 0.99, 0.375, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepared s(Step(true, 0.25f, 0, c.pull, 0, 0.25f, 0));
    ASSERT_TRUE(s.ok);
    double a = -1, b = -1;
    marble_func(c.along, c.across, &a, &b, &s.p);
    ASSERT_TRUE(std::isfinite(a));
    EXPECT_EQ(b, c.across) << "no wave: the across coordinate stays";
    EXPECT_GE(a, 0.0);
    EXPECT_LE(a, 1.0);
    if (c.entry >= 0) {
      double raw = c.along + s.p.pull_table[c.entry];
      if (c.pull > 0 && raw < 0.02) raw = 0.02 / (2 - 50 * raw);
      if (c.pull <= 0 && raw > 0.98) raw = 1 - 0.02 / (2 - 50 * (1 - raw));
      EXPECT_DOUBLE_EQ(a, raw);
    } else if (c.pull > 0) {
      EXPECT_GT(a, 0.0);
      EXPECT_LT(a, 0.02);
    } else {
      EXPECT_GT(a, 0.98);
      EXPECT_LT(a, 1.0);
    }
  }
  Prepared tine(Step(true, 0.25f, 0, 0.01f, 0, 0.25f, 0));
  EXPECT_NEAR(tine.p.pull_table[0], -6.4798 * 0.0025, 1e-4) << "entry 0 is 6.4798 x pull x spacing";
}

TEST(MarbleStep, WavesAndTheEndsOfTheTables) {
  // A wavy step keeps the position's distance from the wavy tine while it moves along.
  Prepared wavy(Step(true, 0.25f, 0, 0.5f, 0.5f, 0.5f, 0));
  ASSERT_TRUE(wavy.ok);
  ASSERT_NE(wavy.p.wave_table, nullptr);
  double a = 0, b = 0;
  marble_func(0.3, 0.4, &a, &b, &wavy.p);
  const auto wave = [&](double at) { return wavy.p.wave_table[std::min(int(at * 8192), 8191)]; };
  EXPECT_DOUBLE_EQ(b, std::clamp(0.4 - wave(0.3) + wave(a), 0.0, 1.0));
  // An along coordinate of 1 and an across fraction rounding to 1 read the last entries.
  for (double across : {1.0, 0.25 - 1e-17, 0.5 - 1e-12}) {
    marble_func(1.0, across, &a, &b, &wavy.p);
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(b));
  }
  // A wavelength of 0 has no wave: the step acts as the same step without waviness.
  Prepared flat(Step(true, 0.25f, 0, 0.5f, 0, 0.0f, 0)), zero(Step(true, 0.25f, 0, 0.5f, 0.7f, 0.0f, 0));
  ASSERT_TRUE(zero.ok);
  EXPECT_EQ(zero.p.wave_table, nullptr);
  for (double along : {0.0, 0.4, 1.0}) {
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    marble_func(along, 0.3, &a1, &b1, &flat.p);
    marble_func(along, 0.3, &a2, &b2, &zero.p);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
  }
}

class MarblingWorker : public EffectDocument {
 protected:
  // Colours varying in all three channels, selection byte `top` varying too.
  void PaintVaried() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y,
            uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 |
                uint32_t((x * y) & 0xFF));
  }
  Rect Whole() const { return Rect{0, 0, kHeight, kWidth}; }
  std::vector<uint32_t> Colours() const {
    std::vector<uint32_t> out = All();
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
  }
};

TEST_F(MarblingWorker, AnEmptyRecipeCopiesAtQuality1AndTakesTheHalfPixelBlendAbove) {
  for (short quality : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(quality);
    PaintVaried();
    const std::vector<uint32_t> before = All();
    std::vector<uint32_t> expected;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        expected.push_back(quality == 1 ? At(x, y) & 0xFFFFFF
                                        : pb_get_tmap(doc, long(x) << 16, long(y) << 16) & 0xFFFFFF);
    Recipe empty;
    Rect r = Whole();
    ASSERT_TRUE(marbleize(doc, doc, &r, &empty.q, quality, false));
    EXPECT_EQ(Colours(), expected);
    const std::vector<uint32_t> after = All();
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i] >> 24, before[i] >> 24) << "top byte " << i;
  }
}

TEST_F(MarblingWorker, StepsRunLastFirstAndTheCallersStepsStayAsTheyWere) {
  PaintVaried();
  const std::vector<uint32_t> before = All();
  Recipe two;
  two.Add(Step(true, 0.25f, 0.1f, 0.4f, 0.3f, 0.5f, 0.2f));
  two.Add(Step(false, 0.2f, 0.3f, -0.6f, 0, 0.25f, 0));
  Prepared first(*static_cast<marble_settings*>(two.q.next)),
      second(*static_cast<marble_settings*>(two.q.prev));
  Rect r = Whole();
  ASSERT_TRUE(marbleize(doc, doc, &r, &two.q, 1, false));
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 5) {
      double u = double(x) / kWidth, v = double(y) / kHeight;
      marble_func(v, u, &v, &u, &second.p);  // the vertical step, applied last, is undone first
      marble_func(u, v, &u, &v, &first.p);
      const int sx = int(kWidth * u + 1e-9), sy = int(kHeight * v + 1e-9);
      EXPECT_EQ(At(x, y) & 0xFFFFFF,
                before[size_t(std::min(sy, kHeight - 1) * kWidth + std::min(sx, kWidth - 1))] & 0xFFFFFF)
          << x << "," << y;
    }
  const auto* kept = static_cast<marble_settings*>(two.q.next);
  EXPECT_EQ(kept->spacing, 0.25f);
  EXPECT_EQ(kept->offset, 0.1f);
  EXPECT_EQ(kept->pull_table, nullptr);
  EXPECT_EQ(kept->wave_table, nullptr);
}

TEST_F(MarblingWorker, QualitiesAboveFourActAsFourAndPositivePullsMoveContentForward) {
  Recipe wavy;
  wavy.Add(Step(true, 0.3f, 0, 2.0f, 0.6f, 0.5f, 0.1f));
  std::vector<uint32_t> results[2];
  for (int i = 0; i < 2; ++i) {
    PaintVaried();
    Rect r = Whole();
    ASSERT_TRUE(marbleize(doc, doc, &r, &wavy.q, short(i ? 9 : 4), false));
    results[i] = All();
  }
  EXPECT_EQ(results[0], results[1]);

  // A dark first column pulled to the right by a strong positive pull reappears further right.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, x < 3 ? 0 : 0xFFFFFF);
  Recipe pull;
  pull.Add(Step(true, 0.5f, 0, 3.0f, 0, 0.25f, 0));
  Rect r = Whole();
  ASSERT_TRUE(marbleize(doc, doc, &r, &pull.q, 1, false));
  int darkFurther = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 10; x < kWidth; ++x) darkFurther += (At(x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(darkFurther, 0);
}

TEST_F(MarblingWorker, ProgressEndsAtTheLastRowsShare) {
  static std::vector<float> reports;
  reports.clear();
  PictureHooks h = TestPictureHooks();
  h.progress_report = [](float f) { reports.push_back(f); };
  ScopedHook<PictureHooks> hooks{picture_hooks(), h};
  PaintVaried();
  Recipe one;
  one.Add(Step(false, 0.2f, 0, 0.5f, 0.5f, 0.25f, 0));
  Rect r{5, 3, 5 + 7, 3 + 20};
  ASSERT_TRUE(marbleize(doc, doc, &r, &one.q, 2, false));
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(reports.front(), 0.0f);
  EXPECT_EQ(reports.back(), float((6L << 16) / 7) / 65536.0f);
}

}  // namespace
}  // namespace effecttest
