// The liquid-metal layer's height field and rendering: the metaballs' bumps, the list's values
// beyond the layer, the covered part of a pixel, the map's bilinear samples, reflection and
// refraction, the interest rectangle, the handles, surface tension, the environment maps and a
// few blended metaballs against their reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "metal_fixture.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "brushengine/core/HostRecords.h"
#include "plugins/PictureComposite.h"

using namespace metaltest;

namespace {

using LiquidMetal::covered_area;

// Checks the metal from the bottom up: plain functions first, then whole drawn layers. The
// free-standing cases call contribution, covered_area and get_tmap directly on small inputs. The
// MetalField cases put metaballs into both the list and the height field through Add, draw with
// Render, and read the result back with Field and Pixel. The settings and the work record are
// shared globals that cases change in place, so a changed setting shows only after the next
// Render.
TEST(MetalBumps, AMetaballsHeightFallsSmoothlyAcrossItsRim) {
  Metaball m;
  m.radius = 10, m.smoothness = 0.5f, m.amount = 2;
  LiquidMetal::calc_dependents(m);  // inner 5, outer 15
  struct Case {
    const char* name;
    float d;
    bool negative;
    float height;
  } const cases[] = {
      {"centre", 0, false, 2.0f},
      {"inside the inner circle", 4.9f, false, 2.0f},
      {"middle of the rim", 10, false, 1.0f},
      {"just past the outer circle", 15.01f, false, 0.0f},
      {"negative centre", 0, true, -2.0f},
      {"negative rim", 10, true, -1.0f},
  };
  for (Case const& c : cases) {
    m.negative = c.negative ? 1 : 0;
    // The second argument is the squared distance, so the rim case at 10 passes 100.
    EXPECT_NEAR(LiquidMetal::contribution(m, c.d * c.d), c.height, 1e-5f) << c.name;
  }
  // No rim at all: the full amount out to the radius.
  m.smoothness = 0, m.negative = 0;
  // The outer radius, radius * (1 + smoothness), is stored in the record, so a new smoothness
  // counts only after this call: it was 10 * 1.5 = 15 and is now 10.
  LiquidMetal::calc_dependents(m);
  // 100 is 10 squared, exactly on the radius: the edge itself still has the full amount.
  EXPECT_FLOAT_EQ(LiquidMetal::contribution(m, 100.0f), 2.0f);
}

// The edge is placed on each side of the pixel by linear interpolation between its two corners.
// With a = b = 1, c = -1 and d = -3 it cuts the left side at 0.5 and the right side at 0.25, which
// leaves a trapezoid of (0.5 + 0.25) / 2 = 0.375. A corner at exactly 0 counts as outside.
TEST(MetalCoverage, ThePartOfAPixelInsideTheMetalFollowsItsCorners) {
  struct Case {
    const char* name;
    float a, b, c, d, area;
  } const cases[] = {
      {"all at or below 0", 0, -1, -1, -0.5f, 0},
      {"all above", 1, 1, 2, 1, 1},
      {"one corner, edges halved", 1, -1, -1, -3, 0.125f},
      {"two on the top edge", 1, 1, -1, -3, 0.375f},
      {"two diagonal", 1, -1, -1, 1, 0.25f},
      {"three, the fourth's edges halved", 1, 1, 1, -1, 0.875f},
  };
  for (Case const& c : cases) EXPECT_FLOAT_EQ(covered_area(c.a, c.b, c.c, c.d), c.area) << c.name;
}

TEST(MetalMap, SamplesAreBilinearAndClampedToTheMap) {
  // 2 × 2: red grows to the right, blue downwards.
  uint32_t const map[] = {0x000000, 0xFF0000, 0x0000FF, 0xFF00FF};
  // X and Y are 16.16 fixed point with pixel centres at half steps: 32768 is the middle of pixel
  // 0, and 65536 is the border between pixels 0 and 1, where all four pixels weigh the same and
  // 255 / 2 is cut to 0x7F.
  struct Case {
    const char* name;
    int32_t X, Y;
    uint32_t colour;
  } const cases[] = {
      {"first pixel's centre", 32768, 32768, 0x000000},
      {"between all four", 65536, 65536, 0x7F007F},
      {"clamped before the map", -500000, -500000, 0x000000},
      {"clamped past the map", 9000000, 9000000, 0xFE00FE},
  };
  // Past the far corner the answer is 0xFE in red and blue, one step under the map's own 0xFF, so
  // the comparison is deliberately exact.
  for (Case const& c : cases) EXPECT_EQ(LiquidMetal::get_tmap(2, 2, map, c.X, c.Y), c.colour) << c.name;
}

class MetalField : public MetalLayer {};

TEST_F(MetalField, MetaballsAddInAndComeOutAgainAndTheListAgreesWithTheField) {
  EXPECT_FLOAT_EQ(Field(3, 3), -0.5f) << "a new field starts at minus the threshold";
  Metaball* a = Add(10, 10, 4);
  Add(14, 12, 3, 1.0f, 0.5f, true);
  std::vector<float> row(size_t(kDocWidth) + 1);
  // Evaluates the list along row 11, from x = 0 in steps of 1, without touching the field; the two
  // must agree wherever the field has a pixel.
  LiquidMetal::metaball_vector(kDocWidth + 1, row.data(), 0, 1, 11);
  for (short x = 0; x < kDocWidth; ++x) EXPECT_NEAR(row[size_t(x)], Field(x, 11), 1e-5f) << x;
  LiquidMetal::rem_out_metaball(*a);
  // Only the second metaball is left in the field. From (14, 12) to (10, 10) the squared distance
  // is 16 + 4 = 20, just inside its outer radius of 4.5 (20.25 squared). Subtracting Field(2, 2),
  // which neither metaball reaches, removes the threshold. The first one is still in the list,
  // hence index 1.
  EXPECT_NEAR(Field(10, 10) - Field(2, 2), LiquidMetal::contribution(*List()[1], 4.0f * 4 + 2 * 2), 1e-5f);
  EXPECT_EQ(a->negative, 0) << "taking a metaball out leaves its sign";
  // Past the layer's right edge the list still answers.
  Metaball* edge = Add(float(kDocWidth), 5, 3);
  float beyond = 0;
  LiquidMetal::metaball_vector(1, &beyond, float(kDocWidth), 1, 5);
  // At its own centre the metaball gives its full amount, less the threshold: 1 - 0.5 = 0.5.
  EXPECT_NEAR(beyond, edge->amount - 0.5f, 1e-5f);
}

TEST_F(MetalField, PixelsOffTheMetalKeepTheBackgroundAndEdgesAreAntiAliased) {
  Add(12, 12, 5);
  Render();
  EXPECT_EQ(Pixel(1, 1), LiquidMetal::kTransparent);
  EXPECT_EQ(Pixel(12, 12) >> 24, 0u) << "opaque at the centre";
  int partly = 0;
  // The top byte is transparency, not opacity: 0 is solid metal and 255 is none, so the values
  // between are the soft edge.
  for (uint32_t p : Pixels()) partly += (p >> 24) > 0 && (p >> 24) < 255 ? 1 : 0;
  EXPECT_GT(partly, 8);
  // Without a map the metal is black, still with its soft edge.
  std::vector<uint32_t> const shaded = Pixels();
  LiquidMetal::work().emap_resource = nullptr;
  Render();
  std::vector<uint32_t> const black = Pixels();
  // The edge comes from the heights alone, so taking the map away may change the colours but not a
  // single transparency byte.
  for (size_t i = 0; i < black.size(); ++i) {
    EXPECT_EQ(black[i] >> 24, shaded[i] >> 24) << i;
    if (black[i] != LiquidMetal::kTransparent) {
      EXPECT_EQ(black[i] & 0xFFFFFFu, 0u) << i;
    }
  }
}

// Three equal heights mean no slope, so the reflected ray meets the middle of the map. Radius 8
// with smoothness 0.5 leaves a plateau of radius 4, which makes pixel (12, 12) flat.
TEST_F(MetalField, AFlatSurfaceReflectsTheMapsCentreInEveryMap) {
  LiquidMetal::Work& w = LiquidMetal::work();
  ASSERT_EQ(w.highest_emap_number, 3);
  ASSERT_EQ(w.map_menu->itemCount(), 4) << "three maps and the clone source";
  EXPECT_EQ(w.clone_source_item, 4);
  Add(12, 12, 8, 0.5f);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(LiquidMetal::setup_emap(n));
    int16_t height = 0, width = 0;
    // The map's handle starts with two 16-bit numbers, height and then width, and its 32-bit
    // pixels follow from byte 4.
    std::memcpy(&height, *w.emap_resource, 2);
    std::memcpy(&width, *w.emap_resource + 2, 2);
    auto const* pixels = reinterpret_cast<uint32_t const*>(*w.emap_resource + 4);
    // width * 32768 is width / 2 in 16.16, the middle of the map.
    uint32_t const centre = LiquidMetal::get_tmap(height, width, pixels, width * 32768, height * 32768);
    EXPECT_EQ(LiquidMetal::reflect_point(0.3f, 0.3f, 0.3f), centre);
    Render();
    EXPECT_EQ(Pixel(12, 12), centre) << "the centre of the metal is flat";
  }
}

