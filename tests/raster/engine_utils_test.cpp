// The engine's small routines: random streams, fixed-point mathematics, rounding, lists, sorting,
// fills and the colour mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "kvcore/KVRandom.h"
#include "raster/EngineUtils.h"
#include "raster/math/FixedMath.h"
#include "raster/Queue.h"
#include "raster/RandomStreams.h"

namespace {

TEST(ParkMiller, KnownSteps) {
  struct Case {
    int32_t from, to;
  } const cases[] = {{1, 16807}, {16807, 282475249}, {0, 2147483647}, {2147483646, 2147466840}};
  for (auto const& c : cases) EXPECT_EQ(ParkMillerStep(c.from), c.to) << c.from;
}

TEST(RandomData, ResetMakesTheAirbrushTableReproducible) {
  RIP::RRandomData* r = RIP::RRandomData::instance();
  ASSERT_TRUE(r->HasTable());
  r->Reset(12345);
  std::vector<int32_t> first;
  for (int i = 0; i < 400; ++i) first.push_back(r->get_airrand_token());
  for (int32_t v : first) {
    EXPECT_GE(v, 5461);
    EXPECT_LE(v, 27306);
  }
  // The cursor wraps after 191 values.
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 191, first.begin() + 191));
  r->Reset(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r->get_airrand_token(), first[i]);
  auto const& live = RandomResetController::instance()->Initializers();
  EXPECT_NE(std::find(live.begin(), live.end(), static_cast<IRandomInitializer*>(r)), live.end());
}

TEST(RandomData, ReaderGivesTheSameTokensAndHandsThePositionBack) {
  RIP::RRandomData* r = RIP::RRandomData::instance();
  r->Reset(777);
  std::vector<int32_t> expected;
  for (int i = 0; i < 500; ++i) expected.push_back(r->get_airrand_token());
  r->Reset(777);
  for (int i = 0; i < 5; ++i) r->get_airrand_token();
  {
    // Across the wrap of the table, and the object continues where the reader stopped.
    RIP::AirrandReader reader(r);
    for (int i = 5; i < 400; ++i) ASSERT_EQ(reader.next(), expected[size_t(i)]) << i;
  }
  for (int i = 400; i < 500; ++i) EXPECT_EQ(r->get_airrand_token(), expected[size_t(i)]) << i;
  RIP::AirrandReader none(nullptr);
  EXPECT_EQ(none.next(), 0);
  EXPECT_EQ(none.next(), 0);
}

// A cursor taken from a reader reads on where the reader stood, eight at once only where the
// table (191 tokens) does not turn among them, one at a time across the turn; given back, the
// reader and then the table go on from where the cursor stopped.
TEST(RandomData, CursorTakenFromAReaderReadsOnAndIsGivenBack) {
  RIP::RRandomData* r = RIP::RRandomData::instance();
  r->Reset(4242);
  std::vector<int32_t> expected;
  for (int i = 0; i < 600; ++i) expected.push_back(r->get_airrand_token());
  for (size_t start : {0u, 100u, 181u, 182u, 183u, 184u, 185u, 190u, 191u}) {
    SCOPED_TRACE(testing::Message() << "from token " << start);
    r->Reset(4242);
    for (size_t i = 0; i < start; ++i) r->get_airrand_token();
    size_t at = start;
    {
      RIP::AirrandReader reader(r);
      RIP::AirrandCursor cursor = reader.take();
      int32_t eight[8] = {};
      bool const whole = 191 - start % 191 >= 8;
      ASSERT_EQ(cursor.next_eight(eight), whole);
      if (whole) {
        for (int32_t v : eight) ASSERT_EQ(v, expected[at++]);
      }
      for (int i = 0; i < 12; ++i) ASSERT_EQ(cursor.next(), expected[at++]) << at;
      EXPECT_EQ(reader.next(), expected[start]) << "the reader stays where it was until given back";
      reader.give_back(cursor);
      ASSERT_EQ(reader.next(), expected[at++]);
    }
    for (int i = 0; i < 20; ++i) ASSERT_EQ(r->get_airrand_token(), expected[at++]) << at;
  }
}

TEST(RandomObject, SeedTableAndRegistration) {
  auto const& live = RandomResetController::instance()->Initializers();
  size_t before = live.size();
  {
    CRandom c;
    EXPECT_EQ(live.size(), before + 1);
    c.SetSeed(1);
    EXPECT_EQ(c.Random(), 16807);
    c.SetSeed(-4);
    EXPECT_EQ(c.GetSeed(), 19088743);
    c.Reset(99);
    for (int i = 0; i < CRandom::kTableSize; ++i) {
      EXPECT_GT(c.TableValue(i), -0.3334f);
      EXPECT_LT(c.TableValue(i), 0.3334f);
    }
    CRandom d;
    d.Reset(99);
    for (int i = 0; i < CRandom::kTableSize; ++i) EXPECT_EQ(c.TableValue(i), d.TableValue(i));
  }
  EXPECT_EQ(live.size(), before);
}

