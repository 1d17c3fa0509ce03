// Wet-media layers with their planes, the impasto depth plane, and a document's lighting freed
// through the library that made it.
#include <gtest/gtest.h>

#include <cstring>

#include "app/hooks/StrokeHooks.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/ScopedHook.h"
#include "raster/RIP.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"

namespace {

// Builds watercolour and liquid ink layers, a depth plane on a plain layer and a document with
// lighting, then reads planes back pixel by pixel. RIP_init has to succeed first, so an
// environment registered at load time runs it ahead of the tests. Layers made here are raw
// pointers handed back to dispose_picture_scrap, while the lighting belongs to its document and
// goes with dispose_picture.
class StrokesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it; the variable exists
// only so that the registration runs during static initialisation.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new StrokesEnvironment);

uint32_t value_at(picture* p, PictureLayerType t, int v, int h) { return p->plane(t)->GetPixel(v, h); }

TEST(MediaLayers, EachKindHasItsPlanes) {
  struct Case {
    char const* what;
    layer* (*create)(short, short, uint32_t);
    unsigned short kind;
    bool wet;
  };
  Case const cases[] = {
      {"watercolour",
       [](short h, short w, uint32_t f) -> layer* { return water_color_layer::Create(h, w, f); },
       kCruiserWatercolour, true},
      {"liquid ink", [](short h, short w, uint32_t f) -> layer* { return liquid_ink_layer::Create(h, w, f); },
       kCruiserLiquidInk, false},
  };
  for (Case const& c : cases) {
    layer* l = c.create(30, 40, 0x00FFFFFF);
    ASSERT_NE(l, nullptr) << c.what;
    EXPECT_EQ(l->kind, c.kind) << c.what;
    EXPECT_TRUE(l->plane_valid(kColourPlane)) << c.what;
    EXPECT_TRUE(l->plane_valid(kDepthPlane)) << c.what;
    EXPECT_TRUE(l->plane_valid(kMaskPlane)) << c.what;
    EXPECT_EQ(l->plane_valid(kWetPlane), c.wet) << c.what;
    // Row 29, column 39 is the last pixel of 30 by 40, so the fill must reach the far corner.
    EXPECT_EQ(value_at(l, kColourPlane, 29, 39), 0x00FFFFFFu) << c.what;
    EXPECT_EQ(c.create(0, 40, 0), nullptr) << c.what;
    dispose_picture_scrap(l);
  }
}

TEST(MediaLayers, LiquidInkStartsWithoutInk) {
  liquid_ink_layer* l = liquid_ink_layer::Create(10, 10, 0);
  ASSERT_NE(l, nullptr);
  float const no_ink = -0.5f;
  uint32_t bits;
  std::memcpy(&bits, &no_ink, sizeof bits);
  // Sign bit set, exponent field 126 and a zero fraction: -1.0 times 2 to the power -1.
  EXPECT_EQ(bits, 0xBF000000u);
  EXPECT_EQ(value_at(l, kDepthPlane, 9, 9), bits);
  EXPECT_EQ(l->threshold, 0.0f);
  EXPECT_EQ(l->amount, 0.0f);
  dispose_picture_scrap(l);
}

TEST(Impasto, TheDepthPlaneIsMadeOnceAndFlat) {
  layer* l = make_picture_scrap(12, 12, 0);
  EXPECT_TRUE(create_impasto_db(l));
  EXPECT_EQ(value_at(l, kDepthPlane, 11, 11), 32768u);
  IPictureDatabase* const first = l->plane(kDepthPlane);
  EXPECT_TRUE(create_impasto_db(l));
  EXPECT_EQ(l->plane(kDepthPlane), first) << "an existing plane is kept";
  EXPECT_FALSE(create_impasto_db(nullptr));
  dispose_picture_scrap(l);
}

TEST(Impasto, ADocumentFreesItsLightingThroughThisLibrary) {
  // Each hook is scoped with its own present value, so whatever install_strokes_hooks puts there
  // is undone when the test ends.
  ScopedHook keep(canvas_hooks().dispose_impasto, canvas_hooks().dispose_impasto);
  ScopedHook keepTarget(layer_ops_hooks().set_drawing_buffer, layer_ops_hooks().set_drawing_buffer);
  app::install_strokes_hooks();
  canvas* doc = make_picture(10, 10, "lit", 0, false);
  ASSERT_NE(doc, nullptr);
  auto* lighting = new emap_impasto;
  lighting->amount = 50;
  // The document takes the raw pointer over here; a delete in this test as well would free it
  // twice.
  doc->impasto = lighting;
  doc->show_impasto = 1;
  dispose_picture(doc);  // the sanitizer reports a mismatched or missing delete
}

}  // namespace