TEST_F(MetalField, ThreeBlendedMetaballsLookAsTheirReference) {
  Add(9, 10, 6, 0.6f);
  Add(18, 12, 5, 0.6f);
  Add(25, 8, 4, 0.6f, 1.0f);
  Add(16, 14, 2, 0.6f, 1.0f, true);
  Render();
  // Over white, so the soft edge shows.
  platform::Surface shot(kDocWidth, kDocHeight);
  for (short y = 0; y < kDocHeight; ++y)
    for (short x = 0; x < kDocWidth; ++x) {
      uint32_t const p = Pixel(x, y);
      // Turns transparency into opacity before laying the pixel over white. The 127 added below
      // rounds to nearest: black at transparency 127 gives (255 * 127 + 127) / 255 = 127.
      uint32_t const a = 255 - (p >> 24), out = 0xFF000000u;
      uint32_t c = out;
      for (int shift : {16, 8, 0}) {
        uint32_t const v = (p >> shift) & 0xFF;
        c |= ((v * a + 255 * (255 - a) + 127) / 255) << shift;
      }
      shot.setPixel(x, y, c);
    }
  referencescreens::ExpectLikeReference(shot, "metal_layer.png", 0, "jot-image-diffs");
}

TEST_F(MetalField, RefractionComesFromBeneathAndGrowsTheInterest) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  LiquidMetal::Work& w = LiquidMetal::work();
  Add(12, 12, 8, 0.5f);
  // 65536 is 1.0 in 16.16, all refraction and no reflection; 32768 further down is an even share
  // of both.
  s.global_refraction = 65536;
  Render();
  uint32_t beneath = 0;
  // On flat metal the ray goes straight down, so the pixel must equal the composite beneath at the
  // same place, given here in 16.16 coordinates.
  kdwGetCompositePixelInterp(layer, &beneath, 12 * 65536, 12 * 65536);
  EXPECT_EQ(Pixel(12, 12), beneath & 0xFFFFFFu) << "refraction only";
  s.global_refraction = 32768;
  Render();
  // The plateau's height is the amount less the threshold, 1 - 0.5 = 0.5, passed for all three
  // points to describe a flat surface.
  uint32_t const mixed = LiquidMetal::total_point(12, 12, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(Pixel(12, 12), mixed);
  // Steep slopes sample far outside the layer: the interest grows past the layer.
  s.global_refraction = 65536;
  s.emap_zscale = 400;
  Render();
  EXPECT_LT(w.interest_rect.left, 0);
  EXPECT_LT(w.interest_rect.top, 0);
  EXPECT_GT(w.interest_rect.right, kDocWidth);
  EXPECT_GT(w.interest_rect.bottom, kDocHeight);
}