TEST(GlobalStreams, UrandStaysInsideTheUnitInterval) {
  for (int i = 0; i < 1000; ++i) {
    float u = urand();
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    int32_t f = FixRand();
    ASSERT_GE(f, 0);
    ASSERT_LE(f, 0xFFFF);
  }
}

// A fill gives what as many draws would, from the same state, and leaves the stream where they
// would: a short fill and one long enough to show a drift.
TEST(GlobalStreams, UrandFillDrawsWhatUrandWould) {
  const int32_t saved = eng_rnd_seed();
  for (long n : {1L, 3L, 10000L}) {
    urand();
    const int32_t start = eng_rnd_seed();
    std::vector<float> drawn(static_cast<std::size_t>(n)), filled(static_cast<std::size_t>(n));
    for (float& u : drawn) u = urand();
    const int32_t after = eng_rnd_seed();
    eng_rnd_seed() = start;
    urand_fill(filled.data(), n);
    EXPECT_EQ(filled, drawn) << n;
    EXPECT_EQ(eng_rnd_seed(), after) << n;
  }
  eng_rnd_seed() = saved;
}

// Skipping n draws leaves the stream where n draws would, and hands back the state the draws
// start from, from which a later fill gives the same values: seeds inside the generator's range,
// at its edges and outside it (set by hand), short and long skips.
TEST(GlobalStreams, UrandSkipMovesAsTheDrawsWouldAndFillsTheirValuesLater) {
  const int32_t saved = eng_rnd_seed();
  for (int32_t seed : {1, 16807, 2147483646, 2147483647, 0, -1, -2147483647 - 1})
    for (long n : {0L, 1L, 2L, 10000L}) {
      SCOPED_TRACE(testing::Message() << seed << " " << n);
      eng_rnd_seed() = seed;
      std::vector<float> drawn(static_cast<std::size_t>(n)), filled(static_cast<std::size_t>(n));
      for (float& u : drawn) u = urand();
      const int32_t after = eng_rnd_seed();
      eng_rnd_seed() = seed;
      const int32_t start = urand_skip(n);
      EXPECT_EQ(start, seed);
      EXPECT_EQ(eng_rnd_seed(), after);
      eng_rnd_seed() = 99;
      urand_fill_from(start, filled.data(), n);
      EXPECT_EQ(filled, drawn);
      EXPECT_EQ(eng_rnd_seed(), 99) << "a fill from a state leaves the stream alone";
    }
  eng_rnd_seed() = saved;
}

// A stream set back to 0 (or to 2^31 - 1) must not stick on one value: the airbrush table draws
// until a value falls in its range.
TEST(GlobalStreams, AStreamSetToAFixedPointMovesOn) {
  rnd();
  const int32_t saved = rnd_seed();
  for (int32_t stuck : {0, 2147483647}) {
    rnd_seed() = stuck;
    const int32_t a = FixRand(), b = FixRand();
    EXPECT_NE(a, b) << stuck;
  }
  rnd_seed() = saved;
}

TEST(FixedMath, ExpLogPowerLimits) {
  EXPECT_EQ(FixExp(0), 65536);
  EXPECT_EQ(FixLog(0), int32_t(0x80000000u));
  EXPECT_EQ(FixLog(65536), 0);
  EXPECT_EQ(FixedPower(20, 123456), 0);
  EXPECT_EQ(FixedPower(2 << 16, 3 << 16), 8 << 16);
  EXPECT_EQ(FixExp(20 << 16), 0x7FFFFFFF);  // e^20 is beyond the range
  EXPECT_NEAR(FixLog(int32_t(std::exp(2.0) * 65536)), 2 << 16, 2);
}

TEST(FixedMath, FractionalSineAndCosine) {
  constexpr int32_t kOne = 0x40000000;
  constexpr int32_t kHalfPi = 102944;  // pi / 2 in 16.16
  struct Case {
    Fixed16 angle;
    int32_t sin_, cos_;
  } const cases[] = {
      {0, 0, kOne},
      {kHalfPi, kOne, 0},  // 16.16 pi/2 is a hair short: cos within a few units
      {-kHalfPi, -kOne, 0},
      {205887, 0, -kOne},             // pi
      {34315, 536870912, 929887697},  // 0.5236 rad ~ 30 degrees
  };
  for (auto const& c : cases) {
    EXPECT_NEAR(FracSin(c.angle), c.sin_, 8192) << c.angle;
    EXPECT_NEAR(FracCos(c.angle), c.cos_, 8192) << c.angle;
  }
  // Exact against the 2.30 rounding of the double result, and on the unit circle.
  for (Fixed16 a = -411775; a <= 411775; a += 9973) {
    double t = a / 65536.0;
    EXPECT_EQ(FracSin(a), int32_t(std::llround(std::sin(t) * kOne))) << a;
    EXPECT_EQ(FracCos(a), int32_t(std::llround(std::cos(t) * kOne))) << a;
    double s = FracSin(a) / double(kOne), c = FracCos(a) / double(kOne);
    EXPECT_NEAR(s * s + c * c, 1.0, 1e-8) << a;
  }
  // Shifting right by 14 gives the 16.16 value the dab steps use.
  EXPECT_EQ(FracCos(0) >> 14, 65536);
}

