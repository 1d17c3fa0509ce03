/*
 * Runs the choice of a backend from end to end: environment variables become options through a
 * lookup function, options yield a video driver, a start-up notice and an opened backend, and a
 * headless screen is saved as a picture and read back. Most cases are rows of a table holding a
 * small map that stands in for the process environment, so no test sets or reads real variables. A
 * refused setting is expected to give empty options together with an error text.
 */
#include "platform/backends/BackendFactory.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/Png.h"

#include "ScratchRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(BackendOptions, ChosenFromTheEnvironment) {
  using Env = std::map<std::string, std::string>;
  // One row per environment. In rows whose backend is nullptr the width and height are not
  // compared, so their zeros are only fillers.
  struct Case {
    Env env;
    const char* backend;  // nullptr: an error
    int width, height;
  } cases[] = {
      {{}, "headless", 1440, 900},
      {{{"DISPLAY", ":0"}}, "sdl", 1440, 900},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, "sdl", 1440, 900},
      {{{"DISPLAY", ""}}, "headless", 1440, 900},
      {{{"DISPLAY", ":0"}, {"JOTTERINE_BACKEND", "headless"}}, "headless", 1440, 900},
      {{{"JOTTERINE_BACKEND", "sdl"}}, "sdl", 1440, 900},
      {{{"JOTTERINE_BACKEND", "cocoa"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "800x600"}}, "headless", 800, 600},
      {{{"JOTTERINE_SCREEN", "64X48"}}, "headless", 64, 48},
      {{{"JOTTERINE_SCREEN", "800"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "800x"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "x600"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "0x600"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "-8x600"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "800x600x2"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "99999x600"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", " 800x600"}}, nullptr, 0, 0},
      // Sides up to 8192: a larger screen takes gigabytes and seconds a frame.
      {{{"JOTTERINE_SCREEN", "8192x8192"}}, "headless", 8192, 8192},
      {{{"JOTTERINE_SCREEN", "1x8192"}}, "headless", 1, 8192},
      {{{"JOTTERINE_SCREEN", "8193x600"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "800x8193"}}, nullptr, 0, 0},
      {{{"JOTTERINE_SCREEN", "16384x16384"}}, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    // An absent variable gives nullptr while one set to nothing gives "", as getenv does; the row
    // with an empty DISPLAY needs that difference and still expects headless. The returned pointer
    // refers to a string inside c.env, which outlives the call.
    const auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string error;
    const auto options = backendOptionsFromEnvironment(lookup, error);
    std::string label;
    // The row's settings are joined into a label, as every row reports from the same source lines
    // and a failure would not tell which one broke.
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
    // A refused row ends here, because the options are empty and must not be dereferenced below.
    if (!c.backend) {
      EXPECT_FALSE(options) << label;
      EXPECT_FALSE(error.empty()) << label;
      continue;
    }
    ASSERT_TRUE(options) << label << error;
    EXPECT_EQ(options->name, c.backend) << label;
    EXPECT_EQ(options->width, c.width) << label;
    EXPECT_EQ(options->height, c.height) << label;
  }
}

// Every refused size gets the one message that says what a size must be.
TEST(BackendOptions, EveryBadScreenSizeGetsTheSameClearMessage) {
  // Each size fails in its own way: no number at all, a zero side, one side just past the limit,
  // both sides past it, and a third part.
  for (const char* size : {"big", "0x600", "8193x600", "16384x16384", "800x600x2"}) {
    std::string error;
    const auto lookup = [&](const char* name) -> const char* {
      return std::string(name) == "JOTTERINE_SCREEN" ? size : nullptr;
    };
    EXPECT_FALSE(backendOptionsFromEnvironment(lookup, error));
    // The whole text is compared, including the refused value in quotes, so a change of the
    // wording or of the limit 8192 has to be made here too.
    EXPECT_EQ(error, std::string("JOTTERINE_SCREEN is \"") + size +
                         "\"; it must be WIDTHxHEIGHT, e.g. 1440x900, each side 1 to 8192");
  }
}

using Env = std::map<std::string, std::string>;

// The options the environment `env` gives (empty with `error` when it asks for something wrong).
std::optional<BackendOptions> OptionsFor(const Env& env, std::string& error) {
  const auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  return backendOptionsFromEnvironment(lookup, error);
}

std::string Label(const Env& env) {
  std::string label;
  for (const auto& [k, v] : env) label += k + "=" + v + " ";
  return label;
}

// SDL tries only the video driver of the display named: another one's complaints would join the
// one line that says a display cannot be reached.
TEST(BackendOptions, TheVideoDriverFollowsTheDisplayVariable) {
  // An empty driver means that none is named, which is expected when both displays are set, when
  // SDL_VIDEODRIVER is already given and when there is no display. An empty WAYLAND_DISPLAY counts
  // as unset, so DISPLAY alone still gives x11.
  struct Case {
    Env env;
    const char* driver;
  } cases[] = {
      {{{"DISPLAY", ":0"}}, "x11"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, ""},  // SDL's own order
      {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "wayland"}}, ""},    // the user's choice stands
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}, "x11"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = OptionsFor(c.env, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->videoDriver, c.driver) << Label(c.env);
  }
}