TEST_F(MetalField, HandlesShowOverTheBackgroundAndMixWithTheMetal) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  s.show_handles = 1;
  Metaball* faint = Add(6, 6, 3, 0.5f, 0.2f);  // below the threshold: no metal
  faint->selected = 1;
  Metaball* metal = Add(20, 14, 5);
  Render();
  EXPECT_EQ(Pixel(6, 6), 0x8080FFu) << "a selected handle is filled";
  EXPECT_EQ(Pixel(5, 5), 0x8080FFu);
  EXPECT_EQ(Pixel(1, 12), LiquidMetal::kTransparent);
  // The unselected handle's outline crosses flat metal.
  uint32_t const handles = Pixel(18, 14);
  s.show_handles = 0;
  Render();
  uint32_t const plain = Pixel(18, 14);
  // Clearing the lowest bit of each channel first keeps the halving from shifting a bit into the
  // channel below: 0x8080FF becomes 0x40407F.
  EXPECT_EQ(handles & 0xFFFFFFu, ((0x8080FFu & 0xFEFEFE) / 2) + ((plain & 0xFEFEFE) / 2)) << "an even mix";
  (void)metal;
}

TEST_F(MetalField, RadiusCirclesShowTheSignOfTheirMetaball) {
  LiquidMetal::settings().show_handles = 1;
  // An amount of 0.2 stays under the threshold, so no metal covers the circle and the handle.
  Add(20, 11, 10, 0.5f, 0.2f, true);
  Render();
  // The circle starts at angle 0, on the right of the centre (19.5, 10.5) at radius 9.5.
  EXPECT_EQ(Pixel(29, 11), 0xFFC0C0u) << "a negative metaball's circle";
  EXPECT_EQ(Pixel(18, 11), 0x8080FFu) << "its unselected handle's outline";
  EXPECT_EQ(Pixel(20, 11), LiquidMetal::kTransparent) << "inside the outline";
  // The metaball has to come out with the sign it went in with; after the flag is changed, its
  // contribution would have the opposite sign. It stays in the list, which is where the circle is
  // drawn from.
  LiquidMetal::rem_out_metaball(*List()[0]);
  List()[0]->negative = 0;
  Render();
  EXPECT_EQ(Pixel(29, 11), 0xC0C0C0u);
}

