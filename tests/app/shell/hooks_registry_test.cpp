// The hooks records after start-up are as their table says: every slot installed or listed as
// not built, never both. The program is started in process (a backend without a display in place
// of the platform step), then slots are planted against the table and the check must name them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TempDataHome.h"
#include "app/Quit.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "app/base/AppContext.h"
#include "app/base/ShellGlobals.h"
#include "app/hooks/HooksCheck.h"
#include "base/hooks/HooksRegistry.h"
#include "docwindow/tools/ToolHooks.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "platform/backends/HeadlessBackend.h"
#include "TestPaths.h"

namespace {

// The program started as `jotterine` starts but for the platform step (a backend without a
// display is ours); each step may be followed by `afterStep`. False, with the reason, when a step
// fails.
bool StartProgram(app::AppContext& context, const std::function<void(const char*)>& afterStep,
                  std::string& failure) {
  finalize_application(false);  // nothing left over from the cases before
  context.backend = std::make_unique<platform::HeadlessBackend>(800, 600);
  std::string error;
  for (const auto& steps : {app::firstSteps(), app::startupSteps()}) {
    for (const app::StartupStep& step : steps) {
      if (std::string(step.name) == "platform") continue;
      if (!step.run(context, error)) {
        failure = std::string(step.name) + ": " + error;
        return false;
      }
      afterStep(step.name);
    }
  }
  return true;
}

void StopProgram() {
  app::shutDownSubsystems();
  finalize_application(false);
  gDoneTessary = were_done = can_quit = false;
}

// The resources and user folders a started program reads.
class ProgramFolders {
 public:
  ProgramFolders() { setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1); }
  ~ProgramFolders() { unsetenv("JOTTERINE_RESOURCES"); }

 private:
  TempDataHome home_;
};

class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    started = StartProgram(
        context, [](const char*) {}, failure);
    ASSERT_TRUE(started) << failure << " (the last step names any slot that is out of the table)";
  }
  void TearDown() override {
    if (started) StopProgram();
  }

  ProgramFolders folders;
  app::AppContext context;
  bool started = false;
};

// From empty records, each start-up row fills the records the table gives it, completely.
TEST(HooksRegistry, EachRecordIsFilledByItsOwnStartUpRow) {
  ProgramFolders folders;
  app::EmptiedHooks emptied;
  app::AppContext context;
  std::set<std::string> rowsWithRecords;
  for (const hooks_registry::Record& record : hooks_registry::kRecords)
    rowsWithRecords.insert(std::string(record.startup_row));
  std::string failure;
  const bool started = StartProgram(
      context,
      [&](const char* step) {
        if (rowsWithRecords.erase(step)) {
          EXPECT_EQ(app::hooksProblems(step), std::vector<std::string>{}) << "after the step " << step;
        }
      },
      failure);
  EXPECT_TRUE(started) << failure;
  EXPECT_EQ(rowsWithRecords, std::set<std::string>{}) << "rows that never ran";
  if (started) StopProgram();
}

// The message for a null slot that is not listed: the slot counts from 1 in its record.
template <class Record>
std::string NullSlot(const char* accessor, std::size_t offset) {
  return std::string(accessor) + "(): slot " + std::to_string(offset / sizeof(void*) + 1) + " of " +
         std::to_string(sizeof(Record) / sizeof(void*)) + " is null and not listed as not built";
}

TEST_F(StartedProgram, EverySlotIsInstalledOrListed) {
  EXPECT_EQ(app::hooksProblems(), std::vector<std::string>{});
  std::string error;
  EXPECT_TRUE(app::checkHooks(context, error)) << error;
}

// Empties `slot` until the result goes.
template <class Slot>
std::shared_ptr<void> Emptied(Slot& slot) {
  return std::make_shared<ScopedHook<Slot>>(slot, nullptr);
}

