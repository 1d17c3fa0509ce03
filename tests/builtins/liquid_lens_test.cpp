// The liquid lens layer: its field's operations and sampler, strokes, the create tool and
// raindrops on a small layer over the gradient document; its record (also damaged ones); the
// menu hit, options and render answers; and the dialog answered headless.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "brushengine/core/BrushTracking.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "builtins_fixture.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureAccess.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginTrack.h"
#include "raster/MemoryHelpers.h"
#include "raster/RandomStreams.h"

using namespace builtintest;
using LiquidLens::Metaball;

namespace {

// Checks the lens by writing known displacements into its field, running one operation and reading
// back the field or the rendered pixels. Set and At address the same working field that
// add_in_metaball, the strokes and the raindrops change and that m2d_render reads. The settings
// and work data are shared by the whole process, so the fixture resets the settings around a test,
// and cases that would build on each other clear the field first. The record tests need no layer
// and work on the packed bytes directly.
constexpr uint32_t kClear = 0xFF000000u;

class LensField : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    LiquidLens::settings() = LiquidLens::Settings{};
    // kdwNewFloater gets no kind among its arguments, so gPcp names the lens kind for the length
    // of the call and goes back to null afterwards.
    plugin_calls().gPcp = KindOf(LiquidLens::kIdentifier);
    ASSERT_NE(plugin_calls().gPcp, nullptr);
    void* made = nullptr;
    ASSERT_EQ(kdwNewFloater(nullptr, &made, TKVStringUTF8("lens"),
                            kPluginIsLens | kPluginOwnBase | kPluginResizing, 0, 0, nullptr),
              0);
    plugin_calls().gPcp = nullptr;
    layer = static_cast<cruiser_plugin*>(made);
    ASSERT_EQ(LiquidLens::fetch_layer(layer, false), 0);
    LiquidLens::work().m_buffer = nullptr;  // layer and window coordinates alike
    ASSERT_EQ(LiquidLens::allocate_rows(), 0);
    ASSERT_EQ(kdwAllocateTempLayer(LiquidLens::work().base, true), 0);
    LiquidLens::clear_field();
  }
  void TearDown() override {
    LiquidLens::free_buffers();
    LiquidLens::settings() = LiquidLens::Settings{};
    BuiltinHost::TearDown();
  }
  // A displacement is two floats kept as bits in 32-bit picture planes, dx in the colour plane and
  // dy in the wet plane. 1.0f goes in as 0x3F800000, not as the integer 1. The row functions take
  // y before x.
  static void Set(short x, short y, float dx, float dy) {
    uint32_t a = std::bit_cast<uint32_t>(dx), b = std::bit_cast<uint32_t>(dy);
    kdwPutPictureRow(LiquidLens::work().base, kColourPlane, y, x, 1, &a);
    kdwPutPictureRow(LiquidLens::work().base, kWetPlane, y, x, 1, &b);
  }
  static std::pair<float, float> At(short x, short y) {
    uint32_t a = 0, b = 0;
    kdwGetPictureRow(LiquidLens::work().base, kColourPlane, y, x, 1, &a);
    kdwGetPictureRow(LiquidLens::work().base, kWetPlane, y, x, 1, &b);
    return {std::bit_cast<float>(a), std::bit_cast<float>(b)};
  }
  // Goes row by row with dx and dy side by side, so dx at (x, y) has the index (y * kDocWidth + x)
  // * 2 and dy follows it.
  static std::vector<float> Field() {
    std::vector<float> out;
    for (short y = 0; y < kDocHeight; ++y)
      for (short x = 0; x < kDocWidth; ++x) {
        auto const [dx, dy] = At(x, y);
        out.push_back(dx);
        out.push_back(dy);
      }
    return out;
  }
  // calc_dependents derives the radii and rectangles from position, radius and smoothness, so it
  // has to run after these are set. Radius 2 with smoothness 0.5 gives an inner radius of 1 and an
  // outer one of 3.
  static Metaball Ball(float x, float y, float r, uint8_t kind, float s = 0.5f) {
    Metaball m;
    m.x = x, m.y = y, m.radius = r, m.smoothness = s, m.kind = kind;
    LiquidLens::calc_dependents(m);
    return m;
  }
  uint32_t Pixel(short x, short y) { return picturetest::get_pixel(layer, kColourPlane, y, x); }
  cruiser_plugin* layer = nullptr;
};

