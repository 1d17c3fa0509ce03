// A wet-media layer cut or filled through the selection: its dyes, water and ink thin by the
// selected share and go where the pixel is fully selected, and a watercolour layer's colour is
// drawn again from what is left.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brushengine/core/ColorConverter.h"
#include "brushengine/core/DyePixel.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/fills/MaskedFills.h"
#include "selection/hooks/SelectionMediaHooks.h"
#include "strokes/MediaLayers.h"
#include "strokes/MediaMask.h"

namespace {

// Checks that a mask thins the separate planes of wet-media layers, first by calling
// media_planes_follow_mask directly and then through a masked fill. A watercolour layer keeps
// paper dye in depth_db, suspended dye in wet_db and water as float bits in mask_db; liquid ink
// keeps float bits in depth_db. Dyes pack three 10-bit fields into a word, and the mask sits in
// the top byte, where 255 keeps a pixel whole and 0 empties it. The fill reaches the same function
// through SelectionMediaHooks and takes its mask from canvas::main_buffer, so both are set before
// it runs.
uint32_t Dye(uint32_t c, uint32_t m, uint32_t y) { return c << 20 | m << 10 | y; }
uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}
float Float(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

class MediaMask : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
  void TearDown() override {
    for (layer* l : own) dispose_picture_scrap(l);
    // The global points at doc, so it is cleared before doc is deleted.
    canvas::main_buffer = nullptr;
    delete doc;
  }
  // Hands the layer to TearDown for disposal and returns it with its own type, so that a Create
  // call can be wrapped in place.
  template <class Layer>
  Layer* keep(Layer* l) {
    own.push_back(l);
    return l;
  }
  static uint32_t at(picture_database const& plane, int v, int h) { return plane->GetPixel(v, h); }

  std::vector<layer*> own;
  canvas* doc = nullptr;
};

// Four pixels alike, under mask bytes 0, 64, 128 and 255.
TEST_F(MediaMask, EachPlaneThinsByTheSelectedShare) {
  uint32_t const under[4] = {0x00000000, 0x40000000, 0x80000000, 0xFF000000};
  water_color_layer* w = keep(water_color_layer::Create(1, 4, 0xFFFFFFFF));
  ASSERT_NE(w, nullptr);
  for (short h = 0; h < 4; ++h) {
    uint32_t const paper = Dye(800, 400, 100), sus = Dye(1000, 0, 512);
    float const water = 0.8f;
    w->paper_dye_put(0, h, 1, &paper);
    w->sus_dye_put(0, h, 1, &sus);
    w->sus_water_put(0, h, 1, &water);
  }
  ASSERT_TRUE(media_planes_follow_mask(w, 0, 0, 4, under));
  // Dye expectations follow m / 256 for the partial bytes, 800 * 64 / 256 = 200, while water
  // follows m / 255; byte 255 still leaves the dye at its full 800 rather than 796.
  struct Case {
    uint32_t paper, sus;
    float water;
  } const water_cases[] = {
      {0, 0, 0.0f},
      {Dye(200, 100, 25), Dye(250, 0, 128), 0.8f * 64 / 255},
      {Dye(400, 200, 50), Dye(500, 0, 256), 0.8f * 128 / 255},
      {Dye(800, 400, 100), Dye(1000, 0, 512), 0.8f},
  };
  for (int h = 0; h < 4; ++h) {
    Case const& c = water_cases[h];
    EXPECT_EQ(at(w->depth_db, 0, h), c.paper) << "paper dye under " << (under[h] >> 24);
    EXPECT_EQ(at(w->wet_db, 0, h), c.sus) << "suspended dye under " << (under[h] >> 24);
    EXPECT_FLOAT_EQ(Float(at(w->mask_db, 0, h)), c.water) << "water under " << (under[h] >> 24);
  }

  liquid_ink_layer* ink = keep(liquid_ink_layer::Create(1, 4, 0));
  ASSERT_NE(ink, nullptr);
  std::vector<uint32_t> deep(4, Bits(1.5f));
  ink->depth_db->pb_put(0, 0, 4, deep.data());
  ASSERT_TRUE(media_planes_follow_mask(ink, 0, 0, 4, under));
  // Ink falls along a span of 2.0, from 1.5 down to the no-ink value -0.5: byte 128 gives 1.5 -
  // 2.0 * (1 - 0.50196) = 0.5039.
  float const inks[4] = {-0.5f, 1.5f - 2.0f * (1 - 64 / 255.0f), 1.5f - 2.0f * (1 - 128 / 255.0f), 1.5f};
  for (int h = 0; h < 4; ++h)
    EXPECT_NEAR(Float(at(ink->depth_db, 0, h)), inks[h], 1e-5) << "ink under " << (under[h] >> 24);

  layer* plain = keep(make_picture_scrap(1, 4, 0));
  EXPECT_FALSE(media_planes_follow_mask(plain, 0, 0, 4, under)) << "an image layer has no such planes";
}

TEST_F(MediaMask, ACutThroughTheSelectionTakesAWatercolourLayersDyeAndRedrawsIt) {
  doc = make_picture(4, 6, TKVStringUTF8(), 0xFF808080, false);  // nothing selected
  ASSERT_NE(doc, nullptr);
  canvas::main_buffer = doc;
  uint32_t const selected = 0x00808080;
  doc->color_db->pb_put(1, 2, 1, &selected);
  water_color_layer* w = keep(water_color_layer::Create(4, 6, 0xFFFFFFFF));
  ASSERT_NE(w, nullptr);
  std::vector<uint32_t> dyes(6, Dye(300, 600, 900));
  for (short v = 0; v < 4; ++v) w->paper_dye_put(v, 0, 6, dyes.data());
  Rect const all{0, 0, 4, 6};
  w->draw_R(&all, false);
  uint32_t const painted = at(w->color_db, 0, 0);
  // If the dye did not show against bare paper, the colour checks after the fill could not tell a
  // redraw from no change.
  ASSERT_NE(painted, 0xFFFFFFFFu);

  ScopedHook<SelectionMediaHooks> hooks{selection_media_hooks(),
                                        SelectionMediaHooks{media_planes_follow_mask, media_layer_redraw}};
  fill_picture_rect_mask(w, &all, 0xFF000000, true, false);
  EXPECT_EQ(at(w->depth_db, 1, 2), 0u) << "the selected pixel's dye is gone";
  EXPECT_EQ(at(w->color_db, 1, 2), 0xFFFFFFFFu) << "and it is drawn as bare paper";
  EXPECT_EQ(at(w->depth_db, 1, 3), Dye(300, 600, 900)) << "an unselected pixel keeps its dye";
  EXPECT_EQ(at(w->color_db, 1, 3), painted) << "and its colour";
}

}  // namespace
