// The ring ghost: its radii and window size per kind of brush and zoom, the pen's values, the
// drawing decisions, and the overlay window that follows the pointer, lets clicks through and is
// drawn at most once a tick.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Clock.h"
#include "brushengine/DabTestSupport.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/document_fixture.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OverlayWindow.h"

namespace {

constexpr std::int32_t kFixed = 0x10000;
constexpr std::int32_t kRound = 0, kFlat = 6, kKnife = 7;

class RingGhost : public OpenDocument {
 protected:
  platform::FakeClock fake{1000};
  platform::ClockOverride clockOverride{fake};
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  BrushDefinition savedBrush = ::bdef;

  void SetUp() override {
    OpenDocument::SetUp();
    ::bdef = BrushDefinition{};
    ::bdef.radius = 10;
    ::bdef.thinness = 1;
    ::bdef.max_x_squeeze = ::bdef.max_y_squeeze = ::bdef.min_x_squeeze = ::bdef.min_y_squeeze = 1;
    docwindow_hooks().brush_ghost_shown = [] { return true; };
    docwindow_hooks().enhanced_ghost_shown = [] { return true; };
    TsryEditArea::SetCurrent(area);
  }
  void TearDown() override {
    ::bdef = savedBrush;
    OpenDocument::TearDown();
  }
  CMacEnhancedBrushGhost* Ring() { return dynamic_cast<CMacEnhancedBrushGhost*>(area->getBrushGhost()); }
  int OverlayCount() {
    int n = 0;
    for (platform::Window* w : backend.screen().windowsBackToFront())
      n += w->layer() == platform::WindowLayer::Overlay;
    return n;
  }
  void Tick() { fake.advance(20); }
};

struct RadiusCase {
  const char* name;
  std::int32_t dabType;
  float radius, thinness;
  std::int32_t zoom;
  float radiusX, radiusY;
  long window;
};

TEST_F(RingGhost, RadiiAndWindowFollowTheBrushAndTheZoom) {
  const RadiusCase cases[] = {
      // d = 25; the orientation bar's minimum of 40 decides the window: 2 x 6 + 2 x 40.
      {"round", kRound, 10, 1, kFixed, 12.5f, 12.5f, 92},
      {"thin round", kRound, 10, 0.5f, kFixed, 12.5f, 6, 92},
      {"round at 200 %", kRound, 10, 1, 2 * kFixed, 22.5f, 22.5f, 110},
      // d = 23 after the flat factor; 0.3 of it across.
      {"flat", kFlat, 10, 1, kFixed, 3, 11.5f, 92},
      {"flat at 200 %", kFlat, 10, 1, 2 * kFixed, 6, 20.5f, 102},
      {"knife", kKnife, 10, 1, kFixed, 12.5f, 0.5f, 92},
      // 305 across: the bar's 2.2 x radius, 335, decides.
      {"large round", kRound, 150, 1, kFixed, 152.5f, 152.5f, 682},
      {"one pixel thin", kRound, 10, 0.01f, kFixed, 12.5f, 0.5f, 92},
  };
  for (RadiusCase const& c : cases) {
    ::bdef.dab_type = c.dabType;
    ::bdef.radius = c.radius;
    ::bdef.thinness = c.thinness;
    doc->zoom = c.zoom;
    CMacEnhancedBrushGhost ring(area);
    ASSERT_TRUE(ring.createWindow()) << c.name;
    EXPECT_FLOAT_EQ(ring.radiusXValue(), c.radiusX) << c.name;
    EXPECT_FLOAT_EQ(ring.radiusYValue(), c.radiusY) << c.name;
    EXPECT_EQ(ring.windowWidthValue(), c.window) << c.name;
    EXPECT_EQ(ring.windowHeightValue(), c.window) << c.name;
    ASSERT_NE(ring.overlay(), nullptr);
    EXPECT_EQ(ring.overlay()->bounds().width, c.window) << c.name;
  }
  doc->zoom = kFixed;
}

TEST_F(RingGhost, ASqueezedBrushsWindowIsSizedForTheSteepestTilt) {
  ::bdef.min_x_squeeze = 0.25f;  // flattened to a quarter across when tilted
  ::bdef.max_x_squeeze = 0.75f;
  ::bdef.radius = 40;  // d = 85
  CMacEnhancedBrushGhost ring(area);
  ASSERT_TRUE(ring.createWindow());
  // Upright: almost round; the window was sized with both radii at the larger one of tilt 90.
  EXPECT_FLOAT_EQ(ring.radiusYValue(), 42.5f);
  EXPECT_FLOAT_EQ(ring.radiusXValue(), 31.5f);  // truncate(85 x 0.75) / 2
  EXPECT_EQ(ring.windowWidthValue(), long(2 * 6 + 2 * long(2.2f * 42.5f)));
  // Tilted all the way: the hard-media response is full, the ring a quarter as wide.
  ring.setBrushMetrics({1, 0, 0, 0});
  EXPECT_FLOAT_EQ(ring.radiusXValue(), 10.5f);  // truncate(85 x 0.25) / 2
  EXPECT_FLOAT_EQ(ring.radiusYValue(), 42.5f);
  EXPECT_FLOAT_EQ(ring.nibAngleValue(), 360);
}

TEST_F(RingGhost, PenValuesAreTurnedIntoDegreesAndOnlyAChangeRedraws) {
  CMacEnhancedBrushGhost* ring = Ring();
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  const long drawn = ring->drawings();
  EXPECT_EQ(drawn, 1);
  Tick();
  ring->setBrushMetrics({0.5f, 0.25f, 0.125f, 0.75f});
  EXPECT_FLOAT_EQ(ring->tiltValue(), 45);
  EXPECT_FLOAT_EQ(ring->bearingValue(), 270);
  EXPECT_FLOAT_EQ(ring->rotationValue(), 315);
  EXPECT_FLOAT_EQ(ring->wheelValue(), 0.75f);
  EXPECT_EQ(ring->drawings(), drawn + 1);
  Tick();
  ring->setBrushMetrics({0.5f, 0.25f, 0.125f, 0.75f});
  EXPECT_EQ(ring->drawings(), drawn + 1) << "nothing changed";
  // Two changes within one tick: the second is not drawn.
  ring->setBrushMetrics({0.6f, 0.25f, 0.125f, 0.75f});
  ring->setBrushMetrics({0.7f, 0.25f, 0.125f, 0.75f});
  EXPECT_EQ(ring->drawings(), drawn + 2);
  Tick();
  ring->setBrushMetrics({0.8f, 0.25f, 0.125f, 0.75f});
  EXPECT_EQ(ring->drawings(), drawn + 3);
}

struct DecisionCase {
  const char* name;
  std::int32_t dabType;
  bool squeezed;
  std::int8_t angleAnimator;
  float baseAngleDegrees, rotationFraction, bearingFraction;
  float nib;
  bool rotates;
};

TEST_F(RingGhost, TheNibTurnsByTheBrushAngleAndRotationExceptForKnivesAndSqueezedBrushes) {
  const DecisionCase cases[] = {
      {"round upright", kRound, false, 0, 0, 0, 0, 0, false},
      {"round angled", kRound, false, 0, 30, 0, 0, 330, true},
      {"round rotated", kRound, false, 0, 0, 0.25f, 0, 270, true},
      {"round angled and rotated", kRound, false, 0, 30, 0.25f, 0, 240, true},
      {"squeezed angled", kRound, true, 0, 30, 0, 0, 330, false},
      {"knife rotated", kKnife, false, 0, 0, 0.25f, 0, 270, false},
      {"flat, angle by bearing", kFlat, false, 7, 30, 0.25f, 0.5f, 180, true},
      {"flat, angle by rotation", kFlat, false, 8, 30, 0.25f, 0.5f, 270, true},
      {"flat, other angle", kFlat, false, 0, 30, 0.25f, 0.5f, 0, false},
  };
  for (DecisionCase const& c : cases) {
    ::bdef.dab_type = c.dabType;
    ::bdef.angle_animator = c.angleAnimator;
    ::bdef.base_angle = float(c.baseAngleDegrees * M_PI / 180);
    ::bdef.max_x_squeeze = c.squeezed ? 0.5f : 1;
    CMacEnhancedBrushGhost ring(area);
    ring.updateRadius();
    ring.setBrushMetrics({0, c.bearingFraction, c.rotationFraction, 0});
    const float nib = ring.getNibRotation();
    EXPECT_NEAR(nib, c.nib, 1e-3) << c.name;
    EXPECT_EQ(ring.shouldRotateNib(nib), c.rotates) << c.name;
  }
}

TEST_F(RingGhost, MarkerAndOrientationBarShowWhenTheyHaveRoom) {
  CMacEnhancedBrushGhost ring(area);
  ::bdef.radius = 3;  // d = 11: radii 5.5, below the marker's 6
  ring.updateRadius();
  EXPECT_FALSE(ring.shouldDisplayMarker());
  ::bdef.radius = 10;
  ring.updateRadius();
  EXPECT_TRUE(ring.shouldDisplayMarker());
  EXPECT_FALSE(ring.shouldDisplayOrientation()) << "tilt 0 and bearing 0";
  ring.setBrushMetrics({0, 1, 0, 0});  // bearing 360 - 360 = 0
  EXPECT_FALSE(ring.shouldDisplayOrientation());
  ring.setBrushMetrics({0.5f, 1, 0, 0});
  EXPECT_TRUE(ring.shouldDisplayOrientation());
}

TEST_F(RingGhost, TheWindowFollowsThePointerAndLetsClicksThrough) {
  CMacEnhancedBrushGhost* ring = Ring();
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  platform::OverlayWindow* overlay = ring->overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->shown());
  platform::Window& doc = *area->GetWindow();
  const platform::Point content = platform::contentOrigin(doc);
  const int cx = doc.bounds().x + content.x + 200, cy = doc.bounds().y + content.y + 150;
  EXPECT_EQ(overlay->bounds().x, cx - 46);
  EXPECT_EQ(overlay->bounds().y, cy - 46);
  EXPECT_EQ(backend.screen().windowAt(platform::Point{cx + 12, cy}), &doc) << "the ring passes clicks";
  ring->draw(WinPoint(230, 160), false);
  EXPECT_EQ(overlay->bounds().x, cx + 30 - 46);
  EXPECT_EQ(overlay->bounds().y, cy + 10 - 46);
  // Only moved, not drawn again.
  EXPECT_EQ(ring->drawings(), 1);
}

