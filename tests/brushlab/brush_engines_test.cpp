// The transposer (blends by t in each attribute's own arithmetic, enumerations switching at 0.5,
// repeated passes for attributes that a write makes mutable, immutable ones kept from a) and the
// randomizer (exactly `count` changes when that many can change, neighbourhoods cut at the
// limits, unchanged draws not counted), with the shared generator seeded per case.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "brushlab/BrushEngines.h"
#include "brushlab/Enumerator.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/RandomStreams.h"

namespace {

BrushDefinition circular() {
  BrushDefinition d;
  d.radius = 10;
  d.stroke_type = 1;
  d.opacity = 0.5f;
  d.grain = 0.5f;
  d.profile = 2;
  d.radius_log = 1.5f;
  d.min_advance = 1;
  d.thinness = 0.5f;
  d.min_angle = 1;
  d.njitter = 2;
  return d;
}

// Attributes of the walk whose values differ between two definitions.
int differing(const BrushDefinition& x, const BrushDefinition& y) {
  BrushDefinition cx = x, cy = y;
  const Enumerator ex(cx), ey(cy);
  int n = 0;
  for (int i = 0; i < ex.GetAttributeCount(); ++i) {
    auto a = ex.GetAttribute(i), b = ey.GetAttribute(i);
    if (a->IsLess(*b) || b->IsLess(*a)) ++n;
  }
  return n;
}

int mutable_count(const BrushDefinition& d) {
  BrushDefinition c = d;
  const Enumerator e(c);
  int n = 0;
  for (int i = 0; i < e.GetAttributeCount(); ++i) n += e.IsAttributeMutable(i);
  return n;
}

TEST(TransposerEngine, EndsAndMiddle) {
  BrushDefinition a = circular();
  BrushDefinition b = circular();
  b.opacity = 1.0f;
  b.profile = 5;
  b.njitter = 5;
  b.factor = 0.9f;  // immutable for a circular dab
  BrushDefinition out;
  const TransposerEngine engine(a, b);

  engine.DoTranspose(0.0f, out);
  EXPECT_FALSE(out != a);

  engine.DoTranspose(0.5f, out);
  EXPECT_EQ(out.profile, 5);  // enumerations take b's choice from 0.5
  EXPECT_EQ(out.njitter, 4);  // 2 + trunc(1.5 + 0.5)
  EXPECT_FLOAT_EQ(out.opacity, 0.75f);
  EXPECT_EQ(out.factor, a.factor);

  engine.DoTranspose(0.49f, out);
  EXPECT_EQ(out.profile, 2);

  engine.DoTranspose(1.0f, out);
  EXPECT_EQ(out.njitter, 5);
  EXPECT_EQ(out.opacity, 1.0f);
  EXPECT_EQ(out.factor, a.factor);

  engine.DoTranspose(2.0f, out);  // not clamped
  EXPECT_FLOAT_EQ(out.opacity, 1.5f);
  EXPECT_EQ(out.njitter, 8);
}

TEST(TransposerEngine, LaterPassesReachAttributesAnEarlierWriteMadeMutable) {
  BrushDefinition a = circular();
  a.color_variability_type = 2;  // hides the colour jitters
  a.z_drawing_mask = 0;
  BrushDefinition b = a;
  b.color_variability_type = 0;
  b.h_jitter = 0.3f;
  b.z_drawing_mask = 2 | 8;
  b.depth = 2;
  b.v_jitter = 0.1f;
  BrushDefinition out;
  TransposerEngine(a, b).DoTranspose(1.0f, out);
  EXPECT_EQ(out.color_variability_type, 0);
  EXPECT_EQ(out.h_jitter, 0.3f);
  EXPECT_EQ(out.v_jitter, 0.1f);
  // The impasto bit has no row of its own: its rows stay hidden and keep a's values.
  EXPECT_EQ(out.z_drawing_mask, 0);
  EXPECT_EQ(out.depth, 0.0f);
}

TEST(RandomizerEngine, ChangesExactlyCountAttributes) {
  const BrushDefinition source = circular();
  BrushDefinition out;
  for (long seed : {1L, 77L, 4242L, 99991L}) {
    SCOPED_TRACE(seed);
    RandomizerEngine::sRand().SetSeed(seed);
    const RandomizerEngine engine(source, 5, 0.3f);
    engine.DoRandomize(out);
    EXPECT_EQ(differing(source, out), 5);
    // Nothing outside the attribute view moves.
    EXPECT_EQ(out.radius, source.radius);
    EXPECT_EQ(out.factor, source.factor);
  }
}

TEST(RandomizerEngine, FewerMutableAttributesThanTheCount) {
  BrushDefinition source = circular();
  source.dab_type = 13;  // rendered: few attributes matter
  source.stroke_type = 0;
  const int can_change = mutable_count(source);
  ASSERT_LT(can_change, 12);
  BrushDefinition out;
  RandomizerEngine::sRand().SetSeed(31337);
  const RandomizerEngine engine(source, 59, 0.5f);
  bool some_draw_kept_its_value = false;
  for (int round = 0; round < 20; ++round) {
    engine.DoRandomize(out);
    const int n = differing(source, out);
    EXPECT_LE(n, can_change);
    some_draw_kept_its_value |= n < can_change;
  }
  // A flag or small integer drawing its own value again does not count as a change.
  EXPECT_TRUE(some_draw_kept_its_value);
}

TEST(RandomizerEngine, NeighbourhoodStartsAtTheMinimum) {
  BrushDefinition source = circular();
  source.opacity = 0.05f;  // the minimum
  source.njitter = 2;      // the minimum
  BrushDefinition out;
  RandomizerEngine::sRand().SetSeed(5);
  const RandomizerEngine engine(source, 59, 0.2f);
  bool opacity_moved = false;
  for (int round = 0; round < 30; ++round) {
    engine.DoRandomize(out);
    EXPECT_GE(out.opacity, 0.05f);
    EXPECT_LE(out.opacity, 0.05f + 0.95f * 0.2f + 1e-6f);
    EXPECT_GE(out.njitter, 2);
    EXPECT_LE(out.njitter, 2 + 6);  // step trunc(28 x 0.2 + 0.5)
    opacity_moved |= out.opacity != source.opacity;
  }
  EXPECT_TRUE(opacity_moved);
}

TEST(RandomizerEngine, NeighbourhoodEndsAtTheMaximum) {
  BrushDefinition source = circular();
  source.opacity = 1.0f;  // the maximum
  source.njitter = 30;    // the maximum
  BrushDefinition out;
  RandomizerEngine::sRand().SetSeed(7);
  const RandomizerEngine engine(source, 59, 0.2f);
  bool opacity_moved = false;
  for (int round = 0; round < 30; ++round) {
    engine.DoRandomize(out);
    EXPECT_LE(out.opacity, 1.0f);
    EXPECT_GE(out.opacity, 1.0f - 0.95f * 0.2f - 1e-6f);
    EXPECT_LE(out.njitter, 30);
    EXPECT_GE(out.njitter, 30 - 6);
    opacity_moved |= out.opacity != source.opacity;
  }
  EXPECT_TRUE(opacity_moved);
}

// An integer step that rounds to nothing leaves no neighbourhood: the draw spans the whole range.
TEST(RandomizerEngine, EmptyNeighbourhoodDrawsFromTheWholeRange) {
  BrushDefinition source = circular();
  source.njitter = 16;
  BrushDefinition out;
  RandomizerEngine::sRand().SetSeed(11);
  const RandomizerEngine engine(source, 59, 0.01f);  // step trunc(28 x 0.01 + 0.5) = 0
  bool far_below = false, far_above = false;
  for (int round = 0; round < 40; ++round) {
    engine.DoRandomize(out);
    EXPECT_GE(out.njitter, 2);
    EXPECT_LE(out.njitter, 30);
    far_below |= out.njitter < source.njitter - 1;
    far_above |= out.njitter > source.njitter + 1;
  }
  EXPECT_TRUE(far_below);
  EXPECT_TRUE(far_above);
}

TEST(RandomizerEngine, ZeroCountAndAmountAreDrawn) {
  const BrushDefinition source = circular();
  for (long seed : {1L, 2L, 3L, 1000L, 2147483646L}) {
    RandomizerEngine::sRand().SetSeed(seed);
    const RandomizerEngine engine(source, 0, 0.0f);
    EXPECT_GE(engine.GetCount(), 5);
    EXPECT_LE(engine.GetCount(), 16);
    EXPECT_GE(engine.GetAmount(), 0.1f);
    EXPECT_LT(engine.GetAmount(), 0.5f);
  }
  const RandomizerEngine kept(source, 3, 0.25f);
  EXPECT_EQ(kept.GetCount(), 3);
  EXPECT_EQ(kept.GetAmount(), 0.25f);
}

TEST(RandomizerEngine, FixedSeedRepeatsTheVariation) {
  const BrushDefinition source = circular();
  BrushDefinition first, second;
  RandomizerEngine::sRand().SetSeed(123);
  RandomizerEngine(source, 0, 0.0f).DoRandomize(first);
  RandomizerEngine::sRand().SetSeed(123);
  RandomizerEngine(source, 0, 0.0f).DoRandomize(second);
  EXPECT_FALSE(first != second);
}

}  // namespace
