// The subsystem table: the two start-up lists come from it in its order, its
// failure codes have their messages, and each kind of hook runs for every row
// that has one.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/prefs/PrefsRecords.h"
#include "app/dialogs/StringTableIds.h"
#include "app/Subsystems.h"

namespace app {
namespace {

std::vector<std::string> Names(std::span<const StartupStep> steps) {
  std::vector<std::string> names;
  for (const StartupStep& step : steps) names.emplace_back(step.name);
  return names;
}

TEST(SubsystemTable, StartUpListsAreItsRowsInOrder) {
  std::vector<std::string> init1, init2;
  std::set<std::string> unique;
  for (const Subsystem& row : subsystems()) {
    ASSERT_NE(row.start.name, nullptr);
    EXPECT_NE(row.start.run, nullptr) << row.start.name;
    EXPECT_TRUE(unique.insert(row.start.name).second) << row.start.name << " is in the table twice";
    (row.phase == StartPhase::Init1 ? init1 : init2).emplace_back(row.start.name);
  }
  EXPECT_EQ(Names(firstSteps()), init1);
  EXPECT_EQ(Names(startupSteps()), init2);
  for (std::size_t i = 0; i < startupSteps().size(); ++i)
    EXPECT_EQ(startupSteps()[i].failureCode, subsystems()[init1.size() + i].start.failureCode) << init2[i];
}

// What a step needs must be up before it.
TEST(SubsystemTable, StepsComeAfterWhatTheyNeed) {
  const std::vector<std::string> order = Names(startupSteps());
  auto at = [&](const char* name) {
    const auto it = std::find(order.begin(), order.end(), name);
    EXPECT_NE(it, order.end()) << name;
    return it - order.begin();
  };
  struct Need {
    const char* first;
    const char* then;
  } needs[] = {
      {"contents manager", "workspace files"},  // the settings file is in the contents folder
      {"contents manager", "workspace preferences"},
      {"raster callbacks", "raster engine"},       // errors while starting are reported
      {"raster engine", "workspace preferences"},  // reading the preferences pushes the engine's settings
      {"workspace preferences", "interface"},
      {"document display", "raster engine"},       // at quit the display's scratch tiles go back first
      {"workspace preferences", "start brushes"},  // the preferences name the brush library
      {"brush system", "start brushes"},
  };
  for (const Need& need : needs) EXPECT_LT(at(need.first), at(need.then)) << need.first << " / " << need.then;
}

// The start-up steps that the program shares with the classic sequence run in its order, from the
// brush engine to the application loaded; the program's own steps sit between them. Two steps of
// the classic list are split: the remembered folders are seeded early but read once the
// workspace's settings are open, and the fonts are made early but given back where they always were.
TEST(SubsystemTable, TheSharedStepsRunInTheClassicOrder) {
  const char* const classic[] = {
      "brush engine",
      "contents manager",
      "localized resources",
      "splash screen",
      "saved folders",
      "translation table",
      "utilities",
      "outline fonts",
      "compositing",
      "workspace files",
      "early events",
      "raster callbacks",
      "document reader",
      "picture model",
      "selection paths",
      "brush system",
      "script parser",
      "magic wand",
      "raster engine",
      "workspace preferences",
      "menus",
      "cubic tables",
      "art materials",
      "data sources",
      "colour-mix tables",
      "interface description",
      "framework initializers",
      "plug-ins",
      "workspace interface",
      "splash screen gone",
      "interface",
      "vector shapes",
      "shape rendering",
      "tablet",
      "spooler",
      "selector window",
      "workspace presets",
      "sketchbook",
      "application loaded",
  };
  const std::vector<std::string> order = Names(startupSteps());
  std::ptrdiff_t last = -1;
  for (const char* name : classic) {
    const auto it = std::find(order.begin(), order.end(), name);
    ASSERT_NE(it, order.end()) << name;
    EXPECT_GT(it - order.begin(), last) << name << " runs before a step that comes before it";
    last = it - order.begin();
  }
  auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_LT(at("workspace files"), at("saved folder locations")) << "they are read from the settings";
  EXPECT_LT(at("outline fonts kept"), at("workspace interface")) << "the quit order of the fonts";
}

TEST(SubsystemTable, EveryFailureCodeIsAStartUpMessage) {
  std::set<short> messages;
  for (const StringTableEntry& entry : stringTableEntries())
    if (entry.list == kStartupMessages) messages.insert(entry.entry);
  for (const Subsystem& row : subsystems()) {
    if (row.start.failureCode == 0) continue;
    EXPECT_EQ(row.phase, StartPhase::Init2) << row.start.name << ": main_init1 shows no message";
    EXPECT_TRUE(messages.count(row.start.failureCode)) << row.start.name;
  }
}

// Hooks of test rows record that they ran.
std::vector<std::string> gRan;
bool Start(AppContext&, std::string&) { return true; }
bool IdleMore(const IdlePass& pass) {
  gRan.push_back(pass.backgroundWork ? "idle more (background)" : "idle more");
  return true;
}
bool IdleDone(const IdlePass&) {
  gRan.push_back("idle done");
  return false;
}
void Push(const prefs_record& prefs) { gRan.push_back("push " + std::to_string(prefs.units)); }
bool SaveFails() {
  gRan.push_back("save fails");
  return false;
}
bool SaveWorks() {
  gRan.push_back("save works");
  return true;
}
void ShutA() { gRan.push_back("shut a"); }
void ShutB() { gRan.push_back("shut b"); }

constexpr Subsystem kRows[] = {
    {StartPhase::Init2, {"a", Start}, {IdleDone, Push, SaveFails, ShutA}},
    {StartPhase::Init2, {"b", Start}},
    {StartPhase::Init2, {"c", Start}, {.idle = IdleMore, .save = SaveWorks, .shutDown = ShutB}},
};

TEST(SubsystemTable, HooksRunForEveryRowInOrder) {
  struct Case {
    const char* what;
    std::span<const Subsystem> rows;
    bool (*run)(std::span<const Subsystem> rows);
    bool result;
    std::vector<std::string> ran;
  } cases[] = {
      {"idle",
       kRows,
       [](auto rows) { return runIdleTasks({.backgroundWork = true}, rows); },
       true,
       {"idle done", "idle more (background)"}},
      {"idle, none waits",
       std::span(kRows).first(2),
       [](auto rows) { return runIdleTasks({}, rows); },
       false,
       {"idle done"}},
      {"settings",
       kRows,
       [](auto rows) {
         prefs_record prefs;
         prefs.units = 3;
         pushSettings(prefs, rows);
         return true;
       },
       true,
       {"push 3"}},
      // A failed save keeps none of the others from being written.
      {"save", kRows, [](auto rows) { return saveSubsystems(rows); }, false, {"save fails", "save works"}},
      {"save, all work",
       std::span(kRows).last(1),
       [](auto rows) { return saveSubsystems(rows); },
       true,
       {"save works"}},
      {"shut down",
       kRows,
       [](auto rows) {
         shutDownSubsystems(rows);
         return true;
       },
       true,
       {"shut a", "shut b"}},
  };
  for (const Case& c : cases) {
    gRan.clear();
    EXPECT_EQ(c.run(c.rows), c.result) << c.what;
    EXPECT_EQ(gRan, c.ran) << c.what;
  }
}

}  // namespace
}  // namespace app