TEST_F(LensField, ZeroDisplacementIsTransparentAlsoAfterEditsThatCancel) {
  LiquidLens::m2d_render(LiquidLens::work().global_clip_rect);
  for (short y = 0; y < kDocHeight; y += 5)
    for (short x = 0; x < kDocWidth; x += 5) EXPECT_EQ(Pixel(x, y), kClear);
  // Pixel (4, 4) is displaced and set back to zero, while its neighbour keeps (1, -1). That one
  // samples x 5 + 1 and y 4 - 1, which Under takes as row 3, column 6.
  Set(4, 4, 1.0f, 0.0f);
  Set(5, 4, 1.0f, -1.0f);
  Set(4, 4, 0.0f, 0.0f);
  LiquidLens::m2d_render(LiquidLens::work().global_clip_rect);
  EXPECT_EQ(Pixel(4, 4), kClear);
  // A whole displacement shows the pixel it points at, opaque.
  EXPECT_EQ(Pixel(5, 4), Under(3, 6));
}

TEST_F(LensField, MetaballsChangeOnlyTheirPartInsideTheLayer) {
  struct Case {
    const char* name;
    float x, y;
    bool changes;
  };
  // Radius 2, smoothness 0.5: the outer circle reaches 3 from the centre.
  Case const cases[] = {
      {"touching the left edge from outside", -3.0f, 10.0f, false},
      {"touching the top edge from outside", 10.0f, -3.0f, false},
      {"touching the right edge from outside", float(kDocWidth) + 3.0f, 10.0f, false},
      {"overlapping the left edge", -1.0f, 10.0f, true},
      {"inside", 10.0f, 10.0f, true},
  };
  for (Case const& c : cases) {
    LiquidLens::clear_field();
    Metaball m = Ball(c.x, c.y, 2.0f, LiquidLens::kLoad);
    m.vx = 1.5f;
    // From a centre at x = -3 the column 0 is exactly 3 away, on the outer circle where the weight
    // is 0. From x = -1 it is 1 away, on the inner radius, and takes the full vector of 1.5.
    LiquidLens::add_in_metaball(m);
    std::vector<float> const f = Field();
    bool changed = false;
    for (float v : f) changed = changed || v != 0;
    EXPECT_EQ(changed, c.changes) << c.name;
  }
}

TEST_F(LensField, TheSamplerClampsAndWeighsTheLastPixelFully) {
  // Linear interpolation reproduces a ramp exactly, so (2.5, 3.25) must give 2.5 and 2 * 3.25 =
  // 6.5. The two slopes differ so that a swap of dx and dy would show.
  for (short y = 0; y < kDocHeight; ++y)
    for (short x = 0; x < kDocWidth; ++x) Set(x, y, float(x), float(y) * 2);
  struct Case {
    float x, y, dx, dy;
  };
  Case const cases[] = {
      {2.5f, 3.25f, 2.5f, 6.5f},                   // inside, bilinear
      {-4.0f, -1.0f, 0.0f, 0.0f},                  // beyond the top left
      {100.0f, 3.0f, float(kDocWidth - 1), 6.0f},  // beyond the right
      {float(kDocWidth - 1), float(kDocHeight - 1), float(kDocWidth - 1), float(kDocHeight - 1) * 2},
  };
  for (Case const& c : cases) {
    float dx = -1, dy = -1;
    LiquidLens::vector_field_value(c.x, c.y, dx, dy);
    EXPECT_FLOAT_EQ(dx, c.dx) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(dy, c.dy) << c.x << "," << c.y;
  }
}

