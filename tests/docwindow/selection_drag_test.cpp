// What the selection tools read of the view and the modifier keys: the pixels one screen pixel
// covers, the smallest drag that makes a selection at each zoom, and what a press means.
#include <gtest/gtest.h>

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/SelectionDrag.h"
#include "docwindow/selectiontools/SelectionTools.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

namespace {

constexpr int32_t kOne = 0x10000;

class SelectionDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = make_picture(100, 100, "s", 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
  }
  void TearDown() override { dispose_picture(doc); }
  canvas* doc = nullptr;
};

TEST_F(SelectionDrag, PixelWidthsAndTheSmallestSelectionFollowTheZoom) {
  TsryEditArea area(*doc, nullptr, nullptr);
  struct Case {
    int32_t zoom;
    short screenPixel, picturePixel;
    short smallest;  // the largest square (screen pixels) that is not yet a selection
  } const cases[] = {
      {kOne, 1, 1, 4},       {kOne / 2, 2, 1, 4},     {kOne / 3, 3, 1, 4},
      {kOne / 16, 16, 1, 4}, {4 * kOne, 1, 4, 4},     {8 * kOne, 1, 8, 8},
      {kOne + 1, 1, 1, 4},   {3 * kOne / 2, 1, 2, 4}, {kOne * 16, 1, 16, 16},
  };
  for (Case const& c : cases) {
    doc->zoom = c.zoom;
    EXPECT_EQ(screen_pixel_picture_width(area), c.screenPixel) << c.zoom;
    EXPECT_EQ(picture_pixel_screen_width(area), c.picturePixel) << c.zoom;
    Rect const small{10, 10, short(10 + c.smallest), short(10 + c.smallest)};
    Rect const taller{10, 10, short(11 + c.smallest), 11};
    Rect const wider{10, 10, 11, short(11 + c.smallest)};
    EXPECT_FALSE(legal_selection(area, &small)) << c.zoom;
    EXPECT_TRUE(legal_selection(area, &taller)) << c.zoom << ": taller is enough";
    EXPECT_TRUE(legal_selection(area, &wider)) << c.zoom << ": wider is enough";
  }
  doc->zoom = 8 * kOne;
  Rect const onePicturePixel{0, 0, 8, 8};
  EXPECT_FALSE(legal_selection(area, &onePicturePixel)) << "never a selection at 800 %";
  EXPECT_FALSE(legal_selection(area, nullptr));
}

TEST(SelectionClick, ModifiersOverrideTheSelectionMode) {
  constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey,
                          kCaps = kDocCapsLockKey;
  struct Case {
    std::uint32_t modifiers;
    short mode;
    bool brushLab;
    short state;
  } const cases[] = {
      {0, 2, false, kClickNew},
      {0, 1, false, kClickAdd},
      {0, 0, false, kClickSubtract},
      {0, 7, false, kClickNew},  // a mode out of range
      {0, -3, false, kClickNew},
      {kShift, 2, false, kClickAdd},
      {kShift | kCaps, 0, false, kClickAdd},  // caps lock does not count
      {kOpt, 2, false, kClickSubtract},
      {kOpt | kShift, 2, false, kClickPickColour},
      {kCmd, 2, false, kClickAdjustLayer},
      {kCmd | kOpt, 1, false, kClickAdjustLayer},
      {kCmd | kShift, 0, false, kClickAdjustLayer},
      {kCmd, 1, true, kClickAdd},  // no layers to move in the brush lab: the mode decides
      {kCmd | kOpt | kShift, 2, false, kClickNew},
  };
  for (Case const& c : cases)
    EXPECT_EQ(selection_click_state(c.modifiers, c.mode, c.brushLab), c.state)
        << std::hex << c.modifiers << " mode " << c.mode;
}

}  // namespace
