#pragma once
// Start-up runs as two ordered lists of named steps, both taken from the
// subsystem table (app/Subsystems.h). The first list sets up what everything
// needs (the platform, the dialogs, the program's resource file); a failure
// there ends the process. The second brings the subsystems up in the order
// they depend on each other; its first failure shows the numbered start-up
// alert (or the step's own message) and skips the main loop.

#include "app/base/AppContext.h"
#include "app/base/DeferredWork.h"

#include <span>
#include <string>

namespace app {

struct StartupStep {
  const char* name;
  bool (*run)(AppContext& context, std::string& error);
  // The entry of the start-up messages (kStartupMessages) shown when the
  // step fails; 0 when the step tells the user itself.
  short failureCode = 0;
};

// The steps of main_init1 and of main_init2, in the order they run.
std::span<const StartupStep> firstSteps();
std::span<const StartupStep> startupSteps();

// startupTimesWanted() (JOT_STARTUP_TIMES=1) is app/base/DeferredWork.h's.
// With it a run also prints the time outside the steps: "before main" (the loader and the static
// initializers: the processor time the process had when main began), "before the steps" (main to
// the first step) and, once ready is said, "between the steps" (their gaps together) and "after
// the steps" (the last step to ready).
void startupBegins();
void startupReady();

// Runs `steps` in order. Returns the step that failed (with `error` set), or
// nullptr when all succeeded.
const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context,
                                   std::string& error);

// Runs the first steps; false with the failed step's name and error.
bool main_init1(AppContext& context, std::string& failedStep, std::string& error);
// Runs the subsystem steps; on a failure the user has been told and the result is false. The
// settings files the steps changed go to disk in the first idle pass (writeHeldSettings).
bool main_init2(AppContext& context);
// Puts on disk the settings files whose writes start-up held in memory.
void writeHeldSettings();
// Runs `steps` in order. The first failure is named on standard error and, when
// the step has a failure code, shown as that entry of the start-up messages
// in a stop alert. False after a failure.
bool runSubsystemSteps(std::span<const StartupStep> steps, AppContext& context);

// Signals become quit events; the backend the environment asks for opens.
bool startPlatform(AppContext& context, std::string& error);

// Where the program's resource file is: the resource folder's "Jotterine.rsrc".
constexpr char kResourceFileName[] = "Jotterine.rsrc";
std::string applicationResourcePath();

// The outline fonts' step: the interface font is made from its file, and listing every installed
// font (fontconfig's configuration read with it) waits for its first use or for idle.
bool startOutlineFonts(AppContext& context, std::string& error);

}  // namespace app
