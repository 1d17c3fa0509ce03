// The rotation's fast paths held to the plain ones word for word: a shifted line blended four
// pixels at a time against the pixel-by-pixel blend, strips of columns moved between the tile
// store and memory, and a whole turn (its columns taken in strips, its scratch tiles given back
// as it goes) against the three shears done plainly on lines in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "reference_document.h"
#include "raster/tiles/PictureDatabase.h"
#include "transform/ColumnBlocks.h"
#include "transform/Skew.h"
#include "transform/ThreeShear.h"
#include "transform_layers/LayerTransforms.h"

namespace transformtest {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kUnwritten = 0xDEADBEEF;

// Random words, one in five empty (an empty wet word blends as white).
std::vector<uint32_t> RandomWords(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> words(n);
  for (uint32_t& w : words) w = rng() % 5 == 0 ? 0 : uint32_t(rng());
  return words;
}

TEST(SkewLanes, EveryShiftOfEveryLengthMatchesThePlainBlend) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> fraction(0, 1);
  int checked = 0;
  for (int const n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 64, 241}) {
    for (int const extra : {0, 1, 3, 6, 40}) {
      int const dest_count = n + extra;
      // Whole offsets, the first word's shift at each end of its range, and fractions.
      std::vector<double> offsets = {
          0,   -1,   1,        double(-n), double(dest_count - 1), -n + 0.5, dest_count - 1.25,
          0.5, 1e-9, 0.999999, -0.25};
      for (int k = 0; k < 8; ++k) offsets.push_back(-n + fraction(rng) * (dest_count + n));
      for (double const offset : offsets)
        for (bool const wet : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << "n " << n << " into " << dest_count << " by " << offset << (wet ? " wet" : ""));
          std::vector<uint32_t> const source = RandomWords(rng, size_t(n) + 1);  // one word to spare
          uint32_t const background = uint32_t(rng());
          // One word past the end shows a write beyond dest_count.
          std::vector<uint32_t> fast(size_t(dest_count) + 1, kUnwritten), plain = fast;
          skew(source.data(), int16_t(n), int16_t(dest_count), offset, fast.data(), background, wet);
          skew_plain(source.data(), int16_t(n), int16_t(dest_count), offset, plain.data(), background, wet);
          ASSERT_EQ(fast, plain);
          ASSERT_EQ(fast.back(), kUnwritten);
          ++checked;
        }
    }
  }
  EXPECT_GT(checked, 2000);
}

// Reads plane `type` of a picture, row by row, over `width` x `height` from its content corner
// (its bounds may have been trimmed to what is not transparent).
std::vector<uint32_t> PlaneWords(picture* p, PictureLayerType type, int width, int height) {
  std::vector<uint32_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.push_back(p->plane(type)->GetPixel(p->content_top + y, p->content_left + x));
  return out;
}

// The turn done plainly: the three passes over whole lines in memory, each line shifted by the
// pixel-by-pixel blend (depth samples as numbers).
std::vector<uint32_t> PlainTurn(std::vector<uint32_t> const& source, int W, int H, double angle,
                                PictureLayerType type, uint32_t background) {
  ThreeShear g;
  EXPECT_TRUE(three_shear(angle, W, H, g));
  int const W1 = g.W1, W3 = g.W3, H3 = g.H3;
  std::vector<uint32_t> first(size_t(W1) * size_t(H)), second(size_t(W1) * size_t(H3));
  std::vector<uint32_t> turned(size_t(W3) * size_t(H3));
  std::vector<uint32_t> in(size_t(std::max({W, H, W1})) + 1), line(size_t(std::max({H3, W1, W3})));
  auto shift = [&](int from, uint32_t* to, int to_count, double offset) {
    in[size_t(from)] = background;
    if (type == kDepthPlane) skew_depth(in.data(), int16_t(from), int16_t(to_count), offset, to, background);
    else skew_plain(in.data(), int16_t(from), int16_t(to_count), offset, to, background, type == kWetPlane);
  };
  double offset = g.first_offset(H);
  for (int y = 0; y < H; ++y, offset += g.T) {
    int const row = g.half_turn ? H - 1 - y : y;
    std::copy_n(&source[size_t(row) * size_t(W)], W, in.begin());
    if (g.half_turn) std::reverse(in.begin(), in.begin() + W);
    shift(W, &first[size_t(y) * size_t(W1)], W1, offset);
  }
  offset = g.second_offset(W, H);
  for (int x = 0; x < W1; ++x, offset -= g.S) {
    for (int y = 0; y < H; ++y) in[size_t(y)] = first[size_t(y) * size_t(W1) + size_t(x)];
    shift(H, line.data(), H3, offset);
    for (int y = 0; y < H3; ++y) second[size_t(y) * size_t(W1) + size_t(x)] = line[size_t(y)];
  }
  offset = g.third_offset(W);
  for (int y = 0; y < H3; ++y, offset += g.T) {
    std::copy_n(&second[size_t(y) * size_t(W1)], W1, in.begin());
    shift(W1, &turned[size_t(y) * size_t(W3)], W3, offset);
  }
  return turned;
}

