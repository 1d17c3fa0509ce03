// A liquid-metal layer to work on: the metal is not installed, so a plug-in layer with a base of
// its own (made as the lens's kind, whose own rendering is held off) carries its field and
// pixels, with the shipped environment maps set up and an empty list.
#pragma once

#include <bit>
#include <vector>

#include "ScopedFlippers.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "builtins/metal/MetalEditing.h"
#include "builtins/metal/MetalField.h"
#include "builtins/metal/MetalRecords.h"
#include "builtins_fixture.h"
#include "picture_test_support.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureAccess.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace metaltest {

using builtintest::kDocHeight;
using builtintest::kDocWidth;
using LiquidMetal::Metaball;

// Gives each case a layer whose height field, metaball list and environment map are ready to use.
// SetUp attaches the global work record to a new layer, then starts the list, loads the maps and
// clears the field, in that order. Add changes the list and the field together, Render redraws the
// whole clip rectangle, and Field and Pixel read the layer's base and its picture. All the metal's
// state is global, so TearDown resets it for the next case.
class MetalLayer : public builtintest::BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    ASSERT_NE(dialogs.resources, -1);
    LiquidMetal::settings() = LiquidMetal::Settings{};
    // Raised before the layer is made and lowered in TearDown, so that it does not carry over into
    // other suites.
    LiquidLens::work().nested_drawing = true;
    layer = NewLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(LiquidMetal::fetch_layer(layer, false), 0);
    LiquidMetal::work().m_buffer = nullptr;  // layer and window coordinates alike
    ASSERT_TRUE(LiquidMetal::start_balls(50));
    LiquidMetal::collect_emaps();
    ASSERT_TRUE(LiquidMetal::setup_emap(1));
    LiquidMetal::clear_field();
    LiquidMetal::work().interest_rect = LiquidMetal::work().global_clip_rect;
  }
  void TearDown() override {
    // The records go back before the table they were allocated from is ended, and the pointer is
    // then cleared.
    LiquidMetal::dispose_balls();
    LiquidMetal::term_rectab(LiquidMetal::balls().table);
    LiquidMetal::balls().table = nullptr;
    // Has to precede the reset of the work record, which forgets what it held.
    LiquidMetal::unlock_private_buffers();
    LiquidMetal::work() = LiquidMetal::Work{};
    LiquidMetal::settings() = LiquidMetal::Settings{};
    LiquidLens::work().nested_drawing = false;
    BuiltinHost::TearDown();
  }
  cruiser_plugin* NewLayer() {
    // The kind is set only around the call that makes the layer, then cleared.
    plugin_calls().gPcp = builtintest::KindOf(LiquidLens::kIdentifier);
    void* made = nullptr;
    int32_t const e = kdwNewFloater(nullptr, &made, TKVStringUTF8("metal"),
                                    kPluginIsLens | kPluginOwnBase | kPluginResizing, 0, 0, nullptr);
    plugin_calls().gPcp = nullptr;
    EXPECT_EQ(e, 0);
    return static_cast<cruiser_plugin*>(made);
  }
  // A metaball appended, in the field and drawn.
  static Metaball* Add(float x, float y, float r, float s = 0.5f, float amount = 1.0f,
                       bool negative = false) {
    Metaball* m = LiquidMetal::append_ball();
    m->x = x, m->y = y, m->radius = r, m->smoothness = s, m->amount = amount;
    m->negative = negative ? 1 : 0;
    // The derived radii must be worked out after the fields are set and before the metaball goes
    // into the field.
    LiquidMetal::calc_dependents(*m);
    LiquidMetal::add_in_metaball(*m);
    return m;
  }
  static float Field(short x, short y) {
    uint32_t v = 0;
    kdwGetPictureRow(LiquidMetal::work().base, kColourPlane, y, x, 1, &v);
    // The base's colour plane holds the heights as the raw bits of 32-bit floats, not as colours.
    return std::bit_cast<float>(v);
  }
  static void Render() { LiquidMetal::m2d_draw_R(LiquidMetal::work().global_clip_rect); }
  uint32_t Pixel(short x, short y) const { return picturetest::get_pixel(layer, kColourPlane, y, x); }
  std::vector<uint32_t> Pixels() const {
    // Row by row, so pixel (x, y) stands at y * kDocWidth + x.
    std::vector<uint32_t> out;
    for (short y = 0; y < kDocHeight; ++y)
      for (short x = 0; x < kDocWidth; ++x) out.push_back(Pixel(x, y));
    return out;
  }
  static std::vector<Metaball*> List() {
    std::vector<Metaball*> out;
    Metaball& h = LiquidMetal::balls().head;
    // The list is a ring through a head that is no metaball itself; a null link also ends the
    // walk, as in a list not started.
    for (Metaball* m = h.next; m && m != &h; m = m->next) out.push_back(m);
    return out;
  }

  ScopedFlippers flippers;
  builtintest::HeadlessDialogs dialogs;
  cruiser_plugin* layer = nullptr;
};

}  // namespace metaltest
