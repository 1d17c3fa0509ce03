// The palette of cards on a real X display: a first run shows it against the screen's right edge,
// a drag by its title bar towards the left edge snaps it there, and after quitting the next run
// brings it back where it was left.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "ProgramOnDisplay.h"

namespace {

using namespace ondisplay;

constexpr int kScreenWidth = 800, kScreenHeight = 500;

class PaletteArrangementOnDisplay : public ProgramOnDisplay {
 protected:
  // The window once the page shows and nothing changes any more.
  platform::Surface Settled() {
    platform::Surface last;
    return GrabUntil([&](const platform::Surface& now) {
      const bool drawn =
          now.width() == kScreenWidth && now.pixel(kScreenWidth / 2, kScreenHeight / 2) == 0xFFFFFFFFu;
      const bool still = drawn && Same(now, last, 0);
      last = now.clone();
      return still;
    });
  }
  // Quits by the signal, as the session ends, and waits for the arrangement to be written.
  void Quit() {
    kill(program.pid, SIGTERM);
    ASSERT_EQ(WaitForExit(), 0) << output;
    if (display) XCloseDisplay(display);
    display = nullptr;
  }
  // The Layers card's title bar: its triangle and title, dark pixels a little right of the
  // palette's left edge, where the desk and the page have none.
  static bool PaletteAt(const platform::Surface& s, int left) {
    int dark = 0;
    for (int y = 42; y < 54; ++y)
      for (int x = left + 2; x < left + 60; ++x) {
        const std::uint32_t p = s.pixel(x, y);
        dark += ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
      }
    return dark > 10;
  }
};

TEST_F(PaletteArrangementOnDisplay, ThePaletteComesBackWhereItWasLeft) {
  StartProgram(kScreenWidth, kScreenHeight);
  const platform::Surface first = Settled();
  ASSERT_TRUE(PaletteAt(first, kScreenWidth - 217)) << "the palette of cards shows at the right edge";
  ASSERT_FALSE(PaletteAt(first, 0));
  // Its title bar dragged to 1 pixel from the left edge: it snaps flush.
  ASSERT_TRUE(Xdotool(MoveTo(kScreenWidth - 100, 31) + "sleep 0.2 mousedown 1 sleep 0.1 " +
                      MoveTo(kScreenWidth - 400, 35) + "sleep 0.1 " + MoveTo(101, 31) +
                      "sleep 0.2 mouseup 1"));
  const platform::Surface moved = Settled();
  ASSERT_TRUE(PaletteAt(moved, 0)) << "dragged to the left edge";
  Quit();

  StartProgram(kScreenWidth, kScreenHeight);
  const platform::Surface again = Settled();
  EXPECT_TRUE(PaletteAt(again, 0)) << "the next run finds it at the left edge";
  EXPECT_FALSE(PaletteAt(again, kScreenWidth - 217));
}

}  // namespace
