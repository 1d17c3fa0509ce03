#include "platform/BackendFactory.h"
#include "platform/HeadlessBackend.h"
#include "platform/Png.h"

#include "ScratchRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace platform {
namespace {

TEST(BackendOptions, ChosenFromTheEnvironment) {
  using Env = std::map<std::string, std::string>;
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
    const auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string error;
    const auto options = backendOptionsFromEnvironment(lookup, error);
    std::string label;
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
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
  for (const char* size : {"big", "0x600", "8193x600", "16384x16384", "800x600x2"}) {
    std::string error;
    const auto lookup = [&](const char* name) -> const char* {
      return std::string(name) == "JOTTERINE_SCREEN" ? size : nullptr;
    };
    EXPECT_FALSE(backendOptionsFromEnvironment(lookup, error));
    EXPECT_EQ(error, std::string("JOTTERINE_SCREEN is \"") + size +
                         "\"; it must be WIDTHxHEIGHT, e.g. 1440x900, each side 1 to 8192");
  }
}

TEST(BackendOptions, HeadlessOpensWithTheAskedScreenSize) {
  std::string error;
  auto backend = openBackend({"headless", 320, 200}, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_STREQ(backend->name(), "headless");
  EXPECT_EQ(backend->screen().width(), 320);
  EXPECT_EQ(backend->screen().height(), 200);
  EXPECT_FALSE(openBackend({"nothing", 10, 10}, error));
}

TEST(HeadlessScreen, SavesTheComposedScreenAsPng) {
  HeadlessBackend backend(40, 30);
  backend.screen().createWindow(WindowLayer::Document, "doc", {10, 10, 5, 5}).surface().fill(0xFFFF0000);
  const std::string path =
      (ScratchRoot() / ("headless-screen-" + std::to_string(::getpid()) + ".png")).string();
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