// A run without a window says why it has none and how to stop it, in one line.
TEST(BackendOptions, AHeadlessRunSaysWhyAndHowToStopIt) {
  struct Case {
    Env env;
    const char* why;
  } cases[] = {
      {{}, "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{{"DISPLAY", ":0"}, {"JOTTERINE_BACKEND", "headless"}}, "as JOTTERINE_BACKEND asks"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = OptionsFor(c.env, error);
    ASSERT_TRUE(options) << error;
    const std::string notice = headlessNotice(*options);
    // Searching backwards from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(notice.rfind("jotterine: running headless", 0), 0u) << notice;
    EXPECT_NE(notice.find(c.why), std::string::npos) << notice;
    EXPECT_NE(notice.find("Ctrl+C or SIGTERM stops it"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  }
}

// The options are built by hand and the name keeps its default, which is expected to open the
// headless backend. The name is then replaced by an unknown one, which must give no backend.
TEST(BackendOptions, HeadlessOpensWithTheAskedScreenSize) {
  std::string error;
  BackendOptions options;
  options.width = 320;
  options.height = 200;
  auto backend = openBackend(options, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_STREQ(backend->name(), "headless");
  EXPECT_EQ(backend->screen().width(), 320);
  EXPECT_EQ(backend->screen().height(), 200);
  options.name = "nothing";
  EXPECT_FALSE(openBackend(options, error));
}

TEST(HeadlessScreen, SavesTheComposedScreenAsPng) {
  HeadlessBackend backend(40, 30);
  // The window covers 10 to 14 in both directions and is filled with opaque red, so (12, 12) lies
  // inside it and (0, 0) shows the bare desktop.
  backend.screen().createWindow(WindowLayer::Document, "doc", {10, 10, 5, 5}).surface().fill(0xFFFF0000);
  // The process id keeps test processes that run at the same time from writing to the same
  // picture.
  const std::string path =
      (ScratchRoot() / ("headless-screen-" + std::to_string(::getpid()) + ".png")).string();
  // A failed ASSERT returns from the test at once, so the file is removed by a destructor. The
  // error_code form of remove does not throw when the picture was never written.
  struct RemoveAtEnd {
    std::string path;
    ~RemoveAtEnd() {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  } removeAtEnd{path};
  std::string error;
  ASSERT_TRUE(backend.saveScreen(path, error)) << error;
  const Surface saved = readPng(path, error);
  ASSERT_FALSE(saved.empty()) << error;
  EXPECT_EQ(saved.pixel(12, 12), 0xFFFF0000u);
  EXPECT_EQ(saved.pixel(0, 0), Screen::kDefaultDesktopColor);
}

}  // namespace
}  // namespace platform
