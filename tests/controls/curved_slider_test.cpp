// The curved slider in a square palette area of 200 x 200: its attributes and clamps, its
// rectangle, its label, where a press is taken and what it sets (live or on release, reversed for
// a positive turn), a disabled slider, a slider whose range is empty, and the tool tip only over
// the track band.
//
// With a width of 200 the unit is 200 / 30: the arc's radius is 100 - 1.54 u = 89.73 around the
// centre (100, 100); at the default width of 60 degrees its chord runs from x = 55.13 to 144.87
// and its top lies at window y 10.27.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/controls/Label.h"
#include "framework/mac/MacCurvedSlider.h"
#include "platform/controls/Control.h"
#include "platform/controls/HelpTags.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr double kPi = std::numbers::pi;

class CurvedSliderTest : public FormControlsTest {
 protected:
  CurvedSliderTest() { owner->moveAndSize(0, 0, 200, 200); }

  Mac::CurvedSlider* make(Attributes attributes) {
    attributes.emplace("data-source", "Curved Value");
    return build<Mac::CurvedSlider>("curved-slider", attributes);
  }
  // A window point on the band at `degrees` (counter-clockwise from the right, y upwards) before
  // the slider's turn.
  static platform::Point onBand(double degrees, double turn = 0) {
    const double a = (degrees - turn) * kPi / 180, r = 89.73;
    return {int(std::lround(100 + r * std::cos(a))), int(std::lround(100 - r * std::sin(a)))};
  }
  int send(Mac::CurvedSlider* slider, std::uint32_t kind, platform::Point at) {
    platform::UiEvent e;
    e.type = {platform::kClassMouse, kind};
    e.hasLocation = true;
    e.location = at;
    return slider->windowEventHandler(e);
  }
  double value() const { return source.getValue() / 65536.0; }

  DataSource<long> source{"Curved Value", 20 * 65536};
};

TEST_F(CurvedSliderTest, AttributesAreClampedAndTheRectangleIsTheParentsClientArea) {
  struct Case {
    Attributes attributes;
    double position, width;
    float opacity;
  };
  const Case cases[] = {
      {{{"angular-pos", "200"}, {"angular-width", "5"}, {"disabled-opacity", "1.5"}}, 180, 10, 1.0f},
      {{{"angular-pos", "-200"}, {"angular-width", "270"}, {"disabled-opacity", "-0.2"}}, -180, 180, 0.0f},
      {{{"angular-pos", "45"}, {"angular-width", "90"}, {"disabled-opacity", "0.4"}}, 45, 90, 0.4f},
      {{{"angular-pos", "sideways"}}, 0, 60, 1.0f},
  };
  for (const Case& c : cases) {
    Mac::CurvedSlider* slider = make(c.attributes);
    ASSERT_NE(slider, nullptr);
    EXPECT_DOUBLE_EQ(slider->getAngularPosition(), c.position);
    EXPECT_DOUBLE_EQ(slider->getAngularWidth(), c.width);
    EXPECT_NEAR(slider->getStartAngle(), kPi / 2 - c.width * kPi / 360, 1e-12);
    EXPECT_NEAR(slider->getEndAngle(), kPi / 2 + c.width * kPi / 360, 1e-12);
    EXPECT_FLOAT_EQ(slider->getDisabledOpacity(), c.opacity);
  }
  Mac::CurvedSlider* placed = make({{"x", "5"}, {"y", "7"}, {"width", "30"}, {"height", "12"}});
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->getObjectRect(), Rect(0, 0, 200, 200));
  EXPECT_EQ(placed->windowRect(), Rect(0, 0, 200, 200));
  EXPECT_NEAR(placed->getRadius(), 89.7333, 1e-3);
  EXPECT_NEAR(placed->getThumbDiameter(), 13.3333, 1e-3);
  EXPECT_NEAR(placed->getLabelHeight(), 12.5, 1e-9);
  EXPECT_FALSE(placed->isLiveUpdate());
  EXPECT_DOUBLE_EQ(placed->getMaximum(), 2.0);
}

