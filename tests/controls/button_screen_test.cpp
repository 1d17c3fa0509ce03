// A window built in code with the button kinds side by side, drawn in each state and compared
// with its reference picture (JOT_WRITE_REFERENCES=1 writes them anew).

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/NativePicture.h"
#include "framework/controls/Badge.h"
#include "framework/mac/MacButton.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/controls/View.h"

namespace Vonti::Tessary::Framework {
namespace {

using Attributes = std::map<std::string, std::string>;

// Fixture whose tests build buttons first, then change their state through direct calls or
// dispatched mouse events, and finally check getters, pixels or a whole picture. Positions in the
// attributes are relative to the window's content, so code that reads the window surface has to
// add the content origin.
class ButtonScreen : public ControlsTest {
 protected:
  // The files must exist before any button is built, because the attributes name them. Their sizes
  // differ on purpose for the checks: a width of 24 means pic.png, 12 an eye and 60 the photo.
  ButtonScreen() {
    writePicture("pic.png", 24, 24);
    writePicture("eye-on.png", 12, 12, 0x22AA44);
    writePicture("eye-off.png", 12, 12, 0x888888);
    writePicture("photo.png", 60, 40, 0xCC5522);
  }

  // Takes a button through the three creation steps in their fixed order and adds it to the list
  // that the state tests loop over. Attributes left out keep the button's own defaults.
  Mac::Button* build(Attributes attributes) {
    auto* b = dynamic_cast<Mac::Button*>(ItemFactory::instance()->createObject("button", owner, attributes));
    b->preCreate();
    b->create();
    b->postCreate();
    all.push_back(b);
    return b;
  }

  void buildAll() {
    push = build({{"x", "8"}, {"y", "8"}, {"caption", "Push"}, {"image-button-type", "pushbutton"}});
    bevel = build({{"x", "88"}, {"y", "8"}, {"caption", "Bevel"}});
    bevelToggle = build({{"x", "168"},
                         {"y", "8"},
                         {"width", "34"},
                         {"height", "34"},
                         {"behaviour", "toggle"},
                         {"image-file", "pic.png"}});
    iconic = build({{"x", "8"},
                    {"y", "40"},
                    {"style", "toolbox"},
                    {"image-button-type", "iconic"},
                    {"image-file", "pic.png"}});
    sticky = build({{"x", "64"},
                    {"y", "40"},
                    {"style", "toolbox"},
                    {"image-button-type", "iconic"},
                    {"behaviour", "toggle sticky"},
                    {"image-file", "pic.png"}});
    withBadge = build({{"x", "120"},
                       {"y", "40"},
                       {"style", "toolbox"},
                       {"image-button-type", "iconic"},
                       {"image-file", "pic.png"}});
    // The badge is driven by badgeShown, which is passed by address and starts out true, so the
    // badge is visible in every shot. It is a fixture member because it has to outlive this
    // function.
    withBadge->addBadge(L"eye-on.png", L"eye-off.png", Button::AlignTopRight, 40.0f, 0, "", &badgeShown,
                        nullptr);
    withBadge->updateBounds();
    disabled = build({{"x", "176"},
                      {"y", "40"},
                      {"style", "toolbox"},
                      {"image-button-type", "iconic"},
                      {"image-file", "pic.png"},
                      {"disabled-opacity", "0.4"}});
    // Disabled before any test acts on it, so the hover test can check that a mouse-over leaves
    // its state at Normal.
    disabled->disable();
    fitted = build({{"x", "232"},
                    {"y", "40"},
                    {"style", "size-to-fit"},
                    {"image-button-type", "iconic"},
                    {"image-file", "photo.png"},
                    {"caption", "Fit"}});

    // The thumbnail does not go through build(): it is made without attributes, configured by
    // calls, and then created with an explicit rectangle and kind. It therefore has to be added to
    // the list by hand.
    thumbnail = dynamic_cast<Mac::Button*>(ItemFactory::instance()->createObject("button", owner));
    thumbnail->setupImageListThumbnail();
    thumbnail->setImageCrop(Button::CropRounded);
    thumbnail->showBackgroundImages(false);
    thumbnail->create(Rect(8, 100, 64, 48), Button::Iconic, &thumbnailName, false);
    std::unique_ptr<NativePicture> photo(
        NativePicture::Load(TKVStringUTF8((folder / "Images/photo.png").string().c_str()), 0, true));
    thumbnail->setPicture(photo.get());
    all.push_back(thumbnail);
  }