TEST_F(LensField, EachOperationMovesTheSamplePointAndOptionReversesIt) {
  // At (12, 10), 2 right of a centre (10, 10) of radius 6 (weight 1 there), scale 0.5.
  LiquidLens::settings().global_scale = 32768;
  struct Case {
    uint8_t kind;
    bool negative;
    float dx, dy;
  };
  Case const cases[] = {
      {LiquidLens::kTwirlCW, false, 0.0f, -1.0f}, {LiquidLens::kTwirlCCW, false, 0.0f, 1.0f},
      {LiquidLens::kTwirlCW, true, 0.0f, 1.0f},   {LiquidLens::kBulge, false, -1.0f, 0.0f},
      {LiquidLens::kPinch, false, 1.0f, 0.0f},    {LiquidLens::kBulge, true, 1.0f, 0.0f},
  };
  for (Case const& c : cases) {
    LiquidLens::clear_field();
    Metaball m = Ball(10.0f, 10.0f, 6.0f, c.kind, 0.2f);
    m.negative = c.negative ? 1 : 0;
    LiquidLens::add_in_metaball(m);
    auto const [dx, dy] = At(12, 10);
    EXPECT_FLOAT_EQ(dx, c.dx) << int(c.kind) << " negative " << c.negative;
    EXPECT_FLOAT_EQ(dy, c.dy) << int(c.kind) << " negative " << c.negative;
  }
}

TEST_F(LensField, EraseWeakensAndOptionStrengthens) {
  for (bool negative : {false, true}) {
    // Written anew in both passes, since the first has already scaled it. Erasing turns (2, -4)
    // into (1, -2), the negative ball into (3, -6).
    Set(10, 10, 2.0f, -4.0f);
    Metaball m = Ball(10.0f, 10.0f, 4.0f, LiquidLens::kErase, 0.2f);
    m.negative = negative ? 1 : 0;
    LiquidLens::add_in_metaball(m);
    auto const [dx, dy] = At(10, 10);
    float const f = negative ? 1.5f : 0.5f;
    EXPECT_FLOAT_EQ(dx, 2.0f * f);
    EXPECT_FLOAT_EQ(dy, -4.0f * f);
  }
}

TEST_F(LensField, LoadAddsItsVectorComposedWithTheField) {
  Set(13, 10, 0.5f, 0.0f);
  Metaball m = Ball(10.0f, 10.0f, 5.0f, LiquidLens::kLoad, 0.2f);
  m.vx = 3.0f;
  // The inner radius is 4, so the same call also changes pixel (13, 10) at full weight. If the
  // centre read it after that change, the sum would no longer be 3 + 0.5.
  LiquidLens::add_in_metaball(m);
  // Every sample reads the field as it was: 10 + 3 reads the 0.5 set there.
  auto const [dx, dy] = At(10, 10);
  EXPECT_FLOAT_EQ(dx, 3.5f);
  EXPECT_FLOAT_EQ(dy, 0.0f);
  // The load's rim is linear: half way across the band, half the vector.
  Metaball rim = Ball(0.0f, 0.0f, 4.0f, LiquidLens::kLoad, 0.5f);
  float w = 0;
  // The second argument is the squared distance. With an inner radius of 2 and an outer one of 6,
  // a distance of 4 weighs (6 - 4) / (6 - 2) = 0.5.
  ASSERT_TRUE(LiquidLens::metaball_weight(rim, 16.0f, w));
  EXPECT_FLOAT_EQ(w, 0.5f);
  EXPECT_TRUE(LiquidLens::metaball_weight(rim, 36.0f, w)) << "on the outer circle";
  EXPECT_FLOAT_EQ(w, 0.0f);
  EXPECT_FALSE(LiquidLens::metaball_weight(rim, 36.01f, w));
}

TEST_F(LensField, CalcDependentsRoundsOutward) {
  // Smoothness 1.5 gives an inner radius of 2 * (1 - 1.5) = -1, held at 0, and an outer one of 2 *
  // 2.5 = 5. Around (5.5, 4.25) that spans x 0.5 to 10.5 and y -0.75 to 9.25, with low edges
  // rounded down and high ones up.
  Metaball m = Ball(5.5f, 4.25f, 2.0f, LiquidLens::kLoad, 1.5f);
  EXPECT_FLOAT_EQ(m.inner_radius, 0.0f) << "a negative inner radius is 0";
  EXPECT_FLOAT_EQ(m.outer_radius, 5.0f);
  EXPECT_EQ(m.outer_rect.top, -1);
  EXPECT_EQ(m.outer_rect.left, 0);
  EXPECT_EQ(m.outer_rect.bottom, 10);
  EXPECT_EQ(m.outer_rect.right, 11);
  EXPECT_EQ(m.handle_frect.left, 4);
  EXPECT_EQ(m.handle_frect.right, 9);
  EXPECT_EQ(LiquidLens::myfloor(-0.5f), -1);
  EXPECT_EQ(LiquidLens::myceiling(2.0f), 2);
  EXPECT_EQ(LiquidLens::myceiling(2.1f), 3);
}