TEST_F(CurvedSliderTest, OnlyACaptionMakesTheValueLabel) {
  Mac::CurvedSlider* bare = make({});
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getLabel(), nullptr);
  bare->UpdateValue(&source);  // nothing to show it in
  EXPECT_EQ(bare->getLabel(), nullptr);

  Mac::CurvedSlider* captioned =
      make({{"caption", "Size"}, {"format", "float"}, {"min", "0"}, {"max", "100"}, {"precision", "1"}});
  ASSERT_NE(captioned, nullptr);
  ASSERT_NE(captioned->getLabel(), nullptr);
  EXPECT_EQ(captioned->getLabel()->getCaption(), L"20.0");
  source = 35 * 65536 + 32768;
  EXPECT_EQ(captioned->getLabel()->getCaption(), L"35.5");
  // Inside the arc, below its middle.
  const Rect label = captioned->getLabel()->getObjectRect();
  EXPECT_GT(label.y, 10);
  EXPECT_LT(label.y, 100);
  EXPECT_EQ(label.x, 101);
}

TEST_F(CurvedSliderTest, APressAnywhereOnTheBandJumpsTheValueAndOffItIsNotTaken) {
  Mac::CurvedSlider* slider = make({{"min", "0"}, {"max", "100"}, {"update", "live"}});
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(send(slider, platform::kMouseDown, {100, 100}), platform::kEventNotHandled);  // the centre
  EXPECT_EQ(send(slider, platform::kMouseDown, onBand(90, 0)), platform::kEventHandled);
  EXPECT_NEAR(value(), 50.0, 0.6) << "the top of the arc is the middle of the range";
  EXPECT_TRUE(slider->isTracking());
  send(slider, platform::kMouseUp, onBand(90, 0));
  struct Case {
    double degrees;
    double expected;
  };
  // Along the chord: x = 100 + 89.73 cos a, value = (x - 55.13) / 89.73 * 100.
  for (const Case& c : {Case{118, 3.2}, Case{62, 96.8}, Case{150, 0.0}, Case{30, 100.0}}) {
    const int status = send(slider, platform::kMouseDown, onBand(c.degrees, 0));
    if (c.degrees == 150 || c.degrees == 30) {
      // Beyond the ends by more than half a thumb: off the band.
      EXPECT_EQ(status, platform::kEventNotHandled) << c.degrees;
      continue;
    }
    EXPECT_EQ(status, platform::kEventHandled) << c.degrees;
    EXPECT_NEAR(value(), c.expected, 0.8) << c.degrees;
    send(slider, platform::kMouseUp, onBand(c.degrees, 0));
  }
}

TEST_F(CurvedSliderTest, WithoutLiveUpdateTheSourceChangesOnlyOnRelease) {
  Mac::CurvedSlider* slider =
      make({{"min", "0"}, {"max", "100"}, {"caption", "Size"}, {"format", "float"}, {"precision", "1"}});
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(send(slider, platform::kMouseDown, onBand(90)), platform::kEventHandled);
  EXPECT_DOUBLE_EQ(value(), 20.0);
  const double before = slider->thumbAngle();
  EXPECT_EQ(send(slider, platform::kMouseDragged, onBand(70)), platform::kEventHandled);
  EXPECT_DOUBLE_EQ(value(), 20.0);
  EXPECT_LT(slider->thumbAngle(), before) << "the thumb follows the drag";
  EXPECT_EQ(slider->getLabel()->getCaption().rfind(L"84", 0), 0u) << "so does the label";
  EXPECT_EQ(send(slider, platform::kMouseUp, onBand(70)), platform::kEventHandled);
  EXPECT_NEAR(value(), 84.5, 0.8);
  EXPECT_FALSE(slider->isTracking());
  EXPECT_EQ(send(slider, platform::kMouseDragged, onBand(110)), platform::kEventNotHandled);
}

TEST_F(CurvedSliderTest, APositiveTurnReversesTheDirection) {
  struct Case {
    double turn;
    double upper, lower;  // the values at a point above and one below on the screen
  };
  // Turned a quarter: the arc lies on one side; its points 40 above and below the centre.
  for (const Case& c : {Case{90, 94.6, 5.4}, Case{-90, 94.6, 5.4}}) {
    Mac::CurvedSlider* slider = make(
        {{"min", "0"}, {"max", "100"}, {"update", "live"}, {"angular-pos", std::to_string(int(c.turn))}});
    ASSERT_NE(slider, nullptr);
    const int side = c.turn > 0 ? 180 : 20;
    ASSERT_EQ(send(slider, platform::kMouseDown, {side, 60}), platform::kEventHandled) << c.turn;
    EXPECT_NEAR(value(), c.upper, 0.8) << c.turn;
    send(slider, platform::kMouseDragged, {side, 140});
    EXPECT_NEAR(value(), c.lower, 0.8) << c.turn;
    send(slider, platform::kMouseUp, {side, 140});
  }
  // Turned a quarter clockwise, a drag towards the chord's right (down the screen) lowers it;
  // the source's value comes back to the thumb at the same place.
  Mac::CurvedSlider* turned = make({{"min", "0"}, {"max", "100"}, {"angular-pos", "90"}});
  ASSERT_NE(turned, nullptr);
  source = 25 * 65536;
  EXPECT_EQ(turned->controlValue(), 75000);
}