  // Draws the views over a plain grey ground and copies only the window's content into the picture
  // that is compared, so the frame around the content has no influence on the result.
  void shoot(const std::string& name) {
    window->surface().fill(0xFFE8E8E8);
    platform::drawViews(*window);
    const platform::Point origin = platform::contentOrigin(*window);
    // Large enough for the whole layout: the fitted button ends at x = 232 + 60 = 292 and the
    // thumbnail at y = 100 + 48 = 148.
    platform::Surface shot(320, 160);
    {
      platform::CairoContext cr(shot);
      // The negative offset moves the content origin to (0, 0), so a button placed at (8, 8) also
      // appears at (8, 8) in the shot. The inner scope ends the context before the surface is
      // compared.
      cairo_set_source_surface(cr, window->surface().cairoSurface(), -origin.x, -origin.y);
      cairo_paint(cr);
    }
    referencescreens::ExpectLikeReference(shot, name, 2, "jot-controls-diffs");
  }

  DataSource<bool> badgeShown{true};
  std::wstring thumbnailName = L"page 1";
  std::vector<Mac::Button*> all;
  Mac::Button *push = nullptr, *bevel = nullptr, *bevelToggle = nullptr, *iconic = nullptr, *sticky = nullptr,
              *withBadge = nullptr, *disabled = nullptr, *fitted = nullptr, *thumbnail = nullptr;
};

TEST_F(ButtonScreen, NormalStateDrawsAsItsReference) {
  buildAll();
  EXPECT_EQ(fitted->getObjectRect().width, 60);  // the photo's size, past the toolbox background
  EXPECT_EQ(fitted->getObjectRect().height, 40);
  ASSERT_NE(thumbnail->getOutlinedThumbnail(2), nullptr);
  shoot("buttons-normal.png");
}

TEST_F(ButtonScreen, HoverStateDrawsAsItsReference) {
  buildAll();
  // The handlers are called directly, so every button can be in its hover state at once, which a
  // single pointer could not achieve.
  for (Mac::Button* b : all) b->onMouseOver();
  EXPECT_EQ(disabled->getState(), Button::Normal);
  shoot("buttons-hover.png");
}

TEST_F(ButtonScreen, PressedStateDrawsAsItsReference) {
  buildAll();
  for (Mac::Button* b : all) {
    b->onButtonDown();
    // The button's own state and the highlight of its platform view are set separately. A button
    // whose control is missing or is not a View gives a null cast and is skipped.
    if (auto* view = dynamic_cast<platform::View*>(b->getControlRef())) view->setHighlighted(true);
  }
  EXPECT_EQ(iconic->getState(), Button::MouseDown);
  shoot("buttons-pressed.png");
}

TEST_F(ButtonScreen, ActiveStateDrawsAsItsReference) {
  buildAll();
  for (Mac::Button* b : all) {
    // Most of these buttons were not built with a toggle behaviour, so toggling is switched on
    // before the state is set.
    b->setToggle(true);
    b->setToggleState(true);
  }
  // A missing control yields -1, which fails the comparison with 1 instead of dereferencing null.
  EXPECT_EQ(bevelToggle->getControlRef()
                ? dynamic_cast<platform::View*>(bevelToggle->getControlRef())->value()
                : -1,
            1);
  shoot("buttons-active.png");
}

TEST_F(ButtonScreen, TheBadgeTakesPressesOnItsPictureOnly) {
  buildAll();
  // Two counters, one on the button's click event and one on the badge's, show which of them
  // received a press. The local owner hides the fixture's member of that name, which is no longer
  // needed once the buttons are built.
  struct Clicks : EventResponder {
    void onClick(const Object*) override { ++count; }
    int count = 0;
  } owner, mark;
  withBadge->clickEvent().registerForEvent(&owner, nullptr);
  withBadge->getBadge()->clickEvent().registerForEvent(&mark, nullptr);
  // The button spans 120..168 x 40..74; the 12-pixel eye sits in its top right corner.
  const Point onBadge(165, 42), offBadge(125, 70);
  EXPECT_TRUE(withBadge->PtInBadgeRect(onBadge));
  EXPECT_FALSE(withBadge->PtInBadgeRect(offBadge));
  // Press and release at the same point, 3 pixels from the button's right edge and 2 below its
  // top. The badge takes the click, and the button must not report it as well.
  platform::dispatchMouseDown(*window, pointer(platform::EventType::MouseDown, 165, 42));
  platform::dispatchMouseUp(*window, pointer(platform::EventType::MouseUp, 165, 42));
  EXPECT_EQ(mark.count, 1);
  EXPECT_EQ(owner.count, 0);
  advance(1000);
  platform::dispatchMouseDown(*window, pointer(platform::EventType::MouseDown, 125, 70));
  platform::dispatchMouseUp(*window, pointer(platform::EventType::MouseUp, 125, 70));
  EXPECT_EQ(owner.count, 1);
  EXPECT_EQ(mark.count, 1);
  // A badge whose source is not Boolean shows nothing and takes no presses.
  DataSource<short> notBoolean(0);
  notBoolean.registerForChangeNotifications(withBadge->getBadge(), false);
  EXPECT_EQ(withBadge->getBadge()->getBadgePicture(), nullptr);
  // The same point was inside the badge at the start of the test; only the source has changed
  // since.
  EXPECT_FALSE(withBadge->PtInBadgeRect(onBadge));
}

TEST_F(ButtonScreen, ABadgeKeepsAPercentWidthBelowAHundred) {
  buildAll();
  // Values from 0 up to but not including 100 are kept, and others become 20. Neighbouring cases
  // expect different results (20, 99.5, 20, 0), so a badge left over from the previous round would
  // fail.
  const struct {
    float percent, kept;
  } cases[] = {{100.0f, 20.0f}, {99.5f, 99.5f}, {-1.0f, 20.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    iconic->addBadge(L"eye-on.png", L"", Button::AlignTopLeft, c.percent, 2, "", nullptr, nullptr);
    EXPECT_EQ(iconic->getBadge()->getPercentWidth(), c.kept) << c.percent;
  }
}

TEST_F(ButtonScreen, ADisabledBevelButtonShowsItsDisabledPicture) {
  // One attribute holds a picture for each state, as state:file pairs separated by semicolons. The
  // 24 and 12 pixel widths tell the two apart.
  Mac::Button* b = build({{"x", "8"}, {"y", "8"}, {"image-file", "enabled:pic.png;disabled:eye-off.png"}});
  auto* view = dynamic_cast<platform::ThemeButton*>(b->getControlRef());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->picture(), b->getPicture()->GetPicture());
  b->disable();
  b->updatePicture();
  ASSERT_NE(b->getDisabledPicture(), nullptr);
  EXPECT_EQ(view->picture(), b->getDisabledPicture()->GetPicture());
  EXPECT_EQ(b->getDisabledPicture()->getWidth(), 12);  // the file's picture, not a greyed copy
  EXPECT_FALSE(view->enabled());
}

TEST_F(ButtonScreen, AMissingBackgroundFallsBackToThePicturesGlow) {
  // The fixture never writes none.png, so both named backgrounds fail to load and the fallback has
  // to supply them.
  Mac::Button* b = build({{"image-button-type", "iconic"},
                          {"image-file", "pic.png"},
                          {"image-over", "none.png"},
                          {"image-down", "none.png"}});
  NativePicture* hover = b->getBackground(Button::Hover);
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(hover->getWidth(), 24);  // the picture's own size: a look of the picture
  ASSERT_NE(b->getBackground(Button::Active), nullptr);
  EXPECT_EQ(b->getBackground(Button::Normal)->getWidth(), 48);  // the default toolbox background
  Mac::Button* bare = build({{"image-button-type", "iconic"}, {"image-over", "none.png"}});
  EXPECT_EQ(bare->getBackground(Button::Hover), nullptr);  // no picture, no glow
}

TEST_F(ButtonScreen, DrawingWithoutAContextPaintsStraightIntoTheWindow) {
  Mac::Button* b = build({{"x", "100"},
                          {"y", "60"},
                          {"width", "30"},
                          {"height", "20"},
                          {"image-button-type", "iconic no-background"},
                          {"mac-bg-color", "40"}});
  window->surface().fill(0xFFFFFFFF);
  // With a null context the button paints into the window's surface itself, so the pixels can be
  // read without drawing the views.
  b->onDraw(nullptr);
  const platform::Point origin = platform::contentOrigin(*window);
  EXPECT_EQ(window->surface().pixel(origin.x + 100, origin.y + 60), 0xFF404040u);  // the lowest byte as grey
  // The last pixel inside: 100 + 30 - 1 = 129 across and 60 + 20 - 1 = 79 down. Column 130 is the
  // first one outside.
  EXPECT_EQ(window->surface().pixel(origin.x + 129, origin.y + 79), 0xFF404040u);
  EXPECT_EQ(window->surface().pixel(origin.x + 130, origin.y + 60), 0xFFFFFFFFu);  // only its bounds
}

TEST_F(ButtonScreen, AHeldButtonIsDarkenedUntilReleased) {
  Mac::Button* b = build({{"x", "100"},
                          {"y", "60"},
                          {"width", "30"},
                          {"height", "20"},
                          {"image-button-type", "iconic no-background"},
                          {"mac-bg-color", "c8"}});  // grey 200
  const platform::Point origin = platform::contentOrigin(*window);
  // Repaints from white on each call, so darkening from an earlier draw cannot add up, and returns
  // the lowest byte of the middle pixel (100 + 15, 60 + 10). One channel is enough for a grey.
  auto centre = [&] {
    window->surface().fill(0xFFFFFFFF);
    b->onDraw(nullptr);
    return window->surface().pixel(origin.x + 115, origin.y + 70) & 0xFF;
  };
  EXPECT_EQ(centre(), 200u);
  b->SetButtonHold(true);
  EXPECT_TRUE(b->isHeld());
  const unsigned held = centre();
  EXPECT_LT(held, 190u) << "held: darker";
  EXPECT_GT(held, 120u) << "held: still the button's grey underneath";
  // Reads the surface as the last centre() call left it, so no other draw may come between.
  EXPECT_EQ(window->surface().pixel(origin.x + 131, origin.y + 70), 0xFFFFFFFFu) << "only its bounds";
  b->SetButtonHold(false);
  EXPECT_EQ(centre(), 200u);
}

TEST_F(ButtonScreen, MovingWithoutAnExtentKeepsTheSizeAndFollowsTheControl) {
  Mac::Button* b = build({{"x", "8"}, {"y", "8"}, {"width", "50"}, {"height", "24"}});
  EXPECT_FALSE(b->getControlRef()->acceptsFocus());  // buttons take no keyboard focus
  b->moveAndSize(30, 40, kNotSet, kNotSet);
  EXPECT_EQ(b->getControlRef()->bounds(), (platform::Rect{30, 40, 50, 24}));
  // The edges are in the order top, left, bottom, right: 40, 30, 40 + 24 = 64 and 30 + 50 = 80.
  EXPECT_EQ(b->getBounds(), (platform::EdgeRect{40, 30, 64, 80}));
  b->moveAndSize(Rect(0, 0, 10, 12));
  EXPECT_EQ(b->getControlRef()->bounds(), (platform::Rect{0, 0, 10, 12}));
  b->hide();
  EXPECT_FALSE(b->getControlRef()->shown());
  b->show();
  EXPECT_TRUE(b->getControlRef()->shown());
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
