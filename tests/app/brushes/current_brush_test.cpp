// The current preset brush: its index selects the preset's variant of the "Scrivelle" category of
// the shipped library, once per change, nothing outside 0 to 10; and it persists, so that the
// next start selects the preset the last run quit with.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/Quit.h"
#include "app/Subsystems.h"
#include "app/base/AppContext.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/backends/HeadlessBackend.h"

namespace app {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the variables the starts below set back as they were.
class RestoredEnvironment {
 public:
  RestoredEnvironment() {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_[name] = value;
  }
  ~RestoredEnvironment() {
    for (const char* name : kNames) {
      const auto it = saved_.find(name);
      if (it == saved_.end()) unsetenv(name);
      else setenv(name, it->second.c_str(), 1);
    }
  }

 private:
  static constexpr const char* kNames[] = {"JOT_PRESET_BRUSH_HOME", "XDG_DATA_HOME",
                                           "XDG_CONFIG_HOME",       "HOME",
                                           "JOTTERINE_RESOURCES",   "JOTTERINE_NO_ALERTS"};
  std::map<std::string, std::string> saved_;
};

// The user's folders of the starts below. Each start runs in a fresh copy of this test program,
// which runs the case again up to the start: the folder is named once, by the first copy, and
// handed on in the environment.
std::string SharedHome() {
  const char* kVariable = "JOT_PRESET_BRUSH_HOME";
  if (const char* home = std::getenv(kVariable)) return home;
  std::string pattern = (ScratchRoot() / "jot-preset-XXXXXX").string();
  const std::string home = ::mkdtemp(pattern.data());
  setenv(kVariable, home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("HOME", (home + "/home").c_str(), 1);  // the sketchbook's Documents
  setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
  setenv("JOTTERINE_NO_ALERTS", "1", 1);
  return home;
}

// What a start found wrong, one line each.
std::string Check(bool ok, const std::string& what) { return ok ? std::string() : what + "\n"; }

// Starts the program in this process as jotterine starts (the backend without a display is
// ours), runs `during` once it is up, and quits as at any quit; exits with what `during` found
// wrong on standard error.
[[noreturn]] void StartRunAndQuit(const std::function<std::string()>& during) {
  AppContext context;
  context.backend = std::make_unique<platform::HeadlessBackend>(320, 200);
  std::string error, problems;
  for (const auto& steps : {firstSteps(), startupSteps()}) {
    for (const StartupStep& step : steps) {
      if (!problems.empty() || std::string(step.name) == "platform") continue;
      if (!step.run(context, error)) problems = std::string(step.name) + ": " + error + "\n";
    }
  }
  if (problems.empty()) problems = during();
  shutDownSubsystems();
  finalize_application(false);
  std::fputs(problems.c_str(), stderr);
  std::_Exit(problems.empty() ? 0 : 1);
}

int& Selections() {
  static int count = 0;
  return count;
}

// Two starts, each its own process. The first run selects the Pencil (index 3) and quits with the
// Eraser set through the source; the next start selects the Eraser, and the presets select their
// variants once per change and nothing outside 0 to 10.
TEST(PresetBrushRuns, TheNextStartSelectsThePresetTheLastRunQuitWith) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RestoredEnvironment restored;
  const std::string home = SharedHome();
  const std::string prefsFile = home + "/data/Jotterine/1.0/Default/UserPrefs.xml";  // the default workspace

  EXPECT_EXIT(StartRunAndQuit([] {
                std::string problems =
                    Check(installed_category == "Scrivelle", "category " + installed_category);
                problems += Check(installed_variant == "Pencil", "first run: " + installed_variant);
                problems += Check(DataSourceCurrentBrush::getInstance().getCurrentBrush() == kQuillardPencil,
                                  "first run: not the index 3");
                DataSourceCurrentBrush::setCurrentBrush(kQuillardEraser);
                return problems;
              }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_NE(ReadText(prefsFile).find("<datasource name=\"current-brush\">9</datasource>"), std::string::npos)
      << ReadText(prefsFile);

  EXPECT_EXIT(
      StartRunAndQuit([] {
        std::string problems = Check(installed_variant == "Eraser", "second start: " + installed_variant);
        variant_switch_hooks().reset_interface = [] { ++Selections(); };
        DataSourceCurrentBrush::setCurrentBrush(kQuillardMarker);
        problems += Check(installed_variant == "Marker", "Marker: " + installed_variant);
        problems += Check(Selections() == 1, "Marker: selections " + std::to_string(Selections()));
        DataSourceCurrentBrush::setCurrentBrush(kQuillardMarker);  // unchanged: no selection
        problems += Check(Selections() == 1, "Marker again: selections " + std::to_string(Selections()));
        for (short index : {short(11), short(-1), short(kQuillardNoBrush)}) {
          DataSourceCurrentBrush::setCurrentBrush(static_cast<eQuillardBrushes>(index));
          problems += Check(DataSourceCurrentBrush::getInstance().getCurrentBrush() == index,
                            "index " + std::to_string(index) + " not kept");
        }
        problems += Check(installed_variant == "Marker" && Selections() == 1, "an index outside selected");
        const struct {
          eQuillardBrushes index;
          const char* variant;
        } presets[] = {
            {kQuillardOil, "Oil"},
            {kQuillardAcrylic, "Acrylic"},
            {kQuillardWatercolor, "Watercolor"},
            {kQuillardPencil, "Pencil"},
            {kQuillardChalk, "Chalk"},
            {kQuillardPen, "Pen"},
            {kQuillardCalligraphy, "Calligraphy"},
            {kQuillardMarker, "Marker"},
            {kQuillardAirbrush, "Airbrush"},
            {kQuillardEraser, "Eraser"},
            {kQuillardBlender, "Blender"},
        };
        for (const auto& p : presets) {
          DataSourceCurrentBrush::setCurrentBrush(p.index);
          problems +=
              Check(installed_variant == p.variant, std::string(p.variant) + ": " + installed_variant);
        }
        return problems;
      }),
      ::testing::ExitedWithCode(0), "");
  // The run quit with the Blender.
  EXPECT_NE(ReadText(prefsFile).find("<datasource name=\"current-brush\">10</datasource>"), std::string::npos)
      << ReadText(prefsFile);

  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

}  // namespace
}  // namespace app
