// What a description's attributes make of a button, the proxy type they imply, and where the
// button places an image for each alignment.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "ControlsFixture.h"
#include "framework/ItemFactory.h"
#include "framework/NativePicture.h"
#include "framework/mac/MacButton.h"

namespace Vonti::Tessary::Framework {
namespace {

using Attributes = std::map<std::string, std::string>;

class ButtonAttributes : public ControlsTest {
 protected:
  Mac::Button* make(Attributes attributes) {
    auto* made =
        dynamic_cast<Mac::Button*>(ItemFactory::instance()->createObject("button", owner, attributes));
    EXPECT_NE(made, nullptr);
    return made;
  }
};

TEST_F(ButtonAttributes, CommandAndCommandIdGiveTheProxyType) {
  const struct {
    Attributes attributes;
    short commandId;
    std::string command;
    PaletteProxyType proxy;
  } cases[] = {
      {{{"command", "Brush"}, {"command-id", "12"}}, -1, "Brush", PaletteProxyType::kString},
      {{{"command-id", "12"}}, 12, "", PaletteProxyType::kShort},
      {{{"command-id", "twelve"}}, -1, "", PaletteProxyType::kNone},
      {{}, -1, "", PaletteProxyType::kNone},
  };
  for (const auto& c : cases) {
    Mac::Button* b = make(c.attributes);
    EXPECT_EQ(b->getCommandID(), c.commandId);
    EXPECT_EQ(b->getCommand(), c.command);
    EXPECT_EQ(b->getProxyType(), c.proxy);
  }
}

TEST_F(ButtonAttributes, ImageFileTextSplitsEnabledAndDisabledPictures) {
  const struct {
    std::string value;
    std::wstring image, disabled;
  } cases[] = {
      {"enabled:on.png;disabled:off.png", L"on.png", L"off.png"},
      {"enabled:on.png", L"", L""},  // no ";": neither is set
      {"plain/pic.png", L"plain/pic.png", L""},
      {"enabled:a.png;disabled:", L"a.png", L""},
  };
  for (const auto& c : cases) {
    Mac::Button* b = make({{"image-file", c.value}});
    EXPECT_EQ(b->getImageFile(), c.image) << c.value;
    EXPECT_EQ(b->getDisabledImageFile(), c.disabled) << c.value;
  }
}

TEST_F(ButtonAttributes, AlignAndResolutionNeedAnImage) {
  Mac::Button* without = make({{"image-align", "left"}, {"image-resolution", "32"}});
  EXPECT_EQ(without->getImageAlign(), Button::AlignCenter);
  EXPECT_EQ(without->getImageResolution(), 0);

  const struct {
    std::string align;
    Button::ImageAlignOptions expected;
  } aligns[] = {
      {"left", Button::AlignLeft}, {"size-to-fit", Button::AlignSizeToFit}, {"right", Button::AlignCenter}};
  for (const auto& a : aligns)
    EXPECT_EQ(make({{"image-file", "x.png"}, {"image-align", a.align}})->getImageAlign(), a.expected)
        << a.align;

  EXPECT_EQ(make({{"image-file", "x.png"}, {"image-resolution", "32"}})->getImageResolution(), 32);
  // Below 1: the button's width.
  EXPECT_EQ(make({{"image-file", "x.png"}, {"image-resolution", "0"}, {"width", "44"}})->getImageResolution(),
            44);
}

TEST_F(ButtonAttributes, DisabledOpacityIsHeldToTheUnitRange) {
  const struct {
    std::string text;
    float expected;
  } cases[] = {{"1.5", 1.0f}, {"-0.5", 0.0f}, {"0.25", 0.25f}, {"", 1.0f}, {"dim", 1.0f}};
  for (const auto& c : cases)
    EXPECT_EQ(make({{"disabled-opacity", c.text}})->getDisabledOpacity(), c.expected) << c.text;
}

TEST_F(ButtonAttributes, BehaviourAndTypeWordsAndTheDefaultToggle) {
  Mac::Button* b = make({{"behaviour", "toggle sticky drag-drop retain-focus"},
                         {"image-button-type", "iconic no-background inactive"},
                         {"default-pushed", "true"},
                         {"bg-color", "ff8040"},
                         {"hold-time", "250"},
                         {"interval-time", "100"},
                         {"image-up", "up.png"}});
  EXPECT_TRUE(b->isToggle());
  EXPECT_TRUE(b->isSticky());
  EXPECT_TRUE(b->allowDragDrop());
  EXPECT_TRUE(b->retainsFocus());
  EXPECT_EQ(b->getStyle(), Button::Iconic);
  EXPECT_FALSE(b->showsBackground());
  EXPECT_TRUE(b->isInactive());
  EXPECT_TRUE(b->isPushed());
  EXPECT_EQ(b->getState(), Button::Active);
  EXPECT_EQ(b->getBackgroundColor(), 0xff8040u);
  EXPECT_EQ(b->getHoldTime(), 250);
  EXPECT_EQ(b->getIntervalTime(), 100);
  EXPECT_TRUE(b->getBackgroundImageFile(Button::Normal).empty());  // no background: not read

  Mac::Button* plain =
      make({{"image-button-type", "pushbutton"}, {"default-pushed", "TRUE"}, {"image-over", "o.png"}});
  EXPECT_EQ(plain->getStyle(), Button::PushButton);
  EXPECT_FALSE(plain->isDefaultPushed());
  EXPECT_EQ(plain->getBackgroundImageFile(Button::Hover), Object::getImagePath(std::string("o.png")));
  EXPECT_EQ(make({})->getStyle(), Button::Bevel);
  EXPECT_EQ(int(make({})->getTextAlignment()), int(TextAlignment::kHCenter | TextAlignment::kEllipsis));
}

TEST_F(ButtonAttributes, DefaultSizesComeFromTheThemeTable) {
  Mac::Button* b = make({});
  EXPECT_EQ(b->getDefaultNormalSize(), Size(70, 20));
  EXPECT_EQ(b->getDefaultSmallWidth(), 30);
  EXPECT_EQ(b->getDefaultSmallHeight(), 30);
  EXPECT_EQ(b->getDefaultToolboxWidth(), 48);
  EXPECT_EQ(b->getDefaultToolboxHeight(), 34);
}

// The offsets count from the button's left and bottom edges. Button 40 x 30, image 10 x 6,
// padding 2.
TEST(ImagePosition, EveryAlignPlacesTheImageByItsRule) {
  const Size button(40, 30), image(10, 6);
  const struct {
    Button::ImageAlignOptions align;
    Mac::ImagePlacement expected;
  } cases[] = {
      {Button::AlignCenter, {15, 12, 10, 6, 0, 0}},   {Button::AlignLeft, {0, 12, 10, 6, 0, 0}},
      {Button::AlignSizeToFit, {0, 3, 40, 24, 0, 0}},  // wider than the button's proportions
      {Button::AlignFill, {0, 3, 40, 24, 0, 0}},       // no button picture: no growth
      {Button::AlignRight, {28, 12, 10, 6, 0, 0}},    {Button::AlignTopRight, {28, 22, 10, 6, 0, 0}},
      {Button::AlignTopLeft, {2, 22, 10, 6, 0, 0}},   {Button::ImageAlignOptions(9), {15, 12, 10, 6, 0, 0}},
  };
  for (const auto& c : cases) {
    const Mac::ImagePlacement p = Mac::Button::calculateImagePosition(c.align, 2, button, image, nullptr);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x) << int(c.align);
    EXPECT_DOUBLE_EQ(p.y, c.expected.y) << int(c.align);
    EXPECT_DOUBLE_EQ(p.width, c.expected.width) << int(c.align);
    EXPECT_DOUBLE_EQ(p.height, c.expected.height) << int(c.align);
    EXPECT_DOUBLE_EQ(p.growX, 0) << int(c.align);
    EXPECT_DOUBLE_EQ(p.growY, 0) << int(c.align);
  }
  // A tall image fits by height.
  const Mac::ImagePlacement tall =
      Mac::Button::calculateImagePosition(Button::AlignSizeToFit, 0, button, {6, 10}, nullptr);
  EXPECT_DOUBLE_EQ(tall.height, 30);
  EXPECT_DOUBLE_EQ(tall.width, 18);
  EXPECT_DOUBLE_EQ(tall.x, 11);
}

TEST(ImagePosition, FillGrowsByTheButtonPicturesDifference) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
  const NativePicture buttonPicture(s);
  cairo_surface_destroy(s);
  // Background 48 x 34 over a picture of 20 x 10 in a 40 x 30 button.
  const Mac::ImagePlacement p =
      Mac::Button::calculateImagePosition(Button::AlignFill, 0, {40, 30}, {48, 34}, &buttonPicture);
  EXPECT_DOUBLE_EQ(p.growX, (48 - 20) / 2.0 * 40 / 20);
  EXPECT_DOUBLE_EQ(p.growY, (34 - 10) / 2.0 * 30 / 10);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
