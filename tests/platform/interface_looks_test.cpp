// The interface's pictures beyond plain drawing: the selected row's gradient, the three looks of
// interface pictures, pictures of pixels in the four alpha layouts, and a window's picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/surfaces/InterfaceLooks.h"
#include "platform/PlatformLog.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

namespace {

using namespace platform;

std::uint8_t A(std::uint32_t p) { return p >> 24; }
std::uint8_t R(std::uint32_t p) { return p >> 16 & 0xFF; }
std::uint8_t G(std::uint32_t p) { return p >> 8 & 0xFF; }
std::uint8_t B(std::uint32_t p) { return p & 0xFF; }

TEST(GradientShades, FollowTheBrightnessAndSaturationSteps) {
  const struct {
    float r, g, b;
    float darkS, darkV, lightS, lightV;
  } cases[] = {
      // A grey (saturation 0) has a dark shade of saturation 0, not 0.12.
      {0.5f, 0.5f, 0.5f, 0.0f, 0.455f, 0.0f, 0.8f},
      // Saturation 0.02 is still grey.
      {0.5f, 0.5f, 0.49f, 0.0f, 0.455f, 0.0f, 0.8f},
      // A blue: more saturated and darker at the top, paler and brighter at the bottom.
      {0.2f, 0.4f, 0.8f, 0.87f, 0.755f, 0.63f, 1.0f},
      // Brightness and saturation stay within 0..1 (black reads back with no saturation).
      {0.0f, 0.0f, 0.02f, 0.0f, 0.0f, 0.88f, 0.32f},
  };
  for (const auto& c : cases) {
    const GradientShades s = GradientShadesFor(c.r, c.g, c.b);
    const Hsb dark = RgbToHsb(s.dark[0], s.dark[1], s.dark[2], s.dark[3]);
    const Hsb light = RgbToHsb(s.light[0], s.light[1], s.light[2], s.light[3]);
    EXPECT_NEAR(dark.s, c.darkS, 0.01) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(dark.v, c.darkV, 0.01) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(light.s, c.lightS, 0.01) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(light.v, c.lightV, 0.01) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(s.dark[3], 1.0f);
    EXPECT_EQ(s.light[3], 1.0f);
  }
}

TEST(GradientShades, HsbRoundTrips) {
  for (const auto& rgb : std::vector<std::vector<float>>{
           {1, 0, 0}, {0.2f, 0.9f, 0.4f}, {0.3f, 0.1f, 0.7f}, {0.9f, 0.9f, 0.1f}}) {
    float back[4];
    HsbToRgb(RgbToHsb(rgb[0], rgb[1], rgb[2], 1), back);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], rgb[k], 1e-4) << k;
  }
}

TEST(DrawGradientInRect, DarkAtTheTopLightAtTheBottomNothingOutside) {
  Surface surface(40, 40);
  surface.fill(0xFF00FF00);
  {
    CairoContext cr(surface);
    DrawGradientInRect(cr, 0.2f, 0.4f, 0.8f, Rect{10, 5, 20, 30});
  }
  const std::uint32_t top = surface.pixel(15, 5), bottom = surface.pixel(15, 34);
  EXPECT_LT(R(top) + G(top) + B(top), R(bottom) + G(bottom) + B(bottom));
  EXPECT_GT(B(top), R(top));  // still blue
  EXPECT_EQ(surface.pixel(15, 4), 0xFF00FF00u);
  EXPECT_EQ(surface.pixel(15, 35), 0xFF00FF00u);
  EXPECT_EQ(surface.pixel(9, 20), 0xFF00FF00u);
  EXPECT_EQ(surface.pixel(30, 20), 0xFF00FF00u);
  EXPECT_EQ(surface.pixel(10, 20), surface.pixel(29, 20));  // one colour across a row
}

class LooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = platform_log_hooks();
    logged.clear();
    platform_log_hooks().log = [](const std::string& text) { logged.push_back(text); };
    source.fill(0);
    source.setPixel(4, 4, 0xFFC04020);  // one opaque orange pixel
    source.setPixel(5, 4, 0x80602010);  // one half-covered
  }
  void TearDown() override { platform_log_hooks() = saved; }
  PlatformLogHooks saved;
  static inline std::vector<std::string> logged;
  Surface source{9, 9};
};

TEST_F(LooksTest, DisabledIsGreyAndWeighedByAlpha) {
  const auto out = ApplyQuartzComposition("Disabled", 0.5f, source);
  ASSERT_TRUE(out);
  const std::uint32_t p = out->pixel(4, 4);
  EXPECT_NEAR(A(p), 128, 1);
  EXPECT_EQ(R(p), G(p));
  EXPECT_EQ(G(p), B(p));
  EXPECT_EQ(out->pixel(0, 0), 0u);
  EXPECT_EQ(source.pixel(4, 4), 0xFFC04020u);  // the source is left alone
}

