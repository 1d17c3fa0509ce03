#include "app/Startup.h"

#include <cstdio>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/StringTableIds.h"
#include "framework/BundleResources.h"
#include "platform/backends/BackendFactory.h"
#include "base/QuitSignal.h"
#include "workspace/ContentsError.h"

// The steps themselves and their order are the subsystem table's (app/Subsystems.cpp).

namespace app {

const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context,
                                   std::string& error) {
  for (const StartupStep& step : steps) {
    try {
      if (!step.run(context, error)) return &step;
    } catch (const ContentsError& problem) {
      // A content folder the step needed cannot be had: said in an alert, and start-up stops.
      ::error(problem.what());
      error = problem.what();
      return &step;
    }
    platform::QuitSignal::progress();  // not stuck: a quit request may wait for an answer
  }
  return nullptr;
}

bool main_init1(AppContext& context, std::string& failedStep, std::string& error) {
  const StartupStep* failed = runStartupSteps(firstSteps(), context, error);
  if (failed) failedStep = failed->name;
  return failed == nullptr;
}

bool main_init2(AppContext& context) { return runSubsystemSteps(startupSteps(), context); }

bool runSubsystemSteps(std::span<const StartupStep> steps, AppContext& context) {
  std::string error;
  const StartupStep* failed = runStartupSteps(steps, context, error);
  if (!failed) return true;
  std::fprintf(stderr, "jotterine: cannot start (%s)%s%s\n", failed->name, error.empty() ? "" : ": ",
               error.c_str());
  if (failed->failureCode != 0) stop_alert(kStartupMessages, failed->failureCode, nullptr);
  return false;
}

bool startPlatform(AppContext& context, std::string& error) {
  if (!platform::QuitSignal::install(error)) return false;
  // Until the main loop takes events (runApplication turns this off), a quit signal that no event
  // wait answers ends the process once a step takes too long: a start-up step stuck on the system
  // must not make it wait for ever.
  platform::QuitSignal::setEndsProcess(true);
  const auto options = platform::backendOptionsFromEnvironment(error);
  if (!options) return false;
  context.backend = platform::openBackend(*options, error);
  if (!context.backend) return false;
  // Said at once, so that a run without a window does not seem to hang.
  if (!context.backend->deliversLiveInput())
    std::fprintf(stderr, "%s\n", platform::headlessNotice(*options).c_str());
  return true;
}

std::string applicationResourcePath() {
  const std::string folder = Vonti::Tessary::Framework::BundleResourceFolder();
  return folder.empty() ? std::string() : folder + "/" + kResourceFileName;
}

}  // namespace app
