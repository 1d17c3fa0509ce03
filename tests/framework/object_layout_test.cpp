// Where framework objects go: anchoring and docking against the parent, the spacing from the
// screen's height, every arrangement of children, the circle, the automatic growth and the
// caption check. The screen is 1000 pixels high: offsets 7 and 17, spacings 18 and 3.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "FrameworkProbe.h"
#include "ScreenOf.h"
#include "framework/FrameworkObject.h"

namespace {

using namespace Vonti::Tessary::Framework;
using Attributes = std::map<std::string, std::string>;

class Layout : public WithScreen {
 protected:
  void SetUp() override { use(&screen); }

  // A child of `parent` with the attributes and the rectangle given, anchored as they say.
  static Probe* Child(Probe& parent, Attributes attributes, Rect rect) {
    auto* child = new Probe(&parent);
    child->initializeAttributes(attributes);
    child->moveAndSize(rect);
    return child;
  }

  ScreenOf screen{1280, 1000, 0};
};

TEST_F(Layout, SpacingComesFromTheScreensHeightUnlessAnOffsetIsGiven) {
  Probe probe(nullptr);
  EXPECT_EQ(probe.getInitialOffsetX(), 7);
  EXPECT_EQ(probe.getInitialOffsetY(), 17);
  EXPECT_EQ(probe.getControlSpacingX(), 18);
  EXPECT_EQ(probe.getControlSpacingY(), 3);
  Attributes attributes{{"offset-x", "12"}};
  probe.initializeAttributes(attributes);
  EXPECT_EQ(probe.getInitialOffsetX(), 12);
  EXPECT_EQ(probe.getInitialOffsetY(), 17);
}

TEST_F(Layout, AnchorsKeepTheirPadsFromTheParentsEdges) {
  const struct {
    const char* anchor;
    Rect given, pads;  // pads as left, right, top, bottom
    Rect expected;
  } cases[] = {
      {"left right", {0, 0, 50, 10}, {5, 7, 0, 0}, {5, 0, 188, 10}},
      {"h-center", {3, 3, 51, 10}, {0, 0, 0, 0}, {74, 3, 51, 10}},
      {"right", {0, 0, 50, 10}, {0, 7, 0, 0}, {143, 0, 50, 10}},
      {"bottom", {0, 0, 50, 20}, {0, 0, 0, 3}, {0, 77, 50, 20}},
      {"v-center", {0, 0, 50, 21}, {0, 0, 0, 0}, {0, 39, 50, 21}},
      {"top bottom", {0, 0, 50, 20}, {0, 0, 4, 6}, {0, 4, 50, 90}},
      {"h-center left", {0, 0, 50, 10}, {9, 0, 0, 0}, {75, 0, 50, 10}},  // the centre wins
  };
  for (const auto& c : cases) {
    Probe parent(nullptr);
    parent.moveAndSize(0, 0, 200, 100);
    Probe* child = Child(parent,
                         {{"anchor", c.anchor},
                          {"pad-left", std::to_string(c.pads.x)},
                          {"pad-right", std::to_string(c.pads.y)},
                          {"pad-top", std::to_string(c.pads.width)},
                          {"pad-bottom", std::to_string(c.pads.height)}},
                         c.given);
    EXPECT_EQ(child->getObjectRect(), c.expected) << c.anchor;
  }
}

TEST_F(Layout, AnObjectWithoutASizeIsNotAnchoredButStillDocked) {
  Probe parent(nullptr);
  parent.moveAndSize(0, 0, 200, 100);
  Probe* child = Child(parent, {{"anchor", "right"}, {"dock", "top"}, {"pad-left", "4"}, {"pad-right", "6"}},
                       {kNotSet, kNotSet, kNotSet, kNotSet});
  EXPECT_EQ(child->getObjectRect(), Rect(4, 0, 190, kNotSet));
}

TEST_F(Layout, DockingStretchesAlongTheParentsEdges) {
  const struct {
    const char* dock;
    Rect expected;
  } cases[] = {
      {"bottom", {30, 40, 50, 20}},  // right and bottom change nothing
      {"right", {30, 40, 50, 20}},  {"top", {5, 2, 188, 20}},
      {"left", {5, 2, 50, 95}},     {"fill", {5, 2, 188, 95}},
  };
  for (const auto& c : cases) {
    Probe parent(nullptr);
    parent.moveAndSize(0, 0, 200, 100);
    Probe* child = Child(
        parent,
        {{"dock", c.dock}, {"pad-left", "5"}, {"pad-right", "7"}, {"pad-top", "2"}, {"pad-bottom", "3"}},
        {30, 40, 50, 20});
    EXPECT_EQ(child->getObjectRect(), c.expected) << c.dock;
  }
}

// Each arrangement on one fixture: a 300 x 120 container with a plain child A (10 x 20), a
// hidden child B (20 x 30), a child C anchored to the right (30 x 40) and a plain child D
// (40 x 10), each first placed at 1, 1.
TEST_F(Layout, EachArrangementOnThreeKindsOfChildren) {
  const struct {
    const char* flow;
    Rect a, c, d;
  } cases[] = {
      // Rows and columns skip the hidden child (no gap) and the anchored one.
      {"left-to-right", {7, 50, 10, 20}, {270, 1, 30, 40}, {35, 55, 40, 10}},
      {"right-to-left", {283, 50, 10, 20}, {270, 1, 30, 40}, {225, 55, 40, 10}},
      {"top-to-bottom", {145, 17, 10, 20}, {270, 1, 30, 40}, {130, 40, 40, 10}},
      // Equal shares count every child's weight (4): the hidden one's share stays empty, and the
      // anchored child takes its share, then anchors itself again.
      {"equal-vertical", {25, 20, 250, 15}, {50, 41, 250, 15}, {25, 63, 250, 15}},
      {"equal-horizontal", {25, 20, 35, 80}, {265, 20, 35, 80}, {168, 20, 35, 80}},
      {"fill", {25, 20, 250, 80}, {50, 20, 250, 80}, {25, 20, 250, 80}},
      {"", {1, 1, 10, 20}, {270, 1, 30, 40}, {1, 1, 40, 10}},
  };
  for (const auto& c : cases) {
    Probe container(nullptr);
    Attributes attributes{{"flow", c.flow}};
    container.initializeAttributes(attributes);
    container.moveAndSize(0, 0, 300, 120);
    Probe* a = Child(container, {}, {1, 1, 10, 20});
    Probe* b = Child(container, {}, {1, 1, 20, 30});
    b->hide();
    Probe* cc = Child(container, {{"anchor", "right"}}, {1, 1, 30, 40});
    Probe* d = Child(container, {}, {1, 1, 40, 10});
    container.flow();
    EXPECT_TRUE(container.layout()) << c.flow;
    EXPECT_EQ(a->getObjectRect(), c.a) << c.flow;
    EXPECT_EQ(b->getObjectRect(), Rect(1, 1, 20, 30)) << c.flow;
    EXPECT_EQ(cc->getObjectRect(), c.c) << c.flow;
    EXPECT_EQ(d->getObjectRect(), c.d) << c.flow;
  }
}

TEST_F(Layout, ARowSuggestsItsChildrenAWidth) {
  Probe container(nullptr);
  Attributes attributes{{"flow", "left-to-right"}, {"auto-size-children", "true"}};
  container.initializeAttributes(attributes);
  container.moveAndSize(0, 0, 300, 50);
  for (int i = 0; i < 3; ++i) Child(container, {}, {0, 0, 10, 10});
  container.flow();
  EXPECT_EQ(container.suggestedChildWidth(), (300 - 2 * 7 - 18 * 2) / 3);
}

// The centre of each child lies on the circle: radius half the width less half the suggested
// size (the radius factor 0.3 of half the width), turning clockwise on the screen.
TEST_F(Layout, CircularArrangementsStartWhereTheAngleSaysAndTurnTheirWay) {
  const struct {
    const char* flow;
    const char* angle;
    double degrees[4];  // where each child's centre lies, counter-clockwise from the right
  } cases[] = {
      {"clockwise", "0", {0, -90, -180, -270}},  // right, bottom, left, top
      {"clockwise", "90", {90, 0, -90, -180}},   // from the top
      {"counter-clockwise", "0", {0, 90, 180, 270}},
  };
  for (const auto& c : cases) {
    Probe container(nullptr);
    Attributes attributes{{"flow", c.flow}, {"start-angle", c.angle}};
    container.initializeAttributes(attributes);
    container.moveAndSize(0, 0, 200, 200);
    std::vector<Probe*> children;
    for (int i = 0; i < 4; ++i) children.push_back(Child(container, {}, {0, 0, 20, 20}));
    container.flow();
    EXPECT_EQ(container.getCircularFlow().divisions, 4) << c.flow;  // raised to the count
    EXPECT_EQ(container.getCircularFlow().count, 4) << c.flow;
    EXPECT_DOUBLE_EQ(container.suggestedChildWidth(), 30.0) << c.flow;
    const double radius = 100 - 15;
    for (int i = 0; i < 4; ++i) {
      const double theta = c.degrees[i] * std::numbers::pi / 180;
      const Rect r = children[i]->getObjectRect();
      EXPECT_NEAR(r.x + 10, 100 + radius * std::cos(theta), 1.0)
          << c.flow << " " << c.angle << " child " << i;
      EXPECT_NEAR(r.y + 10, 100 - radius * std::sin(theta), 1.0)
          << c.flow << " " << c.angle << " child " << i;
      EXPECT_EQ(children[i]->getCircularFlow().count, i + 1);
      EXPECT_EQ(children[i]->getFlowDirection(), container.getFlowDirection());
    }
  }
}

TEST_F(Layout, AutomaticGrowthStopsAfterTheRetryCount) {
  Probe container(nullptr);
  Attributes attributes{{"flow", "auto"}, {"flow-retry", "5"}};
  container.initializeAttributes(attributes);
  container.moveAndSize(0, 0, 100, 60);
  Probe* child = Child(container, {}, {0, 0, 10, 10});
  child->refuseRects = true;
  container.flow();
  EXPECT_EQ(container.layouts, 5);
  EXPECT_EQ(child->validations, 5);
  // Four growths of 5 by 3 about the centre.
  EXPECT_EQ(container.getObjectRect(), Rect(-8, -4, 120, 72));
}

TEST_F(Layout, AutomaticGrowthStopsOnceTheChildrenFit) {
  Probe container(nullptr);
  Attributes attributes{{"flow", "auto"}};
  container.initializeAttributes(attributes);
  container.moveAndSize(0, 0, 100, 60);
  Probe* child = Child(container, {{"caption", "Long caption"}, {"text-style", "fit"}}, {0, 0, 10, 10});
  // The child's share is the width less offsets and spacings: 100 - 14 - 36 = 50 at first,
  // growing by 5 a try; the caption needs 60.
  child->captionSize = {60, 12};
  container.flow();
  EXPECT_EQ(container.layouts, 3);
  EXPECT_EQ(container.getObjectRect().width, 110);
}

TEST_F(Layout, TheCaptionCheckFitsTheRectangleToTheCaption) {
  const struct {
    const char* what;
    unsigned long alignment;  // merged into left and ellipsis
    Rect given, expected;
    bool fits;
  } cases[] = {
      {"centred vertically, cut to the caption's height", 0, {0, 0, 40, 30}, {0, 9, 40, 12}, true},
      {"fit to the right",
       TextAlignment::kFit | TextAlignment::kRight,
       {10, 0, 40, 30},
       {0, 9, 50, 12},
       false},
      {"at the top", TextAlignment::kTop, {5, 5, 60, 30}, {5, 0, 60, 12}, true},
      {"at the bottom", TextAlignment::kBottom, {5, 5, 60, 30}, {5, 0, 60, 12}, true},
      {"wrapped", TextAlignment::kWrap, {5, 5, 60, 30}, {5, 5, 60, 30}, true},
  };
  for (const auto& c : cases) {
    Probe probe(nullptr);
    probe.setCaption(L"Caption");
    probe.captionSize = {50, 12};
    probe.setTextAlignment(static_cast<short>(c.alignment));
    Rect rect = c.given;
    EXPECT_EQ(probe.validateRect(rect), c.fits) << c.what;
    EXPECT_EQ(rect, c.expected) << c.what;
  }
  Probe empty(nullptr);
  Rect rect(1, 2, 3, 4);
  EXPECT_TRUE(empty.validateRect(rect));
  EXPECT_EQ(rect, Rect(1, 2, 3, 4));
}

}  // namespace
