// The temporal and the standard palette: their buttons and opacities, the inactivity delay, hit
// tests before and after drawing, pictures made anew after a resize, and the sizes of docked
// panels.

#include <gtest/gtest.h>

#include <fstream>

#include "PaletteFixture.h"
#include "framework/macwindows/MacStandardPalette.h"
#include "framework/macwindows/MacTemporalPalette.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

// Tests call open() first, since it fills the palette and body members that they read. A test that
// needs stored preferences must write them and call startRun() before that. Two tests build their
// palette themselves, because open() moves the window and the pointer and draws the pictures,
// which would spoil what they check.
class TemporalPaletteTest : public PalettesTest {
 protected:
  // A shown, drawn temporal palette at (100, 50); pinned unless the preferences say otherwise.
  Mac::CustomWindow* open(Attributes extra = {}) {
    addVisibilitySource("temporal-shown");
    Attributes a{{"type", "TemporalPalette"}, {"visible", "data-source:temporal-shown"}};
    // Copied after the defaults, so an attribute passed by the test replaces a default of the same
    // name.
    for (const auto& [k, v] : extra) a[k] = v;
    Mac::CustomWindow* w = build(a);
    w->move(100, 50);
    palette = dynamic_cast<Mac::TemporalPalette*>(w->customType());
    // The pointer rests on the palette's body.
    const Rect b = w->getDrawingBounds();
    // In window coordinates, as the mouse handlers and hit tests take them. pointerAt() takes
    // screen coordinates, so the window's position of (100, 50) is added below.
    body = Point(b.x + b.width / 2, b.y + b.height / 2);
    pointerAt(100 + body.x, 50 + body.y);
    loaded();
    advance(300);
    drawUpdates();
    return w;
  }
  // The centres of the close button and the pin, from the drawing bounds.
  Point closeCentre(Mac::CustomWindow* w) const {
    const Rect b = w->getDrawingBounds();
    // The side of a button is 12% of the drawing height, cut to a whole number. The factor is a
    // float widened to double because that can change the cut: at a height of 300 the product
    // stays just under 36 and gives 35, where a double 0.12 would give 36. At 312 the side is 37,
    // which puts the centre about 44 to the right of and 68 below the corner of the drawing
    // bounds.
    const double s = double(long(double(b.height) * double(0.12f)));
    return Point(long(double(b.x) + 0.7 * s + s / 2), long(double(b.y) + 1.36 * s + s / 2));
  }
  // Horizontally the button sits in the middle, and its top lies 5% of its side below the top of
  // the drawing bounds. At 312 by 312 the centre is 156 across and about 20 down.
  Point pinCentre(Mac::CustomWindow* w) const {
    const Rect b = w->getDrawingBounds();
    const double s = double(long(double(b.height) * double(0.12f)));
    return Point(long(double(b.x) + (double(b.width) - s) / 2 + s / 2), long(double(b.y) + 0.05 * s + s / 2));
  }
  // Replaces the whole preferences file, so other stored settings are lost. The stream is a
  // temporary and closes at the end of the statement, so the file is complete on return. The name
  // starts with "tp", so a test has to give its palette that guid for the value to apply.
  void storePinned(bool pinned) {
    std::ofstream(folder / "user" / "UserPrefs.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>\n"
           "<datasource name=\"tp/Temporal Window/Pinned\">"
        << (pinned ? 1 : 0) << "</datasource>\n</preferences>\n";
  }

  // Borrowed from the window's custom type; null until open() has run.
  Mac::TemporalPalette* palette = nullptr;
  Point body;
};

// The window is as wide as the maximum size, 625, while the drawing starts at the default of 312.
// Centred, that leaves a margin of (625 - 312) / 2 = 156 on the left and top, the first part of
// the resize bounds' origin.
TEST_F(TemporalPaletteTest, SizesAndRingFollowTheScreensHeight) {
  Mac::CustomWindow* w = open();
  EXPECT_FLOAT_EQ(palette->getRingWidth(), 4.0f);
  EXPECT_EQ(palette->getDefaultSize(), Size(312, 312));
  EXPECT_EQ(palette->getMaximumSize(), Size(625, 625));
  EXPECT_EQ(palette->getMinimumSize(), Size(187, 187));
  EXPECT_EQ(w->getWindowRef()->bounds().width, 625);
  EXPECT_EQ(palette->getResizeBounds(), Rect(156 + 31, 156 + 46, 245, 245));
}

TEST_F(TemporalPaletteTest, CloseAndPinLightUnderThePointerAndRedrawOnlyWhenOneWasLit) {
  Mac::CustomWindow* w = open();
  // The order of the rows matters, as each starts with the lighting the previous one left. The
  // third puts out the pin and so needs a redraw; the fourth repeats the same point with nothing
  // lit and must not ask for one.
  const struct {
    Point at;
    float close, pin;
    bool redraw;
  } moves[] = {
      {closeCentre(w), 0.8f, 0.15f, true},
      {pinCentre(w), 0.15f, 0.8f, true},
      {body, 0.15f, 0.15f, true},
      {body, 0.15f, 0.15f, false},
  };
  for (const auto& m : moves) {
    // Clears any update still pending, so that needsUpdate() below tells about this move alone.
    drawUpdates();
    w->onMouseMove(m.at);
    EXPECT_FLOAT_EQ(palette->getCloseAlpha(), m.close) << m.at.x << "," << m.at.y;
    EXPECT_FLOAT_EQ(palette->getPinAlpha(), m.pin);
    EXPECT_EQ(w->getWindowRef()->needsUpdate(), m.redraw) << m.at.x << "," << m.at.y;
  }
}

TEST_F(TemporalPaletteTest, UnpinnedItHidesAfterItsTimeoutWithoutThePointer) {
  Mac::CustomWindow* w = open();
  // Releasing the button over the pin is enough to unpin; no press is sent before it.
  w->onMouseUp(pinCentre(w));
  EXPECT_FALSE(palette->isPinned());
  EXPECT_TRUE(palette->isInactivityDelayRunning());
  pointerAt(1200, 900);  // the pointer leaves: the tracker deactivates it
  advance(900);
  EXPECT_TRUE(w->getVisibility());
  // 1500 ms have now passed since the pointer left, so the timeout has to fall between 900 and
  // 1500 ms.
  advance(600);
  EXPECT_FALSE(w->getVisibility());
  EXPECT_FALSE(w->getWindowRef()->visible());
}

TEST_F(TemporalPaletteTest, APinnedPaletteNeverHidesByItself) {
  Mac::CustomWindow* w = open();
  pointerAt(1200, 900);
  advance(3000);
  EXPECT_FALSE(palette->isInactivityDelayRunning());
  EXPECT_TRUE(w->getWindowRef()->visible());
  // Calls the delay's handler directly: even if a delay did run out, a pinned palette has to stay
  // visible.
  palette->onInactiveDelay(1);
  EXPECT_TRUE(w->getVisibility());
}

TEST_F(TemporalPaletteTest, ATimeoutOfZeroHidesAnUnpinnedPaletteWhenItIsDeactivated) {
  storePinned(false);
  startRun();
  Mac::CustomWindow* w = open({{"guid", "tp"}, {"temporal-timeout", "0"}});
  ASSERT_FALSE(palette->isPinned());
  EXPECT_TRUE(w->getWindowRef()->visible()) << "opened under the pointer";
  // With a timeout of zero the palette's own visibility changes within this call. The native
  // window is looked at only after another 300 ms, so the test does not demand that it vanishes at
  // once.
  w->Deactivate();
  EXPECT_FALSE(w->getVisibility());
  advance(300);
  EXPECT_FALSE(w->getWindowRef()->visible());
}

TEST_F(TemporalPaletteTest, AnUnpinnedPaletteOpensActiveUnderThePointer) {
  storePinned(false);
  startRun();
  // The pointer is placed before the palette is built, since the opening position is taken from
  // it. The window is 625 wide, so an origin 312 to the left of and above the pointer centres it
  // there.
  pointerAt(700, 600);
  addVisibilitySource("temporal-shown");
  Mac::CustomWindow* w =
      build({{"type", "TemporalPalette"}, {"guid", "tp"}, {"visible", "data-source:temporal-shown"}});
  loaded();
  const Rect frame = w->getObjectRect();
  EXPECT_EQ(frame.location(), Point(700 - 312, 600 - 312));
  EXPECT_TRUE(w->IsActivated());
  advance(300);
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.75f);
}

