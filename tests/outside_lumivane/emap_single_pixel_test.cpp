// Shading one pixel at a time (the screen's path) against shading runs (the compositor's path), and
// the impasto settings the map carries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "outside/lumivane/Emap.h"

namespace {

// Widens each 8-bit channel to the 12-bit form the single-pixel call takes by shifting it left
// four bits, so 0x80 becomes 0x800. The top byte of the colour is dropped on the way.
uint32_t shade_one(CEmap const& map, int nx, int ny_up, uint32_t colour) {
  const int16_t normal[2] = {int16_t(nx), int16_t(ny_up)};
  const uint16_t c12[3] = {uint16_t(((colour >> 16) & 0xFF) << 4), uint16_t(((colour >> 8) & 0xFF) << 4),
                           uint16_t((colour & 0xFF) << 4)};
  return map.xrender_shade(normal, nullptr, c12);
}

uint32_t shade_run(CEmap const& map, float nx, float ny_down, uint32_t colour) {
  uint32_t normal = CEmap::PackNormal(nx, ny_down), out = 0;
  map.render_shaded(&colour, &normal, &out, 1);
  return out;
}

TEST(EmapSinglePixel, MatchesRunShadingForTheSameNormal) {
  // Normals in units of 1/2032 with y toward the top; the run's normal word has y toward the bottom.
  struct Case {
    // Dividing by 2032 gives the component: 1016 is 0.5. The pair (-1400, 1400) is about 0.69 each
    // way, whose squares sum to 0.95, so it still leaves room for a positive z.
    int nx, ny_up;
  } const kNormals[] = {{0, 0},     {1016, 0},   {-1016, 0},    {0, 1016},
                        {0, -1016}, {700, -900}, {-1400, 1400}, {2000, 0}};
  const uint32_t kColours[] = {0x00000000, 0x00FFFFFF, 0x00804020, 0x00123456, 0x00C0C0C0};
  const CLight lights[2] = {{-0.5f, -0.5f, 0.7f, 1, 1, 1, 1, 0.4f, 20},
                            {0.8f, 0.1f, 0.5f, 1, 0.5f, 0.2f, 0.6f, 0, 1}};
  const CEmap map(lights, 2, 0.3f);
  for (auto const& n : kNormals) {
    for (uint32_t c : kColours) {
      // The y component is negated because the two paths count it in opposite directions; without
      // that only the cases with zero y could be relied on to agree.
      EXPECT_EQ(shade_one(map, n.nx, n.ny_up, c),
                shade_run(map, n.nx / 2032.0f, -n.ny_up / 2032.0f, c) & 0x00FFFFFF)
          << n.nx << "," << n.ny_up << " " << std::hex << c;
    }
  }
}

TEST(EmapSinglePixel, NormalTurnedUpwardCatchesALightFromAbove) {
  const CLight from_top{0.0f, -1.0f, 1.0f, 1, 1, 1, 1, 0, 1};
  const CEmap map(&from_top, 1, 0.2f);
  // The light's y of -1 points to the top in the y-down convention, so a positive ny_up leans
  // towards it. 1200 / 2032 is a tilt of about 0.59.
  const uint32_t up = shade_one(map, 0, 1200, 0x00808080), down = shade_one(map, 0, -1200, 0x00808080);
  EXPECT_GT(up & 0xFF, 0x80u);
  EXPECT_LT(down & 0xFF, 0x80u);
}

TEST(EmapSinglePixel, OutOfRangeNormalsAreHeldAtTheLimit) {
  const CEmap map;
  // 30000 still fits in int16_t, so the limiting has to happen inside the map and not in the cast.
  EXPECT_EQ(shade_one(map, 30000, -30000, 0x00808080), shade_one(map, 2047, -2047, 0x00808080));
}

TEST(EmapSettings, DepthScaleIsTheFactorTimesTheAmount) {
  struct Case {
    int16_t amount;
    float factor, scale;
  } const kCases[] = {
      {100, 1.0f / 1024, 1.0f / 1024}, {50, 1.0f / 512, 1.0f / 1024}, {0, 1.0f, 0.0f}, {250, 0.5f, 1.25f}};
  // The amount is a percentage: 250 at a factor of 0.5 gives 0.5 x 250 / 100 = 1.25.
  for (auto const& k : kCases) {
    CEmap map;
    map.amount = k.amount;
    map.SetDepthScale(k.factor);
    EXPECT_FLOAT_EQ(map.DepthScale(), k.scale) << k.amount;
  }
}

TEST(EmapSettings, AmountScalesTheSlopeOfTheNormals) {
  // Half the amount at twice the factor gives the same normals.
  CEmap full, half;
  full.SetDepthScale(1.0f / 1024);
  half.amount = 50;
  half.SetDepthScale(1.0f / 512);
  // The second pixel stands 0x400 = 1024 above both its left neighbour and the row above, a slope
  // of size 1 at a scale of 1/1024.
  const uint32_t depth[2] = {0x080000, 0x080400}, above[2] = {0x080000, 0x080000};
  uint32_t a[2], b[2];
  full.compute_normals(depth, above, a, 0x080000, 2);
  half.compute_normals(depth, above, b, 0x080000, 2);
  EXPECT_EQ(a[1], b[1]);
  // Two flat results would also be equal, so this makes sure there was a slope to compare.
  EXPECT_NE(a[1], CEmap::PackNormal(0, 0));
}

TEST(EmapSettings, LightComponentsAreTheKeyLightsDirectionIn4096ths) {
  // The first light has length 5, so it normalises to (0.6, 0, 0.8). The second points along y and
  // would show up in component 1 if it were used.
  const CLight lights[2] = {{3.0f, 0.0f, 4.0f, 1, 1, 1, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 1, 0, 1}};
  CEmap map(lights, 2);
  EXPECT_EQ(map.light_components[0], 2458);  // 0.6 x 4096 = 2457.6
  EXPECT_EQ(map.light_components[1], 0);
  EXPECT_EQ(map.light_components[2], 3277);  // 0.8 x 4096 = 3276.8
  const CLight from_left{-1, 0, 0, 1, 1, 1, 1, 0, 1};
  map.SetLights(&from_left, 1);
  EXPECT_EQ(map.light_components[0], -4096);
  EXPECT_EQ(map.light_components[2], 0);
}

}  // namespace