TEST_F(StartedProgram, APlantedNullSlotThatIsNotListedFailsTheCheck) {
  const struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> plant;
    std::string expected;
  } cases[] = {
      {"the first slot of a record", [] { return Emptied(picture_hooks().stop_alert); },
       NullSlot<PictureHooks>("picture_hooks", offsetof(PictureHooks, stop_alert))},
      {"a slot of the largest record", [] { return Emptied(undo_hooks().copy_frisket_queue); },
       NullSlot<UndoHooks>("undo_hooks", offsetof(UndoHooks, copy_frisket_queue))},
      {"a data pointer, not a function", [] { return Emptied(window_object_hooks().backend); },
       NullSlot<WindowObjectHooks>("window_object_hooks", offsetof(WindowObjectHooks, backend))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const std::shared_ptr<void> planted = c.plant();
      EXPECT_EQ(app::hooksProblems(), std::vector<std::string>{c.expected});
      std::string error;
      EXPECT_FALSE(app::checkHooks(context, error));
      EXPECT_EQ(error, c.expected);
    }
    EXPECT_EQ(app::hooksProblems(), std::vector<std::string>{}) << "the slot is back";
  }
}

TEST_F(StartedProgram, AListedSlotThatIsInstalledFailsTheCheck) {
  ScopedHook stop(
      window_object_hooks().stop_tool_action, +[] {});
  EXPECT_EQ(app::hooksProblems(),
            std::vector<std::string>{"window_object_hooks().stop_tool_action is installed but listed as not "
                                     "built (the tools' actions that last across events)"});
}

TEST(HooksRegistry, EveryRecordHasOneRowAndAStartUpRowThatExists) {
  std::set<std::string> rows;
  for (const app::Subsystem& row : app::subsystems()) rows.insert(row.start.name);
  std::set<std::string_view> types, accessors;
  for (const hooks_registry::Record& record : hooks_registry::kRecords) {
    EXPECT_TRUE(types.insert(record.type).second) << record.type << " has two rows";
    EXPECT_TRUE(accessors.insert(record.accessor).second) << record.accessor << " has two rows";
    EXPECT_TRUE(rows.count(std::string(record.startup_row))) << record.type << ": " << record.startup_row;
    EXPECT_FALSE(record.library.empty()) << record.type;
  }
  std::set<std::pair<std::string_view, std::string_view>> slots;
  for (const hooks_registry::NotBuilt& slot : hooks_registry::kNotBuilt) {
    EXPECT_TRUE(slots.insert({slot.type, slot.slot}).second)
        << slot.type << "." << slot.slot << " is listed twice";
    EXPECT_LT(hooks_registry::record_index(slot.type), std::size(hooks_registry::kRecords)) << slot.type;
    EXPECT_FALSE(slot.capability.empty())
        << slot.type << "." << slot.slot << " names nothing that will fill it";
  }
  EXPECT_EQ(hooks_registry::not_built_count(), std::size(hooks_registry::kNotBuilt));
}

// The tool reads the table's text, the program its rows: both count the same slots.
TEST(HooksRegistry, TheToolCountsTheListedSlots) {
  const std::string tool = SourceDir() + "/tools/hooks_not_built";
  std::FILE* out = popen(("python3 " + tool + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  const int status = pclose(out);
  if (!read && status != 0) GTEST_SKIP() << "no python3 to run " << tool;
  EXPECT_EQ(std::string(line), std::to_string(hooks_registry::not_built_count()) + "\n");
}

TEST(HooksRegistry, LookupsFindRecordsWithOrWithoutTheirNamespace) {
  struct Case {
    std::string_view type, accessor;
    bool listed;
  } cases[] = {
      {"PictureHooks", "picture_hooks", true},
      {"SnapPrefsHooks", "snap_prefs_hooks", true},
      {"Vonti::Tessary::Tools::SnapPrefsHooks", "snap_prefs_hooks", true},
      {"PictureHooks", "canvas_hooks", false},  // another record's accessor
      {"NoSuchHooks", "no_such_hooks", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hooks_registry::listed(c.type, c.accessor), c.listed) << c.type;
  EXPECT_EQ(hooks_registry::not_built_count("NoSuchHooks"), 0u);
  EXPECT_EQ(hooks_registry::not_built_count("EditPointerHooks"), 1u)
      << "the edit pointer's slot not built yet";
  EXPECT_EQ(hooks_registry::not_built_count("ToolHooks"), 0u) << "every tool slot is built";
}

}  // namespace