TEST_F(TemporalPaletteTest, HitTestsFallToTheRimUntilTheFirstDraw) {
  addVisibilitySource("temporal-shown");
  Mac::CustomWindow* w = build({{"type", "TemporalPalette"}, {"visible", "data-source:temporal-shown"}});
  auto* type = dynamic_cast<Mac::TemporalPalette*>(w->customType());
  // None of these points needs pictures: they come from the bounds alone, so the same places can
  // be tested before and after the first draw.
  const Rect r = type->getResizeBounds();
  const Rect b = w->getDrawingBounds();
  const Point centre(b.x + b.width / 2, b.y + b.height / 2);
  const Point corner(r.x + 1, r.y + 1);
  EXPECT_FALSE(type->hasPictures());
  // The body's outline comes with the layout of the children; the buttons' with their pictures.
  EXPECT_EQ(type->hitTest(centre), WindowParts::kMove);
  EXPECT_EQ(type->hitTest(corner), WindowParts::kTopLeft);
  EXPECT_EQ(type->getClosePath(), nullptr);
  // Without a close outline the answer must be whatever the rim gives at that point, so it is
  // compared with findLocation() and not with a fixed part.
  EXPECT_EQ(type->hitTest(closeCentre(w)), type->findLocation(closeCentre(w)));
  EXPECT_EQ(type->hitTest(pinCentre(w)), WindowParts::kTop);
  loaded();
  drawUpdates();
  EXPECT_TRUE(type->hasPictures());
  EXPECT_EQ(type->hitTest(centre), WindowParts::kMove);
  EXPECT_EQ(type->hitTest(corner), WindowParts::kTopLeft);
  EXPECT_EQ(type->hitTest(closeCentre(w)), WindowParts::kClose);
  EXPECT_EQ(type->hitTest(pinCentre(w)), WindowParts::kPin);
}

