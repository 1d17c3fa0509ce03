/*
 * Checks the relief pipeline from stored heights to shaded pixels. Layer heights are first
 * combined into row words, which hold a coverage byte above a height; normals are then taken from
 * the differences to the left neighbour and the row above, and a light map turns each normal into
 * a change of colour. The impasto calls run the normal and shading steps together over a row, in
 * place. Expected values come from worked numbers, from a separate double-precision lighting
 * model, or from comparing a long run with single pixels. A flat surface must leave its colour
 * exactly as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"

namespace {

using namespace Lumivane;

// The height has to be non-negative and below 1 << 24, otherwise its bits run into the coverage
// byte.
uint32_t row_word(int32_t height, uint32_t cover = 255) { return cover << 24 | uint32_t(height); }
int32_t field(uint32_t w) { return int32_t(w & kDepthField); }
int channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
// A plain unweighted sum, so the mid grey 0x808080 gives 3 x 128 = 384, the level the impasto
// tests compare against.
int luma(uint32_t c) { return channel(c, 16) + channel(c, 8) + channel(c, 0); }

// White light with no specular part, so brightness changes in the tests that use it come from the
// diffuse term alone.
CLight light_from_left() { return CLight{-1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f}; }

// --- Depth laying -----------------------------------------------------------

TEST(DepthCompositing, FreshRowSitsAtTheLiftedNeutralLevel) {
  EXPECT_EQ(kFreshDepthRow, 0xFF080000u);
  // A stored height of 32768 (0x8000) means no relief, and 0x8000 + 0x78000 = 0x80000 is the
  // height of a fresh row. The lift leaves room below neutral for carving.
  EXPECT_EQ(kRowLift, 0x78000);
}

TEST(DepthCompositing, AddLaysReliefOneToOneAndKeepsCoverage) {
  uint32_t row[3] = {kFreshDepthRow, kFreshDepthRow, 0x80080000u};
  const uint32_t plane[3] = {32768 + 1000, 32768 - 500, 0xABCD0000u | 40000};
  // Only the difference from 32768 is added, so no lift is passed for a row. Adding into a stored
  // plane passes kRowLift instead, and there the result is held to 16 bits.
  depth_composite_add(row, plane, nullptr, 0, 3);
  EXPECT_EQ(row[0], 0xFF000000u | (0x080000 + 1000));
  EXPECT_EQ(row[1], 0xFF000000u | (0x080000 - 500));
  // The owner's upper bits of a stored word are not height.
  EXPECT_EQ(row[2], 0x80000000u | (0x080000 + 40000 - 32768));
}

TEST(DepthCompositing, AddWeighsReliefByPaintCoverage) {
  uint32_t row[3] = {kFreshDepthRow, kFreshDepthRow, kFreshDepthRow};
  const uint32_t plane[3] = {32768 + 2550, 32768 + 2550, 32768 + 2550};
  // The top byte is transparency, so coverage is 255 minus it: 0x7F gives 128.
  const uint32_t paint[3] = {0x00FF0000u, 0xFF00FF00u, 0x7F0000FFu};  // opaque, clear, half
  depth_composite_add(row, plane, paint, 0, 3);
  EXPECT_EQ(field(row[0]), 0x080000 + 2550);
  EXPECT_EQ(field(row[1]), 0x080000);
  EXPECT_EQ(field(row[2]), 0x080000 + 1280);  // 2550 * 128 / 255, rounded
}

TEST(DepthCompositing, AddIntoStoredPlaneSaturatesAtSixteenBitsAndKeepsOwnerBits) {
  uint32_t plane[2] = {0x12340000u | 60000, 0x00000000u | 1000};
  const uint32_t layer[2] = {32768 + 20000, 32768 - 5000};
  // 60000 + 20000 passes 65535 and stops there, while 1000 - 5000 stops at 0. Neither a carry nor
  // a borrow may reach the owner's upper 16 bits.
  depth_composite_add(plane, layer, nullptr, kRowLift, 2);
  EXPECT_EQ(plane[0], 0x1234FFFFu);
  EXPECT_EQ(plane[1], 0u);
}

TEST(DepthCompositing, CombineMethodsTable) {
  struct Case {
    short method;
    int32_t below;
    int32_t layer_height;
    uint32_t paint;
    int32_t expected;
  };
  // The surface below already has 300 of relief, which tells the methods apart: adding 900 builds
  // on it, while covering with opaque paint discards it. Half cover moves it from 300 towards 900
  // by 127/255.
  const int32_t base = 0x080000 + 300;
  const Case cases[] = {
      {kDepthNone, base, 32768 + 900, 0, base},
      {kDepthAdd, base, 32768 + 900, 0, base + 900},
      {kDepthCarve, base, 32768 + 900, 0, base - 900},
      {kDepthCover, base, 32768 + 900, 0, 0x080000 + 900},        // opaque paint replaces
      {kDepthCover, base, 32768 + 900, 0xFF000000u, base},        // no paint: below shows
      {kDepthCover, base, 32768 + 900, 0x80000000u, base + 299},  // 600 * 127 / 255, rounded
      {kDepthAdd, 3, 0, 0, 0},                                    // saturates at 0
      {7, base, 32768 + 900, 0, base},                            // unknown method
  };
  for (const Case& c : cases) {
    // The method is chosen here and not passed to the combine call, so setup has to come before
    // the call for each case.
    Lumivane::depth_combine_setup(c.method);
    // A coverage of 200 instead of the default 255 shows that the byte is carried through and not
    // simply set to full.
    uint32_t row = row_word(c.below, 200);
    const uint32_t run = uint32_t(c.layer_height);
    Lumivane::call_depth_combine_proc(&row, &run, &c.paint, kRowLift, 1);
    EXPECT_EQ(field(row), c.expected) << "method " << c.method << " paint " << std::hex << c.paint;
    EXPECT_EQ(row >> 24, 200u);
  }
}

TEST(DepthCompositing, CoverWithoutColourCoversEverywhere) {
  depth_combine_setup(kDepthCover);
  uint32_t row = kFreshDepthRow + 4000;
  const uint32_t run = 32768 - 100;
  // Null paint counts as opaque everywhere, so the 4000 of relief below vanishes and only the
  // layer's -100 remains.
  call_depth_combine_proc(&row, &run, nullptr, kRowLift, 1);
  EXPECT_EQ(field(row), 0x080000 - 100);
}

// --- Normals and shading ----------------------------------------------------

TEST(Emap, FlatSurfaceHasTheUprightNormal) {
  CEmap map;
  std::vector<uint32_t> depth(8, kFreshDepthRow);
  // Filled with a non-zero pattern so that a pixel the call failed to write would be noticed.
  std::vector<uint32_t> normal(8, 0xDEADBEEF);
  // The fourth argument is the height to the left of the first pixel. Passing depth[0] gives that
  // pixel no horizontal slope, and using the same row as the one above removes the vertical one.
  map.compute_normals(depth.data(), depth.data(), normal.data(), depth[0], 8);
  for (uint32_t n : normal) EXPECT_EQ(n, 0u);
}

TEST(Emap, NormalsFollowTheSlopeWithWorkedValues) {
  CEmap map;
  map.SetDepthScale(1.0f / 1024.0f);
  // Left neighbour 1024 higher: slope gx = 1, normal (1, 0, 1) / sqrt 2.
  const uint32_t depth = 0x080000, above = 0x080000, left = 0x080000 + 1024;
  uint32_t n = 0;
  map.compute_normals(&depth, &above, &n, left, 1);
  // Higher ground on the left means the surface falls to the right, so the normal leans right and
  // x is positive. In the same way a higher row above gives a positive y, towards the bottom.
  EXPECT_NEAR(CEmap::NormalX(n), 0.70710678f, 1e-4f);
  EXPECT_NEAR(CEmap::NormalY(n), 0.0f, 1e-4f);
  // Row above 2048 higher: gy = 2, normal (0, 2, 1) / sqrt 5.
  const uint32_t above2 = 0x080000 + 2048;
  map.compute_normals(&depth, &above2, &n, depth, 1);
  EXPECT_NEAR(CEmap::NormalX(n), 0.0f, 1e-4f);
  EXPECT_NEAR(CEmap::NormalY(n), 0.89442719f, 1e-4f);
}

TEST(Emap, FlatNormalLeavesEveryColourUnshaded) {
  const CLight lights[2] = {light_from_left(), CLight{0.3f, 1.0f, 0.5f, 1.0f, 0.5f, 0.2f, 0.8f, 0.9f, 10.0f}};
  CEmap map(lights, 2, 0.2f);
  const uint32_t colours[] = {0x00000000u, 0x00FFFFFFu, 0x7F123456u, 0xFF80FF01u};
  for (uint32_t c : colours) {
    uint32_t flat = 0, out = 0;
    map.render_shaded(&c, &flat, &out, 1);
    // Shading is relative to the flat canvas, so for an upright normal the gain is 1 and no extra
    // highlight is added, whatever the lights' colours. The comparison includes the top byte,
    // which must pass through.
    EXPECT_EQ(out, c);
  }
}

TEST(Emap, SlopeFacingTheLightIsBrighterThanSlopeFacingAway) {
  const CLight l = light_from_left();
  CEmap map(&l, 1);
  const uint32_t grey = 0x00808080u;
  // A normal with negative x leans left, towards this light.
  uint32_t toward = CEmap::PackNormal(-0.5f, 0.0f), away = CEmap::PackNormal(0.5f, 0.0f);
  uint32_t lit = 0, dark = 0, flat_out = 0, flat = 0;
  map.render_shaded(&grey, &toward, &lit, 1);
  map.render_shaded(&grey, &away, &dark, 1);
  map.render_shaded(&grey, &flat, &flat_out, 1);
  EXPECT_GT(luma(lit), luma(flat_out));
  EXPECT_LT(luma(dark), luma(flat_out));
}

// Whichever side the light comes from, a slope turned to it is brighter than
// the flat canvas and one turned away darker; SetLights rebuilds the map.
TEST(Emap, EveryLightDirectionBrightensTheSlopeFacingIt) {
  struct Side {
    float x, y;
    const char* name;
  };
  const Side sides[] = {{-1, 0, "left"}, {1, 0, "right"}, {0, -1, "top"}, {0, 1, "bottom"}};
  CEmap map;
  const uint32_t grey = 0x00808080u, flat = 0;
  for (const Side& side : sides) {
    const CLight l{side.x, side.y, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    map.SetLights(&l, 1);
    // Normals and light directions share the same axes, with y down, so scaling the light's own x
    // and y gives a normal that leans towards it.
    const uint32_t toward = CEmap::PackNormal(0.5f * side.x, 0.5f * side.y);
    const uint32_t away = CEmap::PackNormal(-0.5f * side.x, -0.5f * side.y);
    uint32_t lit = 0, dark = 0, plain = 0;
    map.render_shaded(&grey, &toward, &lit, 1);
    map.render_shaded(&grey, &away, &dark, 1);
    map.render_shaded(&grey, &flat, &plain, 1);
    EXPECT_EQ(plain, grey) << side.name;
    EXPECT_GT(luma(lit), luma(plain)) << side.name;
    EXPECT_LT(luma(dark), luma(plain)) << side.name;
  }
}

// The lighting model evaluated in the test in double precision: the colour scaled by (ambient + diffuse
// at the normal) / (ambient + diffuse on the flat canvas), plus the Blinn-Phong highlight the normal
// catches beyond the flat canvas's, per channel.
uint32_t ShadeByModel(const CLight& l, double ambient, double nx, double ny, uint32_t colour) {
  // The x and y parts must have squares that sum to at most 1, or the square root is not a number.
  const double nz = std::sqrt(1 - nx * nx - ny * ny);
  const double len = std::sqrt(double(l.x) * l.x + double(l.y) * l.y + double(l.z) * l.z);
  const double lx = l.x / len, ly = l.y / len, lz = l.z / len;
  // The half vector lies between the light and a viewer straight above the canvas, (0, 0, 1),
  // hence the + 1 on z before normalising.
  const double hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
  const double hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
  const auto diffuse = [&](double dot) { return std::max(0.0, dot) * l.diffuse; };
  const auto highlight = [&](double dotL, double dotH) {
    // A light behind the surface gives no highlight, even where the half vector still points to
    // its front.
    return dotL > 0 ? l.specular * std::pow(std::max(0.0, dotH), double(l.shininess)) : 0.0;
  };
  const double dotL = nx * lx + ny * ly + nz * lz, dotH = nx * hx + ny * hy + nz * hz;
  const double tint[3] = {l.red, l.green, l.blue};
  uint32_t out = colour & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    // Case one has dotL 0.966 and a flat value of 0.707, so the gain is (0.4 + 0.966) / (0.4 +
    // 0.707) = 1.234 and 128 becomes 158. The divisor must not be zero, which the positive ambient
    // values ensure.
    const double gain = (ambient + diffuse(dotL) * tint[c]) / (ambient + diffuse(lz) * tint[c]);
    // Held at zero so that a slope which misses the highlight is not darkened for it; only the
    // diffuse gain may darken.
    const double extra = std::max(0.0, (highlight(dotL, dotH) - highlight(lz, hz)) * tint[c]);
    const double v = channel(colour, 16 - 8 * c) * gain + extra * 255;
    out |= uint32_t(std::min(255.0, std::round(v))) << (16 - 8 * c);
  }
  return out;
}

// Normals on the map's grid (multiples of 1/128), so the only difference from the model is rounding.
TEST(Emap, ShadedPixelsMatchTheLightingModel) {
  struct Case {
    CLight light;
    float ambient;
    float nx, ny;
    uint32_t colour;
    const char* what;
  };
  const Case cases[] = {
      {{-1, 0, 1, 1, 1, 1, 1, 0, 1}, 0.4f, -0.5f, 0.0f, 0x00808080u, "diffuse only, toward the light"},
      {{-1, 0, 1, 1, 1, 1, 1, 0, 1}, 0.4f, 0.5f, 0.0f, 0x00808080u, "diffuse only, away from it"},
      {{-1, 0, 1, 1, 1, 1, 1, 1, 10}, 0.4f, -0.375f, 0.0f, 0x00404040u, "facing the highlight"},
      {{0, -1, 1, 1, 0.5f, 0.25f, 0.8f, 0.6f, 16}, 0.2f, 0.0f, -0.375f, 0x7F206090u, "tinted light"},
      {{-0.5f, -0.5f, 0.7f, 1, 1, 1, 1, 0.35f, 24}, 0.4f, -0.25f, -0.25f, 0x00A08060u, "the default light"},
  };
  for (const Case& c : cases) {
    CEmap map(&c.light, 1, c.ambient);
    const uint32_t normal = CEmap::PackNormal(c.nx, c.ny);
    uint32_t out = 0;
    map.render_shaded(&c.colour, &normal, &out, 1);
    const uint32_t expected = ShadeByModel(c.light, c.ambient, c.nx, c.ny, c.colour);
    EXPECT_EQ(out >> 24, expected >> 24) << c.what;
    // The top byte above must match exactly, while colour channels may differ by one level for
    // rounding in the map.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(channel(out, shift), channel(expected, shift), 1) << c.what << " shift " << shift;
  }
}

// Down the rows: a row standing higher than the row above it faces up, so a
// light from the top brightens it and one from the bottom darkens it.
TEST(Impasto, RowAboveDecidesTheVerticalSlope) {
  const std::vector<uint32_t> above(8, kFreshDepthRow), depth(8, kFreshDepthRow + 800);
  const CLight top{0.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  const CLight bottom{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  CEmap from_top(&top, 1), from_bottom(&bottom, 1);
  std::vector<uint32_t> lit(8, 0x00808080u), dark(8, 0x00808080u);
  // The colours are shaded in place. Each row is level, so only the 800 step from the row above
  // tilts the normals.
  apply_impasto(&from_top, lit.data(), depth.data(), above.data(), 8);
  apply_impasto(&from_bottom, dark.data(), depth.data(), above.data(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_GT(luma(lit[i]), 3 * 0x80) << i;
    EXPECT_LT(luma(dark[i]), 3 * 0x80) << i;
  }
}

TEST(Emap, LightColourTintsTheShading) {
  const CLight red{-1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  CEmap map(&red, 1, 0.5f);
  const uint32_t grey = 0x00808080u;
  const uint32_t toward = CEmap::PackNormal(-0.6f, 0.0f);
  uint32_t out = 0;
  map.render_shaded(&grey, &toward, &out, 1);
  EXPECT_GT(channel(out, 16), 0x80);
  // With no green or blue in the light those gains are 0.5 / 0.5 = 1, so the channels stay exactly
  // as painted while red rises.
  EXPECT_EQ(channel(out, 8), 0x80);
  EXPECT_EQ(channel(out, 0), 0x80);
}

// A ridge along the row: rising over the first half, falling over the second,
// lit from the left. The flat field around it stays as painted.
TEST(Impasto, RampLitFromItsSideIsDarkerOnTheFarSlope) {
  const CLight l = light_from_left();
  CEmap map(&l, 1);
  const int n = 40;
  std::vector<uint32_t> depth(n), colour(n, 0x00808080u);
  for (int i = 0; i < n; ++i) {
    int32_t h = 0;
    // Pixels 15 and 25 both stand 1500 high, so the difference checked between them comes from the
    // slope and not from the height.
    if (i >= 10 && i < 20) h = (i - 10) * 300;
    if (i >= 20 && i < 30) h = (30 - i) * 300;
    depth[i] = kFreshDepthRow + uint32_t(h);
  }
  // The row serves as its own row above, which removes any vertical slope.
  apply_impasto(&map, colour.data(), depth.data(), depth.data(), n);
  EXPECT_EQ(colour[3], 0x00808080u);
  EXPECT_EQ(colour[36], 0x00808080u);
  EXPECT_GT(luma(colour[15]), 3 * 0x80);  // near slope, facing the light
  EXPECT_LT(luma(colour[25]), 3 * 0x80);  // far slope, turned away
  EXPECT_LT(luma(colour[25]), luma(colour[15]));
}

TEST(Impasto, FlatFieldIsUnshadedWhateverTheLights) {
  CEmap map;
  std::vector<uint32_t> depth(64, kFreshDepthRow + 1234), colour(64);
  // Colours and top bytes both vary along the row, so the comparison would catch a change to
  // either.
  for (int i = 0; i < 64; ++i) colour[i] = uint32_t(i * 0x03040507u);
  std::vector<uint32_t> before = colour;
  apply_impasto(&map, colour.data(), depth.data(), depth.data(), 64);
  EXPECT_EQ(colour, before);
}

TEST(Impasto, CoverageByteDecidesHowMuchOfTheShadingShows) {
  const CLight l = light_from_left();
  CEmap map(&l, 1);
  // A steady slope facing away from the light, at three coverages.
  const uint32_t covers[] = {0, 128, 255};
  int lumas[3];
  for (int k = 0; k < 3; ++k) {
    std::vector<uint32_t> depth(4), colour(4, 0x55808080u);
    // The heights fall 1800, 1200, 600, 0 to the right, which turns the normal away from a light
    // on the left. Coverage sits in the top byte of the depth word.
    for (int i = 0; i < 4; ++i) depth[i] = covers[k] << 24 | uint32_t(0x080000 + (3 - i) * 600);
    apply_impasto(&map, colour.data(), depth.data(), depth.data(), 4);
    EXPECT_EQ(colour[2] >> 24, 0x55u);  // top byte kept
    lumas[k] = luma(colour[2]);
  }
  // With zero coverage the slope is ignored and the grey keeps its sum of 384.
  EXPECT_EQ(lumas[0], 3 * 0x80);
  EXPECT_LT(lumas[2], lumas[1]);
  EXPECT_LT(lumas[1], lumas[0]);
}

TEST(Impasto, FirstPixelOfARunTakesTheSlopeToItsRight) {
  const CLight l = light_from_left();
  CEmap map(&l, 1);
  std::vector<uint32_t> depth(6), colour(6, 0x00808080u);
  for (int i = 0; i < 6; ++i) depth[i] = kFreshDepthRow + uint32_t(i * 500);
  apply_impasto(&map, colour.data(), depth.data(), depth.data(), 6);
  // The first pixel has no left neighbour in the run, so it uses the step to its right. On an even
  // ramp that is the same 500 as inside; treating it as flat would leave a seam where each run
  // starts.
  EXPECT_EQ(colour[0], colour[3]);
}

TEST(Impasto, LongRunsShadeLikeShortOnesAcrossInternalChunks) {
  CEmap map;
  const int n = 1500;
  std::vector<uint32_t> depth(n), above(n), colour(n);
  // The two multipliers and moduli differ, so slopes change from pixel to pixel in both
  // directions. Heights stay small enough to keep the coverage byte at 255, so the plain shading
  // below is comparable.
  for (int i = 0; i < n; ++i) {
    depth[i] = kFreshDepthRow + uint32_t((i * 37) % 900);
    above[i] = kFreshDepthRow + uint32_t((i * 53) % 700);
    colour[i] = 0x00406080u + uint32_t(i % 50);
  }
  std::vector<uint32_t> whole = colour;
  apply_impasto(&map, whole.data(), depth.data(), above.data(), n);
  // Pixel by pixel with explicit neighbours.
  for (int i = 1; i < n; ++i) {
    uint32_t nrm = 0, out = 0;
    map.compute_normals(&depth[i], &above[i], &nrm, depth[i - 1], 1);
    map.render_shaded(&colour[i], &nrm, &out, 1);
    ASSERT_EQ(whole[i], out) << i;
  }
}

TEST(Impasto, AlphaFormLeavesTransparentLayerPixelsAlone) {
  const CLight l = light_from_left();
  CEmap map(&l, 1);
  // In a layer the top byte is transparency, so 0xFF is fully clear and 0x00 opaque.
  std::vector<uint32_t> depth(4), layer = {0xFF808080u, 0x00808080u, 0xFF808080u, 0x40808080u};
  for (int i = 0; i < 4; ++i) depth[i] = kFreshDepthRow + uint32_t(i * 700);
  std::vector<uint32_t> doc = layer;
  // The last argument says whether the pixels belong to a document. Both calls get the same pixels
  // and heights, so any difference comes from this flag.
  apply_impasto_alpha(&map, layer.data(), depth.data(), depth.data(), 4, false);
  apply_impasto_alpha(&map, doc.data(), depth.data(), depth.data(), 4, true);
  EXPECT_EQ(layer[0], 0xFF808080u);
  EXPECT_EQ(layer[2], 0xFF808080u);
  EXPECT_NE(layer[1], 0x00808080u);
  EXPECT_EQ(layer[3] >> 24, 0x40u);
  EXPECT_NE(doc[2], 0xFF808080u);  // a document's top byte is a mask, not transparency
  EXPECT_EQ(doc[2] >> 24, 0xFFu);
}

}  // namespace
