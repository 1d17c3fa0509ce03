// Sampling a picture's planes: whole pixels, folding and clamping, bilinear and bicubic blends.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SamplingBicubic.h"
#include "picture_test_support.h"

namespace {

using picturetest::get_pixel;
using picturetest::set_pixel;

// A picture of its own with a colour plane, disposed of with the test.
struct Pic {
  // Height comes before width here, while the samplers take x (column) before y (row). Pic(10, 20)
  // has 10 rows and 20 columns.
  Pic(short height, short width, uint32_t fill = 0) : p(make_picture_scrap(height, width, fill)) {}
  // forget_wrap is handed the picture, so it has to run while the picture still exists. It also
  // runs for pictures on which wrap() was not called.
  ~Pic() {
    forget_wrap(p);
    dispose_picture_scrap(p);
  }
  void wrap(short mode, short shift) {
    picture_wrap w;
    w.enabled = true;
    w.mode = mode;
    w.shift = shift;
    set_wrap(p, w);
  }
  // Every pixel holds its own position: row in the upper half, column in the lower.
  void fill_positions() {
    // One row buffer serves the whole picture: each pass rewrites every column before the row is
    // put, so nothing carries over from the row above.
    std::vector<uint32_t> row(size_t(p->width));
    for (int r = 0; r < p->height; ++r) {
      for (int c = 0; c < p->width; ++c) row[size_t(c)] = uint32_t(r) << 16 | uint32_t(c);
      RIP_pb_put(p->plane(kColourPlane), r, 0, p->width, row.data());
    }
  }
  // Owned by this object from construction to destruction. Tests borrow the pointer for the
  // sampling calls and must not dispose of it themselves.
  layer* p;
};

// Sampling positions are 16.16 fixed point, and a pixel's centre lies half a unit past its left or
// top edge: centre(3) is 0x38000. A negative index works too, so centre(-1) is -0x8000, half a
// pixel left of the picture.
constexpr long centre(int i) { return (long(i) << 16) + 0x8000; }
// Must pack exactly as fill_positions does, because the tests compare sampled pixels with it:
// at(4, 3) is 0x00040003.
uint32_t at(int row, int col) { return uint32_t(row) << 16 | uint32_t(col); }

// The 2 x 2 square a bilinear sample blends. Index 0 is the left pixel and 1 the right. fx and fy
// are the weights of the right column and the bottom row, from 0 to 32767.
struct Neighbours {
  uint32_t top[2], bottom[2];
  unsigned short fx, fy;
};

Neighbours neighbours_of(picture* p, long x, long y) {
  Neighbours n{};
  pb_get_tmap_neighborhood(p, kColourPlane, x, y, n.top, n.bottom, &n.fx, &n.fy, nullptr, 0);
  return n;
}

// Without wrapping, the square is pushed back inside the picture and the weights absorb the
// difference. Past the left or top edge the weight is 0, which gives the first pixel. Past the
// right or bottom edge the square stops at the last two pixels with weight 32767, which gives
// nearly all of the last one.
TEST(SamplingNeighbourhood, ClampsAtBothEdgesOfAPlainPicture) {
  Pic pic(10, 20);
  pic.fill_positions();
  struct Case {
    const char* name;
    long x, y;
    uint32_t topLeft, topRight, bottomLeft;
    unsigned short fx, fy;
  };
  // Weights are the 16-bit distance from the top left pixel's centre, halved to 15 bits: 0x8000
  // gives 16384 and 0x4000 gives 8192. The picture has 20 columns and 10 rows, so the last full
  // square starts at column 18, row 8.
  const Case cases[] = {
      {"pixel centre", centre(3), centre(4), at(4, 3), at(4, 4), at(5, 3), 0, 0},
      {"half way", centre(3) + 0x8000, centre(4) + 0x4000, at(4, 3), at(4, 4), at(5, 3), 16384, 8192},
      {"left of and above the picture", -(5L << 16), -(1L << 16), at(0, 0), at(0, 1), at(1, 0), 0, 0},
      {"at the right and bottom edges", 20L << 16, 10L << 16, at(8, 18), at(8, 19), at(9, 18), 32767, 32767},
      {"far beyond", 900L << 16, 900L << 16, at(8, 18), at(8, 19), at(9, 18), 32767, 32767},
  };
  for (const Case& c : cases) {
    const Neighbours n = neighbours_of(pic.p, c.x, c.y);
    EXPECT_EQ(n.top[0], c.topLeft) << c.name;
    EXPECT_EQ(n.top[1], c.topRight) << c.name;
    EXPECT_EQ(n.bottom[0], c.bottomLeft) << c.name;
    EXPECT_EQ(n.fx, c.fx) << c.name;
    EXPECT_EQ(n.fy, c.fy) << c.name;
  }
}

// Mode 1 repeats the picture straight in both directions. Mode 2 shifts the column by 10 for each
// period crossed downwards: below (99, 95) comes column 105, folded to 5 in row 0. Mode 3 shifts
// the row by 10 for each period crossed to the right. Each shift applies across its own seam and
// not across the other one, which the "inside" cases check.
TEST(SamplingNeighbourhood, WrapSeamsOfEachMode) {
  struct Case {
    const char* name;
    short mode;
    int col, row;  // the pixel whose centre is sampled
    uint32_t top[2], bottom[2];
  };
  // 100 x 100, shift 10.
  const Case cases[] = {
      {"1: last column continues at column 0", 1, 99, 50, {at(50, 99), at(50, 0)}, {at(51, 99), at(51, 0)}},
      {"1: last row continues at row 0", 1, 40, 99, {at(99, 40), at(99, 41)}, {at(0, 40), at(0, 41)}},
      {"1: just left of column 0", 1, -1, 50, {at(50, 99), at(50, 0)}, {at(51, 99), at(51, 0)}},
      {"2: below the last row, shifted", 2, 95, 99, {at(99, 95), at(99, 96)}, {at(0, 5), at(0, 6)}},
      {"2: the corner", 2, 99, 99, {at(99, 99), at(99, 0)}, {at(0, 9), at(0, 10)}},
      {"2: last column, inside", 2, 99, 20, {at(20, 99), at(20, 0)}, {at(21, 99), at(21, 0)}},
      {"2: one period below", 2, 30, 150, {at(50, 40), at(50, 41)}, {at(51, 40), at(51, 41)}},
      {"3: right of the last column, shifted", 3, 99, 95, {at(95, 99), at(5, 0)}, {at(96, 99), at(6, 0)}},
      {"3: the corner", 3, 99, 99, {at(99, 99), at(9, 0)}, {at(0, 99), at(10, 0)}},
      {"3: last row, inside", 3, 20, 99, {at(99, 20), at(99, 21)}, {at(0, 20), at(0, 21)}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh picture, so the wrap of one mode cannot carry over into the next
    // case.
    Pic pic(100, 100);
    pic.fill_positions();
    pic.wrap(c.mode, 10);
    const Neighbours n = neighbours_of(pic.p, centre(c.col), centre(c.row));
    EXPECT_EQ(n.top[0], c.top[0]) << c.name;
    EXPECT_EQ(n.top[1], c.top[1]) << c.name;
    EXPECT_EQ(n.bottom[0], c.bottom[0]) << c.name;
    EXPECT_EQ(n.bottom[1], c.bottom[1]) << c.name;
  }
}

// With a single pixel there is no second column or row to step back to. Clamping and folding must
// both bring every neighbour to pixel (0, 0), whatever the position.
TEST(SamplingNeighbourhood, APictureOnePixelWideRepeatsItsEdge) {
  for (bool wrapping : {false, true}) {
    Pic pic(1, 1, 0x01020304);
    if (wrapping) pic.wrap(1, 0);
    // The same value serves as x and y, so each pass leaves the picture on both axes at once or on
    // neither.
    for (long x : {-(3L << 16), 0L, 0x8000L, 5L << 16}) {
      const Neighbours n = neighbours_of(pic.p, x, x);
      EXPECT_EQ(n.top[0], 0x01020304u);
      EXPECT_EQ(n.top[1], 0x01020304u);
      EXPECT_EQ(n.bottom[1], 0x01020304u);
      EXPECT_EQ(pb_get_tmap_alpha(pic.p, x, x), 0x01020304u);
    }
  }
}

// The upper clamp is one fixed-point step short of the far edge, (100 << 16) - 1, so that dropping
// the fraction still gives column 99. Folding keeps the fraction: 250 rows and 5/65536 become 50
// rows and 5/65536.
TEST(SamplingCoordinates, FoldAndClamp) {
  struct Case {
    const char* name;
    short mode;  // 0: not wrapping
    long x, y;
    long wantX, wantY;
  };
  const Case cases[] = {
      {"clamped left and above", 0, -7, -(3L << 16), 0, 0},
      {"clamped right and below", 0, 100L << 16, 200L << 16, (100L << 16) - 1, (100L << 16) - 1},
      {"mode 1", 1, -(1L << 16), (250L << 16) + 5, 99L << 16, (50L << 16) + 5},
      {"mode 2 moves right per period down", 2, 95L << 16, 101L << 16, 5L << 16, 1L << 16},
      {"mode 2 moves left per period up", 2, 5L << 16, -(1L << 16), 95L << 16, 99L << 16},
      {"mode 3 moves down per period right", 3, 101L << 16, 95L << 16, 1L << 16, 5L << 16},
  };
  for (const Case& c : cases) {
    Pic pic(100, 100);
    if (c.mode) pic.wrap(c.mode, 10);
    // clip_pixel_coords changes its arguments in place, so it works on copies and the table stays
    // constant.
    long x = c.x, y = c.y;
    clip_pixel_coords(pic.p, x, y, nullptr, 0);
    EXPECT_EQ(x, c.wantX) << c.name;
    EXPECT_EQ(y, c.wantY) << c.name;
  }
  // Whole pixels: folded when wrapping, clamped otherwise.
  Pic plain(10, 10), tiled(10, 10);
  tiled.wrap(2, 3);
  short x = -1, y = 12;
  wrap_coord(plain.p, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 9);
  x = 8, y = 12;  // one period down: three further right
  wrap_coord(tiled.p, x, y);
  // Row 12 is one period down, which leaves row 2 and adds the shift: 8 + 3 = 11, folded by the
  // width of 10 to column 1.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
}

// The right and lower neighbours are white, so a weight even slightly above 0 at the pixel centre
// could show up in the result. set_pixel takes row then column, hence x = centre(2) and y =
// centre(1) for pixel (1, 2).
TEST(SamplingBilinear, PixelCentresComeBackExactlyFromEveryForm) {
  Pic pic(4, 4);
  set_pixel(pic.p, kColourPlane, 1, 2, 0x40C08020);
  set_pixel(pic.p, kColourPlane, 1, 3, 0xFFFFFFFF);
  set_pixel(pic.p, kColourPlane, 2, 2, 0xFFFFFFFF);
  const long x = centre(2), y = centre(1);
  EXPECT_EQ(pb_get_tmap(pic.p, x, y), 0x00C08020u);  // the top byte of a colour pixel is 0
  EXPECT_EQ(pb_get_tmap_alpha(pic.p, x, y), 0x40C08020u);
  EXPECT_EQ(pb_get_tmap_alpha_transparent(pic.p, x, y), 0x40C08020u);
  EXPECT_EQ(pb_get_cubic_tmap_alpha(pic.p, x, y), 0x40C08020u);
  // The short forms return red, green, blue and, in the four-value arrays, alpha, each scaled by
  // 16. A full channel is therefore 4080, and fractions of a level survive the blend.
  short rgb[3], rgba[4], aware[4];
  pb_get_tmap_color(pic.p, x, y, rgb);
  pb_get_tmap_color_alpha(pic.p, x, y, rgba);
  pb_get_tmap_color_alpha_transparent(pic.p, x, y, aware);
  EXPECT_EQ(std::vector<short>(rgb, rgb + 3), (std::vector<short>{0xC0 * 16, 0x80 * 16, 0x20 * 16}));
  EXPECT_EQ(std::vector<short>(rgba, rgba + 4),
            (std::vector<short>{0xC0 * 16, 0x80 * 16, 0x20 * 16, 0x40 * 16}));
  EXPECT_EQ(std::vector<short>(aware, aware + 4), std::vector<short>(rgba, rgba + 4));
}

// Both rows are the same, so the vertical blend changes nothing and the expected numbers depend on
// the horizontal weight alone.
TEST(SamplingBilinear, BlendsWithFifteenBitWeights) {
  Pic pic(2, 2);
  set_pixel(pic.p, kColourPlane, 0, 0, 0x00000000);
  set_pixel(pic.p, kColourPlane, 0, 1, 0x00FF0064);
  set_pixel(pic.p, kColourPlane, 1, 0, 0x00000000);
  set_pixel(pic.p, kColourPlane, 1, 1, 0x00FF0064);
  // A quarter of the way across: 255 x 8192 >> 15 = 63, 100 x 8192 >> 15 = 25.
  const long x = centre(0) + 0x4000, y = centre(0);
  EXPECT_EQ(pb_get_tmap(pic.p, x, y), 0x003F0019u);
  short rgb[3], rgba[4];
  pb_get_tmap_color(pic.p, x, y, rgb);
  pb_get_tmap_color_alpha(pic.p, x, y, rgba);
  // x16: 4080 x 8192 >> 15 = 1020; 1600 x 8192 >> 15 = 400 (and the same rounded).
  EXPECT_EQ(rgb[0], 1020);
  EXPECT_EQ(rgb[2], 400);
  EXPECT_EQ(rgba[0], 1020);
  EXPECT_EQ(rgba[3], 0);
}

// The clear pixels hold blue, so any share they had in the colour would show. The result must stay
// full red at every weight, which means colour is averaged over the opaque pixels alone, while
// alpha is still blended over all four.
TEST(SamplingBilinear, TransparentPixelsGiveNoColour) {
  struct Case {
    const char* name;
    bool inverted;
    uint32_t opaqueRed, clear;
  };
  const Case cases[] = {{"mask byte 255 is transparent", false, 0x00FF0000, 0xFF0000FF},
                        {"inverted: mask byte 0 is transparent", true, 0xFFFF0000, 0x000000FF}};
  for (const Case& c : cases) {
    Pic pic(2, 2, c.clear);
    pic.p->floating = true;
    pic.p->use_mask = 1;
    // This flag decides which end of the mask byte counts as transparent. The two cases swap the
    // mask bytes along with it, so the expected colour is the same in both.
    pic.p->mask_inverted = c.inverted;
    set_pixel(pic.p, kColourPlane, 0, 0, c.opaqueRed);
    for (long f : {0L, 0x4000L, 0x8000L, 0xC000L}) {
      const uint32_t v = pb_get_tmap_alpha_transparent(pic.p, centre(0) + f, centre(0) + f);
      EXPECT_EQ(v & 0xFFFFFF, 0xFF0000u) << c.name << " at " << f;
      // The alpha is blended like any channel: first the column, then across.
      const int32_t a0 = int32_t(c.opaqueRed >> 24), a1 = int32_t(c.clear >> 24), w = int32_t(f >> 1);
      // For mask bytes 0 and 255 at f = 0x4000, w is 8192: the left column gives 255 x 8192 >> 15
      // = 63, then 63 + (192 x 8192 >> 15) = 111. The right column is clear in both rows, so a1
      // stands for it unblended. The shift after each step truncates, so the order of the two
      // steps matters.
      const int32_t left = a0 + (((a1 - a0) * w) >> 15);
      const int32_t alpha = left + (((a1 - left) * w) >> 15);
      EXPECT_EQ(v >> 24, uint32_t(alpha)) << c.name << " at " << f;
      short out[4];
      pb_get_tmap_color_alpha_transparent(pic.p, centre(0) + f, centre(0) + f, out);
      EXPECT_EQ(out[0], 255 * 16) << c.name;
      EXPECT_EQ(out[1], 0) << c.name;
      EXPECT_EQ(out[2], 0) << c.name;
    }
    // All four transparent: no colour at all.
    set_pixel(pic.p, kColourPlane, 0, 0, c.clear);
    // With no opaque pixel left to average, the colour must come out as 0 and not as the clear
    // pixels' blue.
    EXPECT_EQ(pb_get_tmap_alpha_transparent(pic.p, centre(0) + 0x4000, centre(0)) & 0xFFFFFF, 0u) << c.name;
  }
}

TEST(SamplingBilinear, TheColourPlaneTypeChoosesTheArithmetic) {
  struct Case {
    const char* name;
    tile_data_type type;
    uint32_t left, right;
    uint32_t expected;  // half way between them
  };
  float f1 = 1.0f, f2 = 2.0f, f15 = 1.5f;
  uint32_t b1, b2, b15;
  // The plane stores raw 32-bit values, so the floats' bits are copied. A cast would convert 1.5
  // to the integer 1.
  std::memcpy(&b1, &f1, 4);
  std::memcpy(&b2, &f2, 4);
  std::memcpy(&b15, &f15, 4);
  const Case cases[] = {
      {"signed integers", kTileDataInt, uint32_t(-10), 20, 5},
      {"floats", kTileDataFloat, b1, b2, b15},
      {"dyes, three 10-bit fields", kTileDataWatercolour, (1000u << 20) | (10u << 10) | 0,
       (0u << 20) | (30u << 10) | 1023, (500u << 20) | (20u << 10) | 511},
  };
  for (const Case& c : cases) {
    // Built by hand because Pic offers no choice of plane type. The layer has to stay on the heap,
    // since dispose_picture_scrap takes it over at the end.
    auto* l = new layer;
    l->width = 2;
    l->height = 1;
    ASSERT_TRUE(make_picture_plane(l, kColourPlane, 0, c.type));
    set_pixel(l, kColourPlane, 0, 0, c.left);
    set_pixel(l, kColourPlane, 0, 1, c.right);
    // x = 0x10000 is the border between the two pixels, half way between their centres. The last
    // dye field shows the truncation: half of 1023 is 511.5 and reads as 511.
    EXPECT_EQ(pb_get_tmap(l, 0x10000, 0x8000), c.expected) << c.name;
    dispose_picture_scrap(l);
  }
}

TEST(SamplingPixels, PlanesByNumber) {
  Pic pic(3, 3, 0x11);
  ASSERT_TRUE(make_picture_plane(pic.p, kWetPlane, 0, kTileDataColour));
  set_pixel(pic.p, kWetPlane, 1, 1, 0x1234);
  // The same untouched wet pixel reads as all ones here and as 0 through the plugin form, so
  // callers cannot swap one for the other.
  EXPECT_EQ(load_pixel_layer(pic.p, kWetPlane, 0, 0), 0xFFFFFFFFu);  // an empty wet value
  EXPECT_EQ(load_pixel_layer_plugin(pic.p, kWetPlane, 0, 0), 0u);
  EXPECT_EQ(load_pixel_layer(pic.p, kWetPlane, 1, 1), 0x1234u);
  EXPECT_EQ(load_pixel_layer(pic.p, kSelectedMaskChannel, 1, 1), 0u);  // names no plane
  EXPECT_EQ(load_pixel_layer(pic.p, kDepthPlane, 1, 1), 0u);           // a plane it lacks
  EXPECT_EQ(load_pixel(pic.p, -4, 9), 0x11u);                          // clamped into the picture
  EXPECT_EQ(load_pixel(nullptr, 0, 0), 0u);

  // This plane number names no plane, so the write must be dropped. The last check confirms that
  // it did not land in the colour plane at the same position.
  save_pixel_layer(pic.p, kSelectedMaskChannel, 1, 1, 0x99);
  // The pixel functions take column then row, while get_pixel takes row then column. That is why
  // (2, 0) is read back as (0, 2).
  save_pixel_layer(pic.p, kColourPlane, 2, 0, 0x77);
  EXPECT_EQ(get_pixel(pic.p, kColourPlane, 0, 2), 0x77u);
  EXPECT_EQ(get_pixel(pic.p, kColourPlane, 1, 1), 0x11u);
}

TEST(SamplingPixels, SavingLeftOfAWrappingPictureWritesItsLastColumn) {
  Pic pic(5, 5, 0);
  pic.wrap(1, 0);
  save_pixel_layer(pic.p, kColourPlane, -1, 0, 0xABCD);
  EXPECT_EQ(get_pixel(pic.p, kColourPlane, 0, 4), 0xABCDu);
  EXPECT_EQ(load_pixel(pic.p, -1, 5), 0xABCDu);  // read back through the same fold
}

// These are the Lagrange weights for points at -1, 0, 1 and 2, with t running from 0 to 1 between
// the middle two. At i = 2048 they are -0.0625, 0.5625, 0.5625 and -0.0625. The outer ones are
// negative, which is why a blend can overshoot its inputs, and the sum of 1 keeps flat areas
// unchanged.
TEST(SamplingBicubic, WeightsAreTheCubicThroughFourPoints) {
  for (int i : {0, 1, 1024, 2048, 3000, 4095}) {
    const double t = i / 4096.0;
    const double expected[4] = {-t * (t - 1) * (t - 2) / 6, (t + 1) * (t - 1) * (t - 2) / 2,
                                -(t + 1) * t * (t - 2) / 2, (t + 1) * t * (t - 1) / 6};
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(cubic_weights(i)[size_t(k)], expected[k], 1e-6) << i << " weight " << k;
      sum += cubic_weights(i)[size_t(k)];
    }
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
}

// A reference blend computed here from the formula, channel by channel.
double reference(const uint32_t rows[4][4], int shift, uint32_t mask, unsigned short fx, unsigned short fy) {
  // Bicubic fractions use all 16 bits, unlike the 15-bit bilinear weights. The low four bits are
  // dropped to match the 4096 steps of cubic_weights, so 0xFFFF becomes step 4095.
  auto weights = [](unsigned short f) {
    const double t = (f >> 4) / 4096.0;
    return std::vector<double>{-t * (t - 1) * (t - 2) / 6, (t + 1) * (t - 1) * (t - 2) / 2,
                               -(t + 1) * t * (t - 2) / 2, (t + 1) * t * (t - 1) / 6};
  };
  const auto wx = weights(fx), wy = weights(fy);
  double sum = 0;
  for (int c = 0; c < 4; ++c) {
    double column = 0;
    for (int r = 0; r < 4; ++r) column += wy[size_t(r)] * double((rows[r][c] >> shift) & mask);
    sum += wx[size_t(c)] * column;
  }
  // Returned neither rounded nor clamped, so the sum may fall below 0 or exceed the mask. The
  // caller has to do both before comparing.
  return sum;
}

TEST(SamplingBicubic, BlendsMatchTheReferenceAndClamp) {
  uint32_t rows[4][4];
  // The multiplication copies one byte into all four channels. The last value, 3 x 37 + 3 x 53 =
  // 270, wraps to 14 and puts a sharp drop in the corner of the block.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = uint32_t((r * 37 + c * 53) & 0xFF) * 0x01010101u;
  for (auto [fx, fy] :
       {std::pair<unsigned short, unsigned short>{0, 0}, {0x8000, 0x4000}, {0xFFFF, 0x1234}}) {
    const uint32_t v = interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], fx, fy);
    for (int s = 0; s < 32; s += 8) {
      // Adding a half and taking the floor rounds to nearest after the clamp to a byte. The
      // tolerance of 1 leaves room for rounding differences between the two calculations.
      const double want = std::clamp(reference(rows, s, 0xFF, fx, fy) + 0.5, 0.0, 255.0);
      EXPECT_NEAR(double((v >> s) & 0xFF), std::floor(want), 1.0) << fx << "," << fy;
    }
  }
  // At t = 0 the weights are 0, 1, 0, 0: the pixel itself.
  EXPECT_EQ(interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], 0, 0), rows[1][1]);

  // Dyes: a field that overshoots 1023 stops there and leaves the others.
  uint32_t dyes[4][4];
  // The top field is 1023 in the middle columns and 0 in the outer ones, so half way across it
  // blends to 2 x 0.5625 x 1023, about 1151. The other two fields are flat and must come back as
  // 200 and 7.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      dyes[r][c] = (c == 1 || c == 2) ? (1023u << 20 | 200u << 10 | 7u) : (0u << 20 | 200u << 10 | 7u);
  const uint32_t blended = interpolate_4x4_neighborhood_dyes(dyes[0], dyes[1], dyes[2], dyes[3], 0x8000, 0);
  EXPECT_EQ(blended >> 20, 1023u);
  EXPECT_EQ((blended >> 10) & 0x3FF, 200u);
  EXPECT_EQ(blended & 0x3FF, 7u);
  // An unclamped 1151 needs eleven bits and would spill into bit 30, above the three fields.
  EXPECT_EQ(blended >> 30, 0u);
}