TEST_F(TemporalPaletteTest, TheRimResizesThePicturesAreMadeAnewAtTheNewSize) {
  Mac::CustomWindow* w = open({{"aspect", "square"}});
  EXPECT_EQ(palette->ringPictureSize(), 312);
  // Kept from before the drag, because the expected sizes below are worked out from the old
  // bounds.
  const Rect r = palette->getResizeBounds();
  const Point corner(r.x + 2, r.y + 2);
  ASSERT_EQ(palette->hitTest(corner), WindowParts::kTopLeft);
  w->onMouseDown(corner);
  ASSERT_TRUE(w->isSizing());
  // 200 from the resize bounds' centre: a diameter of 400.
  const Point centre(r.x + r.width / 2, r.y + r.height / 2);
  w->onMouseDrag(Point(centre.x + 200, centre.y));
  // The margin between the drawing and the resize bounds stays the same while the diameter becomes
  // 400. With bounds of 245 in a drawing of 312 the margin is 67, so the new width is 467.
  EXPECT_EQ(w->getDrawingWidth(), 312 + 400 - r.height);
  drawUpdates();
  EXPECT_EQ(palette->ringPictureSize(), 312) << "stretched while the resize goes on";
  w->onMouseUp(Point(centre.x + 200, centre.y));
  drawUpdates();
  EXPECT_EQ(palette->ringPictureSize(), w->getDrawingHeight());
  EXPECT_EQ(palette->hitTest(closeCentre(w)), WindowParts::kClose);
}

// The body (its outline and the room for the children) follows the palette's size, however often
// it is asked for.
TEST_F(TemporalPaletteTest, TheBodyFollowsTheSize) {
  Mac::CustomWindow* w = open({{"aspect", "square"}});
  // Works out the expected body from the current drawing bounds at each call, so it also holds in
  // the middle of a resize. For a size of 312 and a ring of 4 the body starts 35.2 across and
  // 50.176 down and has a side of 241.6.
  const auto bodyFor = [&] {
    const Rect b = w->getDrawingBounds();
    const double s = double(b.height), ring = double(palette->getRingWidth());
    return Rect(RectF{0.1 * s + double(b.x) + ring, 0.148 * s + double(b.y) + ring, 0.8 * s - 2 * ring,
                      0.8 * s - 2 * ring});
  };
  const Rect before = palette->getClientRect();
  EXPECT_EQ(before, bodyFor());
  EXPECT_EQ(palette->getClientRect(), before);
  const Rect r = palette->getResizeBounds();
  const Point corner(r.x + 2, r.y + 2);
  w->onMouseDown(corner);
  const Point centre(r.x + r.width / 2, r.y + r.height / 2);
  w->onMouseDrag(Point(centre.x + 200, centre.y));
  // Asked for before anything is drawn at the new size, so the body must not wait for a draw to
  // catch up.
  EXPECT_EQ(palette->getClientRect(), bodyFor()) << "while the resize goes on";
  drawUpdates();
  EXPECT_EQ(palette->getClientRect(), bodyFor()) << "drawn while the resize goes on";
  w->onMouseUp(Point(centre.x + 200, centre.y));
  drawUpdates();
  const Rect after = palette->getClientRect();
  EXPECT_EQ(after, bodyFor());
  ASSERT_NE(after, before);
  // Inside the new body only: the new outline answers.
  const Point low(after.x + after.width / 2, after.y + after.height - 3);
  // Makes sure the point tells the two outlines apart; if the old body held it too, the hit test
  // below would prove nothing.
  ASSERT_FALSE(before.contains(low));
  EXPECT_EQ(palette->hitTest(low), WindowParts::kMove);
}

