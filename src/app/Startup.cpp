#include "app/Startup.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/base/DeferredWork.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/StringTableIds.h"
#include "app/text/OutlineHooks.h"
#include "framework/BundleResources.h"
#include "kvcore/fonts/FontSetup.h"
#include "platform/backends/BackendFactory.h"
#include "textui/FontMenu.h"
#include "base/QuitSignal.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsError.h"

// The steps themselves and their order are the subsystem table's (app/Subsystems.cpp).

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// What the steps do not account for: where main began, where the last step ended, and the gaps
// between the steps so far.
struct OutsideTheSteps {
  Clock::time_point mainBegan{};
  Clock::time_point lastStepEnded{};
  Millis between{0};
  bool stepsBegan = false;
};

OutsideTheSteps& Outside() {
  static OutsideTheSteps outside;
  return outside;
}

// With JOT_STARTUP_TIMES=1 each step says on standard error how long it took.
class StepTimer {
 public:
  explicit StepTimer(const char* name) : name_(startupTimesWanted() ? name : nullptr) {
    if (!name_) return;
    OutsideTheSteps& outside = Outside();
    if (outside.stepsBegan) {
      outside.between += begin_ - outside.lastStepEnded;
    } else {
      outside.stepsBegan = true;
      std::fprintf(stderr, "before the steps %.2f ms\n", Millis(begin_ - outside.mainBegan).count());
    }
  }
  ~StepTimer() {
    if (!name_) return;
    const Clock::time_point end = Clock::now();
    // The line itself is written in the gap before the next step.
    Outside().lastStepEnded = end;
    std::fprintf(stderr, "%s %.2f ms\n", name_, Millis(end - begin_).count());
  }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  const char* name_;
  Clock::time_point begin_ = Clock::now();
};

}  // namespace

void startupBegins() {
  if (!startupTimesWanted()) return;
  Outside() = OutsideTheSteps{.mainBegan = Clock::now()};
  // Nothing ran in the process before the loader and the static initializers: the time it has
  // had on a processor so far is theirs (and the kernel's, mapping the program's pages).
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  std::fprintf(stderr, "before main %.2f ms\n", double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6);
}

void startupReady() {
  if (!startupTimesWanted()) return;
  const OutsideTheSteps& outside = Outside();
  const Clock::time_point now = Clock::now();
  std::fprintf(stderr, "between the steps %.2f ms\nafter the steps %.2f ms\n", outside.between.count(),
               Millis(outside.stepsBegan ? now - outside.lastStepEnded : now - outside.mainBegan).count());
  // Each fresh page the process touched cost a fault in the kernel, a large share of start-up's time.
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0)
    std::fprintf(stderr, "page faults before ready %ld\n", usage.ru_minflt);
}

const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context,
                                   std::string& error) {
  for (const StartupStep& step : steps) {
    try {
      const StepTimer timer(step.name);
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

void writeHeldSettings() { platform::ResourceStore::Instance().ReleaseWrites(); }

bool main_init2(AppContext& context) {
  // The steps store their settings one by one: each settings file goes to disk once, in the first
  // idle pass after ready (its flush to disk need not hold up ready), or at once when start-up fails.
  struct HeldWrites {
    bool handedOver = false;
    HeldWrites() { platform::ResourceStore::Instance().HoldWrites(); }
    ~HeldWrites() {
      if (!handedOver) writeHeldSettings();
    }
  } held;
  const bool started = runSubsystemSteps(startupSteps(), context);
  if (started && startupTimesWanted() && context.backend) {
    const platform::Backend::PresentCounts& counts = context.backend->presentCounts();
    std::fprintf(stderr,
                 "presents before ready: %d of the whole screen (%d more held), %d frames of parts; "
                 "whole screen composed %d times\n",
                 counts.whole, counts.held, counts.frames, context.backend->screen().wholeComposes());
  }
  if (started) {
    deferUntilIdle("settings files", writeHeldSettings);
    held.handedOver = true;
  }
  return started;
}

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

bool startOutlineFonts(AppContext& context, std::string& error) {
  if (!initObjectProcs(context, error)) return false;
  // Three idle passes, so that none holds up a first key for long (with many fonts installed
  // each takes several milliseconds): the configuration, the list, the property bar's font menu.
  deferUntilIdle("font configuration", kvcore::WaitForFontSetup);
  deferUntilIdle("installed fonts", listInstalledFonts);
  deferUntilIdle("font menu", stuff_waiting_font_menu);
  return true;
}

}  // namespace app