// At 400 % the ring's window is mostly clear (it has room for the longest orientation bar): a
// move composes the screen anew only where the ring was and where it now is, and those pixels are
// what composing the whole screen gives.
TEST_F(RingGhost, AMoveShowsAnewOnlyTheRingsOldAndNewPlaces) {
  doc->zoom = 4 * kFixed;
  CMacEnhancedBrushGhost* ring = Ring();
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  platform::OverlayWindow* overlay = ring->overlay();
  ASSERT_NE(overlay, nullptr);
  const platform::Rect painted = ring->paintedArea();
  // d = 85: the ring, centred on a pixel edge, touches 86 x 86 pixels of a window of
  // 2 x 6 + 2 x int(2.2 x 42.5).
  EXPECT_EQ(overlay->bounds().width, 198);
  EXPECT_EQ(painted.width, 86);
  EXPECT_EQ(painted.height, 86);
  auto onScreen = [&] {
    const platform::Rect b = overlay->bounds();
    return platform::Rect{b.x + painted.x, b.y + painted.y, painted.width, painted.height};
  };
  const platform::Rect was = onScreen();
  platform::Screen& screen = backend.screen();
  auto snapshot = [&] {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) pixels.push_back(screen.surface().pixel(x, y));
    return pixels;
  };
  screen.compose();
  const std::vector<std::uint32_t> before = snapshot();
  // The document's pixels change without being shown: a part composed anew shows the change.
  area->GetWindow()->surface().fill(0xFF123456u);
  ring->draw(WinPoint(230, 160), false);
  const platform::Rect now = onScreen();
  EXPECT_EQ(ring->drawings(), 1) << "moved, not drawn again";
  const std::vector<std::uint32_t> shown = snapshot();
  screen.compose();
  const std::vector<std::uint32_t> whole = snapshot();
  int outside = 0, wrong = 0, changed = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      const std::size_t i = std::size_t(y) * screen.width() + x;
      if (was.contains({x, y}) || now.contains({x, y})) {
        wrong += shown[i] != whole[i];
        changed += shown[i] != before[i];
      } else {
        outside += shown[i] != before[i];
      }
    }
  EXPECT_GT(changed, 0) << "the ring's places were composed anew";
  EXPECT_EQ(outside, 0) << "composed outside the ring's old and new places";
  EXPECT_EQ(wrong, 0) << "the ring's places differ from the whole screen composed";
  doc->zoom = kFixed;
}

