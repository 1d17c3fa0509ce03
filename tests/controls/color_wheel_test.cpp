// The colour wheel's portable half: which pixels the ring and the triangle output, where hues lie
// on the ring, what presses and drags pick and what they keep, the parent's opacity when the wheel
// is enabled or disabled, a wheel without a usable source, and the colours against an HLS model
// written here independently of the raster engine's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/DataSource.h"
#include "framework/controls/ColorWheel.h"
#include "raster/colour/ColourModel.h"

namespace Vonti::Tessary::Framework {
namespace {

struct Px {
  int alpha, red, green, blue;
  bool colour;
  friend bool operator==(const Px&, const Px&) = default;
};

// Records every pixel handed out, by position.
class ProbeWheel : public ColorWheel {
 public:
  using ColorWheel::ColorWheel;
  void OutputRingPixel(int x, int y, int a, int r, int g, int b, bool colour) override {
    ring[{x, y}] = {a, r, g, b, colour};
  }
  void OutputTrianglePixel(int x, int y, int a, int r, int g, int b, bool colour) override {
    triangle[{x, y}] = {a, r, g, b, colour};
  }
  void invalidate() override { ++invalidations; }
  void render(int size) {
    ring.clear();
    triangle.clear();
    RenderRing(size, thickness, alphaWidth, true);
    RenderTriangle(size, thickness, alphaWidth, true);
  }
  void setAttributes(std::map<std::string, std::string> attributes) { initializeAttributes(attributes); }