BrushSavePnt Pt(float x, float y, float pressure = 1.0f) {
  BrushSavePnt p;
  p.x = int32_t(x * 65536), p.y = int32_t(y * 65536), p.pressure = int32_t(pressure * 65536);
  return p;
}

TEST_F(LensField, StrokesLayDabsBySpacing) {
  LiquidLens::Work& w = LiquidLens::work();
  struct Case {
    const char* name;
    float to_x, pressure;
    int32_t spacing;
    int dabs;
    float left_to_go;
  };
  // Radius 10 at first, spacing 0.808: the first dab 8.08 along.
  Case const cases[] = {
      {"the same point lays nothing", 2.0f, 1.0f, 52953, 0, 10.0f * float(52953 / 65536.0)},
      {"one dab, radius 10", 11.0f, 1.0f, 52953, 1, 10.0f * float(52953 / 65536.0) * 2 - 9.0f},
      {"a light pen is raised to the root of two", 11.0f, 0.01f, 52953, 1,
       1.4142135f * float(52953 / 65536.0) + 10.0f * float(52953 / 65536.0) - 9.0f},
      {"at most 101 dabs, the rest carried", 30.0f, 1.0f, 66, 101, 0},
  };
  for (Case const& c : cases) {
    // Set before the first point, because draw_first_point already uses the spacing to work out
    // the way to the next dab.
    LiquidLens::settings().global_spacing = c.spacing;
    BrushSavePnt first = Pt(2.0f, 8.0f);
    LiquidLens::draw_first_point(&first, 0);
    BrushSavePnt next = Pt(c.to_x, 8.0f, c.pressure);
    LiquidLens::draw_next_point(&next);
    // A move of 9 lays its dab after 8.08 and adds another gap of 8.08, which leaves 7.16. With
    // the light pen the new gap is 1.14, leaving 0.22 and no room for a second dab. Spacing 66
    // makes gaps of about 0.01, so 101 of them cover little of the 28 pixels and the remainder is
    // negative.
    EXPECT_EQ(w.dabs_laid, c.dabs) << c.name;
    if (c.dabs == 101) EXPECT_LT(w.left_to_go, 0) << c.name;
    else EXPECT_NEAR(w.left_to_go, c.left_to_go, 1e-4) << c.name;
  }
}

TEST_F(LensField, OptionAtTheFirstPointReversesTheStroke) {
  std::vector<float> fields[2];
  for (int option = 0; option < 2; ++option) {
    LiquidLens::clear_field();
    LiquidLens::settings().kind = LiquidLens::kLoad;
    BrushSavePnt first = Pt(4.0f, 12.0f);
    // 0x0800 is the Option modifier. draw_next_point takes no modifiers, so the stroke has to
    // remember it from the first point.
    LiquidLens::draw_first_point(&first, option ? 0x0800 : 0);
    BrushSavePnt next = Pt(20.0f, 12.0f);
    LiquidLens::draw_next_point(&next);
    fields[option] = Field();
  }
  auto const i = size_t((12 * kDocWidth + 14) * 2);
  EXPECT_LT(fields[0][i], 0) << "the picture dragged forward: samples from behind";
  EXPECT_GT(fields[1][i], 0);
}

TEST_F(LensField, CreateDragAddsOneBallUnlessItEndsWhereItStarted) {
  for (short end : {short(10), short(16)}) {
    LiquidLens::clear_field();
    AIEventRecord e{1, 0, 0, Point{10, 10}, 0};
    int moves = 0;
    // Reports the end point twice with the button held, then the release. Point takes the vertical
    // coordinate first, so the drag runs along x, and with end 10 it has no length.
    LiquidLens::metaball_create_down(&e, [&](Point& at) {
      at = Point{10, end};
      return moves++ < 2;
    });
    std::vector<float> const f = Field();
    bool changed = false;
    for (float v : f) changed = changed || v != 0;
    EXPECT_EQ(changed, end != 10) << "end " << end;
  }
}

