// The real program on a real X display, driven by xdotool and read back from its window with Xlib.
#pragma once

#include <gtest/gtest.h>

// Before Xlib, whose macros (None) would stand in the platform's names.
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Surface.h"

namespace ondisplay {

// Long enough for a slow machine, far below a program that never ends.
inline constexpr int kGuardMs = 30'000;

// Runs a shell command; its standard output, and whether it exited with 0.
inline bool Shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[256];
  std::string text;
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  if (output) *output = text;
  return pclose(pipe) == 0;
}

// A request about a window the program has just replaced must not end the test process, as the
// default handler does: the read fails, comes back empty, and is tried again.
inline int KeepGoingAfterXError(Display*, XErrorEvent*) { return 0; }

// The window's pixels as the X server holds them (24-bit TrueColor), opaque; empty when the window
// cannot be read.
inline platform::Surface Grab(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  platform::Surface surface(attributes.width, attributes.height);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x)
      surface.setPixel(x, y, 0xFF000000u | std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return surface;
}

inline bool Same(const platform::Surface& a, const platform::Surface& b, int tolerance) {
  return !a.empty() && a.width() == b.width() && a.height() == b.height() &&
         platform::countDifferingPixels(a, b, tolerance) == 0;
}

// The page window fills the screen below the menu bar; the close box of its frame carries the
// unsaved mark (UnsavedMark.h).
inline platform::Rect PageCloseBox() {
  const platform::Rect box =
      platform::frameStyle(platform::WindowLayer::Document, true, true, true, false).closeBox;
  return {box.x, platform::kMenuBarHeight + box.y, box.width, box.height};
}

// The program's shown window with its title, waiting up to the guard; 0 when none comes up. The
// last one listed: a window the system replaced may still be listed before it.
inline Window FindProgramWindow(pid_t pid) {
  std::string found;
  if (!Shell("timeout " + std::to_string(kGuardMs / 1000) + " xdotool search --sync --onlyvisible --pid " +
                 std::to_string(pid) + " --name '^Jotterine$' 2>/dev/null",
             &found))
    return 0;
  while (!found.empty() && found.back() == '\n') found.pop_back();
  const std::size_t lastLine = found.find_last_of('\n');
  const std::string last = lastLine == std::string::npos ? found : found.substr(lastLine + 1);
  return last.empty() ? 0 : Window(std::stoul(last));
}

