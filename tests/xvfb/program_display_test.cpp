// The real program and the display: one that does not exist is said in a
// line and ends the run; a start-up alert on a real display gives way to
// SIGTERM.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramOnDisplay.h"
#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "TestPaths.h"

namespace {

// An alert drawn in the window; before it the window is one flat colour.
bool ShowsMoreThanOneColour(const platform::Surface& window) {
  for (int y = 0; y < window.height(); ++y)
    for (int x = 0; x < window.width(); ++x)
      if (window.pixel(x, y) != window.pixel(0, 0)) return true;
  return false;
}

// Long enough for a slow machine, far below a program that never ends.
constexpr int kExitGuardMs = 20'000;

std::vector<std::string> homeEnv(const TempDataHome& home) {
  return {"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
          "JOTTERINE_SCREEN=640x400"};
}

TEST(ProgramDisplay, ADisplayThatDoesNotExistIsSaidAndTheRunEnds) {
  TempDataHome home;
  // With and without the backend asked for: DISPLAY alone chooses SDL.
  for (const char* backend : {"JOTTERINE_BACKEND=sdl", "JOTTERINE_UNSET=1"}) {
    std::vector<std::string> env = homeEnv(home);
    // Without a session of its own: a driver other than the display's would complain of that too.
    env.insert(env.end(), {"DISPLAY=:4093", backend, "XDG_RUNTIME_DIR="});
    Program p = start(env);
    ASSERT_GT(p.pid, 0);
    const int code = waitExitWithin(p.pid, kExitGuardMs);
    const std::string output = readUntil(p.out, "\x01");
    close(p.out);
    EXPECT_EQ(code, 1) << backend << "\n" << output;
    EXPECT_EQ(output.rfind("jotterine: cannot start (platform): cannot reach the display \":4093\"", 0), 0u)
        << output;
    EXPECT_NE(output.find("JOTTERINE_BACKEND=headless runs without a display"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line:\n" << output;
  }
}

TEST(ProgramDisplay, SigtermEndsAStartUpAlert) {
  TempDataHome home;
  // A resource folder whose localized file is missing: start-up stops with an alert.
  const std::string resources = home.root() + "/resources";
  std::filesystem::create_directories(resources + "/locale/en");
  std::filesystem::copy_file(BinaryDir() + "/resources/Jotterine.rsrc", resources + "/Jotterine.rsrc");
  std::ofstream(resources + "/locale/en/StringData.xml")
      << "<strings><category key=\"Str#\"/><string key=\"3_67\" value=\"Missing.rsrc\"/></strings>";
  const char* display = std::getenv("DISPLAY");
  std::vector<std::string> env = homeEnv(home);
  env.insert(env.end(), {std::string("DISPLAY=") + display, "JOTTERINE_BACKEND=sdl",
                         "JOTTERINE_RESOURCES=" + resources, "LANG=C", "SDL_VIDEODRIVER=x11"});
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  Program p = start(env);
  ASSERT_GT(p.pid, 0);
  // The window comes up after the quit signals are ours (a fixed wait sent SIGTERM before that on
  // a loaded machine), and the alert is drawn in it: the signal goes once it shows. The failed
  // step's line is said only when its alert has ended, so it cannot be waited for.
  const Window window = ondisplay::FindProgramWindow(p.pid);
  const bool alertDrawn =
      window != 0 && ShowsMoreThanOneColour(ondisplay::GrabUntil([&] { return ondisplay::Grab(x, window); },
                                                                 ShowsMoreThanOneColour));
  XCloseDisplay(x);
  const bool running = waitpid(p.pid, nullptr, WNOHANG) == 0;
  if (!alertDrawn || !running) {
    if (running) kill(p.pid, SIGKILL);
    waitExit(p.pid);
    FAIL() << "no alert came up: " << readUntil(p.out, "\x01");
  }
  kill(p.pid, SIGTERM);
  const int code = waitExitWithin(p.pid, kExitGuardMs);
  const std::string output = readUntil(p.out, "\x01");
  close(p.out);
  EXPECT_EQ(code, 1) << output;  // start-up did not finish
  EXPECT_NE(output.find("cannot start (localized resources)"), std::string::npos) << output;
}

}  // namespace