TEST(FixedMath, VectorLengths) {
  EXPECT_EQ(FixedVectorLength(3, 4), 4);  // b below 8: the longer side
  EXPECT_NEAR(FixedVectorLength(300 << 16, 400 << 16), 500 << 16, 500 << 4);
  EXPECT_NEAR(quick_length(3, 4), 5 << 16, 64);
  EXPECT_NEAR(quick_length(-100, 100), int32_t(std::sqrt(20000.0) * 65536), 5 << 8);
  EXPECT_EQ(quick_length(0, 0), 0);
  EXPECT_NEAR(fsqrtrecip(4.0, 0.5f, 3.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(fsqrtrecip(2.0, 0.5f, 3.0f), 1.0f / std::sqrt(2.0f), 1e-6f);
}

TEST(Rounding, SixteenBitRounding) {
  struct Case {
    float v;
    short floor_, ceil_, round_;
  } const cases[] = {
      {-0.5f, -1, 0, -1}, {0.5f, 0, 1, 1}, {-2.5f, -3, -2, -3}, {2.0f, 2, 2, 2}, {1.25f, 1, 2, 1}};
  for (auto const& c : cases) {
    EXPECT_EQ(truefloor(c.v), c.floor_) << c.v;
    EXPECT_EQ(trueceiling(c.v), c.ceil_) << c.v;
    EXPECT_EQ(trueround(c.v), c.round_) << c.v;
    EXPECT_EQ(myround(c.v), c.round_) << c.v;
    EXPECT_EQ(truefloor(double(c.v)), c.floor_) << c.v;
    EXPECT_EQ(trueceiling(double(c.v)), c.ceil_) << c.v;
    EXPECT_EQ(trueround(double(c.v)), c.round_) << c.v;
  }
  EXPECT_EQ(double2int(2.5), 2);
  EXPECT_EQ(double2int(3.5), 4);
  EXPECT_EQ(double2int(-2.5f), -2);
  EXPECT_TRUE(KV_Equal(0.0, 1e-40));
  EXPECT_FALSE(KV_Equal(0.0, 1e-30));
}

struct Item {
  queue q;
  int id;
};

TEST(Queues, InsertRemoveCountInvert) {
  queue head;
  initqueue(&head);
  EXPECT_TRUE(emptyqueue(&head));
  EXPECT_TRUE(emptyqueue(nullptr));
  EXPECT_EQ(countqueue(&head), 0);
  Item items[4];
  for (int i = 0; i < 4; ++i) {
    items[i].id = i;
    insqueue(head.prev, &items[i].q);  // append
  }
  EXPECT_EQ(countqueue(&head), 4);
  EXPECT_EQ(remqueue(&items[1].q), &items[2].q);
  EXPECT_EQ(countqueue(&head), 3);
  invertqueue(&head);
  std::vector<int> order;
  for (queue* e = head.next; e != &head; e = e->next) order.push_back(reinterpret_cast<Item*>(e)->id);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 0}));
  for (queue* e = head.prev; e != &head; e = e->prev) EXPECT_EQ(e->next->prev, e);
  queue one;
  initqueue(&one);
  Item solo{};
  insqueue(&one, &solo.q);
  invertqueue(&one);
  EXPECT_EQ(one.next, &solo.q);
  EXPECT_EQ(one.prev, &solo.q);
}

struct Rec {
  int key;
  int serial;
  char pad[12];
};

bool RecAfter(void* a, void* b) { return static_cast<Rec*>(a)->key > static_cast<Rec*>(b)->key; }

TEST(Sorting, SortsAnyCountAndEqualKeys) {
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 10, 11, 12, 100, 1000, 5000}) {
    for (int keys : {3, 1000000}) {
      std::vector<Rec> v(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) v[i] = Rec{int(rng() % keys), i, {}};
      std::vector<int> want;
      for (auto& r : v) want.push_back(r.key);
      std::sort(want.begin(), want.end());
      lquicksort(reinterpret_cast<char*>(v.data()), n, sizeof(Rec), RecAfter);
      std::vector<int> got;
      for (auto& r : v) got.push_back(r.key);
      ASSERT_EQ(got, want) << n << " records";
    }
  }
  std::vector<Rec> desc(300);
  for (int i = 0; i < 300; ++i) desc[i] = Rec{300 - i, i, {}};
  quicksort(reinterpret_cast<char*>(desc.data()), 300, sizeof(Rec), RecAfter);
  EXPECT_TRUE(
      std::is_sorted(desc.begin(), desc.end(), [](Rec const& a, Rec const& b) { return a.key < b.key; }));
}