TEST(SamplingBicubic, PlanesBlendByTheirTypeAndRange) {
  auto* l = new layer;
  l->width = 8;
  l->height = 8;
  // The last two arguments are the range of values the plane accepts, 0 to 1, and the clamp below
  // depends on them.
  ASSERT_TRUE(picture_database::new_database(l->depth_db, l, 8, 8, 0, kTileDataFloat, true, 0.0, 1.0));
  float one = 1.0f, zero = 0.0f;
  uint32_t oneBits, zeroBits;
  std::memcpy(&oneBits, &one, 4);
  std::memcpy(&zeroBits, &zero, 4);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) set_pixel(l, kDepthPlane, r, c, c < 4 ? zeroBits : oneBits);
  // Just right of the step the cubic overshoots 1; the plane's range keeps it at 1.
  const uint32_t bits = pb_get_tmap_dd(l, centre(4) + 0x2000, centre(4));
  float value;
  std::memcpy(&value, &bits, 4);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(pb_get_tmap_fd(l, centre(4), centre(4)), 0u);  // no wet plane
  dispose_picture_scrap(l);
}

}  // namespace

namespace {

// Squares inside one tile come from tile memory; at tile edges the reads go through the rows.
TEST(SamplingNeighbourhood, AcrossTileEdges) {
  Pic pic(500, 500);
  pic.fill_positions();
  // Columns and rows 239 and 240 lie on either side of a tile edge. (238, 238) still fits in one
  // tile, (239, 100) and (100, 239) each cross one edge, and (239, 239) and (479, 479) touch four
  // tiles. (498, 250) ends on the picture's last column.
  const int cases[][2] = {{0, 0},     {238, 238}, {239, 100}, {100, 239},
                          {239, 239}, {240, 240}, {479, 479}, {498, 250}};
  for (const auto& c : cases) {
    const int col = c[0], row = c[1];
    const Neighbours n = neighbours_of(pic.p, centre(col), centre(row));
    EXPECT_EQ(n.top[0], at(row, col)) << col << "," << row;
    EXPECT_EQ(n.top[1], at(row, col + 1)) << col << "," << row;
    EXPECT_EQ(n.bottom[0], at(row + 1, col)) << col << "," << row;
    EXPECT_EQ(n.bottom[1], at(row + 1, col + 1)) << col << "," << row;
  }
}

}  // namespace

