// The real program on a real X display: the in-process test's mouse stroke, painted by xdotool on
// jotterine's SDL window, reads back from the window like that test's reference; Ctrl+Z brings back
// the window as it was before the stroke.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "app/StrokePath.h"
#include "platform/ImageCompare.h"
#include "platform/Png.h"
#include "TestPaths.h"

namespace {

using namespace strokepath;

// Long enough for a slow machine, far below a program that never ends.
constexpr int kGuardMs = 30'000;
// As the in-process test: rounding in a dab's coverage, not a misplaced or missing dab.
constexpr int kTolerance = 8;
// A pointer resting between two samples longer than the brush tool waits makes it lay what it
// holds at once. xdotool's pauses are shorter, but on a loaded machine some may stretch so, and
// a few dabs then land a pixel away (about 80 of the stroke's 2000 pixels when every pause does);
// a missing, doubled or misplaced stroke differs in far more.
constexpr std::size_t kRestedDabPixels = 150;
const std::string kMouseReference = TestDataDir() + "/mouse-stroke.png";

// Runs a shell command; its standard output, and whether it exited with 0.
bool Shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[256];
  std::string text;
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  if (output) *output = text;
  return pclose(pipe) == 0;
}

// The window's pixels as the X server holds them (24-bit TrueColor), opaque.
platform::Surface Grab(Display* display, Window window) {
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

bool Same(const platform::Surface& a, const platform::Surface& b, int tolerance) {
  return !a.empty() && a.width() == b.width() && a.height() == b.height() &&
         platform::countDifferingPixels(a, b, tolerance) == 0;
}

// Reads the window until `done` holds for it, up to the guard; the last picture read.
template <typename Done>
platform::Surface GrabUntil(Display* display, Window window, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  platform::Surface last;
  while (std::chrono::steady_clock::now() < deadline) {
    last = Grab(display, window);
    if (done(last)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return last;
}

class StrokeOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Shell("command -v xdotool >/dev/null")) << "xdotool is missing (packages.txt lists it)";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight);
    program = start({"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
                     std::string("DISPLAY=") + std::getenv("DISPLAY"), "JOTTERINE_BACKEND=sdl",
                     "JOTTERINE_SCREEN=" + screen, "SDL_VIDEODRIVER=x11", "LANG=C"});
    ASSERT_GT(program.pid, 0);
    std::string found;
    ASSERT_TRUE(Shell("timeout " + std::to_string(kGuardMs / 1000) +
                          " xdotool search --sync --onlyvisible --pid " + std::to_string(program.pid) +
                          " 2>/dev/null",
                      &found))
        << "no window of the program came up";
    window = Window(std::stoul(found));
  }
  void TearDown() override {
    if (program.pid > 0) {
      kill(program.pid, SIGTERM);
      const int code = waitExitWithin(program.pid, kGuardMs);
      const std::string output = readUntil(program.out, "\x01");
      close(program.out);
      EXPECT_EQ(code, 0) << output;
    }
    if (display) XCloseDisplay(display);
  }
  // xdotool's commands, one run, on the program's window.
  bool Xdotool(const std::string& commands) { return Shell("xdotool " + commands); }
  std::string MoveTo(const Sample& s) {
    return "mousemove --window " + std::to_string(window) + " " + std::to_string(ScreenX(s.h)) + " " +
           std::to_string(ScreenY(s.v)) + " ";
  }

  TempDataHome home;
  Display* display = nullptr;
  Program program;
  Window window = 0;
};

TEST_F(StrokeOnDisplay, AMouseStrokeMatchesTheReferenceAndControlZTakesItBack) {
  std::string error;
  const platform::Surface reference = platform::readPng(kMouseReference, error);
  ASSERT_FALSE(reference.empty()) << error;
  const std::vector<Sample> path = Path();

  // The start page drawn and still: the pixels under the stroke's path are the page's white.
  platform::Surface before;
  GrabUntil(display, window, [&](const platform::Surface& now) {
    const bool drawn = now.width() == kScreenWidth && now.height() == kScreenHeight &&
                       now.pixel(ScreenX(path[20].h), ScreenY(path[20].v)) == 0xFFFFFFFFu;
    const bool still = drawn && Same(now, before, 0);
    if (drawn) before = now.clone();
    return still;
  });
  ASSERT_EQ(before.width(), kScreenWidth) << "the window has the screen's size";
  ASSERT_EQ(before.height(), kScreenHeight);

  std::string stroke = MoveTo(path.front()) + "sleep 0.2 mousedown 1 ";
  for (std::size_t i = 1; i < path.size(); ++i) stroke += "sleep 0.02 " + MoveTo(path[i]);
  stroke += "sleep 0.1 mouseup 1";
  ASSERT_TRUE(Xdotool(stroke));
  // The program may still be reading the samples when xdotool is done: the reference, or a
  // stroke that no longer changes.
  platform::Surface painted;
  int unchanged = 0;
  GrabUntil(display, window, [&](const platform::Surface& now) {
    unchanged = Same(now, painted, 0) && !Same(now, before, 0) ? unchanged + 1 : 0;
    painted = now.clone();
    return Same(now, reference, kTolerance) || unchanged == 5;
  });
  const std::size_t away = platform::countDifferingPixels(painted, reference, kTolerance);
  EXPECT_LE(away, kRestedDabPixels)
      << platform::compareWithReference(painted, kMouseReference, {kTolerance, ""}).message;

  ASSERT_TRUE(Xdotool("key ctrl+z"));
  const platform::Surface undone =
      GrabUntil(display, window, [&](const platform::Surface& now) { return Same(now, before, 0); });
  EXPECT_EQ(platform::countDifferingPixels(undone, before, 0), 0u) << "Ctrl+Z brings the page back exactly";
}

}  // namespace