TEST(Bytes, FillsStringsAndCase) {
  uint32_t w[6] = {};
  filllong(w, 3, 7);
  longfilllong(w + 3, 0, 9);
  longfilllong(w + 3, -2, 9);
  EXPECT_EQ(w[2], 7u);
  EXPECT_EQ(w[3], 0u);
  char buf[16];
  char* end = cpystr(buf, "abc");
  EXPECT_EQ(end, buf + 3);
  EXPECT_EQ(*end, '\0');
  EXPECT_TRUE(cmpbuf("abcd", "abce", 3));
  EXPECT_FALSE(cmpbuf("abcd", "abce", 4));
  EXPECT_TRUE(cmpbuf("x", "y", 0));
  char s[] = "HeLLo World";
  lower(s, 4);
  EXPECT_STREQ(s, "hello World");
  char t[] = "ABC";
  lower(t, 2);
  EXPECT_STREQ(t, "abC");
}

TEST(ColourMix, TransMixCases) {
  struct Case {
    uint32_t colour, dst;
    int32_t w;
    uint32_t want;
  } const cases[] = {
      {0x00123456, 0xFF000000, 65535, 0x00123456},  // fully transparent: the colour, opaque
      {0x00123456, 0xFFABCDEF, 0, 0xFF123456},
      {0x00FF0000, 0x000000FF, 65535, 0x00FF0000},
      {0x00FF0000, 0x000000FF, 0, 0x000000FF},
      {0x00808080, 0x40808080, 30000, 0x23808080},  // the same colour never drifts
  };
  for (auto const& c : cases)
    EXPECT_EQ(TransMix(c.colour, c.dst, c.w), c.want) << std::hex << c.colour << " into " << c.dst;
  uint32_t half = TransMix(0x00FF0000, 0x000000FF, 32768);
  EXPECT_NEAR(int((half >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(int(half & 0xFF), 127, 1);
  EXPECT_EQ(GetDoubleTime(), 32);
}

// The mix written out step by step in 64 bits, apart from the code under test.
uint32_t reference_trans_mix(uint32_t colour, uint32_t dst, int64_t w) {
  int64_t const w8 = (w - (w >> 8)) >> 8;
  int64_t const td = dst >> 24;
  if (td == 255) return (uint32_t(255 - w8) << 24) | (colour & 0xFFFFFF);
  int64_t const o = 255 - td, k = o * 257;
  int64_t v[3], t = 0;
  for (int i = 0; i < 3; ++i) {
    int64_t const c = (colour >> (16 - 8 * i)) & 0xFF, d = (dst >> (16 - 8 * i)) & 0xFF;
    int64_t const base = o == 255 ? d : 255 - (((255 - d) * k + 32768) >> 16);
    v[i] = base + (((c - base) * w + 32768) >> 16);
  }
  if (o != 255) t = 255 - ((((o * (255 - w8) * 257) + 32768) >> 16) + w8);
  if (t > 0 && t < 255) {
    t = std::min({t, v[0], v[1], v[2]});
    int64_t const f = 8355840 / (255 - t);
    for (auto& x : v) x = ((x - t) * f + 16384) >> 15;
  }
  if ((colour & 0xFFFFFF) == (dst & 0xFFFFFF)) return (uint32_t(t & 0xFF) << 24) | (dst & 0xFFFFFF);
  auto clamp = [](int64_t x) { return uint32_t(std::clamp<int64_t>(x, 0, 255)); };
  return (uint32_t(t & 0xFF) << 24) | (clamp(v[0]) << 16) | (clamp(v[1]) << 8) | clamp(v[2]);
}

// Liquid ink mixes with weights far past 65,535 when its colour amount is above 1: the
// transparency sum must not wrap, up to the largest weight a stroke can hand over.
TEST(ColourMix, TransMixWeightsFarAboveTheRangeDoNotWrap) {
  int32_t const weights[] = {65536, 8'400'000, 8'500'000, 100'000'000, 2'147'483'520};
  for (int32_t w : weights)
    for (uint32_t dst : {0x01336699u, 0x80336699u, 0xFE000000u})
      EXPECT_EQ(TransMix(0x00C08040, dst, w), reference_trans_mix(0x00C08040, dst, w))
          << std::hex << dst << std::dec << " at weight " << w;
}

}  // namespace