class StandardPaletteTest : public PalettesTest {
 protected:
  // Returns null when no window was built or its type is another one. Each call points the window
  // member at the newest window, so a test that opens several sees only the last there.
  Mac::StandardPalette* open(Attributes a) {
    a["type"] = "StandardPalette";
    window = build(a);
    return window ? dynamic_cast<Mac::StandardPalette*>(window->customType()) : nullptr;
  }
  Mac::CustomWindow* window = nullptr;
};

TEST_F(StandardPaletteTest, SizesFollowTheMainWindowTheRatioAndTheDock) {
  const struct {
    Attributes attributes;
    Size standard, maximum, minimum;
  } cases[] = {
      {{{"dock", "left"}, {"default-aspect-ratio", "0.25"}}, {175, 700}, {225, 900}, {75, 300}},
      {{{"dock", "right"}, {"default-aspect-ratio", "0.25"}}, {175, 700}, {225, 900}, {75, 300}},
      {{{"dock", "top"}, {"default-aspect-ratio", "8"}}, {896, 112}, {1152, 144}, {384, 48}},
      // A default below the minimum gives way to it.
      {{{"dock", "left"}, {"default-aspect-ratio", "0.25"}, {"scale", "default:0.2"}},
       {75, 300},
       {225, 900},
       {75, 300}},
      {{{"dock", "bottom"}, {"default-aspect-ratio", "0.25"}}, {0, 0}, {0, 0}, {0, 0}},
      // A ratio that is no positive number keeps the panel square.
      {{{"dock", "left"}, {"default-aspect-ratio", "0"}}, {700, 700}, {900, 900}, {300, 300}},
      {{}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    Mac::StandardPalette* p = open(c.attributes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getDefaultSize(), c.standard);
    EXPECT_EQ(p->getMaximumSize(), c.maximum);
    EXPECT_EQ(p->getMinimumSize(), c.minimum);
  }
}

// The bottom dock has no geometry at all, so even a hit test at the origin has to answer that
// nothing is there.
TEST_F(StandardPaletteTest, ABottomDockedPaletteComputesNoEnds) {
  Mac::StandardPalette* p = open({{"dock", "bottom"}});
  EXPECT_EQ(p->getClientRect(), Rect());
  EXPECT_EQ(p->getFirstEnd().width, 0);
  EXPECT_EQ(p->getSecondEnd().width, 0);
  EXPECT_EQ(p->hitTest({0, 0}), WindowParts::kNone);
}

TEST_F(StandardPaletteTest, TheEndsResizeAndTheBodyOnlyActivates) {
  addVisibilitySource("standard-shown");
  // The default scale lies well between minimum and maximum, which leaves room for the drag below
  // to widen the panel without reaching a limit.
  Mac::StandardPalette* p = open({{"dock", "top"},
                                  {"default-aspect-ratio", "8"},
                                  {"aspect", "fixed"},
                                  {"scale", "default:0.5;maximum:0.9;minimum:0.1"},
                                  {"visible", "data-source:standard-shown"}});
  loaded();
  advance(300);
  drawUpdates();
  ASSERT_TRUE(p->hasPicture());
  const RectF first = p->getFirstEnd();
  const Point grip(long(first.x + 5), long(first.y + first.height / 2));
  EXPECT_EQ(p->hitTest(grip), WindowParts::kLeft);
  const Rect b = window->getDrawingBounds();
  EXPECT_EQ(p->hitTest(Point(b.x + b.width / 2, b.y + b.height / 2)), WindowParts::kBody);
  window->onMouseDown(Point(b.x + b.width / 2, b.y + b.height / 2));
  EXPECT_FALSE(window->isSizing());
  EXPECT_FALSE(window->isMoving());
  EXPECT_TRUE(window->IsActivated());
  // Ends the press on the body before the next one starts on the grip.
  window->onMouseUp(Point(b.x + b.width / 2, b.y + b.height / 2));

  const long before = window->getDrawingWidth();
  window->onMouseDown(grip);
  ASSERT_TRUE(window->isSizing());
  const Rect r = p->getResizeBounds();
  // Measured from the edge of the resize bounds and not from the grip, which lies 5 inside the
  // end: the pointer's position sets the new end, not the distance it travelled.
  window->onMouseDrag(Point(r.x - 40, grip.y));  // the left end 40 further out
  EXPECT_EQ(window->getDrawingWidth(), before + 40);
  // The height follows from the default size's ratio, in float and cut to a whole number. For a
  // default of 640 by 80, a width of 680 gives 85.
  EXPECT_EQ(window->getDrawingHeight(), long(float(before + 40) / (float(p->getDefaultSize().width) /
                                                                   float(p->getDefaultSize().height))));
  window->onMouseUp(Point(r.x - 40, grip.y));
  EXPECT_EQ(window->getDrawingBounds().x, (window->getObjectRect().width - window->getDrawingWidth()) / 2)
      << "still centred on the top edge";
}

}  // namespace
}  // namespace palettetest