  std::map<std::pair<int, int>, Px> ring, triangle;
  int invalidations = 0;
};

// A parent that remembers the least opacities it was given.
class AlphaParent : public Object {
 public:
  AlphaParent() : Object(nullptr) {}
  void setMinAlpha(float alpha) override { alphas.push_back(alpha); }
  std::vector<float> alphas;
};

int Hue(CPixel p) { return int(p.Get() >> 24); }
int Sat(CPixel p) { return int((p.Get() >> 16) & 0xFF); }
int Light(CPixel p) { return int((p.Get() >> 8) & 0xFF); }
CPixel Packed(int h, int s, int l) {
  return CPixel{uint32_t(h) << 24 | uint32_t(s) << 16 | uint32_t(l) << 8};
}

// The textbook hue-lightness-saturation model, with red at hue 0; the packed colours put blue
// there, so their hue is turned on by two thirds.
double HueToChannel(double m1, double m2, double h) {
  h -= std::floor(h);
  if (h < 1.0 / 6) return m1 + (m2 - m1) * 6 * h;
  if (h < 0.5) return m2;
  if (h < 2.0 / 3) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
  return m1;
}
std::tuple<int, int, int> ModelRgb(int hue, int sat, int light) {
  const double h = hue / 256.0 + 2.0 / 3, s = sat / 255.0, l = light / 255.0;
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {byte(HueToChannel(m1, m2, h + 1.0 / 3)), byte(HueToChannel(m1, m2, h)),
          byte(HueToChannel(m1, m2, h - 1.0 / 3))};
}

class ColorWheelTest : public ::testing::Test {
 protected:
  AlphaParent parent;
  ProbeWheel* wheel = new ProbeWheel(&parent);  // the parent deletes it
};

TEST_F(ColorWheelTest, RingLeavesOutPixelsExactlyOnEitherCircle) {
  // Size 30: outer radius 13, inner radius 5 with thickness 8, centre (15, 15).
  wheel->setAttributes({{"thickness", "8"}});
  wheel->render(30);
  ASSERT_EQ(wheel->getCentreColumn(), 15);
  ASSERT_DOUBLE_EQ(wheel->getOuterRadius(), 13.0);
  ASSERT_DOUBLE_EQ(wheel->getInnerRadius(), 5.0);
  struct Case {
    int dx, dy;
    bool output;
  };
  const Case cases[] = {
      {13, 0, false}, {5, 12, false}, {-12, -5, false},  // on the outer circle (d² = 169)
      {5, 0, false},  {3, 4, false},  {-4, -3, false},   // on the inner circle (d² = 25)
      {12, 0, true},  {6, 0, true},   {-9, 9, true},     // between them
      {0, 0, false},  {14, 0, false},                    // inside and outside the ring
  };
  for (const Case& c : cases) {
    const int x = 15 - c.dx, y = 15 + c.dy;
    EXPECT_EQ(wheel->ring.count({x, y}) == 1, c.output) << "dx " << c.dx << " dy " << c.dy;
    if (!c.output && c.dx * c.dx + c.dy * c.dy > 0) {
      // A press there is not on the ring, and not in the triangle either.
      EXPECT_FALSE(wheel->MouseDown(x, y));
      EXPECT_FALSE(wheel->isDraggingRing());
    }
  }
}

TEST_F(ColorWheelTest, WidthsBelowOneRenderAsOne) {
  ProbeWheel reference(nullptr);
  reference.setAttributes({{"thickness", "1"}, {"alpha-width", "1"}});
  reference.render(40);
  ASSERT_FALSE(reference.ring.empty());
  ASSERT_FALSE(reference.triangle.empty());
  for (const char* attribute : {"thickness", "alpha-width"}) {
    for (const char* value : {"0.5", "-3"}) {
      ProbeWheel probe(nullptr);
      probe.setAttributes({{"thickness", "1"}, {"alpha-width", "1"}, {attribute, value}});
      probe.render(40);
      EXPECT_EQ(probe.ring, reference.ring) << attribute << " " << value;
      EXPECT_EQ(probe.triangle, reference.triangle) << attribute << " " << value;
      EXPECT_FLOAT_EQ(probe.vertexX(2), reference.vertexX(2)) << attribute << " " << value;
    }
  }
}

TEST_F(ColorWheelTest, HueStartsStraightDownAndGrowsClockwise) {
  struct Case {
    double dx, dy;  // centre column - x, y - centre row
    int hue;
  };
  const Case cases[] = {
      {0, 10, 0},         // straight down
      {-0.001, 10, 255},  // just right of straight down: the turn's end
      {0.001, 10, 0},     // just left of it
      {10, 0, 64},        // left
      {0, -10, 128},      // up
      {-10, 0, 191},      // right
  };
  DataSource<unsigned long> colour(Packed(7, 200, 90).Get());
  colour.registerForChangeNotifications(wheel, true);
  for (const Case& c : cases) {
    const CPixel picked = wheel->GetRingHSVAtPosition(c.dx, c.dy);
    EXPECT_EQ(Hue(picked), c.hue) << c.dx << ", " << c.dy;
    EXPECT_EQ(Sat(picked), 200);
    EXPECT_EQ(Light(picked), 90);
    EXPECT_EQ(picked.Get() & 0xFF, 0u);
    // The ring shows the pure hue there.
    EXPECT_EQ(wheel->GetRingRGBAtPosition(c.dx, c.dy).Get(), hsv2rgb(Packed(c.hue, 255, 128)).Get());
  }
}

TEST_F(ColorWheelTest, TriangleDragsLeavingItPinToItsEdges) {
  DataSource<unsigned long> colour(Packed(40, 100, 100).Get());
  colour.registerForChangeNotifications(wheel, true);
  wheel->render(200);
  const int cx = int(wheel->triangleCentre());
  ASSERT_TRUE(wheel->MouseDown(cx, cx));
  ASSERT_TRUE(wheel->isDraggingTriangle());
  struct Case {
    int x, y;
    int saturation, lightness;  // -1: not checked
  };
  const int right = int(wheel->vertexX(2));
  const int leftEdge = int(wheel->vertexX(1));
  const Case cases[] = {
      {right + 30, cx, 255, 128},      // right of the right corner
      {right + 60, cx - 3, 255, 128},  // right of it and beyond both slanted edges
      {leftEdge - 20, cx, 0, 128},     // past the left edge
      {leftEdge - 20, cx + 25, 0, -1},
      {-500, -500, 0, 255},  // far up-left: the white corner
      {-500, 900, 0, 0},     // far down-left: the black corner
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(wheel->MouseDrag(c.x, c.y));
    const CPixel now{uint32_t(colour.getValue())};
    EXPECT_EQ(Sat(now), c.saturation) << c.x << ", " << c.y;
    if (c.lightness >= 0) {
      EXPECT_EQ(Light(now), c.lightness) << c.x << ", " << c.y;
    }
    EXPECT_EQ(Hue(now), 40) << "a triangle drag keeps the hue";
  }
}

TEST_F(ColorWheelTest, RingDragKeepsSaturationAndLightnessTriangleDragKeepsHue) {
  DataSource<unsigned long> colour(Packed(40, 170, 60).Get());
  colour.registerForChangeNotifications(wheel, true);
  wheel->render(200);
  const int c = wheel->getCentreColumn();
  const int onRing = c - int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  ASSERT_TRUE(wheel->MouseDown(onRing, c));  // left of the centre
  EXPECT_TRUE(wheel->isDraggingRing());
  EXPECT_EQ(Hue(CPixel{uint32_t(colour.getValue())}), 64);
  for (auto [x, y, hue] : {std::tuple{c, c - 90, 128}, std::tuple{c + 90, c, 191}, std::tuple{c, c + 3, 0}}) {
    ASSERT_TRUE(wheel->MouseDrag(x, y));  // at any distance from the centre
    const CPixel now{uint32_t(colour.getValue())};
    EXPECT_EQ(Hue(now), hue);
    EXPECT_EQ(Sat(now), 170);
    EXPECT_EQ(Light(now), 60);
  }
  EXPECT_EQ(wheel->getCurrentColour().Get(), colour.getValue()) << "the source's notice came back";
  EXPECT_TRUE(wheel->MouseUp());
  EXPECT_FALSE(wheel->MouseDrag(c, c)) << "no drag after the release";

  const int tx = int(wheel->triangleCentre());
  ASSERT_TRUE(wheel->MouseDown(tx, tx));
  EXPECT_TRUE(wheel->isDraggingTriangle());
  ASSERT_TRUE(wheel->MouseDrag(tx - 10, tx + 20));
  const CPixel now{uint32_t(colour.getValue())};
  EXPECT_EQ(Hue(now), 0);
  EXPECT_NE(Light(now), 60);
}

TEST_F(ColorWheelTest, EnablingSetsTheParentsLeastOpacity) {
  DataSource<bool> enabled(true);
  wheel->onEnabledChanged(&enabled);
  EXPECT_TRUE(wheel->isWheelEnabled());
  enabled.setValue(false);
  wheel->onEnabledChanged(&enabled);
  EXPECT_FALSE(wheel->isWheelEnabled());
  EXPECT_EQ(parent.alphas, (std::vector<float>{1.0f, 0.375f}));
  const int before = wheel->invalidations;
  DataSource<long> other(1);
  wheel->onEnabledChanged(&other);  // not a Boolean: no change
  EXPECT_EQ(parent.alphas.size(), 2u);
  EXPECT_EQ(wheel->invalidations, before);
}

TEST_F(ColorWheelTest, WithoutAColourSourceTheWheelUsesItsOwnColourAndWritesNowhere) {
  DataSource<long> wrongKind(12345);
  wrongKind.registerForChangeNotifications(wheel, true);
  wheel->render(200);
  const int c = wheel->getCentreColumn();
  const int ringX = c - int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  const int before = wheel->invalidations;
  ASSERT_TRUE(wheel->MouseDown(ringX, c));
  EXPECT_EQ(Hue(wheel->getCurrentColour()), 64);
  EXPECT_GT(wheel->invalidations, before) << "the pick shows at once";
  EXPECT_EQ(wrongKind.getValue(), 12345);
  // The triangle renders with the wheel's own hue.
  wheel->render(200);
  const int tx = int(wheel->triangleCentre());
  const Px& middle = wheel->triangle.at({tx, tx});
  const CPixel expected = wheel->GetTriangleRGBAtPosition(tx, tx);
  EXPECT_EQ(Hue(wheel->GetTriangleHSVAtPosition(tx, tx)), 64);
  EXPECT_EQ(middle.red, int(pixel_red(expected.v)));
  EXPECT_EQ(middle.blue, int(pixel_blue(expected.v)));
  ASSERT_TRUE(wheel->MouseDown(tx, tx));
  EXPECT_EQ(Hue(wheel->getCurrentColour()), 64);
  EXPECT_EQ(wrongKind.getValue(), 12345);
}

TEST_F(ColorWheelTest, ColoursFollowAnIndependentHlsModelAndGreysBt601) {
  for (int hue : {0, 21, 43, 64, 100, 128, 171, 200, 255})
    for (int sat : {0, 128, 255})
      for (int light : {0, 60, 128, 200, 255}) {
        const uint32_t rgb = hsv2rgb(Packed(hue, sat, light)).Get();
        const auto [r, g, b] = ModelRgb(hue, sat, light);
        EXPECT_NEAR(int(pixel_red(rgb)), r, 1) << hue << " " << sat << " " << light;
        EXPECT_NEAR(int(pixel_green(rgb)), g, 1) << hue << " " << sat << " " << light;
        EXPECT_NEAR(int(pixel_blue(rgb)), b, 1) << hue << " " << sat << " " << light;
      }
  struct Grey {
    uint32_t rgb;
    int grey;
  };
  for (const Grey& g : {Grey{0xFF0000, 76}, Grey{0x00FF00, 149}, Grey{0x0000FF, 29}, Grey{0xFFFFFF, 255},
                        Grey{0x0AC81E, 123}, Grey{0, 0}}) {
    const uint32_t out = ColorWheel::RGB2Grayscale(CPixel{g.rgb}).Get();
    EXPECT_EQ(out, uint32_t(g.grey) * 0x010101u) << std::hex << g.rgb;
  }
  // The grey rendering is the colour one through the same weights.
  wheel->render(60);
  const auto colourRing = wheel->ring;
  wheel->ring.clear();
  wheel->RenderGrayRing(60, 20, 2);
  ASSERT_EQ(wheel->ring.size(), colourRing.size());
  for (const auto& [at, px] : wheel->ring) {
    const Px& c = colourRing.at(at);
    const int grey = int(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue);
    EXPECT_EQ(px, (Px{c.alpha, grey, grey, grey, false}));
  }
}

TEST_F(ColorWheelTest, CoverageFadesAtTheRingsEdgesAndTheSlantedEdgesOnly) {
  wheel->render(200);
  const int c = wheel->getCentreColumn();
  // Along the row through the centre, leftwards: the ring's alpha rises then falls.
  std::vector<int> alphas;
  for (int x = c - 1; x >= 0; --x)
    if (auto it = wheel->ring.find({x, c}); it != wheel->ring.end()) alphas.push_back(it->second.alpha);
  ASSERT_GE(alphas.size(), 10u);
  EXPECT_LT(alphas.front(), 255);
  EXPECT_LT(alphas.back(), 255);
  EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255);
  // The triangle's left edge is not faded; its right corner is.
  const int leftX = int(std::ceil(wheel->vertexX(1)));
  EXPECT_EQ(wheel->triangle.at({leftX, int(wheel->triangleCentre())}).alpha, 255);
  EXPECT_LT(wheel->triangle.at({int(wheel->vertexX(2)), int(wheel->triangleCentre())}).alpha, 255);
}

TEST_F(ColorWheelTest, TheCornersRowsHaveNoWidthAndPickTheCornersColour) {
  // At the top corner's row the triangle has no width: the saturation there is 0, not the
  // quotient of nothing.
  wheel->render(200);
  double s = -1, l = -1;
  wheel->MapXYToTriangle(wheel->vertexX(3), wheel->vertexY(3), s, l);
  EXPECT_EQ(s, 0.0);
  EXPECT_NEAR(l, 0.0, 1e-6);
  // A triangle that shrank to its centre (a ring as thick as the wheel allows).
  ProbeWheel tiny(nullptr);
  tiny.setAttributes({{"thickness", "16"}});
  tiny.render(40);
  EXPECT_FLOAT_EQ(tiny.vertexX(2), 20.0f);
  tiny.MapXYToTriangle(20, 20, s, l);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(l, 0.0);
}

TEST_F(ColorWheelTest, AttributesReadNumbersAndKeepDefaultsOtherwise) {
  wheel->setAttributes({{"thickness", "12.5"},
                        {"alpha-width", ""},
                        {"angle-width", "wide"},
                        {"crosshair-radius", "3"},
                        {"pen-width", "2.25"},
                        {"pen-red", "255"},
                        {"pen-green", "17"},
                        {"pen-blue", "x"}});
  EXPECT_DOUBLE_EQ(wheel->getThickness(), 12.5);
  EXPECT_DOUBLE_EQ(wheel->getAlphaWidth(), 2.0);
  EXPECT_DOUBLE_EQ(wheel->getAngleWidth(), 15.0);
  EXPECT_DOUBLE_EQ(wheel->getCrosshairRadius(), 3.0);
  EXPECT_DOUBLE_EQ(wheel->getPenWidth(), 2.25);
  EXPECT_EQ(wheel->getPenRed(), 255);
  EXPECT_EQ(wheel->getPenGreen(), 17);
  EXPECT_EQ(wheel->getPenBlue(), 0);
  EXPECT_EQ(wheel->getDefaultWidth(), 100);
  EXPECT_EQ(wheel->getDefaultHeight(), 100);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
