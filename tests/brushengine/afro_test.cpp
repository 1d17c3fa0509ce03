// The affine item rotation: where Prepare lays a cell for each quarter of the turn, that its two
// matrices undo each other, and the rows RotatePictureClip hands to the image hose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestHost.h"
#include "brushengine/clone/Afro.h"
#include "picture/pixels/Mip.h"

namespace {

constexpr int32_t kOne = 0x10000;

bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(Afro, PrepareLaysTheCellAboutItsCentre) {
  // A 10 x 20 cell whose centre (10, 5) goes to (100, 50).
  struct Case {
    int32_t scale, angle;
    Rect want;
  } cases[] = {
      {kOne, 0, {45, 90, 55, 110}},          // moved only
      {2 * kOne, 0, {40, 80, 60, 120}},      // doubled about the point
      {kOne, 16384, {40, 95, 60, 105}},      // a quarter turn: 20 tall, 10 wide
      {kOne, 32768, {45, 90, 55, 110}},      // half a turn covers the same place
      {kOne / 2, 49152, {45, 98, 55, 103}},  // three quarters at half size: 97.5 rounds up
      {0, 0, {50, 100, 50, 100}},            // the scale is never below 1/256
  };
  for (const Case& c : cases) {
    Afro afro;
    Rect cell{0, 0, 10, 20};
    const Rect got = Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, c.scale, c.angle);
    EXPECT_TRUE(got == c.want) << c.scale << " " << c.angle << ": " << got.top << " " << got.left << " "
                               << got.bottom << " " << got.right;
    EXPECT_GE(afro.scale_x, 256);
    EXPECT_EQ(afro.scale_x, afro.scale_y);
  }
}

TEST(Afro, CornersAreTopRightBottomLeftAtEveryAngle) {
  for (int32_t angle : {0, 1, 5000, 16384, 16385, 25000, 32768, 32769, 40000, 49152, 49153, 60000, 65535}) {
    Afro afro;
    Rect cell{0, 0, 30, 50};
    Afro::Prepare(afro, &cell, 200 * kOne, 200 * kOne, 25 * kOne, 15 * kOne, 3 * kOne / 2, angle);
    int32_t xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = afro.corners[2 * i], ys[i] = afro.corners[2 * i + 1];
    const int32_t slack = 2;  // corners that tie at a quarter turn
    EXPECT_LE(ys[0], *std::min_element(ys, ys + 4) + slack) << angle;
    EXPECT_GE(xs[1], *std::max_element(xs, xs + 4) - slack) << angle;
    EXPECT_GE(ys[2], *std::max_element(ys, ys + 4) - slack) << angle;
    EXPECT_LE(xs[3], *std::min_element(xs, xs + 4) + slack) << angle;
  }
}

TEST(Afro, MatricesTakeTheCentresToEachOtherAndBack) {
  for (int32_t angle : {0, 3000, 16384, 40000}) {
    for (int32_t scale : {kOne / 4, kOne, 3 * kOne}) {
      Afro afro;
      Rect cell{0, 0, 8, 8};
      Afro::Prepare(afro, &cell, 70 * kOne + 123, 40 * kOne, 4 * kOne, 4 * kOne, scale, angle);
      const int32_t src[2] = {afro.src_x, afro.src_y}, dst[2] = {afro.dst_x, afro.dst_y};
      int32_t out[2];
      Affine::TransformPoint(afro.src_to_dst, out, src);
      EXPECT_NEAR(out[0], dst[0], 8);
      EXPECT_NEAR(out[1], dst[1], 8);
      Affine::TransformPoint(afro.dst_to_src, out, dst);
      EXPECT_NEAR(out[0], src[0], 8);
      EXPECT_NEAR(out[1], src[1], 8);
      // A point off the centre goes there and back.
      const int32_t p[2] = {src[0] + 3 * kOne, src[1] - 2 * kOne};
      int32_t there[2], back[2];
      Affine::TransformPoint(afro.src_to_dst, there, p);
      Affine::TransformPoint(afro.dst_to_src, back, there);
      EXPECT_NEAR(back[0], p[0], 64) << angle << " " << scale;
      EXPECT_NEAR(back[1], p[1], 64) << angle << " " << scale;
    }
  }
}

TEST(Afro, FixRotateTurnsTheWayTheCornersAssume) {
  int32_t x = 10 * kOne, y = 0;
  fix_rotate(&x, &y, 16384, 0, 0);  // a quarter turn takes +x to -y
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -10 * kOne);
  x = 12 * kOne, y = 7 * kOne;
  fix_rotate(&x, &y, 65536, kOne, kOne);  // a full turn changes nothing
  EXPECT_EQ(x, 12 * kOne);
  EXPECT_EQ(y, 7 * kOne);
}

// What the image hose received.
struct SpanLog {
  struct Span {
    short first, row, count;
    std::vector<uint32_t> pixels;
  };
  static inline std::vector<Span> spans;
  static void Record(picture*, uint32_t* item_row, short first, short row, short count, bool, bool,
                     StructuredCloneParams&) {
    spans.push_back({first, row, count, std::vector<uint32_t>(item_row, item_row + count)});
  }
};

// A source whose every sample tells where it was taken: the whole pixel in 12 bits each.
uint32_t PositionSample(picture*, long x, long y) {
  return uint32_t(((x - 0x8000) >> 16) & 0xFFF) << 12 | uint32_t(((y - 0x8000) >> 16) & 0xFFF);
}