TEST_F(MetalField, SurfaceTensionRoundsTheEdge) {
  // Smoothness 1 brings the inner radius down to 0, so the whole metaball is slope.
  Add(12, 12, 5, 1.0f);
  Render();
  std::vector<uint32_t> const tense = Pixels();
  LiquidMetal::settings().surface_tension = 0;
  Render();
  EXPECT_NE(Pixels(), tense);
}

TEST_F(MetalField, TheCloneSourceWithoutACloneFallsBackToTheFirstMap) {
  LiquidMetal::Work& w = LiquidMetal::work();
  // The fallback still answers true; only had_to_revert_emap and the map number tell that another
  // map was taken.
  EXPECT_TRUE(LiquidMetal::setup_emap(w.clone_source_item));
  EXPECT_TRUE(w.had_to_revert_emap);
  EXPECT_EQ(w.environment_map_number, 1);
  EXPECT_NE(w.emap_resource, nullptr);
  char** kept = nullptr;
  kdwGetPrivateData(layer, &kept);
  EXPECT_EQ(kept, w.emap_resource) << "the map stays with the layer";
}

}  // namespace

namespace {

TEST_F(MetalField, TheCloneSourceMapIsTheCurrentCloneSource) {
  LiquidMetal::Work& w = LiquidMetal::work();
  // The global keeps the address of this local, so it is declared before the restorer: locals are
  // destroyed in reverse, and the old value is back before the local goes.
  picture* source = doc;
  ScopedRestore<picture**> kept{glbTessary.clone_source};
  glbTessary.clone_source = &source;
  ASSERT_TRUE(LiquidMetal::setup_emap(w.clone_source_item));
  EXPECT_FALSE(w.had_to_revert_emap);
  EXPECT_EQ(w.environment_map_number, w.clone_source_item);
  int16_t height = 0, width = 0;
  std::memcpy(&height, *w.emap_resource, 2);
  std::memcpy(&width, *w.emap_resource + 2, 2);
  EXPECT_EQ(height, kDocHeight);
  EXPECT_EQ(width, kDocWidth);
  auto const* pixels = reinterpret_cast<uint32_t const*>(*w.emap_resource + 4);
  // Row 5, column 7. The top byte is masked off because only the colour is compared.
  EXPECT_EQ(pixels[5 * kDocWidth + 7] & 0xFFFFFFu, builtintest::Under(5, 7));
  // A flat surface shows the middle of the clone source.
  uint32_t const centre = LiquidMetal::get_tmap(height, width, pixels, width * 32768, height * 32768);
  Add(12, 12, 8, 0.5f);
  Render();
  EXPECT_EQ(Pixel(12, 12), centre);
}

}  // namespace