namespace {

// The 4 x 4 block starts one pixel before the pixel holding the position, inside a tile, across
// its edges, and at the picture's edges (where it is kept inside).
TEST(SamplingBicubic, BlockAroundThePosition) {
  Pic pic(500, 500);
  pic.fill_positions();
  struct Case {
    int col, row;            // the pixel whose centre is sampled
    int firstCol, firstRow;  // the block's top left
  };
  // The start is the sampled pixel minus one, kept between 0 and 500 - 4 = 496 so that four pixels
  // always fit. At 499 the start would be 498 and is pulled back to 496; at 0 it would be -1 and
  // becomes 0.
  const Case cases[] = {{10, 10, 9, 9}, {238, 100, 237, 99},  {100, 239, 99, 238}, {240, 240, 239, 239},
                        {0, 0, 0, 0},   {499, 499, 496, 496}, {1, 498, 0, 496}};
  for (const Case& c : cases) {
    uint32_t rows[4][4];
    unsigned short fx = 1, fy = 1;
    pb_get_tmap_4x4_neighborhood(pic.p, kColourPlane, centre(c.col), centre(c.row), rows[0], rows[1], rows[2],
                                 rows[3], &fx, &fy, nullptr, 0);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[j][i], at(c.firstRow + j, c.firstCol + i))
            << c.col << "," << c.row << " [" << j << "][" << i << "]";
  }
}