// Reads a picture with `read` until `done` holds for it, up to the guard; the last picture read.
template <typename Read, typename Done>
platform::Surface GrabUntil(Read read, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  platform::Surface last;
  while (std::chrono::steady_clock::now() < deadline) {
    last = read();
    if (done(last)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return last;
}

// Starts the program on the display with a screen of the given size and finds its window; at the
// end a program still running is stopped with SIGTERM and must end cleanly.
class ProgramOnDisplay : public ::testing::Test {
 protected:
  void StartProgram(int screenWidth, int screenHeight) {
    ASSERT_TRUE(Shell("command -v xdotool >/dev/null")) << "xdotool is missing (packages.txt lists it)";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(KeepGoingAfterXError);
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    // A first run in this home shows the palette of cards; a later one keeps it as it was left.
    const bool firstRun = !std::filesystem::exists(home.root() + "/data/Jotterine");
    program = start({"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
                     std::string("DISPLAY=") + std::getenv("DISPLAY"), "JOTTERINE_BACKEND=sdl",
                     "JOTTERINE_SCREEN=" + screen, "SDL_VIDEODRIVER=x11", "LANG=C"});
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(FindWindow()) << "no window of the program came up";
    ASSERT_TRUE(Xdotool(OffThePage()));
    PutTheWelcomeAway(screenWidth, screenHeight, firstRun);
    PutTheCardsAway(screenWidth, screenHeight, firstRun);
    PutTheWheelAway(screenWidth, screenHeight);
  }
  // Loaded and still for a second: the wheel has faded in, when it shows at all.
  platform::Surface Still(int screenWidth) {
    platform::Surface last;
    int still = 0;
    return GrabUntil([&](const platform::Surface& now) {
      still = now.width() == screenWidth && Same(now, last, 0) ? still + 1 : 0;
      last = now.clone();
      return still == 10;
    });
  }
  // The palette of cards shows on a first run too, at the top right left of the Toolbox (which
  // takes 80 pixels with the room either side), in front of the page; a user puts it away by its
  // close box first. It shows when its Layers card's selected row does, light blue over the page.
  static constexpr int kCardPaletteWidth = 217, kToolboxRoom = 80;
  static bool CardPaletteAt(const platform::Surface& s, int left) {
    return !s.empty() && s.pixel(left + 172, 150) == 0xFFB5D5FFu;
  }
  void PutTheCardsAway(int screenWidth, int screenHeight, bool firstRun) {
    const int left = screenWidth - kCardPaletteWidth - kToolboxRoom;
    // A loaded machine may hold the screen still for a second before the palettes come up: on a
    // first run the palette of cards is waited for.
    platform::Surface settled = Still(screenWidth);
    if (firstRun && !CardPaletteAt(settled, left))
      settled = GrabUntil([&](const platform::Surface& now) { return CardPaletteAt(now, left); });
    if (settled.empty() || !CardPaletteAt(settled, left)) return;
    ASSERT_EQ(screenWidth * 1000 + screenHeight, 480'360)
        << "the close box of the palette of cards is known on 480 × 360 only";
    // A grab may catch the screen while a part of it is presented, so the palette counts as gone
    // when half a second of grabs shows it gone; a click it did not take is given again.
    platform::Surface away;
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(Xdotool(MoveTo(left + 7, 32) + "sleep 0.3 click 1 " + OffThePage()));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs / 3);
      int gone = 0;
      away = GrabUntil([&](const platform::Surface& now) {
        gone = CardPaletteAt(now, left) ? 0 : gone + 1;
        return gone == 5 || std::chrono::steady_clock::now() > deadline;
      });
      if (gone == 5) break;
    }
    ASSERT_FALSE(CardPaletteAt(away, left)) << "the palette of cards went away";
  }
  // The welcome window shows at every launch while its preference is on, over the whole 480 × 360
  // screen: a user closes it by its "Close this window" link (at (415, 348)), below the templates
  // and the recent sketchbooks. Its right pane's cream background at (260, 228) tells that it is there.
  void PutTheWelcomeAway(int screenWidth, int screenHeight, bool firstRun) {
    constexpr int kPaneX = 260, kPaneY = 228;
    constexpr std::uint32_t kPaneCream = 0xFFFBF8F1u;
    // A first run shows the welcome once the work left for after ready is done; on a loaded machine
    // that work may keep the screen still for longer than Still waits, so wait for the pane itself.
    const platform::Surface settled = firstRun ? GrabUntil([&](const platform::Surface& now) {
      return now.width() == screenWidth && now.pixel(kPaneX, kPaneY) == kPaneCream;
    })
                                               : Still(screenWidth);
    if (settled.empty() || settled.pixel(kPaneX, kPaneY) != kPaneCream) return;
    ASSERT_EQ(screenWidth * 1000 + screenHeight, 480'360) << "the welcome's link is known on 480 × 360 only";
    platform::Surface away;
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(Xdotool(MoveTo(415, 348) + "sleep 0.3 click 1 " + OffThePage()));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs / 3);
      away = GrabUntil([&](const platform::Surface& now) {
        return now.pixel(kPaneX, kPaneY) != kPaneCream || std::chrono::steady_clock::now() > deadline;
      });
      if (away.pixel(kPaneX, kPaneY) != kPaneCream) break;
    }
    ASSERT_NE(away.pixel(kPaneX, kPaneY), kPaneCream) << "the welcome window went away";
  }
  // The colour wheel shows over the page on a first run; a user puts it away by its close box, so
  // that the screens the tests compare show the page alone. A later run in the same home keeps
  // it away. The wheel stands left of the palette of cards, on the 480 × 360 screen every display
  // test uses at the screen's left edge, 30 % of the height down: its ring at (170, 108), its close
  // box at (27, 49).
  void PutTheWheelAway(int screenWidth, int screenHeight) {
    const int wheelX = 170, wheelY = screenHeight * 3 / 10;
    const platform::Surface settled = Still(screenWidth);
    if (settled.empty() || settled.pixel(wheelX, wheelY) == 0xFFFFFFFFu) return;  // the page there
    ASSERT_EQ(screenWidth * 1000 + screenHeight, 480'360)
        << "the wheel's close box is known on 480 × 360 only";
    // On a loaded machine the wheel may still be fading in when the first click comes, and a
    // palette that is not wholly shown takes no clicks: as a user would, click again.
    platform::Surface away;
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(Xdotool(MoveTo(27, 49) + "sleep 0.3 click 1 " + OffThePage()));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs / 3);
      away = GrabUntil([&](const platform::Surface& now) {
        return now.pixel(wheelX, wheelY) == 0xFFFFFFFFu || std::chrono::steady_clock::now() > deadline;
      });
      // A fade-out takes well under a second: a wheel still there after ten took no click.
      if (away.pixel(wheelX, wheelY) == 0xFFFFFFFFu) break;
    }
    ASSERT_EQ(away.pixel(wheelX, wheelY), 0xFFFFFFFFu) << "the wheel went away";
  }
  bool FindWindow() {
    window = FindProgramWindow(program.pid);
    return window != 0;
  }
  void TearDown() override {
    if (program.pid > 0) {
      kill(program.pid, SIGTERM);
      EXPECT_EQ(WaitForExit(), 0) << output;
    }
    if (display) XCloseDisplay(display);
  }
  // Waits for the program to end, up to the guard; its exit code (-2: it did not end). What it
  // wrote is in `output`.
  int WaitForExit() {
    const int code = waitExitWithin(program.pid, kGuardMs);
    output += readUntil(program.out, "\x01");
    close(program.out);
    program.pid = -1;
    return code;
  }
  bool Running() const { return program.pid > 0 && waitpid(program.pid, nullptr, WNOHANG) == 0; }
  // xdotool's commands, one run, on the program's window.
  bool Xdotool(const std::string& commands) { return Shell("xdotool " + commands); }
  // A move to a point of the window.
  std::string MoveTo(int x, int y) {
    return "mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
           std::to_string(y) + " ";
  }
  // The pointer onto the menu bar, off the page: the brush ghost that follows the pointer over
  // the page goes with it, so that the screens compared show the page alone.
  std::string OffThePage() { return "sleep 0.1 " + MoveTo(200, 4) + "sleep 0.2 "; }
  // The window's pixels; a window gone since it was found is looked for again once.
  platform::Surface Grab() {
    platform::Surface surface = ondisplay::Grab(display, window);
    if (surface.empty() && Running() && FindWindow()) surface = ondisplay::Grab(display, window);
    return surface;
  }
  template <typename Done>
  platform::Surface GrabUntil(Done done) {
    return ondisplay::GrabUntil([this] { return Grab(); }, done);
  }

  TempDataHome home;
  Display* display = nullptr;
  Program program;
  Window window = 0;
  std::string output;
};

}  // namespace ondisplay