TEST_F(LensField, RaindropsFallUntilThePress) {
  int asked = 0;
  // The callback answers false three times and then true, which ends the loop without a further
  // question. In the second run the first answer is already true, so the press has to be checked
  // before a drop is made.
  LiquidLens::raindrops([&] { return ++asked > 3; });
  EXPECT_EQ(asked, 4);
  bool changed = false;
  for (float v : Field()) changed = changed || v != 0;
  EXPECT_TRUE(changed);
  asked = 0;
  LiquidLens::clear_field();
  LiquidLens::raindrops([&] { return ++asked > 0; });
  for (float v : Field()) EXPECT_EQ(v, 0);
}

TEST(LensRecord, PackAndUnpackRoundTripBigEndian) {
  LiquidLens::Settings& s = LiquidLens::settings();
  s = LiquidLens::Settings{};
  s.tool = 6, s.global_scale = -2 * 65536, s.global_size = 3 * 65536, s.dialog_x = 300;
  char** h = LiquidLens::pack_metaballs();
  ASSERT_NE(h, nullptr);
  auto const* b = reinterpret_cast<const uint8_t*>(*h);
  EXPECT_EQ(b[0], 6);
  // global_scale starts at byte 4 and dialog_x at byte 20, high byte first: -2 * 65536 is
  // 0xFFFE0000 and 300 is 0x012C.
  EXPECT_EQ(b[4], 0xFF);
  EXPECT_EQ(b[5], 0xFE);
  EXPECT_EQ(b[20], 0x01);
  EXPECT_EQ(b[21], 0x2C);
  s = LiquidLens::Settings{};
  ASSERT_EQ(LiquidLens::unpack_metaballs(h), 0);
  EXPECT_EQ(s.tool, 6);
  EXPECT_EQ(s.global_scale, -2 * 65536);
  EXPECT_EQ(s.global_size, 3 * 65536);
  EXPECT_EQ(s.dialog_x, 300);
  EXPECT_EQ(b[4], 0xFF) << "the record stays big-endian";
  EXPECT_FLOAT_EQ(s.brush_radius, 10.0f) << "the radius keeps the last slider change";
  FullDisposeHandle(h);
  s = LiquidLens::Settings{};
}

TEST(LensRecord, ShortRecordsAreRefusedAndChangeNothing) {
  LiquidLens::Settings& s = LiquidLens::settings();
  s = LiquidLens::Settings{};
  s.global_size = 42;
  // 23 bytes already reach past dialog_x at 20, so a partial unpack would be possible there. The
  // 0x7F filling differs from the 42 and from the default tool 3, so a value copied before the
  // length check would show.
  for (long size : {0L, 1L, 23L}) {
    char** h = FullNewHandle(size);
    if (size) std::fill_n(*h, size, char(0x7F));
    EXPECT_EQ(LiquidLens::unpack_metaballs(h), kPluginBadParameter) << size;
    EXPECT_EQ(s.global_size, 42) << size;
    EXPECT_EQ(s.tool, 3) << size;
    FullDisposeHandle(h);
  }
  EXPECT_EQ(LiquidLens::unpack_metaballs(nullptr), kPluginBadParameter);
  s = LiquidLens::Settings{};
}

TEST_F(LensField, RenderWhileTheDialogIsUpDrawsNothingAndTheUpdateIsWhole) {
  Set(3, 3, 1.0f, 0.0f);
  LiquidLens::free_buffers();
  LiquidLens::work().nested_drawing = true;
  EXPECT_EQ(Render(layer), 0);
  EXPECT_EQ(Pixel(3, 3), kClear);
  LiquidLens::work().nested_drawing = false;
  // A layer without a record renders from its field with the settings as they stand.
  EXPECT_EQ(Render(layer), 0);
  EXPECT_EQ(Pixel(3, 3), Under(3, 4));
  // A displaced pixel may sample from anywhere in the picture, so a change of one pixel asks for
  // the whole document.
  Rect changed{2, 2, 3, 3}, needed{0, 0, 0, 0};
  EXPECT_EQ(pf_update_rect(layer, &changed, &needed), 0);
  EXPECT_EQ(needed.bottom - needed.top, kDocHeight);
  EXPECT_EQ(needed.right - needed.left, kDocWidth);
  ASSERT_EQ(LiquidLens::allocate_rows(), 0);
}

}  // namespace
