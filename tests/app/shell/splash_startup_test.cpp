// The splash during start-up: it shows once the name tables are read, floats centred above the
// start-up screen while the later steps run, and is gone, window and all, before the interface
// takes events, so that nothing of it reaches the first screens. (In a fresh data home the
// missing paper library's alert closes it early, as any start-up alert does.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "TestPaths.h"
#include "app/Quit.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "app/base/AppContext.h"
#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Window.h"
#include "plugins/PluginShellHooks.h"
#include "workspace/SplashScreen.h"

namespace {

// What one start-up step left of the splash.
struct SplashAfter {
  std::string step;
  bool shown = false;
  bool drawn = false;  // its pictures read and its pixels drawn
};

TEST(SplashAtStartUp, ShowsFromTheNameTablesToTheWorkspaceInterfaceAndLeavesNoWindow) {
  finalize_application(false);
  setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
  TempDataHome home;
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  context.backend = std::make_unique<platform::HeadlessBackend>(1440, 900);
  platform::Screen& screen = context.backend->screen();
  platform::WindowId splashWindow{};

  std::vector<SplashAfter> seen;
  std::string error, failed;
  for (const auto& steps : {app::firstSteps(), app::startupSteps()}) {
    for (const app::StartupStep& step : steps) {
      if (!failed.empty() || std::string(step.name) == "platform") continue;
      if (!step.run(context, error)) failed = std::string(step.name) + ": " + error;
      const CSplashScreen* splash = current_splash_screen();
      seen.push_back({step.name, splash && splash->window() && splash->window()->visible(),
                      splash && (splash->image() || (splash->window() && !splash->window()->paintOwed()))});
      if (std::string(step.name) == "splash screen") {
        ASSERT_NE(splash, nullptr) << "the shipped splash shows";
        ASSERT_NE(splash->window(), nullptr);
        splashWindow = splash->window()->id();
        const platform::Rect frame = splash->window()->bounds();
        EXPECT_EQ(frame.x, (screen.width() - frame.width) / 2) << "centred across";
        EXPECT_EQ(frame.y, (screen.height() - frame.height) / 2) << "centred down";
        EXPECT_EQ(splash->window()->layer(), platform::WindowLayer::Modal) << "above documents and palettes";
        EXPECT_EQ(splash->textItem(CBrandedWindow::kMajorMessage).text, L"Starting\u2026");
        EXPECT_EQ(splash->textItem(CBrandedWindow::kMinorMessage).text, L"");
      }
    }
  }
  ASSERT_EQ(failed, "");

  // Shown from its own step on (an alert on the way closes it early), never once the workspace
  // interface is up.
  bool reached = false, gone = false;
  for (const SplashAfter& after : seen) {
    reached = reached || after.step == "splash screen";
    gone = gone || after.step == "splash screen gone";
    if (!reached || gone) {
      EXPECT_FALSE(after.shown) << "after " << after.step;
    } else if (after.step == "splash screen") {
      EXPECT_TRUE(after.shown);
    }
    // Nobody reads the headless screen while it shows: its pictures are never read.
    EXPECT_FALSE(after.drawn) << "after " << after.step;
  }
  EXPECT_TRUE(gone) << "the splash has a step that removes it";
  EXPECT_EQ(current_splash_screen(), nullptr);
  EXPECT_EQ(screen.find(splashWindow), nullptr) << "the splash's window outlived it";

  app::shutDownSubsystems();
  finalize_application(false);
  unsetenv("JOTTERINE_RESOURCES");
}

// The plug-in host's splash slot, filled when the plug-ins start, while the splash shows: it
// writes the plug-in's two texts (UTF-8) into the splash, an empty one keeping what showed; with
// the splash gone it does nothing.
TEST(SplashAtStartUp, ThePlugInHostsSlotWritesTheSplashsMessages) {
  finalize_application(false);
  setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
  TempDataHome home;
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  context.backend = std::make_unique<platform::HeadlessBackend>(1440, 900);
  auto major = [] { return current_splash_screen()->textItem(CBrandedWindow::kMajorMessage).text; };
  auto minor = [] { return current_splash_screen()->textItem(CBrandedWindow::kMinorMessage).text; };
  const struct {
    const char* first;
    const char* second;
    std::wstring major, minor;
  } calls[] = {
      {"Loading plug-ins", "Aquarelle \u2013 lavis", L"Loading plug-ins", L"Aquarelle \u2013 lavis"},
      {"", "Brushes", L"Loading plug-ins", L"Brushes"},
      {"Reading papers", "", L"Reading papers", L"Brushes"},
      {"", "", L"Reading papers", L"Brushes"},
      {nullptr, nullptr, L"Reading papers", L"Brushes"},
  };
  std::string error, failed;
  bool checked = false;
  for (const auto& steps : {app::firstSteps(), app::startupSteps()}) {
    for (const app::StartupStep& step : steps) {
      if (!failed.empty() || std::string(step.name) == "platform") continue;
      if (!step.run(context, error)) failed = std::string(step.name) + ": " + error;
      if (std::string(step.name) == "plug-ins") {
        ASSERT_NE(current_splash_screen(), nullptr) << "the splash shows while the plug-ins start";
        ASSERT_NE(plugin_shell_hooks().set_splash_info, nullptr);
        for (const auto& call : calls) {
          plugin_shell_hooks().set_splash_info(call.first, call.second);
          EXPECT_EQ(major(), call.major) << (call.first ? call.first : "null");
          EXPECT_EQ(minor(), call.minor) << (call.second ? call.second : "null");
        }
        checked = true;
      }
    }
  }
  ASSERT_EQ(failed, "");
  EXPECT_TRUE(checked) << "a step starts the plug-ins";
  ASSERT_EQ(current_splash_screen(), nullptr);
  plugin_shell_hooks().set_splash_info("After", "start-up");  // nothing to write into
  EXPECT_EQ(current_splash_screen(), nullptr);

  app::shutDownSubsystems();
  finalize_application(false);
  unsetenv("JOTTERINE_RESOURCES");
}

}  // namespace
