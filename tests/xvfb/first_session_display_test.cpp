// A newcomer's first session with the real program on a real X display, by xdotool: the quit
// question takes Return, keypad Enter, Escape and Control-period and keeps the painting; its
// Discard, and the close box's, end the run; a resized window keeps its content's scale.

#include <gtest/gtest.h>

#include <string>

#include "ProgramOnDisplay.h"

namespace {

using namespace ondisplay;

constexpr int kScreenWidth = 480, kScreenHeight = 360;
constexpr int kMenuBarHeight = 22;
// The unsaved-changes question, centred on the screen below the menu bar: 440 × 124 with
// Don't Save at (64, 90), 112 × 22.
constexpr int kAlertWidth = 440, kAlertHeight = 124;
constexpr int kAlertLeft = (kScreenWidth - kAlertWidth) / 2,
              kAlertTop = kMenuBarHeight + (kScreenHeight - kMenuBarHeight - kAlertHeight) / 2;
constexpr int kDiscardX = kAlertLeft + 64 + 56, kDiscardY = kAlertTop + 90 + 11;
// The close box of the page's window, which covers the screen below the menu bar.
constexpr int kCloseBoxX = 13, kCloseBoxY = kMenuBarHeight + 11;

class FirstSessionOnDisplay : public ProgramOnDisplay {
 protected:
  void SetUp() override {
    StartProgram(kScreenWidth, kScreenHeight);
    // The page drawn and still.
    platform::Surface last;
    start = GrabUntil([&](const platform::Surface& now) {
      const bool drawn =
          now.width() == kScreenWidth && now.pixel(kScreenWidth / 2, kScreenHeight / 2) == 0xFFFFFFFFu;
      const bool still = drawn && Same(now, last, 0);
      last = now.clone();
      return still;
    });
    ASSERT_EQ(start.pixel(kScreenWidth / 2, kScreenHeight / 2), 0xFFFFFFFFu) << "the page shows";
  }
  // A quick stroke across the page, left to right, then the window as it stays.
  void Paint() {
    std::string stroke = MoveTo(140, 120) + "sleep 0.2 mousedown 1 ";
    for (int x = 170; x <= 320; x += 30) stroke += "sleep 0.02 " + MoveTo(x, 125);
    stroke += "sleep 0.1 mouseup 1 " + OffThePage();
    ASSERT_TRUE(Xdotool(stroke));
    int unchanged = 0;
    painted = GrabUntil([&](const platform::Surface& now) {
      unchanged = !Same(now, start, 0) && Same(now, painted, 0) ? unchanged + 1 : 0;
      painted = now.clone();
      return unchanged == 5;
    });
    ASSERT_FALSE(Same(painted, start, 0)) << "the stroke paints";
  }
  // Whether the window shows the painting with the question over it.
  bool Asking() {
    const platform::Surface now = GrabUntil([&](const platform::Surface& s) { return !Same(s, painted, 0); });
    return !Same(now, painted, 0);
  }
  bool BackToThePainting() {
    return Same(GrabUntil([&](const platform::Surface& s) { return Same(s, painted, 0); }), painted, 0);
  }

  platform::Surface start, painted;
};

TEST_F(FirstSessionOnDisplay, KeysAnswerTheQuitQuestionAndCancelKeepsThePainting) {
  Paint();
  for (const char* key : {"Return", "KP_Enter", "Escape", "ctrl+period"}) {
    ASSERT_TRUE(Xdotool(MoveTo(kScreenWidth / 2, 40) + "key ctrl+q"));
    ASSERT_TRUE(Asking()) << key << ": Ctrl+Q asks first";
    ASSERT_TRUE(Xdotool(std::string("key ") + key));
    EXPECT_TRUE(BackToThePainting()) << key << " answers the question with Cancel";
    EXPECT_TRUE(Running()) << key;
  }
  ASSERT_TRUE(Xdotool(MoveTo(kScreenWidth / 2, 40) + "key ctrl+q"));
  ASSERT_TRUE(Asking());
  ASSERT_TRUE(Xdotool(MoveTo(kDiscardX, kDiscardY) + "sleep 0.2 click 1"));
  EXPECT_EQ(WaitForExit(), 0) << "Discard ends the run\n" << output;
}

TEST_F(FirstSessionOnDisplay, DiscardAtTheCloseBoxEndsTheRun) {
  Paint();
  ASSERT_TRUE(Xdotool(MoveTo(kCloseBoxX, kCloseBoxY) + "sleep 0.2 click 1"));
  ASSERT_TRUE(Asking()) << "the close box asks first";
  ASSERT_TRUE(Xdotool(MoveTo(kDiscardX, kDiscardY) + "sleep 0.2 click 1"));
  EXPECT_EQ(WaitForExit(), 0) << "the last window closed ends the run\n" << output;
}

// A larger window shows the screen pixel for pixel at its new size: the title bar reaches across
// it, with no black bars of a scaled picture beside it.
TEST_F(FirstSessionOnDisplay, AResizedWindowKeepsItsContentsScale) {
  constexpr int kWidth = 600, kHeight = 420;
  ASSERT_TRUE(Xdotool("windowsize " + std::to_string(window) + " " + std::to_string(kWidth) + " " +
                      std::to_string(kHeight)));
  const platform::Surface resized = GrabUntil([&](const platform::Surface& now) {
    return now.width() == kWidth && now.height() == kHeight && now.pixel(kWidth - 3, 3) != 0xFF000000u &&
           now.pixel(kWidth / 2, kHeight / 2) == 0xFFFFFFFFu;
  });
  ASSERT_EQ(resized.width(), kWidth);
  EXPECT_EQ(resized.pixel(kWidth - 3, 3), resized.pixel(3 * kWidth / 4, 3))
      << "the title bar reaches the edge";
  EXPECT_NE(resized.pixel(kWidth - 3, 3), 0xFF000000u);
  // The page stays at its scale, centred: as wide on the screen as before. Its width is twice the
  // way from the middle to its right edge, as the "Brushes" palette may stand over its left part;
  // measured below the Toolbox at the top right and clear of the property bar, which keeps its
  // place on the screen (across the lower part at the start, above the row measured after).
  auto pageWidth = [](const platform::Surface& s, int y) {
    int right = s.width();
    while (right > 0 && s.pixel(right - 1, y) != 0xFFFFFFFFu) --right;
    return 2 * (right - s.width() / 2);
  };
  EXPECT_EQ(pageWidth(resized, 3 * kHeight / 4), pageWidth(start, 5 * kScreenHeight / 8));
}

}  // namespace