class ShearPassesTest : public ReferenceDocument {};

TEST_F(ShearPassesTest, ColumnBlocksTurnRowsIntoColumnsAndBackAcrossTiles) {
  constexpr int kPlaneWidth = 500, kPlaneHeight = 12;
  struct Case {
    char const* what;
    int x0, k, n;
  } const cases[] = {{"one word", 0, 1, 1},
                     {"whole groups of four", 0, 8, 4},
                     {"groups and odd ends, across a tile's edge", 237, 7, 11},
                     {"wider than a tile", 3, 250, 9}};
  auto word = [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) | 0xA0000000u; };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    IPictureDatabase from, to;
    ASSERT_TRUE(from.new_database(kPlaneWidth, kPlaneHeight, 0, kTileDataColour, 0, 0));
    ASSERT_TRUE(to.new_database(kPlaneWidth, kPlaneHeight, 7, kTileDataColour, 0, 0));
    std::vector<uint32_t> row(kPlaneWidth);
    for (int y = 0; y < kPlaneHeight; ++y) {
      for (int x = 0; x < kPlaneWidth; ++x) row[size_t(x)] = word(x, y);
      from.pb_put(y, 0, kPlaneWidth, row.data());
    }
    size_t const stride = size_t(c.n) + 3;
    std::vector<uint32_t> block(stride * size_t(c.k), kUnwritten);
    read_column_block(&from, c.x0, c.k, c.n, block.data(), stride);
    for (int col = 0; col < c.k; ++col)
      for (int y = 0; y < c.n; ++y)
        ASSERT_EQ(block[size_t(col) * stride + size_t(y)], word(c.x0 + col, y)) << col << "," << y;
    EXPECT_EQ(block[stride - 1], kUnwritten);  // nothing past the column's n words
    // Written back elsewhere: the same places take the words, the rest keeps its value.
    write_column_block(&to, c.x0, c.k, c.n, block.data(), stride);
    for (int y = 0; y < kPlaneHeight; ++y) {
      to.pb_get(y, 0, kPlaneWidth, row.data());
      for (int x = 0; x < kPlaneWidth; ++x) {
        bool const written = x >= c.x0 && x < c.x0 + c.k && y < c.n;
        ASSERT_EQ(row[size_t(x)], written ? word(x, y) : 7u) << x << "," << y;
      }
    }
  }
}

TEST_F(ShearPassesTest, EveryPlaneOfATurnMatchesThePlainThreeShears) {
  std::mt19937 rng(1977);
  struct Size {
    short width, height;
  } const sizes[] = {{1, 1}, {1, 7}, {7, 1}, {13, 5}, {251, 4}, {3, 250}};
  double const degrees = kPi / 180;
  double const angles[] = {0,
                           kPi / 2,
                           -kPi / 2,
                           kPi / 4,
                           -kPi / 4,
                           0.1 * degrees,
                           -0.03 * degrees,
                           30 * degrees,
                           179 * degrees,
                           -179 * degrees,
                           1.2345};
  for (Size const size : sizes) {
    layer* l = AddLayer(Rect{3, 5, short(3 + size.height), short(5 + size.width)});
    ASSERT_TRUE(make_picture_plane(l, kDepthPlane, 123456, kTileDataInt));
    ASSERT_TRUE(make_picture_plane(l, kWetPlane, 0, kTileDataColour));
    l->digital_wet = new PlaneWet;
    struct Plane {
      PictureLayerType type;
      uint32_t background;
      std::vector<uint32_t> words;
    };
    std::vector<Plane> planes = {
        {kColourPlane, l->color_db->GetConstValue(), {}}, {kDepthPlane, 123456, {}}, {kWetPlane, 0, {}}};
    size_t const area = size_t(size.width) * size_t(size.height);
    for (Plane& p : planes) {
      p.words = RandomWords(rng, area);
      for (int y = 0; y < size.height; ++y)
        l->plane(p.type)->pb_put(l->content_top + y, l->content_left, size.width,
                                 &p.words[size_t(y) * size_t(size.width)]);
    }
    for (double const angle : angles) {
      SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " by " << angle);
      layer* made = rotate_picture(l, angle);
      ASSERT_NE(made, nullptr);
      ThreeShear g;
      three_shear(angle, size.width, size.height, g);
      for (Plane const& p : planes) {
        SCOPED_TRACE(p.type);
        EXPECT_EQ(PlaneWords(made, p.type, g.W3, g.H3),
                  PlainTurn(p.words, size.width, size.height, angle, p.type, p.background));
      }
      delete made->digital_wet;
      made->digital_wet = nullptr;
      dispose_picture(made);
    }
    delete l->digital_wet;
    l->digital_wet = nullptr;
  }
  EXPECT_TRUE(log.alerts.empty());
}

}  // namespace
}  // namespace transformtest