struct FakeMip : IMip {
  uint32_t MipSample(long x, long y, long level, int cell) override {
    calls.push_back({x, y, level, cell});
    return 0xFF000000;
  }
  struct Call {
    long x, y, level;
    int cell;
  };
  std::vector<Call> calls;
};

struct RotateFixture : ::testing::Test {
  RotateFixture() : saved(image_hose_span_proc) {
    image_hose_span_proc = SpanLog::Record;
    SpanLog::spans.clear();
    host.functions.pb_get_tmap_alpha = PositionSample;
    host.Install();
    params.cols = 4;
    params.item_width = 20;
    params.item_height = 10;
  }
  ~RotateFixture() override { image_hose_span_proc = saved; }
  ImageHoseSpanProc saved;
  TestHost host;
  layer source;
  StructuredCloneParams params;
};

TEST_F(RotateFixture, UnturnedItemIsReadAtItsPlaceInTheGrid) {
  Afro afro;
  Rect cell{0, 0, 10, 20};
  Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, kOne, 0);
  Afro::RotatePictureClip(afro, nullptr, &source, &cell, nullptr, false, true, 5, params);
  ASSERT_EQ(SpanLog::spans.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const SpanLog::Span& s = SpanLog::spans[i];
    EXPECT_EQ(s.row, 45 + int(i));
    EXPECT_EQ(s.first, 90);
    ASSERT_EQ(s.count, 20);
    // Item 5 of a grid 4 wide: column 1, row 1, so 20 and 10 pixels into the nozzle.
    for (int c = 0; c < 20; ++c)
      EXPECT_EQ(s.pixels[c], uint32_t(20 + c) << 12 | uint32_t(10 + i)) << i << "," << c;
  }
}

TEST_F(RotateFixture, RowsAreClippedToTheDestination) {
  layer destination;
  destination.height = 48;
  destination.width = 100;
  Afro afro;
  Rect cell{0, 0, 10, 20};
  Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, kOne, 0);
  Afro::RotatePictureClip(afro, &destination, &source, &cell, nullptr, false, true, 0, params);
  ASSERT_EQ(SpanLog::spans.size(), 3u);
  for (const SpanLog::Span& s : SpanLog::spans) {
    EXPECT_EQ(s.first, 90);
    EXPECT_EQ(s.count, 10);
  }
}

TEST_F(RotateFixture, QuarterTurnCoversTheTurnedCell) {
  Afro afro;
  Rect cell{0, 0, 10, 20};
  const Rect bounds = Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, kOne, 16384);
  Afro::RotatePictureClip(afro, nullptr, &source, &cell, nullptr, false, true, 0, params);
  ASSERT_EQ(SpanLog::spans.size(), size_t(bounds.bottom - bounds.top));
  int pixels = 0;
  for (const SpanLog::Span& s : SpanLog::spans) {
    EXPECT_EQ(s.first, bounds.left);
    EXPECT_EQ(s.count, bounds.right - bounds.left);
    pixels += s.count;
  }
  EXPECT_EQ(pixels, 200);
  // The top row of the turned cell is the source's right column, read top to bottom.
  const SpanLog::Span& top = SpanLog::spans.front();
  for (int c = 0; c < top.count; ++c) EXPECT_EQ(top.pixels[c], uint32_t(19) << 12 | uint32_t(c)) << c;
}

TEST_F(RotateFixture, SamplerIsAskedRelativeToTheItemAtTheLevelOfTheScale) {
  FakeMip mip;
  struct Case {
    int32_t scale;
    long level;
  } cases[] = {{kOne / 2, kOne}, {kOne, 0}, {2 * kOne, -kOne}};
  for (const Case& c : cases) {
    mip.calls.clear();
    Afro afro;
    Rect cell{0, 0, 10, 20};
    Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, c.scale, 0);
    Afro::RotatePictureClip(afro, nullptr, nullptr, &cell, &mip, false, true, 6, params);
    ASSERT_FALSE(mip.calls.empty());
    EXPECT_EQ(mip.calls.front().level, c.level);
    EXPECT_EQ(mip.calls.front().cell, 6);
    long least_x = mip.calls.front().x, least_y = mip.calls.front().y;
    for (const FakeMip::Call& call : mip.calls)
      least_x = std::min(least_x, call.x), least_y = std::min(least_y, call.y);
    // The first pixel centres map near the item's corner (less the half pixel the sampler adds),
    // within one destination pixel, which is two source pixels at half size.
    EXPECT_NEAR(least_x, 0, 2 * kOne);
    EXPECT_NEAR(least_y, 0, 2 * kOne);
  }
}

TEST_F(RotateFixture, NothingWithoutTheImageHoseOrASource) {
  Afro afro;
  Rect cell{0, 0, 10, 20};
  Afro::Prepare(afro, &cell, 100 * kOne, 50 * kOne, 10 * kOne, 5 * kOne, kOne, 0);
  Afro::RotatePictureClip(afro, nullptr, nullptr, &cell, nullptr, false, true, 0, params);
  EXPECT_TRUE(SpanLog::spans.empty());
  image_hose_span_proc = nullptr;
  Afro::RotatePictureClip(afro, nullptr, &source, &cell, nullptr, false, true, 0, params);
  EXPECT_TRUE(SpanLog::spans.empty());
}

}  // namespace