TEST_F(CurvedSliderTest, ADisabledSliderDrawsFainterAndTakesNoPress) {
  Mac::CurvedSlider* slider = make({{"min", "0"}, {"max", "100"}, {"disabled-opacity", "0.3"}});
  ASSERT_NE(slider, nullptr);
  EXPECT_DOUBLE_EQ(slider->getOpacity(), 1.0);
  DataSource<bool> enabled(false);
  slider->onEnabledChanged(&enabled);
  EXPECT_FALSE(slider->isEnabled());
  EXPECT_NEAR(slider->getOpacity(), 0.3, 1e-6);
  EXPECT_EQ(send(slider, platform::kMouseDown, onBand(90)), platform::kEventNotHandled);
  EXPECT_DOUBLE_EQ(value(), 20.0);
  enabled.setValue(true);
  slider->onEnabledChanged(&enabled);
  EXPECT_EQ(send(slider, platform::kMouseDown, onBand(90)), platform::kEventHandled);
}

TEST_F(CurvedSliderTest, AnEmptyRangeStaysAtItsMinimumAndIsReportedOnce) {
  testing::internal::CaptureStderr();
  Mac::CurvedSlider* slider = make({{"min", "5"}, {"max", "5"}, {"update", "live"}});
  ASSERT_NE(slider, nullptr);
  slider->onParentSizeChanged();
  slider->onParentSizeChanged();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("same minimum and maximum"), said.rfind("same minimum and maximum"));
  EXPECT_NE(said.find("same minimum and maximum"), std::string::npos);
  EXPECT_TRUE(slider->isFixed());
  EXPECT_EQ(slider->getRadiansPerUnit(), 0.0);
  EXPECT_DOUBLE_EQ(slider->thumbAngle(), slider->getEndAngle()) << "the thumb at the start";
  EXPECT_TRUE(std::isfinite(slider->thumbAngle()));
  EXPECT_EQ(send(slider, platform::kMouseDown, onBand(90)), platform::kEventNotHandled);
  EXPECT_FALSE(slider->isTracking());
  EXPECT_DOUBLE_EQ(value(), 20.0);
}

TEST_F(CurvedSliderTest, TheToolTipShowsOnlyOverTheTrackBand) {
  Mac::CurvedSlider* slider = make({{"tool-tip", "Brush size"}});
  ASSERT_NE(slider, nullptr);
  platform::Control* control = slider->getControlRef();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->helpTag(), "Brush size");
  platform::HelpTags& tags = platform::HelpTags::instance();
  EXPECT_TRUE(tags.hasArea(control));
  const platform::Point band = onBand(100), centre{100, 100}, corner{2, 2};
  EXPECT_TRUE(slider->tooltipCovers(band.x, band.y));
  EXPECT_FALSE(slider->tooltipCovers(centre.x, centre.y));
  EXPECT_FALSE(slider->tooltipCovers(corner.x, corner.y));
  const Rect area = slider->getTooltipBounds();
  EXPECT_LE(area.y, 10);
  EXPECT_GE(area.y + area.height, 22);

  tags.pointerMoved(backend, pointer(platform::EventType::MouseMoved, centre.x, centre.y));
  advance(600);
  EXPECT_EQ(tags.shownTip(backend), nullptr);
  tags.pointerMoved(backend, pointer(platform::EventType::MouseMoved, band.x, band.y));
  advance(600);
  EXPECT_NE(tags.shownTip(backend), nullptr);
  // The slider gone, the limit goes with it.
  tags.dismiss(backend);
  owner->removeChild(slider);
  delete slider;
  EXPECT_FALSE(tags.hasArea(control));
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