TEST_F(RingGhost, TheRingIsDrawnOnAClearWindowWithTheBarAlongTheBearing) {
  CMacEnhancedBrushGhost* ring = Ring();
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  Tick();
  // Tilt 45 and bearing 90: the bar runs straight up from the centre, 40 x 45 / 65 long.
  ring->setBrushMetrics({0.5f, 0.25f, 0, 0});
  platform::Surface& s = ring->overlay()->surface();
  const int c = 46;
  auto alpha = [&](int x, int y) { return s.pixel(x, y) >> 24; };
  EXPECT_EQ(alpha(c + 5, c + 5), 0u) << "the inside of the ring is clear";
  EXPECT_EQ(alpha(2, 2), 0u) << "the corner is clear";
  // The ring's thickness at its right: 12.5 - 1.75 .. 12.5 from the centre.
  EXPECT_EQ(alpha(c + 11, c), 255u);
  EXPECT_EQ(alpha(c + 14, c), 0u);
  EXPECT_EQ(alpha(c - 12, c), 255u);
  // The bar above the centre, none below; its far end darker than its start.
  EXPECT_GT(alpha(c, c - 25), 100u);
  EXPECT_LT(alpha(c, c - 3), alpha(c, c - 25));
  EXPECT_EQ(alpha(c, c + 25), 0u);
  EXPECT_EQ(alpha(c - 5, c - 25), 0u) << "the bar is 2.5 pixels wide";
}