// A block that cannot be read must not hand back what the caller's buffers held: the
// interpolated read would blend stale memory into the dab.
TEST(SamplingBicubic, AnUnreadableBlockIsTransparentBlack) {
  Pic pic(8, 8, 0xFF336699u);
  picture* const pictures[] = {nullptr, pic.p};
  const PictureLayerType planes[] = {kColourPlane, kDepthPlane};  // a scrap has no depth plane
  for (picture* p : pictures) {
    for (PictureLayerType plane : planes) {
      // This leaves three combinations: both planes without a picture, and the missing depth plane
      // of a real one.
      if (p && plane == kColourPlane) continue;  // readable: covered above
      uint32_t rows[4][4];
      // The buffers and both fractions start out nonzero, so an early return that leaves any of
      // them unwritten fails the checks below.
      std::memset(rows, 0xAB, sizeof rows);
      unsigned short fx = 7, fy = 7;
      pb_get_tmap_4x4_neighborhood(p, plane, centre(3), centre(3), rows[0], rows[1], rows[2], rows[3], &fx,
                                   &fy, nullptr, 0);
      for (auto& row : rows)
        for (uint32_t v : row) EXPECT_EQ(v, 0u) << (p ? "no plane" : "no picture");
      EXPECT_EQ(fx, 0);
      EXPECT_EQ(fy, 0);
    }
  }
}

TEST(SamplingBicubic, WrappingBlocksFoldEachPixel) {
  Pic pic(100, 100);
  pic.fill_positions();
  pic.wrap(1, 0);
  uint32_t rows[4][4];
  unsigned short fx, fy;
  // Unlike the clamped case, the block is not moved inside: it starts at column 98, row -1, and
  // each pixel folds by itself. Its columns are 98, 99, 0, 1 and its rows 99, 0, 1, 2.
  pb_get_tmap_4x4_neighborhood(pic.p, kColourPlane, centre(99), centre(0), rows[0], rows[1], rows[2], rows[3],
                               &fx, &fy, nullptr, 0);
  EXPECT_EQ(rows[0][0], at(99, 98));  // one row above row 0 is the last row
  EXPECT_EQ(rows[1][1], at(0, 99));
  EXPECT_EQ(rows[1][2], at(0, 0));
  EXPECT_EQ(rows[3][3], at(2, 1));
}

}  // namespace