TEST_F(LooksTest, HoverBrightensWithinTheCoverage) {
  const auto out = ApplyQuartzComposition("HoverGlow", 1, source);
  ASSERT_TRUE(out);
  for (int x : {4, 5}) {
    const std::uint32_t in = source.pixel(x, 4), p = out->pixel(x, 4);
    EXPECT_EQ(A(p), A(in));
    EXPECT_GT(R(p) + G(p) + B(p), R(in) + G(in) + B(in));
    EXPECT_LE(R(p), A(p));  // still premultiplied
  }
  EXPECT_EQ(out->pixel(0, 0), 0u);
}

TEST_F(LooksTest, SelectedGlowLightsTheSurroundings) {
  const auto out = ApplyQuartzComposition("SelectedGlow", 1, source);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->pixel(4, 4), 0xFFC04020u);             // an opaque pixel stays as it is
  EXPECT_GT(A(out->pixel(2, 4)), 0);                    // a halo around it
  EXPECT_EQ(R(out->pixel(2, 4)), A(out->pixel(2, 4)));  // of white
  EXPECT_EQ(out->pixel(0, 8), 0u);                      // beyond the halo's reach
}

TEST_F(LooksTest, AnUnknownLookIsNullAndLogged) {
  EXPECT_FALSE(ApplyQuartzComposition("Sparkle", 1, source));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("'Sparkle'"), std::string::npos) << logged[0];
  EXPECT_FALSE(ApplyQuartzComposition(nullptr, 1, source));
  EXPECT_FALSE(ApplyQuartzComposition("Disabled", 1, Surface()));
}

TEST(SurfaceFromPixels, EachAlphaLayoutGivesTheSamePremultipliedPixel) {
  // One pixel: red 0xFF, green 0x80, blue 0x00 at half coverage (0x80).
  const struct {
    AlphaLayout layout;
    std::uint8_t bytes[4];
  } cases[] = {
      {AlphaLayout::Last, {0xFF, 0x80, 0x00, 0x80}},
      {AlphaLayout::First, {0x80, 0xFF, 0x80, 0x00}},
      {AlphaLayout::PremultipliedLast, {0x80, 0x40, 0x00, 0x80}},
      {AlphaLayout::PremultipliedFirst, {0x80, 0x80, 0x40, 0x00}},
  };
  for (const auto& c : cases) {
    const Surface s = SurfaceFromPixels(c.bytes, 1, 1, 4, c.layout);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.pixel(0, 0), 0x80804000u) << int(c.layout);
  }
  // Premultiplied colour beyond its coverage cannot be: it is held to the coverage.
  const std::uint8_t over[4] = {0xFF, 0xFF, 0xFF, 0x40};
  EXPECT_EQ(SurfaceFromPixels(over, 1, 1, 4, AlphaLayout::PremultipliedLast).pixel(0, 0), 0x40404040u);
}

TEST(SurfaceFromPixels, RowsAndSizes) {
  // Two rows of one pixel, rows padded to 8 bytes.
  const std::uint8_t rows[16] = {0xFF, 0, 0, 0xFF, 9, 9, 9, 9, 0, 0, 0xFF, 0xFF, 9, 9, 9, 9};
  const Surface s = SurfaceFromPixels(rows, 1, 2, 8, AlphaLayout::Last);
  EXPECT_EQ(s.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(s.pixel(0, 1), 0xFF0000FFu);
  EXPECT_TRUE(SurfaceFromPixels(rows, 0, 2, 8, AlphaLayout::Last).empty());
  EXPECT_TRUE(SurfaceFromPixels(rows, 1, -3, 8, AlphaLayout::Last).empty());
  EXPECT_TRUE(SurfaceFromPixels(nullptr, 1, 1, 4, AlphaLayout::Last).empty());
  EXPECT_TRUE(SurfaceFromPixels(rows, 4, 1, 8, AlphaLayout::Last).empty());  // rows too short
}

TEST(WindowPicture, IsACopyOfWhatTheWindowShows) {
  Screen screen(100, 100);
  Window& window = screen.createWindow(WindowLayer::Document, "", Rect{10, 10, 20, 20});
  window.surface().fill(0xFF112233);
  const Surface picture = WindowPicture(window);
  window.surface().fill(0xFF000000);
  ASSERT_EQ(picture.width(), window.surface().width());
  EXPECT_EQ(picture.pixel(3, 3), 0xFF112233u);
}

}  // namespace