TEST_F(RingGhost, EraseHidesTheWindowAndInvalidateTakesItAway) {
  CMacEnhancedBrushGhost* ring = Ring();
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  ring->erase();
  EXPECT_FALSE(ring->isGhostVisible());
  EXPECT_EQ(OverlayCount(), 1);
  // Hidden, not left standing where the pointer was.
  EXPECT_FALSE(ring->overlay()->shown());
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  EXPECT_TRUE(ring->overlay()->shown()) << "shown again at the same point";
  ASSERT_TRUE(ring->draw(WinPoint(210, 150), true));
  EXPECT_FALSE(ring->overlay()->shown()) << "an erase-only draw hides it";
  EXPECT_EQ(ring->drawings(), 1) << "kept, not drawn anew";
  ring->invalidate();
  EXPECT_EQ(OverlayCount(), 0);
  EXPECT_EQ(ring->overlay(), nullptr);
  // Drawn again after invalidation: a window anew, at once.
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  EXPECT_EQ(OverlayCount(), 1);
  // Leaving the preference for the outline deletes the ring and its window.
  docwindow_hooks().enhanced_ghost_shown = [] { return false; };
  EXPECT_FALSE(area->getBrushGhost()->isEnhanced());
  EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(RingGhost, TheEnginesDeformableOffsetMovesTheFootprint) {
  ::bdef.behavior_flags |= kDeformableBrush;
  CMacEnhancedBrushGhost* ring = Ring();
  SetDeformableBristleGhost(7, 5, 0, 0, nullptr, 0, 0);
  EXPECT_EQ(ring->bristleOffsetXValue(), 7);
  EXPECT_EQ(ring->bristleOffsetYValue(), 5);
  ASSERT_TRUE(ring->draw(WinPoint(200, 150), false));
  platform::Window& doc = *area->GetWindow();
  const platform::Point content = platform::contentOrigin(doc);
  const platform::Rect b = ring->overlay()->bounds();
  EXPECT_EQ(b.x + b.width / 2, doc.bounds().x + content.x + 207);
  EXPECT_EQ(b.y + b.height / 2, doc.bounds().y + content.y + 145);
}

}  // namespace
