// The lighting's document chunk (byte offsets and the refusal of damaged chunks) and the map of
// lighting terms that the sphere preview reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "outside/lumivane/Emap.h"

namespace {

uint16_t be16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  // The bytes are widened before shifting: a top byte of 0x80 or more shifted by 24 as an int
  // would run into the sign bit.
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
float befloat(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = be32(b, at);
  float f;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&f, &v, 4);
  return f;
}
void put_be16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// Three lights in use and a fourth record that only the object holds.
CEmap three_lights() {
  // Values differ between neighbouring fields where it matters, so a swapped or shifted field
  // shows up when the chunk is read back.
  CEmap e;
  e.nlights = 3;
  e.lights[0] = illuminant{1, 4, 1.2f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  e.lights[1] = illuminant{0, 7, -0.5f, 0.6f, 0.0f, 0.8f, 1.0f, 0.5f, 0.25f};
  e.lights[2] = illuminant{0, 0, 2.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  e.lights[3] = illuminant{0, 2, 0.75f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f};
  e.exposure = 1.5f;
  // 0x11223344 shows the byte order, -2 the sign and 0x7FFFFFFF the full width.
  e.base_a = 0x11223344, e.base_b = -2, e.base_c = 7, e.base_d = 0x7FFFFFFF;
  e.amount = 150, e.picture = 2048, e.shine = 4096, e.refl = 409;
  return e;
}

std::vector<uint8_t> packed(const CEmap& e) {
  // Filled with a nonzero byte first, so the zeros expected in the chunk must have been written by
  // the packing.
  std::vector<uint8_t> b(kPackedEmapSize, 0xEE);
  e.pack_emap_impasto(b.data());
  return b;
}

TEST(EmapChunk, FieldsSitAtTheirOffsetsBigEndianWithAllTwentyRecords) {
  const std::vector<uint8_t> b = packed(three_lights());
  // 6 bytes of head, 20 records of 32 bytes up to 646, then 56 bytes of settings.
  ASSERT_EQ(b.size(), 702u);
  EXPECT_EQ(be32(b, 0), 0u);
  EXPECT_EQ(be16(b, 4), 3u);
  // Record 1 at 6 + 32: flags, conc, then brightness, direction and colour.
  EXPECT_EQ(be16(b, 38), 0u);
  EXPECT_EQ(be16(b, 40), 7u);
  // A record is two 16-bit fields and seven floats: 4 + 7 * 4 = 32. Record 1 starts at 38, so
  // brightness is at 42, the direction at 46 to 57 and the colour at 58 to 69.
  EXPECT_FLOAT_EQ(befloat(b, 42), -0.5f);
  EXPECT_FLOAT_EQ(befloat(b, 46), 0.6f);
  EXPECT_FLOAT_EQ(befloat(b, 54), 0.8f);
  EXPECT_FLOAT_EQ(befloat(b, 66), 0.25f);
  // The fourth record is beyond nlights and still written as the object holds it.
  EXPECT_FLOAT_EQ(befloat(b, 6 + 3 * 32 + 4), 0.75f);
  EXPECT_FLOAT_EQ(befloat(b, 646), 1.5f);
  EXPECT_EQ(be32(b, 650), 0x11223344u);
  EXPECT_EQ(be32(b, 654), 0xFFFFFFFEu);
  EXPECT_EQ(be32(b, 658), 7u);
  EXPECT_EQ(be32(b, 662), 0x7FFFFFFFu);
  EXPECT_EQ(be16(b, 666), 150u);
  EXPECT_EQ(be16(b, 668), 2048u);
  EXPECT_EQ(be16(b, 670), 4096u);
  EXPECT_EQ(be32(b, 672), 0u);
  EXPECT_EQ(be16(b, 676), 409u);
  for (size_t i = 678; i < 702; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(EmapChunk, UnpackingGivesBackEveryFieldAndRecord) {
  const CEmap from = three_lights();
  const std::vector<uint8_t> b = packed(from);
  CEmap to;
  ASSERT_TRUE(to.unpack_emap_impasto(b.data(), b.size()));
  EXPECT_EQ(to.nlights, 3);
  // Compares the whole array bit for bit, including the records beyond nlights.
  EXPECT_EQ(std::memcmp(to.lights, from.lights, sizeof from.lights), 0);
  EXPECT_EQ(to.exposure, from.exposure);
  EXPECT_EQ(to.base_a, from.base_a);
  EXPECT_EQ(to.base_b, from.base_b);
  EXPECT_EQ(to.base_d, from.base_d);
  EXPECT_EQ(to.amount, 150);
  EXPECT_EQ(to.picture, 2048);
  EXPECT_EQ(to.shine, 4096);
  EXPECT_EQ(to.refl, 409);
}

TEST(EmapChunk, DamagedChunksAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = packed(three_lights());
  struct Case {
    const char* what;
    size_t size;
    // The marker is -100 because -1 is itself one of the damaged counts.
    int16_t nlights;  // -100: as packed
    bool nan_in_use;
  } const kCases[] = {
      {"21 lights", 702, 21, false},
      {"a negative count", 702, -1, false},
      {"short", 701, -100, false},
      {"long", 703, -100, false},
      {"empty", 0, -100, false},
      {"a light not a number", 702, -100, true},
      {"the largest count", 702, 32767, false},
  };
  for (auto const& c : kCases) {
    std::vector<uint8_t> b = good;
    // Keeps at least one byte so that data() points at real storage in the empty case; the true
    // size is passed separately.
    b.resize(std::max<size_t>(c.size, 1));
    if (c.nlights != -100) put_be16(b, 4, uint16_t(c.nlights));
    if (c.nan_in_use) {
      const float nan = std::numeric_limits<float>::quiet_NaN();
      uint32_t v;
      std::memcpy(&v, &nan, 4);
      // 6 + 2 * 32 + 8 is the first direction component of the third light, the last one in use.
      // Two sound lights come before it, so unpacking straight into the object would already have
      // changed them.
      for (int i = 0; i < 4; ++i) b[6 + 64 + 8 + i] = uint8_t(v >> (24 - 8 * i));
    }
    CEmap e;
    // A refusal must leave the object as it was, so the whole chunk has to be checked before
    // anything is stored.
    const CEmap before = e;
    EXPECT_FALSE(e.unpack_emap_impasto(b.data(), c.size)) << c.what;
    EXPECT_EQ(e.nlights, before.nlights) << c.what;
    EXPECT_EQ(std::memcmp(e.lights, before.lights, sizeof e.lights), 0) << c.what;
    EXPECT_EQ(e.amount, before.amount) << c.what;
  }
  // Twenty is the most there can be.
  std::vector<uint8_t> b = good;
  put_be16(b, 4, 20);
  CEmap e;
  EXPECT_TRUE(e.unpack_emap_impasto(b.data(), b.size()));
  EXPECT_EQ(e.nlights, 20);
}

TEST(EmapLightingMap, FacesTowardALightReceiveMoreOfItsColour) {
  CEmap e;
  e.nlights = 1;
  e.lights[0] = illuminant{0, 4, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};  // red, from the right
  // The light vectors are prepared from the lights before the map is computed from them.
  e.init_lightvec();
  ASSERT_TRUE(e.compute_map());
  ASSERT_EQ(e.map.size(), size_t(e.map_size) * size_t(e.map_size));
  emap_entry right, left;
  // A coordinate of 4096 reaches the edge of the map, so these points lie about 0.85 of the way
  // out on either side.
  const int16_t to_right[2] = {3500, 0}, to_left[2] = {-3500, 0};
  e.get_emap(to_right, &right);
  e.get_emap(to_left, &left);
  EXPECT_GT(right.r, left.r + 1000);
  EXPECT_EQ(right.g, left.g) << "no green light";
}

TEST(EmapLightingMap, ReadsAreInterpolatedBetweenEntriesAndHeldAtTheEnds) {
  // A 3 x 3 map: centre 1, each entry's w its column x 1000, r its row x 1000.
  std::vector<emap_entry> m(9);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      m[size_t(row * 3 + col)] = emap_entry{uint16_t(col * 1000), uint16_t(row * 1000), 0, 0};
  // The index is centre + coordinate * centre / 4096. With centre 1, x = -2048 gives column 0.5
  // and w 500, and y = 1024 gives row 1.25 and r 1250. At 4096 the index would be 2, with no entry
  // after it to blend with; the read is held just below, giving 1999.
  struct Case {
    int16_t x, y;
    uint16_t w, r;
  } const kCases[] = {{0, 0, 1000, 1000},
                      {2048, 0, 1500, 1000},
                      {-4096, -4096, 0, 0},
                      {4096, 4096, 1999, 1999},
                      {-2048, 1024, 500, 1250}};
  for (auto const& c : kCases) {
    const int16_t point[2] = {c.x, c.y};
    emap_entry out;
    CEmap::get_emap(m.data(), 3, 1, point, &out);
    // One unit of slack allows for rounding in the interpolation.
    EXPECT_NEAR(out.w, c.w, 1) << c.x << "," << c.y;
    EXPECT_NEAR(out.r, c.r, 1) << c.x << "," << c.y;
  }
}

}  // namespace
